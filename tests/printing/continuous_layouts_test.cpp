// The continuous forms (Telvuna Pirsoke, Vesparo continuous, Yendral, Ulmeth) printed from the
// demo invoices: pages at the forms' positions, the page breaks with their carried totals, the
// hand-over of the Vesparo plants, the mark before the close and the close on every path.
#include "platform/db/abort.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "tests/printing/layout_test.h"
#include "tests/printing/page_positions.h"

#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>

using mavren::print::CharacterPrinter;
using mavren::print::PrintOutput;
using mavren::test::BlankFrom;
using mavren::test::ModalHelper;
using mavren::test::pageCount;
using mavren::test::pageOf;
using mavren::test::Placed;
using mavren::test::PrintSession;
using mavren::test::withFixedTime;

namespace {

// What tells one form from another in these tests: where its carry-over lines and its
// time of printing stand, and how many items a page holds.
struct FormCase {
    const char* name;
    PrintEntryPoint entry;
    int headerLine; // the first item line of a page is one below
    int capacity;
    int timeLine;
    int timeColumn;
};

constexpr FormCase Telvuna{"Telvuna", ex_ImpressaoNotaEntradaTelvunaPirsoke, 23, 32, 16, 142};
constexpr FormCase Continuo{"Continuo", ex_imprime_nota_entrada_vesparo_continuo, 27, 25, 17, 150};
constexpr FormCase Yendral{"Yendral", ex_imprime_nota_entrada_vesparo_yendral, 27, 24, 19, 150};
constexpr FormCase Ulmeth{"Ulmeth", ex_imprime_nota_entrada_vesparo_ulmeth, 25, 25, 16, 150};

class ContinuousTest : public mavren::test::LayoutTest {
protected:
    // The pages of the last run, their time of printing checked on every page and fixed.
    QString fixedPages(const FormCase& form) const
    {
        const QString text = page();
        for (int n = 1; n <= pageCount(text); ++n) {
            const QString time =
                mavren::test::pageLines(pageOf(text, n)).value(form.timeLine - 1).mid(form.timeColumn - 1, 8);
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(time).hasMatch())
                << "page " << n << ": no time of printing at line " << form.timeLine << ", column " << form.timeColumn
                << ": " << time.toStdString();
        }
        return withFixedTime(text);
    }
};

// A money amount as the forms print it, formatted by the database: the carried totals are
// checked against the sums of the items as stored.
QString storedMoney(const std::string& sumSql)
{
    return QString::fromStdString(
        PrintSession::scalar("SELECT translate(to_char((" + sumSql + "), 'FM99,999,999,990.00'), ',.', '.,')"));
}

// The sum of VALOR_TOTAL of the invoice's first `count` items in the order they print.
QString sumOfFirstItems(double nota, int count)
{
    return storedMoney("SELECT sum(v) FROM (SELECT i.valor_total v FROM mavren_mat.item_entrada i "
                       "JOIN mavren_mat.material m USING (codigo_material) WHERE i.sequencial_nota_entrada = "
                       + std::to_string(qint64(nota)) + " ORDER BY m.nome LIMIT " + std::to_string(count) + ") x");
}

QString carriedForward(const QString& total)
{
    return QStringLiteral("A TRANSPORTAR....           ") + total;
}

QString broughtForward(const QString& total)
{
    return QStringLiteral("DE TRANSPORTE....           ") + total;
}

// ---- Positions tables ---------------------------------------------------------------------------

const QString BomPreco = QStringLiteral(" 00004120 - Supermercados Bom Preço Ltda");
const QString Nature = QStringLiteral("Compra para comercialização");
const QString Andorinha = QStringLiteral("Transportes Rodoviários Andorinha Ltda");
const QString Stars = QStringLiteral("********");

// 4202 on the Telvuna Pirsoke form: 33 items; page 1 holds 32 (lines 24 to 55), the total of
// their values carried on line 56 and asterisks in the boxes; page 2 brings it forward on
// line 24, item 33 on line 25, then the totals, the carrier and the footer.
const std::vector<Placed> TelvunaHeader4202{
    {3, 126, "XX"},
    {2, 147, "005202"},
    {83, 147, "005202"},
    {9, 1, Nature},
    {9, 61, "1102"},
    {12, 1, BomPreco},
    {12, 108, "11.222.333/0001-81"},
    {12, 142, "10/02/2026"},
    {14, 1, "Avenida Paulista 1578"},
    {14, 84, "Bela Vista"},
    {14, 120, "01310100"},
    {14, 142, "11/02/2026"},
    {16, 1, QStringLiteral("São Paulo")},
    {16, 72, "(11) 3170-2000"},
    {16, 101, "SP"},
    {16, 107, "111222333114"},
    {16, 142, "HH:MM:SS"},
};

const std::vector<Placed> Telvuna4202Page1 = TelvunaHeader4202
    + std::vector<Placed>{
        {24, 2, "31"},
        {24, 11, "INSUMO DE PRODUCAO REF 031"},
        {24, 79, "KG"},
        {24, 86, "012,5"},
        {24, 105, "      5,25"},
        {24, 137, "     65,63"},
        {24, 149, "12,0"},
        {55, 2, "62"},
        {55, 11, "INSUMO DE PRODUCAO REF 062"},
        {55, 79, "CX"},
        {55, 86, "090"},
        {55, 105, "     28,50"},
        {55, 137, "  2.565,00"},
        {55, 149, "12,0"},
        {56, 10, "A TRANSPORTAR....           32.790,08"},
        {59, 17, Stars},
        {59, 50, Stars},
        {59, 82, Stars},
        {59, 115, Stars},
        {59, 150, Stars},
        {61, 17, Stars},
        {61, 50, Stars},
        {61, 115, Stars},
        {61, 150, Stars},
        {64, 3, Stars},
        {64, 101, "*"},
        {64, 107, Stars},
        {64, 135, Stars},
        {66, 3, Stars},
        {66, 76, Stars},
        {66, 129, "**"},
        {66, 135, Stars},
        {68, 5, Stars},
        {68, 27, Stars},
        {68, 55, "*****"},
        {68, 76, "*****"},
        {68, 125, Stars},
        {68, 150, Stars},
        {83, 1, QString(146, u' ')}, // the footer is on the last page only
    };

