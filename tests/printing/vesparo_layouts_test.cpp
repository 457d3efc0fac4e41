// The Vesparo full-page forms (general, Plemba, Fossel) and the dispatch by company, printed
// from the demo invoices; the positions tables follow the forms' description.
#include "platform/db/abort.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "tests/printing/layout_test.h"
#include "tests/printing/page_positions.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using mavren::print::CharacterPrinter;
using mavren::test::ModalHelper;
using mavren::test::Placed;
using mavren::test::PrintSession;
using mavren::test::withFixedTime;

namespace {

class VesparoTest : public mavren::test::LayoutTest {
protected:
    // The page of the last run, its time of printing checked and fixed.
    QString fixedPage(int timeLine, int timeColumn) const
    {
        const QString text = page();
        const QString time = mavren::test::pageLines(text).value(timeLine - 1).mid(timeColumn - 1, 8);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(time).hasMatch())
            << "no time of printing at line " << timeLine << ", column " << timeColumn << ": " << time.toStdString();
        return withFixedTime(text);
    }
};

// Where each form prints HORA_ENTRADA.
struct TimePosition {
    int line;
    int column;
};
constexpr TimePosition VesparoTime{21, 140};
constexpr TimePosition PlantTime{15, 123};

// ---- Positions tables ---------------------------------------------------------------------------

const QString Andorinha = QStringLiteral("Transportes Rodoviários Andorinha Ltda");
const QString BomPreco = QStringLiteral(" 00004120 - Supermercados Bom Preço Ltda");
const QString Schmitz = QStringLiteral(" 00004288 - Maria Aparecida Schmitz");
const QString Nature = QStringLiteral("Compra para comercialização");

// 4101 on the Vesparo form: client 201, 20 items (the limit), words in two pieces, so that the
// three slots take lines 28 to 30 and the fourth instalment is left out.
const std::vector<Placed> Vesparo4101{
    {6, 116, "XX"},
    {4, 117, "003301"},
    {12, 1, Nature},
    {12, 51, "1102"},
    {16, 1, BomPreco},
    {16, 96, "11.222.333/0001-81"},
    {16, 140, "02/02/2026"},
    {19, 1, "Avenida Paulista 1578"},
    {19, 112, "01310100"},
    {19, 140, "03/02/2026"},
    {21, 1, QStringLiteral("São Paulo")},
    {21, 61, "(11) 3170-2000"},
    {21, 89, "SP"},
    {21, 96, "111222333114"},
    {21, 140, "HH:MM:SS"},
    {27, 14, "TRES MILHOES, SEISCENTOS E TRINTA E DOIS MIL, "},
    {28, 14, "ENTAVOS"},
    {28, 101, "004101/1"},
    {28, 123, "04/03/2026"},
    {28, 145, "908.201,57"},
    {29, 101, "004101/2"},
    {29, 123, "03/04/2026"},
    {29, 145, "908.201,57"},
    {30, 101, "004101/3"},
    {30, 123, "03/05/2026"},
    {30, 145, "908.201,57"},
    {33, 1, "31"},
    {33, 11, "INSUMO DE PRODUCAO REF 031"},
    {33, 84, "KG"},
    {33, 97, "012,5"},
    {33, 113, "  5.000,75"},
    {33, 135, " 62.509,38"},
    {33, 149, "12,0"},
    {52, 1, "50"},
    {52, 11, "INSUMO DE PRODUCAO REF 050"},
    {52, 84, "UN"},
    {52, 97, "060"},
    {52, 113, "  5.015,00"},
    {52, 135, "300.900,00"},
    {52, 149, "12,0"},
    {56, 19, "3.631.956,30"},
    {56, 50, "435.834,80"},
    {56, 85, "0,00"},
    {56, 115, "0,00"},
    {56, 145, "3.631.956,30"},
    {59, 19, "850,00"},
    {59, 50, "0,00"},
    {59, 85, "0,00"},
    {59, 115, "0,00"},
    {59, 145, "3.632.806,30"},
    {63, 2, Andorinha},
    {63, 95, "2"},
    {63, 100, "AAB1C23"},
    {63, 126, "76.543.210/0001-88"},
    {65, 2, "Rodovia BR-467 2100"},
    {65, 90, "Cascavel"},
    {65, 120, "PR"},
    {65, 126, "9076543210"},
    {68, 11, "725"},
    {68, 20, "CAIXAS"},
    {68, 120, "    761,25"},
    {68, 146, "    725,00"},
};

