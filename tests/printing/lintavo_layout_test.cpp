#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/print_entry_points.h"
#include "tests/print/modal_answers.h"
#include "tests/print/qstring_printer.h"
#include "tests/printing/layout_test.h"
#include "tests/printing/print_session.h"

#include <QPushButton>

#include <gtest/gtest.h>

using mavren::print::CharacterPrinter;
using mavren::print::PrintOutput;
using mavren::test::ModalAnswers;
using mavren::test::PrintSession;

namespace {

class LintavoTest : public mavren::test::LayoutTest {
protected:
    void print(double sequencial) { LayoutTest::print(ex_ImpressaoNotaEntradaLintavo, sequencial); }
};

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
    mavren::test::expectGolden(QString::fromLatin1(c.golden), page().toUtf8());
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
    expectRefusedByItemLimit(ex_ImpressaoNotaEntradaLintavo, c.nota);

    print(4001);
    mavren::test::expectGolden(QStringLiteral("lintavo_4001.txt"), page().toUtf8());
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
        ModalAnswers answers;
        answers.then([](QWidget* w) {
            EXPECT_STREQ(w->metaObject()->className(), "mavren::print::PrintSetupDialog");
            w->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
        print(4001);
        EXPECT_EQ(answers.answered(), 1);
    }
    EXPECT_EQ(printer.tag(), 1);
    mavren::test::expectGolden(QStringLiteral("lintavo_4001.txt"), page().toUtf8());

    QFile::remove(path("nota.txt"));
    {
        ModalAnswers answers(1000);
        print(4001);
        EXPECT_EQ(answers.answered(), 0) << "the set-up dialog showed again";
    }
    EXPECT_EQ(printer.tag(), 1);
    mavren::test::expectGolden(QStringLiteral("lintavo_4001.txt"), page().toUtf8());
}

// Cancel in the set-up dialog prints nothing; the invoice is marked all the same.
TEST_F(LintavoTest, CancelInTheSetUpDialogPrintsNothingAndStillMarks)
{
    PrintSession::clearMark(4001);
    printer.setTag(0);
    {
        ModalAnswers answers;
        answers.then([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click(); });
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
    mavren::test::expectGolden(QStringLiteral("lintavo_4001.txt"), page().toUtf8());
}

// The same page as a PDF: its text, read back, is the text page's.
TEST_F(LintavoTest, PdfPageHoldsTheTextOfTheTextPage)
{
    printer.setOutput({PrintOutput::PdfFile, path("nota.pdf")});
    print(4001);
    const QString expected = mavren::test::readText(QStringLiteral(MAVREN_FIXTURES_DIR "/printing/lintavo_4001.txt"));
    EXPECT_EQ(mavren::test::foldedText(mavren::test::pdfText(path("nota.pdf"))), mavren::test::foldedText(expected));
}

// The same page as the printer's byte stream.
TEST_F(LintavoTest, RawStreamMatchesTheGoldenBytes)
{
    printer.setOutput({PrintOutput::RawFile, path("nota.prn")});
    print(4001);
    mavren::test::expectGolden(QStringLiteral("lintavo_4001.escp"), mavren::test::readBytes(path("nota.prn")));
}

} // namespace