const std::vector<Placed> Telvuna4202Page2 = TelvunaHeader4202
    + std::vector<Placed>{
        {24, 10, "DE TRANSPORTE....           32.790,08"},
        {25, 2, "63"},
        {25, 11, "INSUMO DE PRODUCAO REF 063"},
        {25, 79, "PC"},
        {25, 86, "092,5"},
        {25, 105, "     29,25"},
        {25, 137, "  2.705,63"},
        {25, 149, "12,0"},
        {59, 17, "35.495,71"},
        {59, 45, "4.259,56"},
        {59, 83, "0,00"},
        {59, 115, "0,00"},
        {59, 145, " 35.495,71"},
        {61, 17, "0,00"},
        {61, 45, "0,00"},
        {61, 83, "0,00"},
        {61, 115, "0,00"},
        {61, 145, " 35.495,71"},
        {64, 3, Andorinha},
        {64, 101, "2"},
        {64, 107, "AAB1C23"},
        {64, 135, "76.543.210/0001-88"},
        {66, 3, "Rodovia BR-467 2100"},
        {66, 76, "Cascavel"},
        {66, 129, "PR"},
        {66, 135, "9076543210"},
        {68, 11, "1732,5"},
        {68, 27, "CAIXAS"},
        {68, 123, "  1.819,13"},
        {68, 149, "  1.732,50"},
        {83, 35, "Cliente:  00004120 - Supermercados Bom Preço Ltda"},
        {83, 100, "Valor Total: 35.495,71"},
    };

// 4206 on the Vesparo continuous form (160 columns): 25 items on lines 28 to 52, the carry-over
// on line 53; page 2 brings it forward on line 28 and item 26 prints on line 29.
const std::vector<Placed> ContinuoHeader4206{
    {3, 122, "XX"},
    {4, 147, "005206"},
    {84, 147, "005206"},
    {10, 2, Nature},
    {10, 55, "1102"},
    {13, 2, BomPreco},
    {13, 104, "11.222.333/0001-81"},
    {13, 150, "11/02/2026"},
    {15, 2, "Avenida Paulista 1578"},
    {15, 119, "01310100"},
    {15, 150, "12/02/2026"},
    {17, 2, QStringLiteral("São Paulo")},
    {17, 64, "(11) 3170-2000"},
    {17, 93, "SP"},
    {17, 103, "111222333114"},
    {17, 150, "HH:MM:SS"},
};

const std::vector<Placed> Continuo4206Page1 = ContinuoHeader4206
    + std::vector<Placed>{
        {28, 2, "31"},
        {28, 14, "INSUMO DE PRODUCAO REF 031"},
        {28, 89, "KG"},
        {28, 100, "012,5"},
        {28, 120, "      5,25"},
        {28, 140, "     65,63"},
        {28, 153, "12,0"},
        {52, 2, "55"},
        {52, 14, "INSUMO DE PRODUCAO REF 055"},
        {52, 89, "UN"},
        {52, 100, "072,5"},
        {52, 120, "     23,25"},
        {52, 140, "  1.685,63"},
        {52, 153, "12,0"},
        {53, 10, "A TRANSPORTAR....           17.578,19"},
        {57, 17, Stars},
        {57, 50, Stars},
        {57, 85, Stars},
        {57, 115, Stars},
        {57, 145, Stars},
        {59, 17, Stars},
        {59, 50, Stars},
        {59, 85, Stars},
        {59, 115, Stars},
        {59, 145, Stars},
        {63, 2, Stars},
        {63, 99, "*"},
        {63, 107, Stars},
        {63, 133, Stars},
        {65, 2, Stars},
        {65, 96, Stars},
        {65, 126, "**"},
        {65, 133, Stars},
        {67, 5, Stars},
        {67, 23, Stars},
        {67, 126, Stars},
        {67, 151, Stars},
    };

const std::vector<Placed> Continuo4206Page2 = ContinuoHeader4206
    + std::vector<Placed>{
        {28, 10, "DE TRANSPORTE....           17.578,19"},
        {29, 2, "56"},
        {29, 14, "INSUMO DE PRODUCAO REF 056"},
        {29, 89, "KG"},
        {29, 100, "075"},
        {29, 120, "     24,00"},
        {29, 140, "  1.800,00"},
        {29, 153, "12,0"},
        {57, 17, "19.378,19"},
        {57, 50, "2.325,44"},
        {57, 85, "0,00"},
        {57, 115, "0,00"},
        {57, 145, " 19.378,19"},
        {59, 17, "0,00"},
        {59, 50, "0,00"},
        {59, 85, "0,00"},
        {59, 115, "0,00"},
        {59, 145, " 19.378,19"},
        {63, 3, Andorinha},
        {63, 99, "2"},
        {63, 107, "AAB1C23"},
        {63, 133, "76.543.210/0001-88"},
        {65, 2, "Rodovia BR-467 2100"},
        {65, 96, "Cascavel"},
        {65, 126, "PR"},
        {65, 133, "9076543210"},
        {67, 11, "1137,5"},
        {67, 23, "CAIXAS"},
        {67, 125, "  1.194,38"},
        {67, 149, "  1.137,50"},
    };