// 4107: words in one piece on line 27, which is also the first slot's line; no carrier.
const std::vector<Placed> Vesparo4107{
    {16, 1, Schmitz},
    {16, 96, "987.654.321-00"},
    {27, 14, "QUINHENTOS E VINTE E SEIS REAIS E OITENTA E OITO CENTAVOS"},
    {27, 101, "004107/1"},
    {27, 123, "07/03/2026"},
    {27, 145, "    175,62"},
    {28, 101, "004107/2"},
    {28, 123, "06/04/2026"},
    {28, 145, "    175,62"},
    {29, 101, "004107/3"},
    {29, 123, "06/05/2026"},
    {29, 145, "    175,64"},
    {63, 2, "O Mesmo"},
    {63, 95, "2"},
    {63, 100, "DVS"},
    {63, 126, "..-"},
};

// 4108: words in three pieces (lines 27 to 29), capitals without accents; the slots follow on
// lines 29 to 31. Amounts too long for their field are cut at the form's last column (160).
const std::vector<Placed> Vesparo4108{
    {27, 14, "TRES TRILHOES, OITOCENTOS E SETENTA E TRES BILHOES, "},
    {29, 101, "004108/1"},
    {29, 123, "07/03/2026"},
    {29, 145, "1.291.259.259.25"},
    {30, 101, "004108/2"},
    {31, 101, "004108/3"},
    {59, 145, "3.873.777.777.77"},
};

// 4105: 18 items on lines 33 to 50, an empty line, two pieces of 80 on lines 52 and 53: 20.
const std::vector<Placed> Vesparo4105{
    {50, 1, "48"},
    {50, 11, "INSUMO DE PRODUCAO REF 048"},
    {52, 11, "Mercadoria conferida no recebimento pelo almoxarifado central. Pedido de compra"},
    {53, 11, "4512 entregue em duas viagens, conforme canhoto assinado pelo motorist"},
    {56, 19, "7.970,67"},
};

// 4102 on the Plemba form: client 202 (a CPF), five of its six instalments, 20 items from line
// 22 and again, uncounted and without unit and rate, from line 72.
const std::vector<Placed> Plemba4102{
    {3, 100, "XX"},
    {3, 120, "003302"},
    {8, 5, Nature},
    {8, 48, "1102"},
    {11, 5, Schmitz},
    {11, 92, "987.654.321-00"},
    {11, 123, "02/02/2026"},
    {13, 5, "Rua Sete de Setembro 455"},
    {13, 104, "85900000"},
    {13, 123, "03/02/2026"},
    {15, 5, "Toledo"},
    {15, 61, "(45) 3378-1234"},
    {15, 83, "PR"},
    {15, 92, "7.654.321-0"},
    {15, 123, "HH:MM:SS"},
    {17, 12, "004102/1"},
    {17, 38, "04/03/2026"},
    {17, 57, "  1.703,13"},
    {17, 79, "004102/2"},
    {17, 104, "03/04/2026"},
    {17, 123, "  1.703,13"},
    {18, 12, "004102/3"},
    {18, 38, "03/05/2026"},
    {18, 57, "  1.703,13"},
    {18, 79, "004102/4"},
    {18, 104, "02/06/2026"},
    {18, 123, "  1.703,13"},
    {19, 1, QString(78, u' ')},
    {19, 79, "004102/5"},
    {19, 104, "02/07/2026"},
    {19, 123, "  1.703,13"},
    {22, 9, "31"},
    {22, 16, "INSUMO DE PRODUCAO REF 031"},
    {22, 82, "KG"},
    {22, 91, "012,5"},
    {22, 104, "      5,25"},
    {22, 122, "     65,63"},
    {22, 134, "12,0"},
    {41, 9, "50"},
    {41, 16, "INSUMO DE PRODUCAO REF 050"},
    {41, 82, "UN"},
    {41, 91, "060"},
    {41, 104, "     19,50"},
    {41, 122, "  1.170,00"},
    {41, 134, "12,0"},
    {43, 21, "10.218,80"},
    {43, 46, "1.226,30"},
    {43, 75, "0,00"},
    {43, 101, "0,00"},
    {43, 126, " 10.218,80"},
    {45, 21, "0,00"},
    {45, 46, "0,00"},
    {45, 75, "0,00"},
    {45, 101, "0,00"},
    {45, 126, " 10.218,80"},
    {48, 5, Andorinha},
    {48, 89, "2"},
    {48, 92, "AAB1C23"},
    {48, 120, "76.543.210/0001-88"},
    {50, 5, "Rodovia BR-467 2100"},
    {50, 74, "Cascavel"},
    {50, 102, "PR"},
    {50, 120, "9076543210"},
    {52, 11, "725"},
    {52, 32, "CAIXAS"},
    {52, 100, "    761,25"},
    {52, 120, "    725,00"},
    {66, 118, "003302"},
    {72, 9, "31"},
    {72, 17, "INSUMO DE PRODUCAO REF 031"},
    {72, 43, QString(58, u' ')},
    {72, 101, "012,5"},
    {72, 108, "      5,25"},
    {72, 122, "     65,63"},
    {91, 9, "50"},
    {91, 17, "INSUMO DE PRODUCAO REF 050"},
    {91, 101, "060"},
    {91, 108, "     19,50"},
    {91, 122, "  1.170,00"},
};

