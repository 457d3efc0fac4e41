#include "platform/db/abort.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/print_entry_points.h"
#include "tests/support/ui/modal_helper.h"
#include "tests/print/qstring_printer.h"
#include "tests/printing/print_session.h"
#include "tests/support/fixtures.h"
#include "tests/support/pdf_text.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using mavren::print::CharacterPrinter;
using mavren::print::PrintOutput;
using mavren::test::ModalHelper;
using mavren::test::PrintSession;

namespace {

class LintavoTest : public mavren::test::PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // A component that has shown its set-up dialog before: the runs print at once.
        printer.setTag(1);
        printer.setOutput({PrintOutput::TextFile, path("nota.txt")});
        printer.setErrorHandler([this](int code, const QString& text) { errors.emplace_back(code, text); });
    }
    void TearDown() override
    {
        // The run's queries belong to the owner and are gone once it returns or raises.
        EXPECT_TRUE(owner.findChildren<mavren::db::Query*>().isEmpty()) << "a query of the run was not freed";
        EXPECT_TRUE(errors.empty()) << "engine error: " << errors.front().second.toStdString();
        PrintTest::TearDown();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void print(double sequencial) { ex_ImpressaoNotaEntradaLintavo(&owner, &printer, sequencial); }
    QString page() const { return QString::fromUtf8(mavren::test::readFile(path("nota.txt"))); }
    bool printed() const { return QFile::exists(path("nota.txt")); }

    QTemporaryDir dir;
    QObject owner;
    CharacterPrinter printer;
    std::vector<std::pair<int, QString>> errors;
};

void answerItemLimit(ModalHelper& answers)
{
    answers.next().call([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr) << "expected the item-limit message, got " << w->metaObject()->className();
        EXPECT_EQ(box->text(), QStringLiteral("A nota possui mais itens que o permitido!"));
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        ASSERT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->buttons().first()->text(), QStringLiteral("OK"));
        box->buttons().first()->click();
    });
}

struct PageCase {
    double nota;
    const char* golden;
    const char* shows;
};

class LintavoPageTest : public LintavoTest, public ::testing::WithParamInterface<PageCase> { };

// Each demo invoice prints the page of its golden file and is marked as printed.
TEST_P(LintavoPageTest, PrintsThePageAndMarksTheInvoice)
{
    const PageCase& c = GetParam();
    PrintSession::clearMark(c.nota);
    print(c.nota);
    mavren::test::expectGolden(QStringLiteral("printing/") + QString::fromLatin1(c.golden), page().toUtf8());
    EXPECT_EQ(PrintSession::usoInterno(c.nota), "I");
}

INSTANTIATE_TEST_SUITE_P(
    DemoInvoices, LintavoPageTest,
    ::testing::Values(
        PageCase{4001, "lintavo_4001.txt", "3 items, 3 instalments, carrier, short observation"},
        PageCase{4002, "lintavo_4002.txt", "exactly 13 items, names cut to 40"},
        PageCase{4004, "lintavo_4004.txt", "10 items and 170 characters of observations as 80/80/10"},
        PageCase{4006, "lintavo_4006.txt", "no carrier: O Mesmo, freight type 2, plate DVS"},
        PageCase{4008, "lintavo_4008.txt", "instalments at columns 1/40/79, the 4th wraps past 146"},
        PageCase{4009, "lintavo_4009.txt", "zero quantity, price, total and rate left blank"},
        PageCase{4013, "lintavo_4013.txt", "producer with a CPF on a rural property"}),
    [](const auto& p) { return "Nota" + std::to_string(static_cast<int>(p.param.nota)); });

struct LimitCase {
    double nota;
    const char* shows;
};

class LintavoItemLimitTest : public LintavoTest, public ::testing::WithParamInterface<LimitCase> { };

// Over 13 item and observation lines: the message, the silent stop, nothing printed or marked,
// and the engine closed, so that the next run opens its own report without "Erro #01".
TEST_P(LintavoItemLimitTest, RefusesShowsTheMessageAndLeavesTheEngineClosed)
{
    const LimitCase& c = GetParam();
    PrintSession::clearMark(c.nota);
    {
        ModalHelper answers;
        answerItemLimit(answers);
        EXPECT_THROW(print(c.nota), mavren::Abort);
    }
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    EXPECT_FALSE(printed());
    EXPECT_EQ(PrintSession::usoInterno(c.nota), "<null>");

    print(4001);
    mavren::test::expectGolden(QStringLiteral("printing/lintavo_4001.txt"), page().toUtf8());
}