// 4205 on the Yendral form: 24 items on lines 28 to 51, the carry-over on line 52; item 25 on
// line 29 of page 2.
const std::vector<Placed> YendralHeader4205{
    {3, 122, "XX"},
    {1, 147, "005205"},
    {81, 147, "005205"},
    {9, 2, Nature},
    {9, 48, "1102"},
    {13, 3, BomPreco},
    {13, 104, "11.222.333/0001-81"},
    {13, 150, "11/02/2026"},
    {16, 3, "Avenida Paulista 1578"},
    {16, 119, "01310100"},
    {16, 150, "12/02/2026"},
    {19, 3, QStringLiteral("São Paulo")},
    {19, 66, "(11) 3170-2000"},
    {19, 95, "SP"},
    {19, 103, "111222333114"},
    {19, 150, "HH:MM:SS"},
};

const std::vector<Placed> Yendral4205Page1 = YendralHeader4205
    + std::vector<Placed>{
        {28, 1, "31"},
        {28, 10, "INSUMO DE PRODUCAO REF 031"},
        {28, 75, "KG"},
        {28, 79, "012,5"},
        {28, 88, "      5,25"},
        {28, 110, "     65,63"},
        {28, 132, "12,0"},
        {51, 1, "54"},
        {51, 10, "INSUMO DE PRODUCAO REF 054"},
        {51, 75, "LT"},
        {51, 79, "070"},
        {51, 88, "     22,50"},
        {51, 110, "  1.575,00"},
        {51, 132, "12,0"},
        {52, 10, "A TRANSPORTAR....           15.892,56"},
        {53, 18, Stars},
        {53, 45, Stars},
        {53, 80, Stars},
        {53, 110, Stars},
        {53, 145, Stars},
        {56, 19, Stars},
        {56, 45, Stars},
        {56, 80, Stars},
        {56, 110, Stars},
        {56, 145, Stars},
        {60, 2, Stars},
        {60, 92, "*"},
        {60, 98, Stars},
        {60, 133, Stars},
        {62, 3, Stars},
        {62, 80, Stars},
        {62, 119, "**"},
        {62, 133, Stars},
        {65, 5, Stars},
        {65, 23, Stars},
        {65, 117, Stars},
        {65, 145, Stars},
    };

const std::vector<Placed> Yendral4205Page2 = YendralHeader4205
    + std::vector<Placed>{
        {28, 10, "DE TRANSPORTE....           15.892,56"},
        {29, 1, "55"},
        {29, 10, "INSUMO DE PRODUCAO REF 055"},
        {29, 75, "UN"},
        {29, 79, "072,5"},
        {29, 88, "     23,25"},
        {29, 110, "  1.685,63"},
        {29, 132, "12,0"},
        {53, 18, "17.578,19"},
        {53, 45, "2.109,44"},
        {53, 80, "0,00"},
        {53, 110, "0,00"},
        {53, 145, " 17.578,19"},
        {56, 19, "0,00"},
        {56, 45, "0,00"},
        {56, 80, "0,00"},
        {56, 110, "0,00"},
        {56, 145, " 17.578,19"},
        {60, 3, Andorinha},
        {60, 92, "2"},
        {60, 98, "AAB1C23"},
        {60, 135, "76.543.210/0001-88"},
        {62, 3, "Rodovia BR-467 2100"},
        {62, 80, "Cascavel"},
        {62, 119, "PR"},
        {62, 133, "9076543210"},
        {65, 11, "1062,5"},
        {65, 23, "CAIXAS"},
        {65, 117, "  1.115,63"},
        {65, 145, "  1.062,50"},
    };

// 4206 on the Ulmeth form: 25 items on lines 26 to 50, the carry-over on line 51; item 26 on
// line 27 of page 2, and the invoice number under the volumes of that last page only.
const std::vector<Placed> UlmethHeader4206{
    {2, 122, "XX"},
    {3, 147, "005206"},
    {83, 147, "005206"},
    {9, 3, Nature},
    {9, 55, "1102"},
    {12, 3, BomPreco},
    {12, 108, "11.222.333/0001-81"},
    {12, 150, "11/02/2026"},
    {14, 3, "Avenida Paulista 1578"},
    {14, 119, "01310100"},
    {14, 150, "12/02/2026"},
    {16, 3, QStringLiteral("São Paulo")},
    {16, 64, "(11) 3170-2000"},
    {16, 93, "SP"},
    {16, 103, "111222333114"},
    {16, 150, "HH:MM:SS"},
};

const std::vector<Placed> Ulmeth4206Page1 = UlmethHeader4206
    + std::vector<Placed>{
        {26, 2, "31"},
        {26, 14, "INSUMO DE PRODUCAO REF 031"},
        {26, 61, "012,5"},
        {26, 89, "KG"},
        {26, 120, "      5,25"},
        {26, 140, "     65,63"},
        {26, 153, "12,0"},
        {50, 2, "55"},
        {50, 14, "INSUMO DE PRODUCAO REF 055"},
        {50, 61, "072,5"},
        {50, 89, "UN"},
        {50, 120, "     23,25"},
        {50, 140, "  1.685,63"},
        {50, 153, "12,0"},
        {51, 10, "A TRANSPORTAR....           17.578,19"},
        {52, 19, Stars},
        {52, 50, Stars},
        {52, 85, Stars},
        {52, 115, Stars},
        {52, 145, Stars},
        {54, 19, Stars},
        {54, 50, Stars},
        {54, 85, Stars},
        {54, 115, Stars},
        {54, 145, Stars},
        {58, 2, Stars},
        {58, 99, "*"},
        {58, 107, Stars},
        {58, 133, Stars},
        {60, 2, Stars},
        {60, 96, Stars},
        {60, 126, "**"},
        {60, 133, Stars},
        {62, 5, Stars},
        {62, 23, Stars},
        {62, 125, Stars},
        {62, 149, Stars},
    };

