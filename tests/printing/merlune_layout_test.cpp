// The Merlune form, printed from the demo invoices; the positions tables follow the form's
// description. The form shows the printer set-up dialog after every opening, so each run here
// answers it.
#include "platform/db/abort.h"
#include "tests/printing/layout_test.h"
#include "tests/printing/page_positions.h"

#include <gtest/gtest.h>

using mavren::print::CharacterPrinter;
using mavren::test::ModalHelper;
using mavren::test::Placed;
using mavren::test::PrintSession;

namespace {

class MerluneTest : public mavren::test::LayoutTest {
protected:
    // A run whose set-up dialog, shown after the opening, is confirmed.
    void printConfirmed(double nota)
    {
        ModalHelper answers;
        mavren::test::answerSetup(answers);
        print(ex_imprime_nota_entrada_merlune, nota);
        EXPECT_EQ(answers.answered(), 1);
    }
};

const QString Embalagens = QStringLiteral(" 00001501 - Embalagens Paraná Indústria e Comércio Ltda");
const QString Andorinha = QStringLiteral("Transportes Rodoviários Andorinha Ltda");

// 4001 (company 1, IMPRIME_TIPO_NOTA 2): the mark, the three instalments joined on line 24,
// every item value, the observations on line 41.
const std::vector<Placed> Merlune4001{
    {8, 119, "XX"},
    {7, 150, "001201"},
    {14, 8, QStringLiteral("Compra para comercialização")},
    {14, 52, "1102"},
    {17, 9, Embalagens},
    {17, 115, "12.345.678/0001-95"},
    {17, 150, "10/01/2026"},
    {19, 9, QStringLiteral("Rua Barão do Rio Branco 1200")},
    {19, 128, "85900000"},
    {19, 150, "12/01/2026"},
    {21, 9, "Toledo"},
    {21, 70, "(45) 3252-1100"},
    {21, 98, "PR"},
    {21, 120, "9012345678"},
    {24, 9, "004001/1 - 09/02/2026 - 765,18004001/2 - 11/03/2026 - 765,18004001/3 - 10/04/2026 - 765,19"},
    {28, 6, "1"},
    {28, 18, "VEDACAO ARRUELA LISA ZINCADA 8MM"},
    {28, 91, "000"},
    {28, 99, "UN"},
    {28, 110, "100"},
    {28, 122, "      0,35"},
    {28, 148, "     35,00"},
    {28, 159, "12,00"},
    {29, 6, "2"},
    {29, 18, "BOBINA STRETCH 500MM X 25 MICRAS"},
    {29, 91, "020"},
    {29, 110, "012"},
    {29, 122, "     89,90"},
    {29, 148, "  1.078,80"},
    {29, 159, "17,00"},
    {30, 6, "3"},
    {30, 18, "CAIXA DE PAPELAO 60X40X30"},
    {30, 91, "090"},
    {30, 110, "250"},
    {30, 122, "      4,20"},
    {30, 148, "  1.050,00"},
    {30, 159, "0,00"},
    {41, 7, "Pedido de compra 4512. Entrega parcial."},
    {45, 26, "898,04"},
    {45, 60, "150,92"},
    {45, 90, "0,00"},
    {45, 120, "0,00"},
    {45, 148, "  2.163,80"},
    {47, 26, "120,00"},
    {47, 60, "0,00"},
    {47, 90, "0,00"},
    {47, 120, "11,75"},
    {47, 148, "  2.295,55"},
    {50, 9, Andorinha},
    {50, 92, "2"},
    {50, 103, "AAB1C23"},
    {50, 138, "76.543.210/0001-88"},
    {52, 9, "Rodovia BR-467 2100"},
    {52, 79, "Cascavel"},
    {52, 122, "PR"},
    {52, 138, "9076543210"},
    {54, 20, "362"},
    {54, 34, "CAIXAS"},
    {54, 130, "    380,10"},
    {54, 152, "    362,00"},
    {68, 107, "001201"},
};

// 4009: zero quantities, prices, totals and rates all print in their formats.
const std::vector<Placed> Merlune4009{
    {28, 6, "5"},
    {28, 99, "CX"},
    {28, 110, "000"},
    {28, 122, "      5,00"},
    {28, 148, "      0,00"},
    {28, 159, "0,00"},
    {29, 6, "6"},
    {29, 110, "003"},
    {29, 122, "      0,00"},
    {29, 148, "      0,00"},
    {29, 159, "0,00"},
    {30, 6, "7"},
    {30, 110, "000"},
    {30, 122, "      0,00"},
    {30, 148, "      0,00"},
    {30, 159, "0,00"},
    {45, 26, "0,00"},
    {45, 60, "0,00"},
    {45, 148, "      0,00"},
    {47, 26, "0,00"},
    {47, 120, "0,00"},
    {47, 148, "      0,00"},
    {54, 20, "3"},
    {54, 130, "      0,00"},
    {54, 152, "      0,00"},
};

// 4002: 13 items on lines 28 to 40, the limit, just above the observations' line.
const std::vector<Placed> Merlune4002{
    {28, 6, "31"},
    {40, 6, "43"},
    {40, 18, "INSUMO DE PRODUCAO REF 043"},
};

// 4005: 11 items and 240 characters; the observations do not count against the 13 items and
// print as three pieces of 80, the third trimmed.
const std::vector<Placed> Merlune4005{
    {38, 6, "41"},
    {41, 7, "Mercadoria conferida no recebi"},
    {42, 7, "4512 entregue em duas viagens,"},
    {43, 7, "to em carteira, sem protesto."},
};

// 4018 (company 3, IMPRIME_TIPO_NOTA 3): the mark; the observations as keyed, their line breaks
// as blanks, the third piece without its leading blanks.
const std::vector<Placed> Merlune4018{
    {8, 119, "XX"},
    {17, 9, QStringLiteral(" 00003110 - Agropecuária Três Marcos S/A")},
    {24, 9, "004018/1 - 19/02/2026 - 1.147,77004018/2 - 21/03/2026 - 1.147,78"},
    {41, 7, QStringLiteral("Carga recebida na portaria às 07h40, lacre 778812 conferido e intacto.")},
    {42, 7, QStringLiteral("Diferença de 12 kg entre a nota e a balança, registrada no boletim 318.")},
    {43, 7, "Liberada pelo controle de qualidade."},
    {50, 9, "Expresso Oeste Cargas Ltda"},
    {50, 103, "QWE7R88"},
};

struct PageCase {
    const char* name;
    double nota;
    const std::vector<Placed>* positions;
    const char* golden;
    mavren::test::BlankFrom blankFrom = {};
};

class MerlunePageTest : public MerluneTest, public ::testing::WithParamInterface<PageCase> {};

// Each demo invoice prints its page at the form's positions and is marked as printed.
TEST_P(MerlunePageTest, PrintsThePageAtTheFormsPositionsAndMarksTheInvoice)
{
    const PageCase& c = GetParam();
    PrintSession::clearMark(c.nota);
    printConfirmed(c.nota);
    mavren::test::expectPage(page(), *c.positions, c.blankFrom, QString::fromLatin1(c.golden));
    EXPECT_EQ(PrintSession::usoInterno(c.nota), "I");
}

INSTANTIATE_TEST_SUITE_P(
    DemoInvoices, MerlunePageTest,
    ::testing::Values(PageCase{"Nota4001", 4001, &Merlune4001, "merlune_4001.txt", {{31, 1}, {42, 1}}},
                      PageCase{"Nota4009", 4009, &Merlune4009, "merlune_4009.txt", {{24, 1}}},
                      PageCase{"Nota4002", 4002, &Merlune4002, "merlune_4002.txt", {{41, 1}}},
                      PageCase{"Nota4005", 4005, &Merlune4005, "merlune_4005.txt", {{39, 1}}},
                      PageCase{"Nota4018", 4018, &Merlune4018, "merlune_4018.txt"}),
    [](const auto& p) { return std::string(p.param.name); });

// "XX" at line 8, column 119 for the companies whose IMPRIME_TIPO_NOTA is 2 or 3; nothing there
// for 1, for an empty value and for a company without sales parameters.
TEST_F(MerluneTest, PrintsTheTypeMarkForParameterTwoOrThreeOnly)
{
    struct Case {
        double nota;
        const char* parameter;
        bool mark;
    };
    for (const Case& c :
         {Case{4001, "2 (company 1)", true}, Case{4017, "1 (company 2)", false}, Case{4018, "3 (company 3)", true},
          Case{4019, "empty (company 4)", false}, Case{4020, "no row (company 7)", false}}) {
        SCOPED_TRACE(c.parameter);
        printConfirmed(c.nota);
        if (c.mark)
            mavren::test::expectPlaced(page(), {{8, 119, "XX"}});
        else
            mavren::test::expectBlankFrom(page(), 8, 1);
        EXPECT_FALSE(page().contains(QStringLiteral("XX")) && !c.mark);
        EXPECT_EQ(PrintSession::usoInterno(c.nota), "I");
        removePage();
    }
}

// An invoice without instalments prints an empty instalment line.
TEST_F(MerluneTest, AnInvoiceWithoutInstalmentsLeavesLine24Empty)
{
    printConfirmed(4019);
    mavren::test::expectBlankFrom(page(), 24, 1);
    mavren::test::expectPlaced(page(), {{28, 6, "1"}, {50, 9, "O Mesmo"}, {50, 92, "2"}, {50, 103, "DVS"}});
}

// More than 13 items: the message after the items were placed, the silent stop, nothing printed
// or marked.
TEST_F(MerluneTest, FourteenItemsAreRefusedAndNothingIsMarked)
{
    expectRefusedByItemLimit(ex_imprime_nota_entrada_merlune, 4003, true);
}

// ---- The set-up dialog ----------------------------------------------------------------------

// The dialog shows after every opening; on the component's first use it shows once more before
// the close, and Tag is then 1.
TEST_F(MerluneTest, ShowsTheSetUpDialogOnEveryRunAndAgainAtTheFirstClose)
{
    printer.setTag(0);
    {
        ModalHelper answers;
        mavren::test::answerSetup(answers);
        mavren::test::answerSetup(answers);
        print(ex_imprime_nota_entrada_merlune, 4001);
        EXPECT_EQ(answers.answered(), 2);
    }
    EXPECT_EQ(printer.tag(), 1);
    mavren::test::expectGolden(QStringLiteral("printing/merlune_4001.txt"), page().toUtf8());

    removePage();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        printConfirmed(4001);
        EXPECT_EQ(printer.tag(), 1);
        mavren::test::expectGolden(QStringLiteral("printing/merlune_4001.txt"), page().toUtf8());
    }
}