INSTANTIATE_TEST_SUITE_P(DemoInvoices, LintavoItemLimitTest,
                         ::testing::Values(LimitCase{4003, "14 items"},
                                           LimitCase{4005, "11 items and 3 observation pieces"}),
                         [](const auto& p) {
                             return "Nota" + std::to_string(static_cast<int>(p.param.nota));
                         });

// No master row: an unknown invoice, or one without category, company or supplier.
TEST_F(LintavoTest, AnInvoiceWithoutMasterRowPrintsAndMarksNothing)
{
    for (double nota : {999999.0, 4010.0, 4011.0, 4012.0}) {
        SCOPED_TRACE(nota);
        print(nota);
        EXPECT_FALSE(printed());
        EXPECT_FALSE(CharacterPrinter::isReportOpen());
        EXPECT_NE(PrintSession::usoInterno(nota), "I");
    }
}

// The set-up dialog shows at the component's first run only; Tag stays 1 after it.
TEST_F(LintavoTest, ShowsTheSetUpDialogOnTheFirstRunOnly)
{
    printer.setTag(0);
    {
        ModalHelper answers;
        answers.next().call([](QWidget* w) {
            EXPECT_STREQ(w->metaObject()->className(), "mavren::print::PrintSetupDialog");
            w->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
        print(4001);
        EXPECT_EQ(answers.answered(), 1);
    }
    EXPECT_EQ(printer.tag(), 1);
    mavren::test::expectGolden(QStringLiteral("printing/lintavo_4001.txt"), page().toUtf8());

    QFile::remove(path("nota.txt"));
    {
        ModalHelper answers;
        print(4001);
        EXPECT_EQ(answers.answered(), 0) << "the set-up dialog showed again";
    }
    EXPECT_EQ(printer.tag(), 1);
    mavren::test::expectGolden(QStringLiteral("printing/lintavo_4001.txt"), page().toUtf8());
}

// Cancel in the set-up dialog prints nothing; the invoice is marked all the same.
TEST_F(LintavoTest, CancelInTheSetUpDialogPrintsNothingAndStillMarks)
{
    PrintSession::clearMark(4001);
    printer.setTag(0);
    {
        ModalHelper answers;
        answers.next().call([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click(); });
        print(4001);
    }
    EXPECT_EQ(printer.tag(), 1);
    EXPECT_FALSE(printed());
    EXPECT_EQ(PrintSession::usoInterno(4001), "I");
}

// A database error after the report was opened (the item query's fiscal classes are gone)
// reaches the caller; nothing is printed or marked and the engine is closed.
TEST_F(LintavoTest, ADatabaseErrorLeavesTheEngineClosedAndTheInvoiceUnmarked)
{
    PrintSession::clearMark(4001);
    PrintSession::exec("ALTER TABLE mavren_fis.classificacao_fiscal RENAME TO classificacao_fiscal_fora");
    bool raised = false;
    try {
        print(4001);
    } catch (const mavren::db::DatabaseError& e) {
        raised = true;
        EXPECT_NE(e.message().indexOf(QStringLiteral("classificacao_fiscal")), -1) << e.what();
    }
    PrintSession::connection().rollback();
    PrintSession::exec("ALTER TABLE mavren_fis.classificacao_fiscal_fora RENAME TO classificacao_fiscal");
    EXPECT_TRUE(raised);
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    EXPECT_FALSE(printed());
    EXPECT_EQ(PrintSession::usoInterno(4001), "<null>");

    print(4001);
    mavren::test::expectGolden(QStringLiteral("printing/lintavo_4001.txt"), page().toUtf8());
}

// The same page as a PDF: its text, read back, is the text page's.
TEST_F(LintavoTest, PdfPageHoldsTheTextOfTheTextPage)
{
    printer.setOutput({PrintOutput::PdfFile, path("nota.pdf")});
    print(4001);
    const auto folded = [](const QString& text) {
        QStringList lines;
        for (const QString& line : text.split(u'\n')) {
            const QString words = line.simplified();
            if (!words.isEmpty() && words != QStringLiteral("\f"))
                lines << words;
        }
        return lines;
    };
    const QString expected = mavren::test::readFixtureText(QStringLiteral("printing/lintavo_4001.txt"));
    EXPECT_EQ(folded(mavren::test::pdfText(path("nota.pdf"))).join(u'\n'),
              folded(expected).join(u'\n'));
}

// The same page as the printer's byte stream.
TEST_F(LintavoTest, RawStreamMatchesTheGoldenBytes)
{
    printer.setOutput({PrintOutput::RawFile, path("nota.prn")});
    print(4001);
    mavren::test::expectGolden(QStringLiteral("printing/lintavo_4001.escp"), mavren::test::readFile(path("nota.prn")));
}

} // namespace
