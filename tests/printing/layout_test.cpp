/*
 * Fixture and helpers for the printing layout tests. SetUp points the print component at a text
 * file in a temporary folder and collects engine errors. TearDown fails the test if an error was
 * collected or a query under the owner outlived the run. The refusal checks queue modal answers,
 * expect Abort, then confirm nothing was written, the report is closed and the invoice mark stays
 * null. withFixedTime and foldedText normalise pages so runs and output formats compare.
 */
#include "tests/printing/layout_test.h"

#include "platform/db/abort.h"
#include "tests/support/fixtures.h"

#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace mavren::test {

void LayoutTest::SetUp()
{
    PrintTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    // Tag 1 means the set-up dialog was already shown, so runs skip it unless a test resets the
    // tag.
    printer.setTag(1);
    printer.setOutput({print::PrintOutput::TextFile, path(QStringLiteral("nota.txt"))});
    // Errors are only collected here; TearDown turns any of them into a failure.
    printer.setErrorHandler([this](int code, const QString& text) { errors.emplace_back(code, text); });
}

void LayoutTest::TearDown()
{
    // The run's queries belong to the owner and are gone once it returns or raises.
    EXPECT_TRUE(owner.findChildren<db::Query*>().isEmpty()) << "a query of the run was not freed";
    // The streamed message is evaluated only when the check fails, so front() is never reached on
    // an empty vector.
    EXPECT_TRUE(errors.empty()) << "engine error: " << errors.front().second.toStdString();
    PrintTest::TearDown();
}

QString LayoutTest::page() const
{
    return QString::fromUtf8(readFile(path(QStringLiteral("nota.txt"))));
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
        ModalHelper answers;
        // Answers are used in the order queued: the set-up dialog, when expected, comes before the
        // item-limit message.
        if (setupFirst)
            answerSetup(answers);
        answerItemLimit(answers);
        EXPECT_THROW(print(entry, sequencial), Abort);
    }
    EXPECT_FALSE(print::CharacterPrinter::isReportOpen());
    EXPECT_FALSE(printed());
    // A cleared mark reads "<null>"; a printed invoice would read "I".
    EXPECT_EQ(PrintSession::usoInterno(sequencial), "<null>");
}

void LayoutTest::expectRefusedAsTooLong(PrintEntryPoint entry, double sequencial, int fitting, int needed)
{
    PrintSession::clearMark(sequencial);
    {
        ModalHelper answers;
        answerTooManyLines(answers, fitting, needed);
        EXPECT_THROW(print(entry, sequencial), Abort);
    }
    EXPECT_FALSE(print::CharacterPrinter::isReportOpen());
    EXPECT_FALSE(printed());
    EXPECT_EQ(PrintSession::usoInterno(sequencial), "<null>");
}

void answerTooManyLines(ModalHelper& answers, int fitting, int needed)
{
    answers.next().call([=](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr) << "expected the refusal of the form's lines, got " << w->metaObject()->className();
        EXPECT_EQ(box->text(),
                  QStringLiteral("A nota não cabe no formulário: ele comporta %1 linhas de itens e "
                                 "observações, e a nota precisa de %2.")
                      .arg(fitting)
                      .arg(needed));
        box->buttons().first()->click();
    });
}

void answerItemLimit(ModalHelper& answers)
{
    answers.next().call([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr) << "expected the item-limit message, got " << w->metaObject()->className();
        EXPECT_EQ(box->text(), QStringLiteral("A nota possui mais itens que o permitido!"));
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        // An ASSERT here returns from the lambda only, so the click below is skipped when the box
        // has another button count.
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->buttons().first()->text(), QStringLiteral("OK"));
        box->buttons().first()->click();
    });
}

void answerSetup(ModalHelper& answers, bool ok)
{
    answers.next().call([ok](QWidget* w) {
        ASSERT_STREQ(w->metaObject()->className(), "mavren::print::PrintSetupDialog");
        // The button is found by object name, so OK or Cancel is chosen by `ok`.
        w->findChild<QPushButton*>(ok ? QStringLiteral("okButton") : QStringLiteral("cancelButton"))->click();
    });
}

QString withFixedTime(QString text)
{
    // Word boundaries keep longer digit runs out; "às 14:05:33" becomes "às HH:MM:SS".
    static const QRegularExpression time(QStringLiteral("\\b\\d\\d:\\d\\d:\\d\\d\\b"));
    return text.replace(time, QStringLiteral("HH:MM:SS"));
}

QByteArray withFixedTime(const QByteArray& bytes)
{
    // Latin-1 maps each byte to one character and back, so the bytes outside a time survive
    // unchanged.
    return withFixedTime(QString::fromLatin1(bytes)).toLatin1();
}

QString foldedText(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        // simplified() trims and folds blanks: "  A   B " becomes "A B", and a blank line becomes
        // empty and is dropped.
        const QString words = line.simplified();
        if (!words.isEmpty() && words != QStringLiteral("\f"))
            lines << words;
    }
    return lines.join(u'\n');
}

} // namespace mavren::test