// Cancel at the dialog after the opening stops the run before anything is placed: nothing
// printed or marked, Tag as it was, no engine error. The next run is a run like any other: it
// opens its own report, shows the dialog again and prints.
TEST_F(MerluneTest, CancelAfterTheOpeningStopsThatRunOnly)
{
    for (int tag : {0, 1}) {
        SCOPED_TRACE(tag);
        PrintSession::clearMark(4001);
        printer.setTag(tag);
        {
            ModalHelper answers;
            mavren::test::answerSetup(answers, false);
            EXPECT_THROW(print(ex_imprime_nota_entrada_merlune, 4001), mavren::Abort);
            EXPECT_EQ(answers.answered(), 1);
        }
        EXPECT_EQ(printer.tag(), tag);
        EXPECT_FALSE(CharacterPrinter::isReportOpen());
        EXPECT_FALSE(printed());
        EXPECT_EQ(PrintSession::usoInterno(4001), "<null>");

        {
            ModalHelper answers;
            mavren::test::answerSetup(answers);
            if (tag == 0)
                mavren::test::answerSetup(answers);
            print(ex_imprime_nota_entrada_merlune, 4001);
            EXPECT_EQ(answers.answered(), tag == 0 ? 2 : 1);
        }
        mavren::test::expectGolden(QStringLiteral("printing/merlune_4001.txt"), page().toUtf8());
        EXPECT_EQ(PrintSession::usoInterno(4001), "I");
        removePage();
    }
}

