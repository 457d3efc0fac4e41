#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/print_entry_points.h"
#include "tests/support/ui/modal_helper.h"
#include "tests/support/qstring_printer.h"
#include "tests/printing/layout_test.h"
#include "tests/printing/print_session.h"

#include <QPushButton>

#include <gtest/gtest.h>

using mavren::print::CharacterPrinter;
using mavren::print::PrintOutput;
using mavren::test::ModalHelper;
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

class LintavoPageTest : public LintavoTest, public ::testing::WithParamInterface<PageCase> {};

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
    ::testing::Values(PageCase{4001, "lintavo_4001.txt", "3 items, 3 instalments, carrier, short observation"},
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

class LintavoItemLimitTest : public LintavoTest, public ::testing::WithParamInterface<LimitCase> {};

// Over 13 item and observation lines: the message, the silent stop, nothing printed or marked,
// and the engine closed, so that the next run opens its own report without "Erro #01".
TEST_P(LintavoItemLimitTest, RefusesShowsTheMessageAndLeavesTheEngineClosed)
{
    const LimitCase& c = GetParam();
    expectRefusedByItemLimit(ex_ImpressaoNotaEntradaLintavo, c.nota);

    print(4001);
    mavren::test::expectGolden(QStringLiteral("printing/lintavo_4001.txt"), page().toUtf8());
}

INSTANTIATE_TEST_SUITE_P(DemoInvoices, LintavoItemLimitTest,
                         ::testing::Values(LimitCase{4003, "14 items"},
                                           LimitCase{4005, "11 items and 3 observation pieces"}),
                         [](const auto& p) { return "Nota" + std::to_string(static_cast<int>(p.param.nota)); });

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
    const QString expected = mavren::test::readFixtureText(QStringLiteral("printing/lintavo_4001.txt"));
    EXPECT_EQ(mavren::test::foldedText(mavren::test::pdfText(path("nota.pdf"))), mavren::test::foldedText(expected));
}

// The same page as the printer's byte stream.
TEST_F(LintavoTest, RawStreamMatchesTheGoldenBytes)
{
    printer.setOutput({PrintOutput::RawFile, path("nota.prn")});
    print(4001);
    mavren::test::expectGolden(QStringLiteral("printing/lintavo_4001.escp"), mavren::test::readFile(path("nota.prn")));
}

// The characters of a page's line from `column` (counted from 1), `count` of them, blanks
// past the line's end.
QString cells(const QString& page, int line, int column, int count)
{
    return page.split(u'\n').value(line - 1).leftJustified(column - 1 + count, u' ').mid(column - 1, count);
}

// An invoice printed before prints again with its own number and stays marked: the run does
// not read the mark.
TEST_F(LintavoTest, AnAlreadyMarkedInvoicePrintsAgainAndStaysMarked)
{
    ASSERT_EQ(PrintSession::usoInterno(4015), "I");
    print(4015);
    EXPECT_EQ(cells(page(), 4, 128, 6), QStringLiteral("001215"));
    EXPECT_EQ(PrintSession::usoInterno(4015), "I");

    // A second print of the same invoice gives the same page.
    const QString first = page();
    QFile::remove(path("nota.txt"));
    print(4015);
    EXPECT_EQ(page(), first);
    EXPECT_EQ(PrintSession::usoInterno(4015), "I");
}

// A copy of invoice 4001, items included, under a sequence number of its own, unmarked and
// without instalments, for a test to shape.
void copyInvoice4001(int nota)
{
    const std::string n = std::to_string(nota);
    PrintSession::exec(
        "CREATE TEMP TABLE n AS SELECT * FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4001;"
        "UPDATE n SET sequencial_nota_entrada = "
        + n
        + ", uso_interno = NULL;"
          "INSERT INTO mavren_mat.nota_entrada SELECT * FROM n;"
          "CREATE TEMP TABLE i AS SELECT * FROM mavren_mat.item_entrada WHERE sequencial_nota_entrada = 4001;"
          "UPDATE i SET sequencial_nota_entrada = "
        + n
        + ", sequencial_item_entrada = nextval('mavren_mat.sq_item_entrada');"
          "INSERT INTO mavren_mat.item_entrada SELECT * FROM i;");
}

// A description longer than its field prints its first 40 characters, and the columns between
// it and the unit (column 93) stay blank.
TEST_F(LintavoTest, ADescriptionLongerThanItsFieldIsCutAtItsWidth)
{
    copyInvoice4001(4903);
    const QString description = QStringLiteral("VEDACAO DE BORRACHA NITRILICA PARA VALVULA ESFERA DE 1 POLEGADA");
    PrintSession::exec("UPDATE mavren_mat.item_entrada SET detalhes = '" + description.toStdString()
                       + "' WHERE sequencial_nota_entrada = 4903 AND codigo_material = 1");
    print(4903);
    // The washer's material name sorts first: its line is 22.
    EXPECT_EQ(cells(page(), 22, 9, 40), description.left(40));
    EXPECT_EQ(cells(page(), 22, 49, 93 - 49), QString(93 - 49, u' '));
    EXPECT_EQ(cells(page(), 22, 93, 2), QStringLiteral("UN"));
}

// The instalment rule: an entry whose column plus length exceeds 146 starts the next line. Four
// entries of 30, 30, 29 and 29 characters stand at columns 1, 40, 79 and 117 (117 + 29 = 146:
// they stay on line 18); with a last entry of 30 (117 + 30 = 147) it goes to line 19.
TEST_F(LintavoTest, AnInstalmentAtTheLastColumnStaysOnItsLine)
{
    const auto copyWithInstalments = [](int nota, const char* lastNumber) {
        copyInvoice4001(nota);
        PrintSession::exec(
            "INSERT INTO mavren_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada,"
            " sequencial_especie_titulo, codigo_empresa, codigo_fornecedor, numero_titulo, data_vencimento, valor)"
            " SELECT nextval('mavren_fin.sq_titulo_pagar'), "
            + std::to_string(nota)
            + ", 1, 1, 101, t.numero,"
              " DATE '2026-02-10', 1234.56 FROM (VALUES (1, '12345678'), (2, '23456789'), (3, '3456789'),"
              " (4, '"
            + lastNumber + "')) AS t(k, numero) ORDER BY t.k;");
    };
    copyWithInstalments(4901, "4567890");
    copyWithInstalments(4902, "45678901");

    print(4901);
    EXPECT_EQ(cells(page(), 18, 1, 30), QStringLiteral("12345678  10/02/2026  1.234,56"));
    EXPECT_EQ(cells(page(), 18, 79, 29), QStringLiteral("3456789  10/02/2026  1.234,56"));
    EXPECT_EQ(cells(page(), 18, 117, 29), QStringLiteral("4567890  10/02/2026  1.234,56"));
    EXPECT_EQ(page().split(u'\n').value(17).size(), 145);
    EXPECT_TRUE(page().split(u'\n').value(18).isEmpty()) << "line 19 should stay empty";

    QFile::remove(path("nota.txt"));
    print(4902);
    EXPECT_EQ(page().split(u'\n').value(17).size(), 79 + 29 - 1);
    EXPECT_EQ(cells(page(), 19, 1, 30), QStringLiteral("45678901  10/02/2026  1.234,56"));
}

} // namespace