// 4105 on the Plemba form: 18 items on lines 22 to 39, two pieces of 122 on lines 41 and 42.
const std::vector<Placed> Plemba4105{
    {39, 9, "48"},
    {41, 16,
     "Mercadoria conferida no recebimento pelo almoxarifado central. Pedido de compra 4512 entregue em duas viagens, "
     "conforme ca"},
    {42, 16, "nhoto assinado pelo motorist"},
    {43, 21, "7.970,67"},
    {72, 9, "31"},
    {89, 9, "48"},
};

// 4110 on the Fossel form: four of five instalments, 15 items on lines 21 to 35, an empty
// line, the two observation pieces on lines 37 and 38, the last line above the totals.
const std::vector<Placed> Fossel4110{
    {2, 85, "XX"},
    {2, 120, "003310"},
    {7, 5, Nature},
    {7, 47, "1102"},
    {10, 5, BomPreco},
    {11, 88, "11.222.333/0001-81"},
    {11, 123, "05/02/2026"},
    {12, 5, "Avenida Paulista 1578"},
    {13, 81, "Bela Vista"},
    {13, 104, "01310100"},
    {13, 123, "06/02/2026"},
    {14, 5, QStringLiteral("São Paulo")},
    {15, 61, "(11) 3170-2000"},
    {15, 81, "SP"},
    {15, 92, "111222333114"},
    {15, 123, "HH:MM:SS"},
    {17, 12, "004110/1"},
    {17, 38, "07/03/2026"},
    {17, 57, "  1.050,00"},
    {17, 79, "004110/2"},
    {17, 104, "06/04/2026"},
    {17, 123, "  1.050,00"},
    {18, 12, "004110/3"},
    {18, 38, "06/05/2026"},
    {18, 57, "  1.050,00"},
    {18, 79, "004110/4"},
    {18, 104, "05/06/2026"},
    {18, 123, "  1.050,00"},
    {21, 6, "31"},
    {21, 16, "INSUMO DE PRODUCAO REF 031"},
    {21, 72, "012,5"},
    {21, 87, "KG"},
    {21, 100, "      5,25"},
    {21, 118, "     65,63"},
    {21, 133, "12,0"},
    {35, 6, "45"},
    {35, 16, "INSUMO DE PRODUCAO REF 045"},
    {35, 72, "047,5"},
    {35, 87, "UN"},
    {35, 100, "     15,75"},
    {35, 118, "    748,13"},
    {35, 133, "12,0"},
    {37, 16,
     "Mercadoria conferida no recebimento pelo almoxarifado central. Pedido de compra 4512 entregue em duas viagens, "
     "conforme ca"},
    {38, 16, "nhoto assinado pelo motorist"},
    {39, 21, "5.250,04"},
    {39, 46, "630,04"},
    {39, 75, "0,00"},
    {39, 101, "0,00"},
    {39, 126, "  5.250,04"},
    {41, 21, "0,00"},
    {41, 46, "0,00"},
    {41, 75, "0,00"},
    {41, 101, "0,00"},
    {41, 126, "  5.250,04"},
    {44, 5, Andorinha},
    {45, 89, "2"},
    {45, 92, "AAB1C23"},
    {45, 118, "76.543.210/0001-88"},
    {46, 5, "Rodovia BR-467 2100"},
    {47, 74, "Cascavel"},
    {47, 102, "PR"},
    {47, 120, "9076543210"},
    {48, 11, "450"},
    {48, 32, "CAIXAS"},
    {49, 100, "    472,50"},
    {49, 120, "    450,00"},
    {64, 118, "003310"},
};

