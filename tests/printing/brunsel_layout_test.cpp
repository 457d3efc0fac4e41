// The Brunsel form: 72 lines of 83 columns, the client the host's invoice form names, up to 11
// items from line 25 and the observations' own lines under them.
#include "tests/support/qstring_printer.h"
#include "tests/printing/host_form_print_test.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using mavren::test::Placed;
using mavren::test::PrintSession;

namespace {

using Positions = std::vector<Placed>;

// An item line at the form's columns, each text as the line should show it.
Positions item(int line, const char* code, const char* description, const char* classification, const char* situation,
               const char* unit, const char* quantity, const char* unitValue, const char* total, const char* rate)
{
    return {{line, 2, QString::fromUtf8(code)},
            {line, 8, QString::fromUtf8(description)},
            {line, 36, QString::fromUtf8(classification)},
            {line, 40, QString::fromUtf8(situation)},
            {line, 44, QString::fromUtf8(unit)},
            {line, 46, QString::fromUtf8(quantity)},
            {line, 57, QString::fromUtf8(unitValue)},
            {line, 65, QString::fromUtf8(total)},
            {line, 76, QString::fromUtf8(rate)}};
}

// Client 201 of invoices 4601 and 4611, in São Paulo.
Positions client201(const char* emissao, const char* entrada)
{
    return {
        {14, 2, QStringLiteral("Supermercados Bom Preço Ltda")},
        {14, 53, QStringLiteral("11.222.333/0001-81")},
        {14, 73, QString::fromUtf8(emissao)},
        {16, 2, QStringLiteral("Avenida Paulista 1578")},
        {16, 62, QStringLiteral("01310100")},
        {16, 73, QString::fromUtf8(entrada)},
        {18, 2, QStringLiteral("São Paulo")},
        {18, 38, QStringLiteral("(11) 3170-2000")},
        {18, 49, QStringLiteral("SP")},
        {18, 53, QStringLiteral("111222333114")},
    };
}

// Carrier 1 of most demo invoices.
Positions carrier1()
{
    return {
        {52, 2, QStringLiteral("Transportes Rodoviários Andorinha Ltda")},
        {52, 50, QStringLiteral("2")},
        {52, 65, QStringLiteral("76.543.210/0001-88")},
        {54, 2, QStringLiteral("Rodovia BR-467 2100")},
        {54, 44, QStringLiteral("Cascavel")},
        {54, 62, QStringLiteral("PR")},
        {54, 66, QStringLiteral("9076543210")},
    };
}

// The invoice number, the nature of operation and the totals.
Positions numberNatureAndTotals(const char* number, const char* nature, const char* code, const char* base,
                                const char* icms, const char* produtos, const char* frete, const char* total)
{
    return {
        {6, 61, QStringLiteral("XX")},         {6, 70, QString::fromUtf8(number)}, {11, 2, QString::fromUtf8(nature)},
        {11, 28, QString::fromUtf8(code)},     {47, 3, QString::fromUtf8(base)},   {47, 20, QString::fromUtf8(icms)},
        {47, 70, QString::fromUtf8(produtos)}, {49, 3, QString::fromUtf8(frete)},  {49, 36, QStringLiteral("0,00")},
        {49, 50, QStringLiteral("0,00")},      {49, 70, QString::fromUtf8(total)}, {69, 71, QString::fromUtf8(number)},
    };
}

struct PageCase {
    double nota;
    const char* golden;
    std::optional<double> formCarrier; // picked on the host's form
    Positions positions;               // written from the form's description
};

class BrunselTest : public mavren::test::HostFormPrintTest {
protected:
    void print(double nota) { HostFormPrintTest::print(ex_imprime_nota_entrada_brunsel, nota); }
};

class BrunselPageTest : public BrunselTest, public ::testing::WithParamInterface<PageCase> {};

// Each page is its golden file, which reads at the form's positions; the invoice is marked.
TEST_P(BrunselPageTest, PrintsThePageAtTheFormsPositionsAndMarksTheInvoice)
{
    const PageCase& c = GetParam();
    PrintSession::clearMark(c.nota);
    standOn(c.nota);
    if (c.formCarrier)
        pickOnForm("sequencial_transportadora", *c.formCarrier);
    print(c.nota);
    const QString golden = mavren::test::readFixtureText(QStringLiteral("printing/") + QString::fromLatin1(c.golden));
    mavren::test::expectLines(golden, c.positions);
    mavren::test::expectGolden(QStringLiteral("printing/") + QString::fromLatin1(c.golden), page().toUtf8());
    EXPECT_EQ(golden.count(u'\f'), 1) << "one page";
    EXPECT_EQ(golden.split(u'\n').size(), 72 + 2) << "72 lines, then the form feed";
    EXPECT_EQ(PrintSession::usoInterno(c.nota), "I");
}

INSTANTIATE_TEST_SUITE_P(
    DemoInvoices, BrunselPageTest,
    ::testing::Values(
        // 11 items on lines 25 to 35, its two observation lines on 36 and 37, its own carrier.
        PageCase{4601, "brunsel_4601.txt", std::nullopt,
                 numberNatureAndTotals("008601", "Compra para comercialização", "1102", "2.681,28", "321,78",
                                       "  2.681,28", "0,00", "  2.681,28")
                     + client201("16/03/2026", "17/03/2026") + item(24, "", "", "", "", "", "", "", "", "")
                     + item(25, "   31", "INSUMO DE PRODUCAO REF 031", "3923", "000", "KG", "     12,50", "   5,25",
                            "     65,63", "12")
                     + item(26, "   32", "INSUMO DE PRODUCAO REF 032", "7318", "000", "CX", "     15,00", "   6,00",
                            "     90,00", "12")
                     + item(35, "   41", "INSUMO DE PRODUCAO REF 041", "3923", "000", "KG", "     37,50", "  12,75",
                            "    478,13", "12")
                     + Positions{{36, 8, QStringLiteral("Primeira linha da observação.")},
                                 {37, 8, QStringLiteral("Segunda linha.")},
                                 {38, 1, QString()}}
                     + carrier1()
                     + Positions{{56, 6, QStringLiteral("275")},
                                 {56, 19, QStringLiteral("CAIXAS")},
                                 {56, 56, QStringLiteral("    288,75")},
                                 {56, 70, QStringLiteral("    275,00")}}},
        // No carrier of its own: the one the form names (3); the second observation line, of
        // 120 characters, wider than the 76 columns from column 8 to the page's 83rd, goes on
        // over a second line after its last blank that fits.
        PageCase{4603, "brunsel_4603.txt", 3.0,
                 Positions{{14, 2, QStringLiteral("Maria Aparecida Schmitz")},
                           {14, 53, QStringLiteral("987.654.321-00")},
                           {14, 73, QStringLiteral("16/03/2026")},
                           {16, 2, QStringLiteral("Rua Sete de Setembro 455")},
                           {16, 62, QStringLiteral("85900000")},
                           {16, 73, QStringLiteral("17/03/2026")},
                           {28, 8, QStringLiteral("Devolução parcial do pedido 991.")},
                           {29, 8,
                            QStringLiteral("Mercadoria conferida no recebimento pelo almoxarifado central. "
                                           "Pedido de")},
                           {30, 8, QStringLiteral("compra 4512 entregue em duas viagens, conforme.")},
                           {52, 2, QStringLiteral("Expresso Oeste Cargas Ltda")},
                           {52, 50, QStringLiteral("2")},
                           {52, 65, QStringLiteral("33.444.555/0001-66")},
                           {54, 2, QStringLiteral("Avenida Tancredo Neves 77")},
                           {54, 44, QStringLiteral("Chapecó")},
                           {54, 62, QStringLiteral("SC")},
                           {54, 66, QStringLiteral("9033445566")}}},
        // A client in "EX": no postal code, state or registration; no document either.
        PageCase{4604, "brunsel_4604.txt", std::nullopt,
                 Positions{{14, 2, QStringLiteral("Uruguay Carnes Sociedad Anónima")},
                           {14, 53, QStringLiteral("..-")},
                           {14, 73, QStringLiteral("17/03/2026")},
                           {16, 2, QStringLiteral("Avenida 18 de Julio 1234")},
                           {16, 62, QString()},
                           {16, 73, QStringLiteral("18/03/2026")},
                           {18, 2, QStringLiteral("Montevideo")},
                           {18, 38, QStringLiteral("+598 2900 1234")},
                           {18, 49, QString()},
                           {18, 53, QString()}}
                     + item(25, "   14", "BOVINO FEMEA PARA ABATE", "", "000", "KG", "     15,00", "  20,50",
                            "    307,50", "12")
                     + item(26, "   13", "BOVINO MACHO PARA ABATE", "", "000", "KG", "     12,50", "  19,75",
                            "    246,88", "12")},
        // A return named by the sale's return nature (its name cut at 40, then where the code begins),
        // freight, and observations broken by CR LF, CR and LF, with an empty and an indented line.
        PageCase{4611, "brunsel_4611.txt", std::nullopt,
                 numberNatureAndTotals("008611", "Devolução de venda de mercadoria adquiri", "5102", "1.154,00",
                                       "138,48", "  1.154,00", "45,00", "  1.199,00")
                     + client201("18/03/2026", "19/03/2026")
                     + item(25, "    1", "ARRUELA LISA ZINCADA 8MM", "7318", "000", "UN", "    500,00", "   0,36",
                            "    180,00", "12")
                     + item(26, "    2", "BOBINA STRETCH 500MM X 25 MI", "3923", "000", "UN", "      6,00", "  91,50",
                            "    549,00", "12")
                     + item(27, "    3", "CAIXA DE PAPELAO 60X40X30", "3923", "000", "UN", "    100,00", "   4,25",
                            "    425,00", "12")
                     + Positions{{28, 8, QStringLiteral("Primeira linha, quebrada com CR LF.")},
                                 {29, 8, QStringLiteral("Segunda linha, quebrada com CR.")},
                                 {30, 8, QStringLiteral("Terceira linha, quebrada com LF.")},
                                 {31, 8, QString()},
                                 {32, 8, QStringLiteral("   Quinta linha, recuada, depois de uma linha vazia.")},
                                 {33, 8, QString()}}
                     + carrier1()},
        // Item values at the edges: a unit of three characters whose last cell the quantity's
        // first blank takes, a value of eight characters at width 7, zero and negative values
        // left blank, a quantity of twelve characters under the unit value.
        PageCase{4612, "brunsel_4612.txt", std::nullopt,
                 item(25, "    4", "DETERGENTE ALCALINO CLORADO ", "", "000", "GAL", "  1.234,50", "   3,90",
                      "  4.814,55", "18")
                     + item(26, "    5", "ETIQUETA TERMICA 100X150 COM", "4819", "000", "CX", "     12,00", "1.234,56",
                            " 14.814,72", "12")
                     + item(27, "    8", "LUVA NITRILICA DESCARTAVEL", "", "040", "CX", "", "", "", "")
                     + item(28, "   11", "SACO PLASTICO VACUO 30X40", "3923", "000", "UN", "", "   9,90", "", "12")
                     + item(29, "   12", "VALVULA ESFERA INOX 1 POL", "8481", "000", "PC", "1.234.567,50", "   0,35",
                            "432.098,63", "7")
                     + Positions{{52, 2, QStringLiteral("PROPRIO")},
                                 {52, 50, QStringLiteral("2")},
                                 {52, 65, QStringLiteral("12.345.678/0001-95")},
                                 {56, 6, QStringLiteral("1235812")},
                                 {56, 19, QStringLiteral("VOLUMES")},
                                 {56, 56, QStringLiteral("1.297.602,60")},
                                 {56, 70, QStringLiteral("1.235.812,00")}}}),
    [](const auto& p) { return "Nota" + std::to_string(static_cast<int>(p.param.nota)); });

// The 11 items take lines 25 to 35, one each in the order of their materials' names; the 12th
// would stop the run (ClientCounterpartTest), and so would an invoice of 20.
TEST_F(BrunselTest, ElevenItemsTakeLinesTwentyFiveToThirtyFive)
{
    standOn(4601);
    print(4601);
    for (int line = 25; line <= 35; ++line)
        EXPECT_EQ(mavren::test::cells(page(), line, 2, 5), QStringLiteral("   %1").arg(31 + line - 25)) << line;
    EXPECT_TRUE(mavren::test::pageLines(page()).value(23).isEmpty());
}

} // namespace
