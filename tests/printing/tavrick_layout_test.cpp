// The Tavrick form: 96 lines of 175 columns at 20 characters per inch, every text plain, up to
// 20 items from line 32, the unit and the quantity both at column 100.
#include "tests/support/qstring_printer.h"
#include "tests/printing/host_form_print_test.h"

#include <gtest/gtest.h>

#include <vector>

using mavren::test::Placed;
using mavren::test::PrintSession;

namespace {

using Positions = std::vector<Placed>;

// An item line at the form's columns, in the order the layout places them: the quantity after
// the unit, at the same column.
Positions item(int line, const char* code, const char* description, const char* classification, const char* situation,
               const char* unit, const char* quantity, const char* unitValue, const char* total, const char* rate)
{
    return {{line, 1, QString::fromUtf8(code)},
            {line, 11, QString::fromUtf8(description)},
            {line, 87, QString::fromUtf8(classification)},
            {line, 93, QString::fromUtf8(situation)},
            {line, 100, QString::fromUtf8(unit)},
            {line, 100, QString::fromUtf8(quantity)},
            {line, 122, QString::fromUtf8(unitValue)},
            {line, 145, QString::fromUtf8(total)},
            {line, 160, QString::fromUtf8(rate)}};
}

Positions carrier1()
{
    return {
        {67, 2, QStringLiteral("Transportes Rodoviários Andorinha Ltda")},
        {67, 89, QStringLiteral("2")},
        {67, 135, QStringLiteral("76.543.210/0001-88")},
        {69, 2, QStringLiteral("Rodovia BR-467 2100")},
        {69, 75, QStringLiteral("Cascavel")},
        {69, 124, QStringLiteral("PR")},
        {69, 135, QStringLiteral("9076543210")},
    };
}

// One page of the suite: the invoice to stand on and print, the golden file read under
// "printing/", and the cells that file must hold.
struct PageCase {
    // This is a double because print, clearMark and usoInterno all take the invoice as a double.
    // The test-name generator casts it to int, so 4607 gives "Nota4607".
    double nota;
    const char* golden;
    Positions positions; // written from the form's description
};

// The fixture binds print to the Tavrick entry point, so every test here goes through the same
// form.
class TavrickTest : public mavren::test::HostFormPrintTest {
protected:
    void print(double nota) { HostFormPrintTest::print(ex_imprime_nota_entrada_tavrick, nota); }
};

// This gives the parameterised page cases the Tavrick fixture plus one PageCase each.
class TavrickPageTest : public TavrickTest, public ::testing::WithParamInterface<PageCase> {};

// Each page is its golden file, which reads at the form's positions; the invoice is marked.
TEST_P(TavrickPageTest, PrintsThePageAtTheFormsPositionsAndMarksTheInvoice)
{
    const PageCase& c = GetParam();
    // The mark is cleared first, so the "I" checked at the end can only come from this run's
    // print.
    PrintSession::clearMark(c.nota);
    // Both tests here stand on the invoice before printing it.
    standOn(c.nota);
    print(c.nota);
    // The golden text is read once and used for three checks: the positions, the line count and
    // the line widths.
    const QString golden = mavren::test::readFixtureText(QStringLiteral("printing/") + QString::fromLatin1(c.golden));
    // This checks the golden file itself against the cells written from the form's description.
    // The next check ties the printed page to that file, so a page that matches the golden file
    // also has its texts at the form's positions.
    mavren::test::expectLines(golden, c.positions);
    // The comparison is of UTF-8 bytes, so accented text such as "Compra para comercialização"
    // must come out byte for byte.
    mavren::test::expectGolden(QStringLiteral("printing/") + QString::fromLatin1(c.golden), page().toUtf8());
    // Splitting on newlines yields the 96 form lines plus two more pieces, which the message puts
    // down to the form feed.
    EXPECT_EQ(golden.split(u'\n').size(), 96 + 2) << "96 lines, then the form feed";
    // Every line of the golden file must fit the form's 175 columns. A long client name, as in
    // 4613, still has to stay within that width.
    for (const QString& line : golden.split(u'\n'))
        EXPECT_LE(line.size(), 175) << line.toStdString();
    // "I" is the mark the print leaves on the invoice. Because it was cleared at the start, a run
    // that prints but does not mark fails here.
    EXPECT_EQ(PrintSession::usoInterno(c.nota), "I");
}

// Each case is named from its invoice number, so a failure reads as, for example,
// DemoInvoices/TavrickPageTest.PrintsThePageAtTheFormsPositionsAndMarksTheInvoice/Nota4612.
INSTANTIATE_TEST_SUITE_P(
    DemoInvoices, TavrickPageTest,
    ::testing::Values(
        // 5 items on lines 32 to 36, the three observation lines on 37 to 39 at column 2.
        PageCase{4607, "tavrick_4607.txt",
                 Positions{{4, 125, QStringLiteral("XX")},
                           {4, 155, QStringLiteral("008607")},
                           {11, 2, QStringLiteral("Compra para comercialização")},
                           {11, 62, QStringLiteral("1102")},
                           {15, 2, QStringLiteral("Maria Aparecida Schmitz")},
                           {15, 110, QStringLiteral("987.654.321-00")},
                           {15, 151, QStringLiteral("17/03/2026")},
                           {17, 2, QStringLiteral("Rua Sete de Setembro 455")},
                           {17, 90, QStringLiteral("Centro")},
                           {17, 130, QStringLiteral("85900000")},
                           {17, 151, QStringLiteral("18/03/2026 10:30:00")},
                           {20, 2, QStringLiteral("Toledo")},
                           {20, 75, QStringLiteral("(45) 3378-1234")},
                           {20, 103, QStringLiteral("PR")},
                           {20, 115, QString()}}
                     + item(31, "", "", "", "", "", "", "", "", "")
                     + item(32, "   31", "INSUMO DE PRODUCAO REF 031", "3923", "000", "KG", "     12,50", "   5,25",
                            "     65,63", "12")
                     + item(36, "   35", "INSUMO DE PRODUCAO REF 035", "4819", "000", "UN", "     22,50", "   8,25",
                            "    185,63", "12")
                     + Positions{{37, 2, QStringLiteral("Linha um da observação.")},
                                 {38, 2, QStringLiteral("Linha dois.")},
                                 {39, 2, QStringLiteral("Linha três.")},
                                 {40, 2, QString()},
                                 {60, 3, QStringLiteral("609,39")},
                                 {60, 40, QStringLiteral("73,14")},
                                 {60, 145, QStringLiteral("    609,39")},
                                 {63, 3, QStringLiteral("0,00")},
                                 {63, 110, QStringLiteral("0,00")},
                                 {63, 145, QStringLiteral("    609,39")},
                                 {72, 6, QStringLiteral("87,5")},
                                 {72, 30, QStringLiteral("CAIXAS")},
                                 {72, 128, QStringLiteral("     91,88")},
                                 {72, 150, QStringLiteral("     87,50")},
                                 {90, 151, QStringLiteral("008607")}}
                     + carrier1()},
        // 20 items on lines 32 to 51, nothing on 52.
        PageCase{4605, "tavrick_4605.txt",
                 item(32, "   31", "INSUMO DE PRODUCAO REF 031", "3923", "000", "KG", "     12,50", "   5,25",
                      "     65,63", "12")
                     + item(51, "   50", "INSUMO DE PRODUCAO REF 050", "4819", "000", "UN", "     60,00", "  19,50",
                            "  1.170,00", "12")
                     + Positions{{52, 2, QString()}}},
        // 20 items and the observations from line 52; a long client name and address printed
        // whole from column 2 of lines 15 and 17.
        PageCase{4613, "tavrick_4613.txt",
                 Positions{
                     {15, 2,
                      QStringLiteral("Distribuidora de Carnes Nobres do Litoral Catarinense e do Vale do Itajaí Ltda")},
                     {15, 110, QStringLiteral("44.555.666/0001-77")},
                     {15, 151, QStringLiteral("18/03/2026")},
                     {17, 2,
                      QStringLiteral("Rodovia Governador Antônio Carlos Konder Reis, Galpão 7, "
                                     "Condomínio Portal do Vale 3150")},
                     {17, 90, QStringLiteral("Distrito Industrial")},
                     {17, 130, QStringLiteral("88300000")},
                     {17, 151, QStringLiteral("19/03/2026 11:50:00")},
                     {20, 2, QStringLiteral("Itajaí")},
                     {20, 75, QStringLiteral("(47) 3348-9000")},
                     {20, 103, QStringLiteral("SC")},
                     {20, 115, QStringLiteral("255123456")},
                     {52, 2, QStringLiteral("Carga paletizada em 20 volumes.")},
                     {53, 2, QStringLiteral("Entrega agendada na doca 3.")},
                     {54, 2, QString()},
                     {72, 6, QStringLiteral("725")},
                     {72, 30, QStringLiteral("CAIXAS")},
                     {72, 128, QStringLiteral("    761,25")},
                     {72, 150, QStringLiteral("    725,00")}}},
        // The unit and the quantity at column 100: the quantity, placed after the unit, covers
        // it with its own cells; a unit without a quantity shows.
        PageCase{4612, "tavrick_4612.txt",
                 item(32, "    4", "DETERGENTE ALCALINO CLORADO ", "", "000", "GAL", "  1.234,50", "   3,90",
                      "  4.814,55", "18")
                     + item(33, "    5", "ETIQUETA TERMICA 100X150 COM", "4819", "000", "CX", "     12,00", "1.234,56",
                            " 14.814,72", "12")
                     + item(34, "    8", "LUVA NITRILICA DESCARTAVEL", "", "040", "CX", "", "", "", "")
                     + item(35, "   11", "SACO PLASTICO VACUO 30X40", "3923", "000", "UN", "", "   9,90", "", "12")
                     + item(36, "   12", "VALVULA ESFERA INOX 1 POL", "8481", "000", "PC", "1.234.567,50", "   0,35",
                            "432.098,63", "7")},
        // A client in "EX": no postal code, state or registration.
        PageCase{4604, "tavrick_4604.txt",
                 Positions{{15, 2, QStringLiteral("Uruguay Carnes Sociedad Anónima")},
                           {15, 110, QStringLiteral("..-")},
                           {15, 151, QStringLiteral("17/03/2026")},
                           {17, 2, QStringLiteral("Avenida 18 de Julio 1234")},
                           {17, 90, QStringLiteral("Centro")},
                           {17, 130, QString()},
                           {17, 151, QStringLiteral("18/03/2026 10:00:00")},
                           {20, 2, QStringLiteral("Montevideo")},
                           {20, 75, QStringLiteral("+598 2900 1234")},
                           {20, 103, QString()},
                           {20, 115, QString()}}}),
    [](const auto& p) { return "Nota" + std::to_string(static_cast<int>(p.param.nota)); });

// At column 100 the later text wins cell by cell: a quantity covers the unit with its blanks,
// so the unit shows only on the lines that print no quantity.
TEST_F(TavrickTest, TheQuantityCoversTheUnitAtColumnOneHundred)
{
    // This test reads cells of the printed page directly, with no golden file. It isolates the
    // overlap at column 100 that the 4612 page case also covers.
    standOn(4612);
    print(4612);
    // The quantity "  1.234,50" is ten characters, right-aligned with two leading blanks. Those
    // blanks overwrite the "GA" of "GAL", and its digits overwrite the rest, so no letter of the
    // unit is left.
    EXPECT_EQ(mavren::test::cells(page(), 32, 100, 10), QStringLiteral("  1.234,50")); // GAL gone
    EXPECT_EQ(mavren::test::cells(page(), 34, 100, 10), QStringLiteral("CX        "));
    EXPECT_EQ(mavren::test::cells(page(), 35, 100, 10), QStringLiteral("UN        "));
    // "1.234.567,50" is 12 characters, two more than the ten-character field. Twelve cells are
    // read so that the whole quantity is checked, and the unit "PC" is covered by it.
    EXPECT_EQ(mavren::test::cells(page(), 36, 100, 12), QStringLiteral("1.234.567,50"));
}

} // namespace
