#include "tests/printing/layout_test.h"

#include "platform/db/abort.h"

#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

namespace mavren::test {

void LayoutTest::SetUp()
{
    PrintTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    printer.setTag(1);
    printer.setOutput({print::PrintOutput::TextFile, path(QStringLiteral("nota.txt"))});
    printer.setErrorHandler([this](int code, const QString& text) { errors.emplace_back(code, text); });
}

void LayoutTest::TearDown()
{
    // The run's queries belong to the owner and are gone once it returns or raises.
    EXPECT_TRUE(owner.findChildren<db::Query*>().isEmpty()) << "a query of the run was not freed";
    EXPECT_TRUE(errors.empty()) << "engine error: " << errors.front().second.toStdString();
    PrintTest::TearDown();
}

QString LayoutTest::page() const
{
    return readText(path(QStringLiteral("nota.txt")));
}

bool LayoutTest::printed() const
{
    return QFile::exists(path(QStringLiteral("nota.txt")));
}

void LayoutTest::removePage()
{
    QFile::remove(path(QStringLiteral("nota.txt")));
}

void LayoutTest::expectRefusedByItemLimit(PrintEntryPoint entry, double sequencial, bool setupFirst)
{
    PrintSession::clearMark(sequencial);
    {
        ModalAnswers answers;
        if (setupFirst)
            answerSetup(answers);
        answerItemLimit(answers);
        EXPECT_THROW(print(entry, sequencial), Abort);
    }
    EXPECT_FALSE(print::CharacterPrinter::isReportOpen());
    EXPECT_FALSE(printed());
    EXPECT_EQ(PrintSession::usoInterno(sequencial), "<null>");
}

void answerItemLimit(ModalAnswers& answers)
{
    answers.then([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr) << "expected the item-limit message, got " << w->metaObject()->className();
        EXPECT_EQ(box->text(), QStringLiteral("A nota possui mais itens que o permitido!"));
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->buttons().first()->text(), QStringLiteral("OK"));
        box->buttons().first()->click();
    });
}

void answerSetup(ModalAnswers& answers, bool ok)
{
    answers.then([ok](QWidget* w) {
        ASSERT_STREQ(w->metaObject()->className(), "mavren::print::PrintSetupDialog");
        w->findChild<QPushButton*>(ok ? QStringLiteral("okButton") : QStringLiteral("cancelButton"))->click();
    });
}

QString withFixedTime(QString text)
{
    static const QRegularExpression time(QStringLiteral("\\b\\d\\d:\\d\\d:\\d\\d\\b"));
    return text.replace(time, QStringLiteral("HH:MM:SS"));
}

QByteArray withFixedTime(const QByteArray& bytes)
{
    return withFixedTime(QString::fromLatin1(bytes)).toLatin1();
}

QString pdfText(const QString& pdfPath)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << pdftotext.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

QString foldedText(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        const QString words = line.simplified();
        if (!words.isEmpty() && words != QStringLiteral("\f"))
            lines << words;
    }
    return lines.join(u'\n');
}

} // namespace mavren::test