// ---- Pages --------------------------------------------------------------------------------------

struct PageCase {
    const char* name;
    PrintEntryPoint entry;
    double nota;
    TimePosition time;
    const std::vector<Placed>* positions;
    const char* golden;
    // Lines whose text must stop before a column: instalments or slots left out.
    mavren::test::BlankFrom blankFrom = {};
};

class VesparoPageTest : public VesparoTest, public ::testing::WithParamInterface<PageCase> {};

// Each demo invoice prints its page at the form's positions and is marked as printed.
TEST_P(VesparoPageTest, PrintsThePageAtTheFormsPositionsAndMarksTheInvoice)
{
    const PageCase& c = GetParam();
    PrintSession::clearMark(c.nota);
    print(c.entry, c.nota);
    mavren::test::expectPage(fixedPage(c.time.line, c.time.column), *c.positions, c.blankFrom,
                             QString::fromLatin1(c.golden));
    EXPECT_EQ(PrintSession::usoInterno(c.nota), "I");
}

INSTANTIATE_TEST_SUITE_P(DemoInvoices, VesparoPageTest,
                         ::testing::Values(PageCase{"Vesparo4101",
                                                    ex_imprime_nota_entrada_vesparo,
                                                    4101,
                                                    VesparoTime,
                                                    &Vesparo4101,
                                                    "vesparo_4101.txt",
                                                    {{31, 30}}},
                                           PageCase{"Vesparo4107",
                                                    ex_imprime_nota_entrada_vesparo,
                                                    4107,
                                                    VesparoTime,
                                                    &Vesparo4107,
                                                    "vesparo_4107.txt",
                                                    {{30, 1}}},
                                           PageCase{"Vesparo4108",
                                                    ex_imprime_nota_entrada_vesparo,
                                                    4108,
                                                    VesparoTime,
                                                    &Vesparo4108,
                                                    "vesparo_4108.txt",
                                                    {{32, 1}}},
                                           PageCase{"Vesparo4105",
                                                    ex_imprime_nota_entrada_vesparo,
                                                    4105,
                                                    VesparoTime,
                                                    &Vesparo4105,
                                                    "vesparo_4105.txt",
                                                    {{51, 1}, {54, 1}}},
                                           PageCase{"Plemba4102",
                                                    ex_imprime_nota_entrada_vesparo_plemba,
                                                    4102,
                                                    PlantTime,
                                                    &Plemba4102,
                                                    "vesparo_plemba_4102.txt",
                                                    {{20, 1}, {92, 1}}},
                                           PageCase{"Plemba4105",
                                                    ex_imprime_nota_entrada_vesparo_plemba,
                                                    4105,
                                                    PlantTime,
                                                    &Plemba4105,
                                                    "vesparo_plemba_4105.txt",
                                                    {{40, 1}}},
                                           PageCase{"Fossel4110",
                                                    ex_imprime_nota_entrada_vesparo_fossel,
                                                    4110,
                                                    PlantTime,
                                                    &Fossel4110,
                                                    "vesparo_fossel_4110.txt",
                                                    {{19, 1}, {36, 1}, {40, 1}, {65, 1}}}),
                         [](const auto& p) { return std::string(p.param.name); });