// Cancel at the first-use dialog before the close prints nothing and marks the invoice all the
// same, as on the other forms.
TEST_F(MerluneTest, CancelAtTheClosingDialogPrintsNothingAndStillMarks)
{
    PrintSession::clearMark(4001);
    printer.setTag(0);
    {
        ModalHelper answers;
        mavren::test::answerSetup(answers);
        mavren::test::answerSetup(answers, false);
        print(ex_imprime_nota_entrada_merlune, 4001);
    }
    EXPECT_EQ(printer.tag(), 1);
    EXPECT_FALSE(printed());
    EXPECT_EQ(PrintSession::usoInterno(4001), "I");
}

// The form leaves the raw output switch as the host set it: off, the page goes to the port as
// the printer's byte stream. The full-page forms that set it send the page to the chosen output.
TEST_F(MerluneTest, LeavesTheRawOutputSwitchAsTheHostSetIt)
{
    printer.setRawOutput(false);
    printer.setPort(path("lpt1"));
    printConfirmed(4001);
    EXPECT_FALSE(printer.rawOutput());
    EXPECT_FALSE(printed());
    EXPECT_FALSE(mavren::test::readFile(path("lpt1")).isEmpty());

    print(ex_ImprimeNotaEntradaKelmo, 4403);
    EXPECT_TRUE(printer.rawOutput());
    EXPECT_TRUE(printed());
}

// The same page as a PDF and as the printer's byte stream.
TEST_F(MerluneTest, PdfAndRawStreamHoldTheSamePage)
{
    printer.setOutput({mavren::print::PrintOutput::PdfFile, path("nota.pdf")});
    printConfirmed(4001);
    const QString golden = mavren::test::readFixtureText(QStringLiteral("printing/merlune_4001.txt"));
    EXPECT_EQ(mavren::test::foldedText(mavren::test::pdfText(path("nota.pdf"))), mavren::test::foldedText(golden));

    printer.setOutput({mavren::print::PrintOutput::RawFile, path("nota.prn")});
    printConfirmed(4001);
    mavren::test::expectGolden(QStringLiteral("printing/merlune_4001.escp"), mavren::test::readFile(path("nota.prn")));
}

} // namespace
