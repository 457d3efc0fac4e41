// mavren-host run as a person runs it, against the program's own database.
#include "tests/support/test_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using mavren::test::TestDatabase;

namespace {

struct HostRun {
    int status = -1;
    QString out, err;
};

QString serverHost()
{
    const QString host = qEnvironmentVariable("MAVREN_PGHOST");
    return host.isEmpty() ? QStringLiteral(MAVREN_SOURCE_DIR "/.pgdata/run") : host;
}

QString serverPort()
{
    const QString port = qEnvironmentVariable("MAVREN_PGPORT");
    if (!port.isEmpty())
        return port;
    QFile file(QStringLiteral(MAVREN_SOURCE_DIR "/.pgdata/port"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine()).trimmed() : QString();
}

HostRun runHost(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("mavren-host")), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()), QString::fromLocal8Bit(process.readAllStandardError())};
}

QStringList databaseArguments(const QString& database)
{
    return {QStringLiteral("--host"), serverHost(), QStringLiteral("--port"), serverPort(), QStringLiteral("--database"), database};
}

TEST(Host, HandsTheSessionOverAndExitsCleanly)
{
    const HostRun run = runHost(databaseArguments(QString::fromStdString(TestDatabase::name())) << QStringLiteral("sessao"));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("sessão entregue à biblioteca"))) << run.out.toStdString();
}

TEST(Host, VersionNeedsNoDatabase)
{
    const HostRun run = runHost({QStringLiteral("--version")});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("mavren-host 0.1.0")));
}

TEST(Host, UnknownCommandShowsTheUsage)
{
    const HostRun run = runHost({QStringLiteral("nada")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("sessao")));
}

TEST(Host, MissingDatabaseIsReportedOnStandardError)
{
    const HostRun run = runHost(databaseArguments(QStringLiteral("banco_que_nao_ha")) << QStringLiteral("sessao"));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("banco_que_nao_ha"))) << run.err.toStdString();
}

// A wrong role password fails the preparation; the error never repeats the password.
TEST(Host, WrongRolePasswordFailsWithoutShowingIt)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MAVREN_USER_PASSWORD"), QStringLiteral("segredo-errado-123"));
    const HostRun run = runHost(databaseArguments(QString::fromStdString(TestDatabase::name())) << QStringLiteral("sessao"),
                            environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.err.isEmpty());
    EXPECT_FALSE(run.err.contains(QStringLiteral("segredo-errado-123"))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("segredo-errado-123")));
}

} // namespace