// The words are in capitals without accents; the client's name keeps its own.
TEST_F(VesparoTest, TheAmountInWordsPrintsWithoutAccents)
{
    print(ex_imprime_nota_entrada_vesparo, 4108);
    const QStringList lines = mavren::test::pageLines(page());
    for (int line = 27; line <= 29; ++line) {
        const QString words = lines.value(line - 1).mid(13, 80);
        SCOPED_TRACE(words.toStdString());
        EXPECT_FALSE(words.trimmed().isEmpty());
        EXPECT_EQ(words, words.toUpper());
        for (QChar c : words)
            EXPECT_LT(c.unicode(), 0x80) << "accented letter in the words";
    }
    EXPECT_TRUE(page().contains(QStringLiteral("Bom Preço")));
}

// ---- Dispatch -------------------------------------------------------------------------------

struct DispatchCase {
    const char* name;
    double nota;
    const char* golden;
    TimePosition time;
    bool silentStop;
};

class VesparoDispatchTest : public VesparoTest, public ::testing::WithParamInterface<DispatchCase> {};

// Company 4 prints the Plemba form and company 5 the Fossel form, and the entry point then ends
// with the silent stop although the invoice was printed and marked; any other company prints
// the Vesparo form and returns normally.
TEST_P(VesparoDispatchTest, PrintsTheCompanysFormThenStopsSilentlyForThePlants)
{
    const DispatchCase& c = GetParam();
    PrintSession::clearMark(c.nota);
    if (c.silentStop)
        EXPECT_THROW(print(ex_imprime_nota_entrada_vesparo, c.nota), mavren::Abort);
    else
        EXPECT_NO_THROW(print(ex_imprime_nota_entrada_vesparo, c.nota));
    mavren::test::expectGolden(QStringLiteral("printing/") + QString::fromLatin1(c.golden),
                               fixedPage(c.time.line, c.time.column).toUtf8());
    EXPECT_EQ(PrintSession::usoInterno(c.nota), "I");
}

INSTANTIATE_TEST_SUITE_P(
    Companies, VesparoDispatchTest,
    ::testing::Values(DispatchCase{"Company4Plemba", 4102, "vesparo_plemba_4102.txt", PlantTime, true},
                      DispatchCase{"Company5Fossel", 4110, "vesparo_fossel_4110.txt", PlantTime, true},
                      DispatchCase{"Company1Vesparo", 4101, "vesparo_4101.txt", VesparoTime, false}),
    [](const auto& p) { return std::string(p.param.name); });

// The component's Tag travels with the dispatch: the plant form shows the set-up dialog at its
// first use.
TEST_F(VesparoTest, ADispatchedPrintShowsTheSetUpDialogAtTheComponentsFirstUse)
{
    printer.setTag(0);
    {
        ModalHelper answers;
        mavren::test::answerSetup(answers);
        EXPECT_THROW(print(ex_imprime_nota_entrada_vesparo, 4102), mavren::Abort);
    }
    EXPECT_EQ(printer.tag(), 1);
    EXPECT_TRUE(printed());
}

// A missing invoice reads as company 0: the Vesparo form, which finds no master row.
TEST_F(VesparoTest, AMissingInvoicePrintsNothingAndReturns)
{
    EXPECT_NO_THROW(print(ex_imprime_nota_entrada_vesparo, 999999));
    EXPECT_FALSE(printed());
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
}

// A database error in the dispatched form reaches the host as that error, not as the silent
// stop; nothing is printed or marked.
TEST_F(VesparoTest, ADatabaseErrorInADispatchedFormReachesTheCallerAsItself)
{
    PrintSession::clearMark(4102);
    PrintSession::exec("ALTER TABLE mavren_fin.cliente RENAME TO cliente_fora");
    bool raised = false;
    try {
        print(ex_imprime_nota_entrada_vesparo, 4102);
    } catch (const mavren::db::DatabaseError& e) {
        raised = true;
        EXPECT_NE(e.message().indexOf(QStringLiteral("cliente")), -1) << e.what();
    }
    PrintSession::connection().rollback();
    PrintSession::exec("ALTER TABLE mavren_fin.cliente_fora RENAME TO cliente");
    EXPECT_TRUE(raised);
    EXPECT_FALSE(printed());
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    EXPECT_EQ(PrintSession::usoInterno(4102), "<null>");
}

