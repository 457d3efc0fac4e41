/*
 * Resolves fixture paths under the build-time fixtures folder, reads fixtures, and compares output
 * with golden files. Setting MAVREN_UPDATE_GOLDEN to 1 switches the comparison to rewriting the
 * file.
 */
#include "tests/support/fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace mavren::test {

QString fixturePath(const QString& relative)
{
    return QStringLiteral(MAVREN_FIXTURES_DIR "/") + relative;
}

// An unopenable file returns an empty array, so callers cannot tell a missing file from an empty
// one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray readFixture(const QString& relative)
{
    const QString path = fixturePath(relative);
    QByteArray bytes = readFile(path);
    EXPECT_FALSE(bytes.isEmpty()) << "missing or empty fixture " << path.toStdString();
    return bytes;
}

QString readFixtureText(const QString& relative)
{
    return QString::fromUtf8(readFixture(relative));
}

void expectGolden(const QString& relative, const QByteArray& actual)
{
    const QString path = fixturePath(relative);
    // In rewrite mode the file is written and the function returns without comparing.
    if (qEnvironmentVariableIntValue("MAVREN_UPDATE_GOLDEN") == 1) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(file.write(actual), actual.size()) << path.toStdString();
        return;
    }
    const QByteArray expected = readFile(path);
    ASSERT_FALSE(expected.isEmpty()) << "missing golden file " << path.toStdString();
    // As strings: gtest shows a line diff of two texts.
    EXPECT_EQ(actual.toStdString(), expected.toStdString())
        << "differs from " << path.toStdString() << " (MAVREN_UPDATE_GOLDEN=1 rewrites it)";
}

} // namespace mavren::test
