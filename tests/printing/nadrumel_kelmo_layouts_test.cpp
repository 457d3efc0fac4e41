// The Nadrumel forms (company 3 and main) and the Kelmo form, printed from the demo invoices;
// the positions tables follow the forms' description.
#include "platform/db/abort.h"
#include "tests/printing/layout_test.h"
#include "tests/printing/page_positions.h"

#include <gtest/gtest.h>

using mavren::print::CharacterPrinter;
using mavren::test::ModalHelper;
using mavren::test::Placed;
using mavren::test::PrintSession;

namespace {

using NadrumelTest = mavren::test::LayoutTest;

const QString Embalagens = QStringLiteral(" 00001501 - Embalagens Paraná Indústria e Comércio Ltda");
const QString Address = QStringLiteral("Rua Barão do Rio Branco 1200");
const QString Nature = QStringLiteral("Compra para comercialização");
const QString Andorinha = QStringLiteral("Transportes Rodoviários Andorinha Ltda");

// ---- Positions tables ---------------------------------------------------------------------------

// 4403 (company 1) on the Nadrumel main form: 20 items on lines 29 to 48 (the limit), no "XX".
const std::vector<Placed> Main4403{
    {6, 113, "006403"},
    {14, 12, Nature},
    {14, 56, "1102"},
    {18, 12, Embalagens},
    {18, 101, "12.345.678/0001-95"},
    {18, 140, "02/03/2026"},
    {20, 12, Address},
    {20, 112, "85900000"},
    {20, 140, "03/03/2026"},
    {23, 12, "Toledo"},
    {23, 65, "(45) 3252-1100"},
    {23, 91, "PR"},
    {23, 98, "9012345678"},
    {29, 12, "31"},
    {29, 22, "INSUMO DE PRODUCAO REF 031"},
    {29, 91, "KG"},
    {29, 96, "012,5"},
    {29, 109, "      5,25"},
    {29, 133, "     65,63"},
    {29, 147, "12,0"},
    {48, 12, "50"},
    {48, 22, "INSUMO DE PRODUCAO REF 050"},
    {48, 91, "UN"},
    {48, 96, "060"},
    {48, 109, "     19,50"},
    {48, 133, "  1.170,00"},
    {48, 147, "12,0"},
    {57, 23, "10.218,80"},
    {57, 52, "1.226,30"},
    {57, 83, "0,00"},
    {57, 111, "0,00"},
    {57, 141, " 10.218,80"},
    {59, 23, "0,00"},
    {59, 52, "0,00"},
    {59, 83, "0,00"},
    {59, 111, "0,00"},
    {59, 141, " 10.218,80"},
    {63, 12, Andorinha},
    {63, 93, "2"},
    {63, 100, "AAB1C23"},
    {63, 126, "76.543.210/0001-88"},
    {65, 12, "Rodovia BR-467 2100"},
    {65, 85, "Cascavel"},
    {65, 118, "PR"},
    {65, 124, "9076543210"},
    {68, 15, "725"},
    {68, 38, "CAIXAS"},
    {68, 120, "    761,25"},
    {68, 141, "    725,00"},
};

// 4405: 17 items on lines 29 to 45, one empty line, three pieces of 133 on lines 47 to 49.
const std::vector<Placed> Main4405{
    {45, 12, "47"},
    {47, 22, "Mercadoria conferida no recebi"},
    {48, 22, "ado pelo motorista. Pagamento "},
    {49, 22, QStringLiteral("apurada na balança da portaria")},
};

// 4406: no items; the two pieces fall on lines 30 and 31.
const std::vector<Placed> Main4406{
    {30, 22, "Mercadoria conferida no recebi"},
    {31, 22, "ado pel"},
};

// 4402 (company 3) on the company-3 form: the number and "XX", the nature's code before its
// name, the amount in words and two of three instalments on lines 22 and 23, the items with
// their fiscal classification from line 30, the observations on the next line.
const std::vector<Placed> Company4402{
    {7, 116, "XX"},
    {5, 116, "006402"},
    {12, 1, "1102"},
    {12, 6, Nature},
    {15, 1, Embalagens},
    {15, 96, "12.345.678/0001-95"},
    {15, 136, "02/03/2026"},
    {17, 1, Address},
    {17, 112, "85900000"},
    {17, 136, "03/03/2026"},
    {19, 1, "Toledo"},
    {19, 63, "(45) 3252-1100"},
    {19, 89, "PR"},
    {19, 96, "9012345678"},
    {22, 1, "004402/1"},
    {22, 22, "    203,13"},
    {22, 40, "01/04/2026"},
    {22, 58, "SEISCENTOS E NOVE REAIS E TRINTA E NOVE CENTAVOS"},
    {23, 1, "004402/2"},
    {23, 22, "    203,13"},
    {23, 40, "01/05/2026"},
    {30, 1, "31"},
    {30, 11, "INSUMO DE PRODUCAO REF 031"},
    {30, 65, "3923"},
    {30, 70, "000"},
    {30, 77, "KG"},
    {30, 87, "012,5"},
    {30, 97, "      5,25"},
    {30, 119, "     65,63"},
    {30, 131, "12,0"},
    {34, 1, "35"},
    {34, 65, "4819"},
    {35, 11, "Mercadoria conferida no recebi"},
    {66, 19, "609,39"},
    {66, 48, "73,14"},
    {66, 77, "0,00"},
    {66, 104, "0,00"},
    {66, 133, "    609,39"},
    {68, 19, "0,00"},
    {68, 48, "0,00"},
    {68, 77, "0,00"},
    {68, 104, "0,00"},
    {68, 133, "    609,39"},
    {71, 2, Andorinha},
    {71, 85, "2"},
    {71, 90, "AAB1C23"},
    {71, 126, "76.543.210/0001-88"},
    {73, 2, "Rodovia BR-467 2100"},
    {73, 90, "Cascavel"},
    {73, 105, "PR"},
    {73, 126, "9076543210"},
    {75, 11, "87,5"},
    {75, 20, "CAIXAS"},
    {75, 106, "     91,88"},
    {75, 133, "     87,50"},
};

// 4408 (company 3): 18 items on lines 30 to 47 and two pieces of 80 on lines 48 and 49, 20
// lines: at the limit.
const std::vector<Placed> Company4408{
    {47, 1, "48"},
    {48, 11, "Mercadoria conferida no recebi"},
    {49, 11, "4512 entregue em dua"},
    {66, 19, "7.970,67"},
};

// 4409 (company 3): the words cut at their 80th character, without accents; the own carrier
// (freight type 1).
const std::vector<Placed> Company4409{
    {22, 58, "TRES MILHOES, OITOCENTOS E SETENTA E TRES MIL, QUATROCENTOS E CINQUENTA E SEIS R"},
    {22, 1, "004409/1"},
    {22, 22, "1.936.728,39"},
    {23, 1, "004409/2"},
    {71, 2, "PROPRIO"},
    {71, 85, "1"},
    {71, 90, "BRA2E19"},
};

// 4403 on the Kelmo form: 100 lines, items on lines 26 to 45, the supplier's district.
const std::vector<Placed> Kelmo4403{
    {1, 127, "006403"},
    {11, 12, Nature},
    {11, 59, "1102"},
    {15, 12, Embalagens},
    {15, 114, "12.345.678/0001-95"},
    {15, 149, "02/03/2026"},
    {17, 12, Address},
    {17, 89, "Jardim Gisela"},
    {17, 121, "85900000"},
    {17, 149, "03/03/2026"},
    {20, 12, "Toledo"},
    {20, 66, "(45) 3252-1100"},
    {20, 98, "PR"},
    {20, 106, "9012345678"},
    {26, 11, "31"},
    {26, 21, "INSUMO DE PRODUCAO REF 031"},
    {26, 99, "KG"},
    {26, 109, "012,5"},
    {26, 124, "      5,25"},
    {26, 145, "     65,63"},
    {26, 157, "12,0"},
    {45, 11, "50"},
    {45, 21, "INSUMO DE PRODUCAO REF 050"},
    {45, 99, "UN"},
    {45, 109, "060"},
    {45, 124, "     19,50"},
    {45, 145, "  1.170,00"},
    {45, 157, "12,0"},
    {58, 23, "10.218,80"},
    {58, 52, "1.226,30"},
    {58, 83, "0,00"},
    {58, 111, "0,00"},
    {58, 141, " 10.218,80"},
    {61, 23, "0,00"},
    {61, 52, "0,00"},
    {61, 83, "0,00"},
    {61, 111, "0,00"},
    {61, 141, " 10.218,80"},
    {65, 12, Andorinha},
    {65, 102, "2"},
    {65, 107, "AAB1C23"},
    {65, 133, "76.543.210/0001-88"},
    {67, 12, "Rodovia BR-467 2100"},
    {67, 87, "Cascavel"},
    {67, 128, "PR"},
    {67, 133, "9076543210"},
    {70, 15, "725"},
    {70, 28, "CAIXAS"},
    {70, 120, "    761,25"},
    {70, 145, "    725,00"},
};

// 4405 on the Kelmo form: 17 items on lines 26 to 42, one empty line, three pieces of 133 on
// lines 44 to 46: 20 lines, at the limit.
const std::vector<Placed> Kelmo4405{
    {42, 11, "47"},
    {44, 22, "Mercadoria conferida no recebi"},
    {45, 22, "ado pelo motorista. Pagamento "},
    {46, 22, QStringLiteral("apurada na balança da portaria")},
    {58, 23, "6.980,67"},
};

// 4406 on the Kelmo form: no items; the pieces fall on lines 27 and 28.
const std::vector<Placed> Kelmo4406{
    {27, 22, "Mercadoria conferida no recebi"},
    {28, 22, "ado pel"},
};

// ---- Pages --------------------------------------------------------------------------------------

struct PageCase {
    const char* name;
    PrintEntryPoint entry;
    double nota;
    const std::vector<Placed>* positions;
    const char* golden;
    bool silentStop; // company 3: printed and marked, then the silent stop
    mavren::test::BlankFrom blankFrom = {};
};

class NadrumelPageTest : public NadrumelTest, public ::testing::WithParamInterface<PageCase> {};

// Each demo invoice prints its page at the form's positions and is marked as printed; an
// invoice of company 3 prints on the company-3 form, through either entry point, and the run
// ends with the silent stop.
TEST_P(NadrumelPageTest, PrintsThePageAtTheFormsPositionsAndMarksTheInvoice)
{
    const PageCase& c = GetParam();
    PrintSession::clearMark(c.nota);
    if (c.silentStop)
        EXPECT_THROW(print(c.entry, c.nota), mavren::Abort);
    else
        EXPECT_NO_THROW(print(c.entry, c.nota));
    mavren::test::expectPage(page(), *c.positions, c.blankFrom, QString::fromLatin1(c.golden));
    EXPECT_EQ(PrintSession::usoInterno(c.nota), "I");
}

INSTANTIATE_TEST_SUITE_P(
    DemoInvoices, NadrumelPageTest,
    ::testing::Values(
        PageCase{"Main4403",
                 ex_imprime_nota_entrada_nadrumel,
                 4403,
                 &Main4403,
                 "nadrumel_4403.txt",
                 false,
                 {{7, 100}, {49, 1}}},
        PageCase{"Main4405",
                 ex_imprime_nota_entrada_nadrumel,
                 4405,
                 &Main4405,
                 "nadrumel_4405.txt",
                 false,
                 {{46, 1}, {50, 1}}},
        PageCase{"Main4406",
                 ex_imprime_nota_entrada_nadrumel,
                 4406,
                 &Main4406,
                 "nadrumel_4406.txt",
                 false,
                 {{29, 1}, {32, 1}}},
        PageCase{"Company4402",
                 ex_imprime_nota_entrada_nadrumel,
                 4402,
                 &Company4402,
                 "nadrumel_empresa3_4402.txt",
                 true,
                 {{24, 1}, {36, 1}}},
        PageCase{"Company4408",
                 ex_imprime_nota_entrada_nadrumel,
                 4408,
                 &Company4408,
                 "nadrumel_empresa3_4408.txt",
                 true,
                 {{50, 1}}},
        PageCase{"Company4409",
                 ex_imprime_nota_entrada_nadrumel,
                 4409,
                 &Company4409,
                 "nadrumel_empresa3_4409.txt",
                 true,
                 {{22, 138}}},
        PageCase{"Kelmo4403", ex_ImprimeNotaEntradaKelmo, 4403, &Kelmo4403, "kelmo_4403.txt", false, {{46, 1}}},
        PageCase{
            "Kelmo4405", ex_ImprimeNotaEntradaKelmo, 4405, &Kelmo4405, "kelmo_4405.txt", false, {{43, 1}, {47, 1}}},
        PageCase{
            "Kelmo4406", ex_ImprimeNotaEntradaKelmo, 4406, &Kelmo4406, "kelmo_4406.txt", false, {{26, 1}, {29, 1}}},
        PageCase{"KelmoCompany4402", ex_ImprimeNotaEntradaKelmo, 4402, &Company4402, "nadrumel_empresa3_4402.txt",
                 true}),
    [](const auto& p) { return std::string(p.param.name); });

// The Kelmo page is 100 lines long, the Nadrumel pages 86.
TEST_F(NadrumelTest, TheKelmoPageIsTallerThanTheNadrumelPage)
{
    print(ex_ImprimeNotaEntradaKelmo, 4403);
    EXPECT_EQ(page().section(u'\f', 0, 0).count(u'\n'), 100);
    print(ex_imprime_nota_entrada_nadrumel, 4403);
    EXPECT_EQ(page().section(u'\f', 0, 0).count(u'\n'), 86);
}

// ---- Item limit -----------------------------------------------------------------------------

struct LimitCase {
    const char* name;
    PrintEntryPoint entry;
    double nota;
};

class NadrumelItemLimitTest : public NadrumelTest, public ::testing::WithParamInterface<LimitCase> {};

// Over 20 item and observation lines: the message and the silent stop, nothing printed or
// marked, the engine closed for the next run.
TEST_P(NadrumelItemLimitTest, RefusesWithTheMessageAndMarksNothing)
{
    const LimitCase& c = GetParam();
    expectRefusedByItemLimit(c.entry, c.nota);

    print(ex_ImprimeNotaEntradaKelmo, 4403);
    mavren::test::expectGolden(QStringLiteral("printing/kelmo_4403.txt"), page().toUtf8());
}

INSTANTIATE_TEST_SUITE_P(
    DemoInvoices, NadrumelItemLimitTest,
    ::testing::Values(LimitCase{"Main21Items", ex_imprime_nota_entrada_nadrumel, 4103},
                      LimitCase{"Main18ItemsAnd3Pieces", ex_imprime_nota_entrada_nadrumel, 4404},
                      LimitCase{"Main19ItemsAnd2Pieces", ex_imprime_nota_entrada_nadrumel, 4407},
                      LimitCase{"Company19ItemsAnd2Pieces", ex_imprime_nota_entrada_nadrumel, 4401},
                      LimitCase{"Kelmo21Items", ex_ImprimeNotaEntradaKelmo, 4103},
                      LimitCase{"Kelmo18ItemsAnd3Pieces", ex_ImprimeNotaEntradaKelmo, 4404},
                      LimitCase{"Kelmo19ItemsAnd2Pieces", ex_ImprimeNotaEntradaKelmo, 4407},
                      LimitCase{"KelmoCompany19ItemsAnd2Pieces", ex_ImprimeNotaEntradaKelmo, 4401}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