// ---- Item limit -----------------------------------------------------------------------------

struct LimitCase {
    const char* name;
    PrintEntryPoint entry;
    double nota;
    // A refusal by the lines the Fossel form holds above its totals (18 from line 21): the
    // lines the invoice needs there; 0: by the item limit.
    int fosselLines = 0;
};

class VesparoItemLimitTest : public VesparoTest, public ::testing::WithParamInterface<LimitCase> {};

// Over 20 item and observation lines, or on the Fossel form past line 38: the message and the
// silent stop, nothing printed or marked, and the engine closed for the next run.
TEST_P(VesparoItemLimitTest, RefusesWithTheMessageAndMarksNothing)
{
    const LimitCase& c = GetParam();
    if (c.fosselLines > 0)
        expectRefusedAsTooLong(c.entry, c.nota, 18, c.fosselLines);
    else
        expectRefusedByItemLimit(c.entry, c.nota);

    print(ex_imprime_nota_entrada_vesparo_plemba, 4105);
    mavren::test::expectGolden(QStringLiteral("printing/vesparo_plemba_4105.txt"),
                               fixedPage(PlantTime.line, PlantTime.column).toUtf8());
}

INSTANTIATE_TEST_SUITE_P(
    DemoInvoices, VesparoItemLimitTest,
    ::testing::Values(LimitCase{"Vesparo21Items", ex_imprime_nota_entrada_vesparo, 4109},
                      LimitCase{"Vesparo18ItemsAnd3Pieces", ex_imprime_nota_entrada_vesparo, 4104},
                      LimitCase{"Plemba21Items", ex_imprime_nota_entrada_vesparo_plemba, 4103},
                      LimitCase{"Plemba18ItemsAnd3Pieces", ex_imprime_nota_entrada_vesparo_plemba, 4104},
                      LimitCase{"Fossel21Items", ex_imprime_nota_entrada_vesparo_fossel, 4103},
                      LimitCase{"Fossel18ItemsAnd3Pieces", ex_imprime_nota_entrada_vesparo_fossel, 4104},
                      LimitCase{"DispatchedToFossel21Items", ex_imprime_nota_entrada_vesparo, 4103},
                      LimitCase{"Fossel20Items", ex_imprime_nota_entrada_vesparo_fossel, 4102, 20},
                      LimitCase{"Fossel18ItemsAnd2Pieces", ex_imprime_nota_entrada_vesparo_fossel, 4106, 21},
                      LimitCase{"DispatchedToFossel18ItemsAnd2Pieces", ex_imprime_nota_entrada_vesparo, 4106, 21}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Outputs --------------------------------------------------------------------------------

// The Vesparo page as a PDF holds the text of the text page, and as the printer's byte stream
// the golden bytes.
TEST_F(VesparoTest, PdfAndRawStreamHoldTheSamePage)
{
    printer.setOutput({mavren::print::PrintOutput::PdfFile, path("nota.pdf")});
    print(ex_imprime_nota_entrada_vesparo, 4101);
    const QString golden = mavren::test::readFixtureText(QStringLiteral("printing/vesparo_4101.txt"));
    EXPECT_EQ(mavren::test::foldedText(withFixedTime(mavren::test::pdfText(path("nota.pdf")))),
              mavren::test::foldedText(golden));

    printer.setOutput({mavren::print::PrintOutput::RawFile, path("nota.prn")});
    print(ex_imprime_nota_entrada_vesparo, 4101);
    mavren::test::expectGolden(QStringLiteral("printing/vesparo_4101.escp"),
                               withFixedTime(mavren::test::readFile(path("nota.prn"))));
}

} // namespace