const std::vector<Placed> Ulmeth4206Page2 = UlmethHeader4206
    + std::vector<Placed>{
        {26, 10, "DE TRANSPORTE....           17.578,19"},
        {27, 2, "56"},
        {27, 14, "INSUMO DE PRODUCAO REF 056"},
        {27, 61, "075"},
        {27, 89, "KG"},
        {27, 120, "     24,00"},
        {27, 140, "  1.800,00"},
        {27, 153, "12,0"},
        {52, 19, "19.378,19"},
        {52, 50, "2.325,44"},
        {52, 85, "0,00"},
        {52, 115, "0,00"},
        {52, 145, " 19.378,19"},
        {54, 19, "0,00"},
        {54, 50, "0,00"},
        {54, 85, "0,00"},
        {54, 115, "0,00"},
        {54, 145, " 19.378,19"},
        {58, 3, Andorinha},
        {58, 99, "2"},
        {58, 107, "AAB1C23"},
        {58, 133, "76.543.210/0001-88"},
        {60, 2, "Rodovia BR-467 2100"},
        {60, 100, "Cascavel"},
        {60, 132, "PR"},
        {60, 138, "9076543210"},
        {62, 11, "1137,5"},
        {62, 23, "CAIXAS"},
        {62, 125, "  1.194,38"},
        {62, 149, "  1.137,50"},
        {69, 108, "005206"},
    };

// ---- Pages --------------------------------------------------------------------------------------

struct PageCase {
    const char* name;
    FormCase form;
    double nota;
    const std::vector<Placed>* page1;
    const std::vector<Placed>* page2;
    const char* golden;
    // Lines of each page that hold nothing from a column on.
    BlankFrom blank1 = {};
    BlankFrom blank2 = {};
};

class ContinuousPageTest : public ContinuousTest, public ::testing::WithParamInterface<PageCase> {};

// Each form prints its two pages at its positions and marks the invoice.
TEST_P(ContinuousPageTest, PrintsThePagesAtTheFormsPositionsAndMarksTheInvoice)
{
    const PageCase& c = GetParam();
    PrintSession::clearMark(c.nota);
    print(c.form.entry, c.nota);
    const QString pages = fixedPages(c.form);
    ASSERT_EQ(pageCount(pages), 2);
    {
        SCOPED_TRACE("page 1");
        mavren::test::expectPlaced(pageOf(pages, 1), *c.page1);
        for (const auto& [line, column] : c.blank1)
            mavren::test::expectBlankFrom(pageOf(pages, 1), line, column);
    }
    {
        SCOPED_TRACE("page 2");
        mavren::test::expectPlaced(pageOf(pages, 2), *c.page2);
        for (const auto& [line, column] : c.blank2)
            mavren::test::expectBlankFrom(pageOf(pages, 2), line, column);
    }
    mavren::test::expectGolden(QStringLiteral("printing/") + QString::fromLatin1(c.golden), pages.toUtf8());
    EXPECT_EQ(PrintSession::usoInterno(c.nota), "I");
}

INSTANTIATE_TEST_SUITE_P(DemoInvoices, ContinuousPageTest,
                         ::testing::Values(
                             // Page 1 has no footer; page 2 has nothing between the item and the totals.
                             PageCase{"Telvuna4202",
                                      Telvuna,
                                      4202,
                                      &Telvuna4202Page1,
                                      &Telvuna4202Page2,
                                      "telvuna_4202.txt",
                                      {{57, 1}},
                                      {{26, 1}, {56, 1}}},
                             PageCase{"Continuo4206",
                                      Continuo,
                                      4206,
                                      &Continuo4206Page1,
                                      &Continuo4206Page2,
                                      "vesparo_continuo_4206.txt",
                                      {{54, 1}},
                                      {{30, 1}, {53, 1}}},
                             PageCase{"Yendral4205",
                                      Yendral,
                                      4205,
                                      &Yendral4205Page1,
                                      &Yendral4205Page2,
                                      "vesparo_yendral_4205.txt",
                                      {{54, 1}},
                                      {{30, 1}, {52, 1}}},
                             // Ulmeth's number under the volumes is on the last page only.
                             PageCase{"Ulmeth4206",
                                      Ulmeth,
                                      4206,
                                      &Ulmeth4206Page1,
                                      &Ulmeth4206Page2,
                                      "vesparo_ulmeth_4206.txt",
                                      {{69, 1}},
                                      {{28, 1}, {51, 1}}}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Pagination ---------------------------------------------------------------------------------

// Where a case's pages break: the pages, each page's last item line (0: none on it), the line
// of its closing carry-over (0: the last page), and the observation lines of the last page.
struct BreakCase {
    const char* name;
    FormCase form;
    double nota;
    int pages;
    std::vector<int> lastItemLine;
    std::vector<int> carryLine;
    int firstObservationLine = 0; // 0: no observations
    int observationLines = 0;
};

class ContinuousBreakTest : public ContinuousTest, public ::testing::WithParamInterface<BreakCase> {};

// The page breaks of the continuous mechanism, with every carried total the sum of the item
// values before it.
TEST_P(ContinuousBreakTest, BreaksWhereTheRuleSaysAndCarriesTheTotal)
{
    const BreakCase& c = GetParam();
    const int firstItem = c.form.headerLine + 1;
    print(c.form.entry, c.nota);
    const QString pages = page();
    ASSERT_EQ(pageCount(pages), c.pages);
    int itemsBefore = 0;
    for (int n = 1; n <= c.pages; ++n) {
        SCOPED_TRACE("page " + std::to_string(n));
        const QStringList lines = mavren::test::pageLines(pageOf(pages, n));
        const int first = n == 1 ? firstItem : firstItem + 1;
        if (n > 1) {
            EXPECT_EQ(lines.value(firstItem - 1).mid(9), broughtForward(sumOfFirstItems(c.nota, itemsBefore)));
        }
        const int last = c.lastItemLine[n - 1];
        for (int line = first; line <= last; ++line)
            EXPECT_FALSE(lines.value(line - 1).left(8).trimmed().isEmpty()) << "no item on line " << line;
        if (last > 0)
            itemsBefore += last - first + 1;
        const int carry = c.carryLine[n - 1];
        if (carry > 0) {
            EXPECT_EQ(lines.value(carry - 1).mid(9), carriedForward(sumOfFirstItems(c.nota, itemsBefore)));
            EXPECT_TRUE(lines.value(carry - 1).left(9).trimmed().isEmpty());
        }
        const int end = carry > 0 ? carry : (n == c.pages ? last + c.observationLines : 0);
        for (int line = std::max(last, end) + 1; line <= c.form.headerLine + c.form.capacity + 1; ++line)
            EXPECT_TRUE(lines.value(line - 1).trimmed().isEmpty())
                << "line " << line << ": " << lines.value(line - 1).toStdString();
    }
    const QStringList lastPage = mavren::test::pageLines(pageOf(pages, c.pages));
    for (int k = 0; k < c.observationLines; ++k) {
        const QString line = lastPage.value(c.firstObservationLine + k - 1);
        EXPECT_FALSE(line.trimmed().isEmpty()) << "no observation on line " << c.firstObservationLine + k;
    }
    EXPECT_EQ(
        itemsBefore,
        std::stoi(PrintSession::scalar("SELECT count(*) FROM mavren_mat.item_entrada WHERE sequencial_nota_entrada = "
                                       + std::to_string(qint64(c.nota)))));
}

// 31 pieces: item 2 moves to page 2 with them; 30 fit there from line 26 to the end of the item
// area on line 55, and the 31st goes on to page 3 under its header, where the totals print. They
// once ran on past line 55 into the totals' box.
TEST_F(ContinuousTest, ObservationsThatDoNotFitGoOnToTheNextPage)
{
    print(ex_ImpressaoNotaEntradaTelvunaPirsoke, 4212);
    const QString pages = page();
    ASSERT_EQ(pageCount(pages), 3);
    const QStringList page2 = mavren::test::pageLines(pageOf(pages, 2));
    const QStringList page3 = mavren::test::pageLines(pageOf(pages, 3));
    EXPECT_FALSE(page2.value(24).left(8).trimmed().isEmpty()) << "item 2 on line 25 of page 2";
    for (int line = 26; line <= 55; ++line)
        EXPECT_FALSE(page2.value(line - 1).mid(10).trimmed().isEmpty()) << "no observation on line " << line;
    for (int line = 56; line <= 58; ++line)
        EXPECT_TRUE(page2.value(line - 1).trimmed().isEmpty()) << "line " << line << " of page 2";
    EXPECT_EQ(page2.value(58).mid(16, 8), QStringLiteral("********"));
    EXPECT_FALSE(page3.value(23).mid(10).trimmed().isEmpty()) << "the last piece on line 24 of page 3";
    EXPECT_TRUE(page3.value(24).trimmed().isEmpty());
    EXPECT_EQ(page3.value(11).left(40), page2.value(11).left(40)) << "the header repeated";
    EXPECT_NE(page3.value(58).mid(16, 8), QStringLiteral("********"));
    // Every piece once, in order (the capture drops the blanks that end a line).
    QString printed;
    for (int line = 26; line <= 55; ++line)
        printed += page2.value(line - 1).mid(10, 130);
    printed += page3.value(23).mid(10, 130);
    const QString stored = QString::fromStdString(
        PrintSession::scalar("SELECT observacoes FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4212"));
    EXPECT_EQ(printed.remove(u' '), QString(stored).remove(u' ').remove(u'\n'));
}

INSTANTIATE_TEST_SUITE_P(
    Rule, ContinuousBreakTest,
    ::testing::Values(
        BreakCase{"Telvuna32ItemsOnePage", Telvuna, 4201, 1, {55}, {0}},
        BreakCase{"Telvuna33Items", Telvuna, 4202, 2, {55, 25}, {56, 0}},
        BreakCase{"Telvuna63ItemsTwoFullPages", Telvuna, 4203, 2, {55, 55}, {56, 0}},
        // Item 30 would take page line 30, and 30 + 3 observation lines exceed 32.
        BreakCase{"Telvuna30ItemsAnd300Characters", Telvuna, 4204, 2, {52, 25}, {53, 0}, 26, 3},
        BreakCase{"TelvunaExactly130Characters", Telvuna, 4208, 1, {26}, {0}, 27, 1},
        BreakCase{"TelvunaBlankObservations", Telvuna, 4209, 1, {25}, {0}},
        BreakCase{
            "Telvuna200Items", Telvuna, 4211, 7, {55, 55, 55, 55, 55, 55, 37}, {56, 56, 56, 56, 56, 56, 0}, 38, 1},
        BreakCase{"Continuo25ItemsOnePage", Continuo, 4205, 1, {52}, {0}},
        BreakCase{"Continuo26Items", Continuo, 4206, 2, {52, 29}, {53, 0}},
        // The 24th and last item with two observation lines: 24 + 2 > 25.
        BreakCase{"Continuo24ItemsAnd2ObservationLines", Continuo, 4207, 2, {50, 29}, {51, 0}, 30, 2},
        BreakCase{"Continuo200Items",
                  Continuo,
                  4211,
                  9,
                  {52, 52, 52, 52, 52, 52, 52, 52, 35},
                  {53, 53, 53, 53, 53, 53, 53, 53, 0},
                  36,
                  1},
        BreakCase{"Continuo24ItemsOnePage", Continuo, 4214, 1, {51}, {0}},
        BreakCase{"Yendral24ItemsOnePage", Yendral, 4214, 1, {51}, {0}},
        BreakCase{"Yendral24ItemsAnd2ObservationLines", Yendral, 4207, 2, {50, 29}, {51, 0}, 30, 2},
        BreakCase{"Yendral25Items", Yendral, 4205, 2, {51, 29}, {52, 0}},
        BreakCase{"Yendral200Items",
                  Yendral,
                  4211,
                  9,
                  {51, 51, 51, 51, 51, 51, 51, 51, 43},
                  {52, 52, 52, 52, 52, 52, 52, 52, 0},
                  44,
                  1},
        BreakCase{"Ulmeth25ItemsOnePage", Ulmeth, 4205, 1, {50}, {0}},
        BreakCase{"Ulmeth26Items", Ulmeth, 4206, 2, {50, 27}, {51, 0}},
        BreakCase{"Ulmeth200Items",
                  Ulmeth,
                  4211,
                  9,
                  {50, 50, 50, 50, 50, 50, 50, 50, 33},
                  {51, 51, 51, 51, 51, 51, 51, 51, 0},
                  34,
                  1}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Values, carrier ----------------------------------------------------------------------------

// 4210: item 3 (material 33) is all zeros and item 7 (material 37) a negative adjustment: their
// columns of value 0 or less stay blank, and the negative total still enters the carried sum;
// without a carrier the last page prints "O Mesmo", freight type 2, "..-" and "DVS".
TEST_F(ContinuousTest, ValuesOfZeroOrLessAreBlankButCountedAndNoCarrierPrintsItsDefaults)
{
    print(ex_ImpressaoNotaEntradaTelvunaPirsoke, 4210);
    const QString pages = fixedPages(Telvuna);
    ASSERT_EQ(pageCount(pages), 2);
    const QString page1 = pageOf(pages, 1);
    mavren::test::expectPlaced(page1,
                               {{26, 2, "33"},
                                {26, 11, "INSUMO DE PRODUCAO REF 033"},
                                {26, 79, "PC"},
                                {30, 2, "37"},
                                {30, 11, "INSUMO DE PRODUCAO REF 037"},
                                {30, 86, "027,5"},
                                {56, 10, "A TRANSPORTAR....           32.369,44"}});
    mavren::test::expectBlankFrom(page1, 26, 82);
    mavren::test::expectBlankFrom(page1, 30, 92);
    EXPECT_EQ(sumOfFirstItems(4210, 32), QStringLiteral("32.369,44"));
    mavren::test::expectPlaced(pageOf(pages, 2),
                               {{24, 10, "DE TRANSPORTE....           32.369,44"},
                                {64, 3, "O Mesmo"},
                                {64, 101, "2"},
                                {64, 107, "DVS"},
                                {64, 135, "..-"}});
    mavren::test::expectGolden(QStringLiteral("printing/telvuna_4210.txt"), pages.toUtf8());
}

// ---- Nothing to print ---------------------------------------------------------------------------

// No such invoice: no message, nothing printed or marked. An invoice without a client gives no
// master row: the report opens and closes empty, the set-up dialog still shows at the
// component's first use, and nothing is marked.
TEST_F(ContinuousTest, NoInvoiceOrNoClientPrintsAndMarksNothing)
{
    for (const FormCase& form : {Telvuna, Continuo, Yendral, Ulmeth}) {
        SCOPED_TRACE(form.name);
        {
            ModalHelper none;
            EXPECT_NO_THROW(print(form.entry, 999999));
            EXPECT_EQ(none.answered(), 0);
        }
        EXPECT_FALSE(printed());
        EXPECT_FALSE(CharacterPrinter::isReportOpen());

        PrintSession::clearMark(4213);
        printer.setTag(0);
        {
            ModalHelper answers;
            mavren::test::answerSetup(answers);
            EXPECT_NO_THROW(print(form.entry, 4213));
        }
        EXPECT_EQ(printer.tag(), 1);
        EXPECT_FALSE(printed());
        EXPECT_EQ(PrintSession::usoInterno(4213), "<null>");
    }
}

// ---- Marking and closing ------------------------------------------------------------------------

// The invoice is already marked, committed, when the engine outputs its pages at the close.
TEST_F(ContinuousTest, TheInvoiceIsMarkedBeforeTheCloseOutputsThePages)
{
    for (const FormCase& form : {Telvuna, Continuo, Yendral, Ulmeth}) {
        SCOPED_TRACE(form.name);
        PrintSession::clearMark(4206);
        std::string markAtOutput = "not output";
        const auto connection = QObject::connect(&printer, &CharacterPrinter::outputWritten,
                                                 [&] { markAtOutput = PrintSession::usoInterno(4206); });
        print(form.entry, 4206);
        QObject::disconnect(connection);
        EXPECT_EQ(markAtOutput, "I");
        EXPECT_EQ(PrintSession::usoInterno(4206), "I");
    }
}

// Cancel at the first use's set-up dialog: nothing printed, the invoice marked all the same.
TEST_F(ContinuousTest, CancelInTheSetUpDialogPrintsNothingButTheInvoiceIsMarked)
{
    PrintSession::clearMark(4205);
    printer.setTag(0);
    {
        ModalHelper answers;
        mavren::test::answerSetup(answers, false);
        EXPECT_NO_THROW(print(ex_ImpressaoNotaEntradaTelvunaPirsoke, 4205));
    }
    EXPECT_EQ(printer.tag(), 1);
    EXPECT_FALSE(printed());
    EXPECT_EQ(PrintSession::usoInterno(4205), "I");
}

// An error after the report was opened (the item statement) still runs the closing step: the
// set-up dialog of the first use, then the close, which outputs the header placed so far; the
// error reaches the caller and the invoice is not marked.
TEST_F(ContinuousTest, AnErrorAfterTheOpenClosesAndOutputsWhatWasPlaced)
{
    PrintSession::clearMark(4205);
    PrintSession::connection().rollback();
    PrintSession::exec("ALTER TABLE mavren_fis.classificacao_fiscal RENAME TO classificacao_fora");
    printer.setTag(0);
    bool raised = false;
    {
        ModalHelper answers;
        mavren::test::answerSetup(answers);
        try {
            print(ex_ImpressaoNotaEntradaTelvunaPirsoke, 4205);
        } catch (const mavren::db::DatabaseError& e) {
            raised = true;
            EXPECT_NE(e.message().indexOf(QStringLiteral("classificacao_fiscal")), -1) << e.what();
        }
    }
    PrintSession::connection().rollback();
    PrintSession::exec("ALTER TABLE mavren_fis.classificacao_fora RENAME TO classificacao_fiscal");
    EXPECT_TRUE(raised);
    EXPECT_EQ(printer.tag(), 1);
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    ASSERT_TRUE(printed());
    const QString pages = withFixedTime(page());
    EXPECT_EQ(pageCount(pages), 1);
    mavren::test::expectPlaced(pages, {{3, 126, "XX"}, {2, 147, "005205"}, {12, 1, BomPreco}});
    mavren::test::expectBlankFrom(pages, 24, 1);
    mavren::test::expectBlankFrom(pages, 59, 1);
    EXPECT_EQ(PrintSession::usoInterno(4205), "<null>");
}

// An error in the master statement, before the report is opened, reaches the caller without a
// report: no set-up dialog, nothing printed or marked.
TEST_F(ContinuousTest, AnErrorBeforeTheOpenOpensNoReport)
{
    PrintSession::clearMark(4205);
    PrintSession::connection().rollback();
    PrintSession::exec("ALTER TABLE mavren_fin.cliente RENAME TO cliente_fora");
    printer.setTag(0);
    {
        ModalHelper none;
        EXPECT_THROW(print(ex_imprime_nota_entrada_vesparo_continuo, 4205), mavren::db::DatabaseError);
        EXPECT_EQ(none.answered(), 0);
    }
    PrintSession::connection().rollback();
    PrintSession::exec("ALTER TABLE mavren_fin.cliente_fora RENAME TO cliente");
    EXPECT_EQ(printer.tag(), 0);
    EXPECT_FALSE(printed());
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    EXPECT_EQ(PrintSession::usoInterno(4205), "<null>");
}

// A failed output takes the mark back: the invoice whose pages never left is not left marked.
TEST_F(ContinuousTest, AFailedOutputLeavesTheInvoiceUnmarked)
{
    PrintSession::clearMark(4205);
    printer.setOutput({PrintOutput::RawFile, QStringLiteral("/dev/full")});
    EXPECT_THROW(print(ex_imprime_nota_entrada_vesparo_yendral, 4205), mavren::print::PrintError);
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    EXPECT_EQ(PrintSession::usoInterno(4205), "<null>");
}

// ---- Raw output ---------------------------------------------------------------------------------

// Ulmeth sets raw output off: the engine writes the printer's byte stream to the port named in
// the component, not to the output chosen in the set-up dialog. The other forms set it on.
TEST_F(ContinuousTest, UlmethWritesToTheComponentsPort)
{
    printer.setPort(path(QStringLiteral("lpt1")));
    print(ex_imprime_nota_entrada_vesparo_ulmeth, 4206);
    EXPECT_FALSE(printer.rawOutput());
    EXPECT_FALSE(printed());
    mavren::test::expectGolden(QStringLiteral("printing/vesparo_ulmeth_4206.escp"),
                               withFixedTime(mavren::test::readFile(path(QStringLiteral("lpt1")))));

    QFile::remove(path(QStringLiteral("lpt1")));
    printer.setRawOutput(false);
    print(ex_imprime_nota_entrada_vesparo_continuo, 4206);
    EXPECT_TRUE(printer.rawOutput());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("lpt1"))));
    mavren::test::expectGolden(QStringLiteral("printing/vesparo_continuo_4206.txt"), withFixedTime(page()).toUtf8());
}

// ---- Company dispatch ---------------------------------------------------------------------------

struct DispatchCase {
    const char* name;
    PrintEntryPoint entry;
    double nota;
    const char* golden; // the page of the form that prints it
    bool silentStop;
};

class ContinuousDispatchTest : public ContinuousTest, public ::testing::WithParamInterface<DispatchCase> {};

// Through each Vesparo continuous entry point company 4 prints on the Plemba form and company 5
// on the Fossel form, then the silent stop; any other company prints on the continuous form.
// Telvuna Pirsoke reads the company and hands nothing on.
TEST_P(ContinuousDispatchTest, PrintsOnTheCompanysForm)
{
    const DispatchCase& c = GetParam();
    PrintSession::clearMark(c.nota);
    if (c.silentStop)
        EXPECT_THROW(print(c.entry, c.nota), mavren::Abort);
    else
        EXPECT_NO_THROW(print(c.entry, c.nota));
    mavren::test::expectGolden(QStringLiteral("printing/") + QString::fromLatin1(c.golden),
                               withFixedTime(page()).toUtf8());
    EXPECT_EQ(PrintSession::usoInterno(c.nota), "I");
}

INSTANTIATE_TEST_SUITE_P(
    Companies, ContinuousDispatchTest,
    ::testing::Values(
        DispatchCase{"ContinuoCompany4", ex_imprime_nota_entrada_vesparo_continuo, 4102, "vesparo_plemba_4102.txt",
                     true},
        DispatchCase{"ContinuoCompany5", ex_imprime_nota_entrada_vesparo_continuo, 4110, "vesparo_fossel_4110.txt",
                     true},
        DispatchCase{"ContinuoCompany1", ex_imprime_nota_entrada_vesparo_continuo, 4206, "vesparo_continuo_4206.txt",
                     false},
        DispatchCase{"YendralCompany4", ex_imprime_nota_entrada_vesparo_yendral, 4102, "vesparo_plemba_4102.txt", true},
        DispatchCase{"YendralCompany5", ex_imprime_nota_entrada_vesparo_yendral, 4110, "vesparo_fossel_4110.txt", true},
        DispatchCase{"YendralCompany1", ex_imprime_nota_entrada_vesparo_yendral, 4205, "vesparo_yendral_4205.txt",
                     false},
        DispatchCase{"UlmethCompany4", ex_imprime_nota_entrada_vesparo_ulmeth, 4102, "vesparo_plemba_4102.txt", true},
        DispatchCase{"UlmethCompany5", ex_imprime_nota_entrada_vesparo_ulmeth, 4110, "vesparo_fossel_4110.txt", true},
        DispatchCase{"UlmethCompany1", ex_imprime_nota_entrada_vesparo_ulmeth, 4206, "vesparo_ulmeth_4206.txt", false},
        DispatchCase{"TelvunaCompany4", ex_ImpressaoNotaEntradaTelvunaPirsoke, 4102, "telvuna_4102.txt", false}),
    [](const auto& p) { return std::string(p.param.name); });

// The company statement fails (and only it): the warning, then company 0, so an invoice of
// company 4 prints on the continuous form with no hand-over.
TEST_F(ContinuousTest, AFailedCompanyReadWarnsAndPrintsOnTheContinuousForm)
{
    PrintSession::clearMark(4102);
    PrintSession::connection().rollback();
    // The invoice table seen through a view whose company column refuses the company statement.
    PrintSession::exec(R"SQL(
        ALTER TABLE mavren_mat.nota_entrada RENAME TO nota_entrada_dados;
        CREATE FUNCTION mavren_mat.empresa_recusada(v numeric) RETURNS numeric LANGUAGE plpgsql AS $$
        BEGIN
            IF current_query() ~* 'codigo_empresa\s+FROM\s+mavren_mat\.nota_entrada\s' THEN
                RAISE EXCEPTION 'leitura da empresa recusada';
            END IF;
            RETURN v;
        END $$;
        DO $$
        BEGIN
            EXECUTE 'CREATE VIEW mavren_mat.nota_entrada AS SELECT '
                 || (SELECT string_agg(CASE WHEN column_name = 'codigo_empresa'
                                            THEN 'mavren_mat.empresa_recusada(codigo_empresa) codigo_empresa'
                                            ELSE quote_ident(column_name) END, ', ' ORDER BY ordinal_position)
                       FROM information_schema.columns
                      WHERE table_schema = 'mavren_mat' AND table_name = 'nota_entrada_dados')
                 || ' FROM mavren_mat.nota_entrada_dados';
        END $$;)SQL");
    int warnings = 0;
    {
        ModalHelper answers;
        answers.next().call([&warnings](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr) << "expected the warning, got " << w->metaObject()->className();
            EXPECT_EQ(box->text(), QStringLiteral("Nota Fiscal não encontrada para impressão."));
            EXPECT_EQ(box->windowTitle(), QStringLiteral(".:: Advertência ::."));
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            ++warnings;
            box->buttons().first()->click();
        });
        EXPECT_NO_THROW(print(ex_imprime_nota_entrada_vesparo_continuo, 4102));
    }
    PrintSession::connection().rollback();
    PrintSession::exec("DROP VIEW mavren_mat.nota_entrada; DROP FUNCTION mavren_mat.empresa_recusada(numeric);"
                       "ALTER TABLE mavren_mat.nota_entrada_dados RENAME TO nota_entrada");
    EXPECT_EQ(warnings, 1);
    ASSERT_TRUE(printed());
    // The continuous form's header (client 202), not the Plemba form's.
    mavren::test::expectPlaced(
        withFixedTime(page()),
        {{3, 122, "XX"}, {4, 147, "003302"}, {13, 2, QStringLiteral(" 00004288 - Maria Aparecida Schmitz")}});
    EXPECT_EQ(PrintSession::usoInterno(4102), "I");
}

} // namespace
