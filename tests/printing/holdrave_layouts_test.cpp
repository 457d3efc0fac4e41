// The Holdrave forms: the invoice numbered from its company's counter before it prints, the
// client or the host form's rural property as counterpart, items running on over pages of 68
// lines with carry-over lines.
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/print/print_error.h"
#include "printing/self_numbering.h"
#include "tests/printing/host_form_print_test.h"
#include "tests/printing/host_print_test.h"
#include "tests/printing/numbering_support.h"
#include "tests/support/fixtures.h"
#include "tests/support/host_process.h"
#include "tests/support/invoice_builder.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using mavren::test::counterOf;
using mavren::test::ledgerDocuments;
using mavren::test::Placed;
using mavren::test::PlacedOnPage;
using mavren::test::PrintSession;
using mavren::test::storedInvoiceColumn;

namespace {

using Positions = std::vector<Placed>;

// An item line of the first form at its columns, each text as the line shows it.
Positions holdraveItem(int line, const char* code, const char* name, const char* situation, const char* unit,
                       const char* quantity, const char* unitValue, const char* total, const char* rate)
{
    return {{line, 24, QString::fromUtf8(code)},      {line, 33, QString::fromUtf8(name)},
            {line, 89, QString::fromUtf8(situation)}, {line, 93, QString::fromUtf8(unit)},
            {line, 95, QString::fromUtf8(quantity)},  {line, 107, QString::fromUtf8(unitValue)},
            {line, 122, QString::fromUtf8(total)},    {line, 133, QString::fromUtf8(rate)}};
}

// A text right-aligned in the field of `width` from `column`, placed without its padding.
Placed rightAligned(int line, int column, int width, const char* text)
{
    const QString t = QString::fromUtf8(text);
    return {line, column + width - int(t.size()), t};
}

// The same on the second form, with the IPI columns, each value right-aligned in its field:
// unit (88), quantity (89, 10), unit value (96, 10), total (111, 11), the ICMS rate (123, 3),
// the IPI rate (127, 3) and value (129, 9). The fields overlap; where a value reaches into the
// next field, the next one covers the cells it takes.
Positions novoItem(int line, const char* code, const char* name, const char* situation, const char* unit,
                   const char* quantity, const char* unitValue, const char* total, const char* icms, const char* ipi,
                   const char* ipiValue)
{
    return {{line, 24, QString::fromUtf8(code)},      {line, 33, QString::fromUtf8(name)},
            {line, 80, QString::fromUtf8(situation)}, {line, 88, QString::fromUtf8(unit)},
            rightAligned(line, 89, 10, quantity),     rightAligned(line, 96, 10, unitValue),
            rightAligned(line, 111, 11, total),       rightAligned(line, 123, 3, icms),
            rightAligned(line, 127, 3, ipi),          rightAligned(line, 129, 9, ipiValue)};
}

// The header of an invoice of client 201 (São Paulo) without a property, issued and entered
// on the demo's dates of the 47xx invoices (4720 on: `later`); `cep` as the page shows it
// (whole on the first page, 5-3 on the others).
Positions header201(const char* number, const char* time, const char* cep = "01310100", bool later = false)
{
    return {
        {3, 112, QStringLiteral("X")},
        {3, 130, QString::fromUtf8(number)},
        {8, 24, QStringLiteral("Compra para comercializaç")}, // the first 25 characters
        {8, 50, QStringLiteral("1102")},
        {11, 24, QStringLiteral("201- Supermercados Bom Preço Ltda")},
        {11, 101, QStringLiteral("11222333000181")},
        {11, 126, later ? QStringLiteral("06/04/2026") : QStringLiteral("01/04/2026")},
        {13, 24, QStringLiteral("Avenida Paulista 1578")},
        {13, 81, QStringLiteral("Bela Vista")},
        {13, 109, QString::fromUtf8(cep)},
        {13, 126, later ? QStringLiteral("07/04/2026") : QStringLiteral("02/04/2026")},
        {15, 24, QStringLiteral("São Paulo")},
        {15, 75, QStringLiteral("(11) 3170-2000")},
        {15, 92, QStringLiteral("SP")},
        {15, 102, QStringLiteral("111222333114")},
        {15, 126, QString::fromUtf8(time)},
    };
}

// Totals of a last page with carrier 1; the money texts as the page shows them.
Positions totalsWithCarrier1(const char* base, const char* icms, const char* produtos, const char* total,
                             const char* volumes, const char* bruto, const char* liquido)
{
    return {
        {41, 24, QString::fromUtf8(base)},
        {41, 41, QString::fromUtf8(icms)},
        {41, 72, QStringLiteral("0,00")},
        {41, 94, QStringLiteral("0,00")},
        {41, 105, QString::fromUtf8(produtos)},
        {43, 24, QStringLiteral("           0,00")},
        {43, 52, QStringLiteral("0,00")},
        {43, 94, QStringLiteral("0,00")},
        {43, 105, QString::fromUtf8(total)},
        {46, 24, QStringLiteral("Transportes Rodoviários Andorinha Ltda")},
        {46, 91, QStringLiteral("2")},
        {46, 109, QStringLiteral("PR")},
        {46, 114, QStringLiteral("76543210000188")},
        {48, 24, QStringLiteral("Rodovia BR-467 2100")},
        {48, 81, QStringLiteral("Cascavel")},
        {50, 30, QString::fromUtf8(volumes)},
        {50, 46, QStringLiteral("CAIXAS")},
        {50, 102, QString::fromUtf8(bruto)},
        {50, 119, QString::fromUtf8(liquido)},
    };
}

Positions footer(const char* number)
{
    return {{53, 78, QStringLiteral("CODIGO DO POSTO FISCAL: 521-6")}, {64, 124, QString::fromUtf8(number)}};
}

// The asterisk filler of a page that is not the last.
Positions asteriskFiller()
{
    return {
        {41, 24, QStringLiteral("******")},
        {41, 52, QStringLiteral("******")},
        {41, 72, QStringLiteral("******")},
        {41, 94, QStringLiteral("******")},
        {41, 114, QStringLiteral("******")},
        {43, 24, QStringLiteral("******")},
        {43, 52, QStringLiteral("******")},
        {43, 94, QStringLiteral("******")},
        {43, 114, QStringLiteral("******")},
        {46, 24, QStringLiteral("****************")},
        {46, 109, QStringLiteral("***")},
        {46, 114, QStringLiteral("********")},
        {48, 24, QStringLiteral("****************")},
        {48, 81, QStringLiteral("*******")},
        {48, 114, QStringLiteral("*********")},
        {50, 30, QStringLiteral("***")},
        {50, 46, QStringLiteral("*****")},
        {50, 64, QStringLiteral("DIVERSAS")},
        {50, 102, QStringLiteral("*******")},
        {50, 119, QStringLiteral("*******")},
    };
}

std::vector<PlacedOnPage> onPage(int page, const Positions& positions)
{
    std::vector<PlacedOnPage> out;
    for (const Placed& p : positions)
        out.push_back({page, p.line, p.column, p.text});
    return out;
}

// The material code at column 24 of each item line: `first` on `line`, one a line down.
std::vector<PlacedOnPage> codes(int page, int line, int first, int count)
{
    std::vector<PlacedOnPage> out;
    for (int k = 0; k < count; ++k)
        out.push_back({page, line + k, 24, QStringLiteral("%1").arg(first + k, 7)});
    return out;
}

std::vector<PlacedOnPage> operator+(std::vector<PlacedOnPage> a, const std::vector<PlacedOnPage>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class HoldraveTest : public mavren::test::HostFormPrintTest {
protected:
    void SetUp() override
    {
        HostFormPrintTest::SetUp();
        mavren::test::resetSelfNumberedInvoices();
    }
    void TearDown() override
    {
        mavren::test::setLockTimeout(0);
        EXPECT_TRUE(mavren::test::numberingLockIsFree()) << "the run left the numbering lock held";
        HostFormPrintTest::TearDown();
        mavren::test::resetSelfNumberedInvoices();
    }
    void printHoldrave(double nota)
    {
        standOn(nota);
        print(ex_imprime_nota_entrada_holdrave, nota);
    }
    void printNovo(double nota)
    {
        standOn(nota);
        print(ex_ImprimeNotaEntradaHoldraveNovo, nota);
    }
    QString pageText(int number) const { return mavren::test::pageOf(page(), number); }
    int pages() const { return mavren::test::pageCount(page()); }
};

// 19 items, one page: the golden page at the form's positions; the invoice took 1000001 (the
// counter at 999999, raised past six zeros) and shows 000001 at the top and at the foot.
TEST_F(HoldraveTest, NineteenItemsPrintOnOnePageWithTheNewNumber)
{
    printHoldrave(4702);
    ASSERT_EQ(pages(), 1);
    const Positions positions = header201("000001", " 14:30:00")
        + holdraveItem(19, "     31", "INSUMO DE PRODUCAO REF 031", "000", "KG", "    12,500", "      5,25",
                       "      65,63", "  12%")
        + holdraveItem(37, "     49", "INSUMO DE PRODUCAO REF 049", "000", "LT", "    57,500", "     18,75",
                       "   1.078,13", "  12%")
        + totalsWithCarrier1("       9.048,80", "       1.085,90", "             9.048,80", "             9.048,80",
                             "665", "  698,250", "  665,000")
        + footer("000001");
    mavren::test::expectLines(pageText(1), positions);
    mavren::test::expectPlacedOnPages(page(), codes(1, 19, 31, 19));
    mavren::test::expectPage(page(), positions, {{38, 1}, {18, 1}, {39, 1}}, QStringLiteral("holdrave_4702.txt"));
    EXPECT_EQ(storedInvoiceColumn("nota_entrada", 4702), "1000001");
    EXPECT_EQ(storedInvoiceColumn("uso_interno", 4702), "I");
    EXPECT_EQ(counterOf(6), "1000001");
    EXPECT_EQ(ledgerDocuments(4702), "1000001");
}

// 20 items: a page holds 19, so the 20th goes to a second page with the observations, which
// keep their lines 36 to 38 clear of items.
TEST_F(HoldraveTest, TwentyItemsBreakAfterTheNineteenthAndTheObservationsStayClear)
{
    printHoldrave(4703);
    ASSERT_EQ(pages(), 2);
    const QString obs = QString::fromStdString(storedInvoiceColumn("observacoes", 4703));
    ASSERT_EQ(obs.size(), 170);
    mavren::test::expectPlacedOnPages(page(), codes(1, 19, 31, 19) + codes(2, 20, 50, 1));
    mavren::test::expectPlacedOnPages(
        page(),
        {{1, 38, 32, QStringLiteral("A TRANSPORTAR....    ")}, {2, 19, 32, QStringLiteral("DE TRANSPORTE .....  ")}});
    mavren::test::expectLines(
        pageText(2),
        Positions{{36, 33, obs.mid(0, 80)}, {37, 33, obs.mid(80, 80)}, {38, 33, obs.mid(160, 80).trimmed()}});
    EXPECT_EQ(mavren::test::cells(pageText(1), 36, 33, 34).trimmed(), QStringLiteral("INSUMO DE PRODUCAO REF 048"));
}

// 21 items, two pages: page 1 holds items 1 to 19 and the closing carry-over line with their
// total on line 38, the filler and the footer; page 2 the continuation header (postal code
// 5-3), the opening carry-over line on 19, items 20 and 21, the observations and the totals.
TEST_F(HoldraveTest, TwentyOneItemsCarryTheTotalOverToPageTwo)
{
    printHoldrave(4701);
    ASSERT_EQ(pages(), 2);
    const QString carried = QStringLiteral("        4.098,80");
    mavren::test::expectPlacedOnPages(
        page(),
        onPage(1, header201("000001", " 14:25:36") + asteriskFiller() + footer("000001"))
            + onPage(1, {{38, 32, QStringLiteral("A TRANSPORTAR....    ") + carried.trimmed()}}) + codes(1, 19, 31, 11)
            + codes(1, 30, 60, 8) + onPage(2, header201("000001", " 14:25:36", "01310-100") + footer("000001"))
            + onPage(2, {{19, 32, QStringLiteral("DE TRANSPORTE .....  ") + carried.trimmed()}}) + codes(2, 20, 68, 2));
    // Items 1 to 11 have no ICMS rate: the percent sign alone, right-aligned in 5 columns.
    mavren::test::expectPlacedOnPages(page(),
                                      {{1, 19, 133, QStringLiteral("    %")}, {1, 30, 133, QStringLiteral("  12%")}});
    mavren::test::expectBlankFrom(pageText(2), 22, 1);
    mavren::test::expectBlankFrom(pageText(1), 39, 1);
    mavren::test::expectGolden(QStringLiteral("printing/holdrave_4701.txt"), page().toUtf8());
}

// 37 items: page 2 holds items 20 to 37 and fills up with the last of them; no page follows,
// since no item does.
TEST_F(HoldraveTest, ThirtySevenItemsFillTwoPagesAndOpenNoThird)
{
    printHoldrave(4704);
    ASSERT_EQ(pages(), 2);
    mavren::test::expectPlacedOnPages(page(), codes(1, 19, 31, 19) + codes(2, 20, 50, 18));
    mavren::test::expectPlacedOnPages(page(),
                                      {{2, 41, 105, QStringLiteral("            47.799,47")},
                                       {2, 53, 78, QStringLiteral("CODIGO DO POSTO FISCAL: 521-6")}});
    EXPECT_FALSE(pageText(2).contains(QStringLiteral("A TRANSPORTAR"))) << pageText(2).toStdString();
}

// A running total of 0 at the break: page 2 opens without a carry-over line, so its items
// start on line 19 as on a first page.
TEST_F(HoldraveTest, AZeroRunningTotalOpensTheNextPageWithoutACarryOverLine)
{
    printHoldrave(4723);
    ASSERT_EQ(pages(), 2);
    mavren::test::expectPlacedOnPages(
        page(),
        codes(1, 19, 31, 19) + codes(2, 19, 50, 2)
            + std::vector<PlacedOnPage>{{1, 19, 122, QStringLiteral("       0,00")},
                                        {1, 19, 95, QStringLiteral("     0,000")},
                                        {1, 38, 32, QStringLiteral("A TRANSPORTAR....    0,00")}});
    mavren::test::expectBlankFrom(pageText(2), 21, 1);
    EXPECT_FALSE(pageText(2).contains(QStringLiteral("DE TRANSPORTE"))) << pageText(2).toStdString();
}

// The rural property the host form names replaces the client's address, registration and
// document, and is recorded on the invoice with the number.
TEST_F(HoldraveTest, TheFormsRuralPropertyReplacesTheClientsAddress)
{
    standOn(4702);
    form.setIdPropriedadeRural(1);
    print(ex_imprime_nota_entrada_holdrave, 4702);
    mavren::test::expectPlaced(pageText(1),
                               {
                                   {11, 101, QStringLiteral("98765432000155")},
                                   {13, 24, QStringLiteral("Linha Guaraní km 4")},
                                   {13, 81, QStringLiteral("Linha Guaraní")},
                                   {13, 109, QStringLiteral("85960000")},
                                   {15, 24, QStringLiteral("Marechal Cândido Rondon")},
                                   {15, 92, QStringLiteral("PR")},
                                   {15, 102, QStringLiteral("9011223344")},
                               });
    EXPECT_EQ(storedInvoiceColumn("id_propriedade_rural", 4702), "1");
    PrintSession::exec(
        "UPDATE mavren_mat.nota_entrada SET id_propriedade_rural = NULL WHERE sequencial_nota_entrada = 4702");
}

// A property without district, city or state leaves those places empty on every page; one
// without a CNPJ prints the client's document; a foreign client without a property prints no
// registration, postal code or state, and "O Mesmo" without a carrier.
TEST_F(HoldraveTest, MissingPropertyAndForeignClientFieldsStayEmpty)
{
    printHoldrave(4721);
    ASSERT_EQ(pages(), 2);
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(mavren::test::cells(pageText(p), 13, 81, 28).trimmed(), QString());
        EXPECT_EQ(mavren::test::cells(pageText(p), 15, 24, 51).trimmed(), QString());
        EXPECT_EQ(mavren::test::cells(pageText(p), 15, 92, 10).trimmed(), QString());
        EXPECT_EQ(mavren::test::cells(pageText(p), 15, 102, 9), QStringLiteral("285123456"));
    }
    EXPECT_EQ(mavren::test::cells(pageText(2), 13, 109, 9), QStringLiteral("79800-000"));

    removePage();
    printHoldrave(4722);
    EXPECT_EQ(mavren::test::cells(pageText(1), 11, 101, 12), QStringLiteral("98765432100 "));
    EXPECT_EQ(mavren::test::cells(pageText(1), 13, 24, 20), QStringLiteral("Rua das Palmeiras 90"));

    removePage();
    printHoldrave(4706);
    EXPECT_EQ(mavren::test::cells(pageText(1), 13, 109, 8).trimmed(), QString());
    EXPECT_EQ(mavren::test::cells(pageText(1), 15, 92, 30).trimmed(), QString());
    EXPECT_EQ(mavren::test::cells(pageText(1), 46, 24, 7), QStringLiteral("O Mesmo"));
}

// Observations of 260 characters: 80 on line 36, 80 on 37, the next 80 trimmed on 38; the rest
// is not printed.
TEST_F(HoldraveTest, ObservationsTakeThreePiecesOnLines36To38)
{
    printHoldrave(4725);
    const QString obs = QString::fromStdString(storedInvoiceColumn("observacoes", 4725));
    ASSERT_EQ(obs.size(), 260);
    mavren::test::expectLines(
        pageText(1), {{36, 33, obs.mid(0, 80)}, {37, 33, obs.mid(80, 80)}, {38, 33, obs.mid(160, 80).trimmed()}});
    EXPECT_FALSE(page().contains(obs.mid(240)));
}

// A reprint keeps the stored number: nothing is drawn, and the page shows it whole.
TEST_F(HoldraveTest, AMarkedInvoiceIsPrintedAgainWithItsNumber)
{
    printHoldrave(4705);
    EXPECT_EQ(mavren::test::cells(pageText(1), 3, 130, 6), QStringLiteral("555   "));
    EXPECT_EQ(mavren::test::cells(pageText(1), 64, 124, 3), QStringLiteral("555"));
    EXPECT_EQ(counterOf(6), "999999");
}

// The counter at 1234567 gives 1234568, printed as its last six digits.
TEST_F(HoldraveTest, ANumberOfSevenDigitsShowsItsLastSix)
{
    PrintSession::exec("UPDATE mavren_mat.nota_saida_sequencia SET sequencia_nota = 1234567 WHERE codigo_empresa = 6");
    printHoldrave(4702);
    EXPECT_EQ(mavren::test::cells(pageText(1), 3, 130, 6), QStringLiteral("234568"));
    EXPECT_EQ(mavren::test::cells(pageText(1), 64, 124, 6), QStringLiteral("234568"));
    EXPECT_EQ(storedInvoiceColumn("nota_entrada", 4702), "1234568");
}

// Numbered, marked and committed before any line is placed: the run's queries are the form's
// children, and when the item query is made the page is still empty while the number is
// already committed for every other session.
TEST_F(HoldraveTest, TheNumberIsCommittedBeforeAnyLineIsPlaced)
{
    struct Snapshot {
        std::string committedNumber;
        bool pageEmpty;
    };
    std::vector<Snapshot> snapshots;
    class Watch : public QObject {
    public:
        explicit Watch(std::vector<Snapshot>& s) : m_s(s) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::ChildAdded) {
                const QList<mavren::print::Page> pages = mavren::print::CharacterPrinter::openPages();
                m_s.push_back({storedInvoiceColumn("nota_entrada", 4702), pages.isEmpty() || pages.first().isEmpty()});
            }
            return false;
        }
        std::vector<Snapshot>& m_s;
    } watch(snapshots);
    standOn(4702);
    form.installEventFilter(&watch);
    print(ex_imprime_nota_entrada_holdrave, 4702);
    form.removeEventFilter(&watch);
    // The rural property, master, numbering block and item queries.
    ASSERT_EQ(snapshots.size(), 4u);
    EXPECT_EQ(snapshots[2].committedNumber, "<null>") << "committed before the numbering block ran";
    EXPECT_EQ(snapshots[3].committedNumber, "1000001") << "the item query came before the commit";
    for (const Snapshot& s : snapshots)
        EXPECT_TRUE(s.pageEmpty) << "a line was placed before the items were read";
}

// A lock time-out in the numbering (another user's session holds the invoice's row): the error
// reaches the host, nothing is placed or numbered, the form's cached changes are gone, and the
// engine is closed, so the next run opens its report.
TEST_F(HoldraveTest, ALockTimeOutLeavesTheEngineClosedAndTheInvoiceUnnumbered)
{
    standOn(4702);
    pickOnForm("codigo_cliente", 204);
    mavren::test::setLockTimeout(300);
    {
        mavren::test::InvoiceRowHold hold(4702);
        EXPECT_THROW(print(ex_imprime_nota_entrada_holdrave, 4702), mavren::db::LockNotAvailable);
        EXPECT_FALSE(mavren::print::CharacterPrinter::isReportOpen());
    }
    EXPECT_FALSE(printed());
    EXPECT_FALSE(form.Q_Nota_Entrada->updatesPending());
    EXPECT_EQ(form.Q_Nota_Entrada->fieldByName(QStringLiteral("codigo_cliente")).asFloat(), 201);
    EXPECT_EQ(storedInvoiceColumn("uso_interno", 4702), "<null>");
    EXPECT_EQ(counterOf(6), "999999");

    mavren::test::setLockTimeout(0);
    print(ex_imprime_nota_entrada_holdrave, 4702);
    EXPECT_TRUE(printed());
    EXPECT_TRUE(errors.empty()) << "the next run found the report open";
}

// No client of the code the form shows: no master row, so nothing is numbered or placed, and
// the engine is closed again.
TEST_F(HoldraveTest, AClientThatDoesNotExistPrintsAndNumbersNothing)
{
    standOn(4702);
    pickOnForm("codigo_cliente", 999);
    print(ex_imprime_nota_entrada_holdrave, 4702);
    EXPECT_FALSE(printed());
    EXPECT_FALSE(mavren::print::CharacterPrinter::isReportOpen());
    EXPECT_EQ(storedInvoiceColumn("uso_interno", 4702), "<null>");
    EXPECT_EQ(counterOf(6), "999999");
}

// A company without a counter: refused with the message, nothing placed or stored.
TEST_F(HoldraveTest, ACompanyWithoutACounterPrintsNothing)
{
    standOn(4709);
    EXPECT_THROW(print(ex_imprime_nota_entrada_holdrave, 4709), mavren::printing::NumberingError);
    EXPECT_FALSE(printed());
    EXPECT_EQ(storedInvoiceColumn("uso_interno", 4709), "<null>");
    EXPECT_EQ(storedInvoiceColumn("nota_entrada", 4709), "<null>");
}

// An output that fails after the number was drawn leaves the invoice numbered, and the error
// says which number it keeps, so that the user knows what a reprint will show.
TEST_F(HoldraveTest, AFailedOutputSaysTheNumberTheInvoiceKeeps)
{
    standOn(4702);
    printer.setOutput({mavren::print::PrintOutput::RawFile, QStringLiteral("/dev/full")});
    QString message;
    try {
        print(ex_imprime_nota_entrada_holdrave, 4702);
    } catch (const mavren::print::PrintError& e) {
        message = e.message();
    }
    EXPECT_TRUE(message.endsWith(QStringLiteral(" A nota ficou com o número 1000001, que uma nova impressão repete.")))
        << message.toStdString();
    EXPECT_FALSE(mavren::print::CharacterPrinter::isReportOpen());
    EXPECT_EQ(storedInvoiceColumn("nota_entrada", 4702), "1000001");
    EXPECT_EQ(storedInvoiceColumn("uso_interno", 4702), "I");
}

// An amount as the page shows it ("1.234,56"), as a number.
double shownAmount(const QString& text)
{
    QString plain = text.trimmed();
    plain.remove(u'.').replace(u',', u'.');
    return plain.toDouble();
}

// The text after a carry-over label on `line` of a page, as a number; NaN without the label.
double carriedOn(const QString& page, int line, const QString& label)
{
    const QString cells = mavren::test::cells(page, line, 32, 60);
    if (!cells.startsWith(label))
        return std::nan("");
    return shownAmount(cells.mid(label.size()));
}

// Invoices made for the test of 199, 200, 300 and 1 000 items (item k totals k,00) on both
// forms: every item on exactly one line of the item area (19 to 37), no page longer than the
// form's 68 lines, every full page that more items follow closing with the total of the items
// printed so far on line 38 and the next page opening with it on line 19, the last page
// holding the invoice's totals. The items once ran down the last page over the boxes.
TEST_F(HoldraveTest, ManyItemsBreakWheneverAPageIsFull)
{
    const QString carryOut = QStringLiteral("A TRANSPORTAR....    ");
    const QString carryIn = QStringLiteral("DE TRANSPORTE .....  ");
    struct Form {
        PrintEntryPoint entry;
        int totalColumn;
    };
    for (const Form f : {Form{ex_imprime_nota_entrada_holdrave, 122}, Form{ex_ImprimeNotaEntradaHoldraveNovo, 111}}) {
        for (const int count : {199, 200, 300, 1000}) {
            SCOPED_TRACE(count);
            const int sequence = 4780;
            PrintSession::exec(mavren::test::deleteInvoiceSql(sequence)
                               + mavren::test::insertInvoiceSql({.sequence = sequence, .model = 4702, .items = count}));
            removePage();
            standOn(sequence);
            print(f.entry, sequence);
            const QString capture = page();
            const int pageTotal = pages();
            std::multiset<int> printed;
            double sum = 0;
            for (int p = 1; p <= pageTotal; ++p) {
                const QString text = pageText(p);
                EXPECT_LE(text.split(u'\n').size(), 69) << "page " << p;
                for (int line = 1; line <= 68; ++line) {
                    const bool item = mavren::test::cells(text, line, 24, 7) == QStringLiteral("     31");
                    if (!item)
                        continue;
                    EXPECT_TRUE(line >= 19 && line <= 37) << "an item on line " << line << " of page " << p;
                    const double value = shownAmount(mavren::test::cells(text, line, f.totalColumn, 11));
                    printed.insert(int(value));
                    sum += value;
                }
                if (p > 1) {
                    EXPECT_EQ(
                        carriedOn(text, 19, carryIn),
                        sum -
                            [&] {
                                double onPage = 0;
                                for (int line = 19; line <= 37; ++line)
                                    if (mavren::test::cells(text, line, 24, 7) == QStringLiteral("     31"))
                                        onPage += shownAmount(mavren::test::cells(text, line, f.totalColumn, 11));
                                return onPage;
                            }())
                        << "page " << p;
                }
                if (p < pageTotal) {
                    EXPECT_EQ(carriedOn(text, 38, carryOut), sum) << "page " << p;
                } else {
                    EXPECT_EQ(shownAmount(mavren::test::cells(text, 41, 105, 21)), mavren::test::itemTotalsSum(count));
                }
            }
            std::multiset<int> expected;
            for (int k = 1; k <= count; ++k)
                expected.insert(k);
            EXPECT_TRUE(printed == expected) << printed.size() << " item lines for " << count << " items";
            EXPECT_EQ(pageTotal, (count - 19 + 17) / 18 + 1);
            EXPECT_EQ(sum, mavren::test::itemTotalsSum(count));
            PrintSession::exec(mavren::test::deleteInvoiceSql(sequence));
        }
    }
}

// The second form: item columns moved for the IPI rate and value. A null rate prints the
// percent sign alone, right-aligned in 3 columns (at 123 for ICMS, 127 for IPI), a zero IPI
// value "0,00" in 9 from 129; the quantity keeps its decimals where the unit value's field
// begins inside it.
TEST_F(HoldraveTest, HoldraveNovoPrintsTheIpiColumns)
{
    printNovo(4724);
    ASSERT_EQ(pages(), 1);
    const Positions positions = header201("000001", " 08:45:00", "01310100", true)
        + novoItem(19, "     31", "INSUMO DE PRODUCAO REF 031", "040", "KG", "12,500", "5,25", "65,63", "%", "%",
                   "0,00")
        + novoItem(20, "     32", "INSUMO DE PRODUCAO REF 032", "000", "CX", "15,000", "6,00", "90,00", "12%", "0%",
                   "0,00")
        + novoItem(21, "     33", "INSUMO DE PRODUCAO REF 033", "000", "PC", "17,500", "6,75", "118,13", "12%", "12%",
                   "14,18")
        + footer("000001");
    mavren::test::expectLines(pageText(1), positions);
    mavren::test::expectGolden(QStringLiteral("printing/holdrave_novo_4724.txt"), page().toUtf8());
    EXPECT_EQ(storedInvoiceColumn("nota_entrada", 4724), "1000001");
}

// The second form keeps the first one's pagination: 21 items on two pages.
TEST_F(HoldraveTest, HoldraveNovoCarriesOverAsTheFirstForm)
{
    printNovo(4701);
    ASSERT_EQ(pages(), 2);
    mavren::test::expectPlacedOnPages(
        page(),
        codes(1, 19, 31, 11) + codes(1, 30, 60, 8) + codes(2, 20, 68, 2)
            + std::vector<PlacedOnPage>{{1, 38, 32, QStringLiteral("A TRANSPORTAR....    4.098,80")},
                                        {2, 19, 32, QStringLiteral("DE TRANSPORTE .....  4.098,80")},
                                        {2, 13, 109, QStringLiteral("01310-100")}});
}

QString pageFile(const QString& file)
{
    return QString::fromUtf8(mavren::test::readFile(file));
}

class HoldraveHostTest : public mavren::test::HostPrintTest {
protected:
    void SetUp() override
    {
        HostPrintTest::SetUp();
        mavren::test::resetSelfNumberedInvoices();
    }
    void TearDown() override
    {
        mavren::test::resetSelfNumberedInvoices();
        HostPrintTest::TearDown();
    }
};

// Each form printed from the command line, as a person runs it.
TEST_F(HoldraveHostTest, PrintsFromTheCommandLine)
{
    for (const auto& [entry, nota, golden] :
         {std::tuple{"ex_imprime_nota_entrada_holdrave", "4702", "holdrave_4702.txt"},
          std::tuple{"ex_ImprimeNotaEntradaHoldraveNovo", "4724", "holdrave_novo_4724.txt"}}) {
        SCOPED_TRACE(entry);
        mavren::test::resetSelfNumberedInvoices();
        const mavren::test::HostRun run = imprimir(
            {QLatin1String(entry), QLatin1String(nota), QStringLiteral("--saida"), QStringLiteral("nota.txt")});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("nota %1 impressa em nota.txt").arg(QLatin1String(nota))))
            << run.out.toStdString();
        mavren::test::expectGolden(QStringLiteral("printing/") + QLatin1String(golden),
                                   mavren::test::readFile(path("nota.txt")));
        EXPECT_EQ(storedInvoiceColumn("nota_entrada", QString::fromLatin1(nota).toDouble()), "1000001");
    }
}

// The demo prints its invoices made for the self-numbering forms in them: each numbered at its
// first print from company 6's counter; the company without a counter is refused.
TEST_F(HoldraveHostTest, TheDemoPrintsTheSelfNumberedInvoices)
{
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const mavren::test::HostRun run = mavren::test::runHost(
        mavren::test::hostDatabaseArguments(QString::fromStdString(mavren::test::TestDatabase::name()))
            << QStringLiteral("imprimir-demo") << QStringLiteral("saida"),
        environment, dir.path(), mavren::test::DemoPrintTimeoutMs);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString holdrave = path("saida/ex_imprime_nota_entrada_holdrave");
    const QString novo = path("saida/ex_ImprimeNotaEntradaHoldraveNovo");
    // 4701 is the first one printed: 1000001, shown 000001, on both forms.
    EXPECT_EQ(mavren::test::cells(pageFile(holdrave + QStringLiteral("/4701.txt")), 3, 130, 6),
              QStringLiteral("000001"));
    EXPECT_EQ(mavren::test::cells(pageFile(novo + QStringLiteral("/4701.txt")), 3, 130, 6), QStringLiteral("000001"));
    EXPECT_EQ(storedInvoiceColumn("nota_entrada", 4701), "1000001");
    EXPECT_EQ(mavren::test::cells(pageFile(holdrave + QStringLiteral("/4702.txt")), 3, 130, 6),
              QStringLiteral("000002"));
    EXPECT_FALSE(QFileInfo::exists(holdrave + QStringLiteral("/4709.txt")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("A empresa 9 não tem sequência de notas fiscais cadastrada")))
        << run.out.toStdString();
    // Invoices of the other layouts are not numbered by these.
    EXPECT_FALSE(QFileInfo::exists(holdrave + QStringLiteral("/4001.txt")));
    EXPECT_EQ(storedInvoiceColumn("nota_entrada", 4601), "8601");
}

// Eight hosts print eight unnumbered invoices of one company at the same moment: eight
// distinct consecutive numbers, each printed on its own page and stored with its ledger, and
// the counter at the last.
TEST_F(HoldraveHostTest, EightHostsAtOnceTakeEightConsecutiveNumbers)
{
    // Eight copies of 4722 (two items), each with stock movements of its own.
    PrintSession::exec(
        "INSERT INTO mavren_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_cliente, especie, serie,"
        "       origem, data_emissao, data_entrada, sequencial_categoria_entrada, sequencial_transportadora,"
        "       especie_volumes, total_produtos, valor_total)"
        " SELECT 4790 + k, 6, 201, 'NF', '1', 'C', data_emissao, data_entrada, 1, 1, 'CAIXAS', total_produtos, "
        "valor_total"
        "   FROM mavren_mat.nota_entrada, generate_series(0, 7) k WHERE sequencial_nota_entrada = 4722;"
        "INSERT INTO mavren_mat.conta_corrente_estoque (sequencial_material, codigo_empresa, codigo_material, "
        "quantidade)"
        " SELECT 9900000 + (4790 + k) * 10 + j, 6, 30 + j, 10 FROM generate_series(0, 7) k, generate_series(1, 2) j;"
        "INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,"
        "       unidade_entrada, quantidade_und, valor_unitario_item, valor_total, codigo_situacao_tributaria, icms,"
        "       sequencial_material)"
        " SELECT 9900000 + (4790 + k) * 10 + j, 4790 + k, 30 + j, 'UN', 10, 2, 20, '000', 12, 9900000 + (4790 + k) * "
        "10 + j"
        "   FROM generate_series(0, 7) k, generate_series(1, 2) j;");
    std::vector<std::unique_ptr<QProcess>> hosts;
    {
        mavren::test::NumberingGate gate;
        for (int k = 0; k < 8; ++k)
            hosts.push_back(mavren::test::startHost(QStringLiteral("ex_imprime_nota_entrada_holdrave"),
                                                    QString::number(4790 + k), QStringLiteral("n%1.txt").arg(k),
                                                    dir.path()));
        ASSERT_TRUE(gate.waitForWaiters(8)) << "the hosts did not all reach the numbering";
    }
    for (auto& host : hosts)
        mavren::test::expectFinished(*host);

    std::set<std::string> numbers;
    for (int k = 0; k < 8; ++k) {
        const std::string number = storedInvoiceColumn("nota_entrada", 4790 + k);
        numbers.insert(number);
        EXPECT_EQ(ledgerDocuments(4790 + k), number);
        EXPECT_EQ(storedInvoiceColumn("uso_interno", 4790 + k), "I");
        const QString shown = QString::fromStdString(number).right(6);
        EXPECT_EQ(mavren::test::cells(pageFile(path(qPrintable(QStringLiteral("n%1.txt").arg(k)))), 3, 130, 6), shown);
    }
    EXPECT_EQ(numbers,
              (std::set<std::string>{"1000001", "1000002", "1000003", "1000004", "1000005", "1000006", "1000007",
                                     "1000008"}));
    EXPECT_EQ(counterOf(6), "1000008");
    PrintSession::exec("DELETE FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada BETWEEN 4790 AND 4797;"
                       "DELETE FROM mavren_mat.conta_corrente_estoque WHERE sequencial_material >= 9900000");
}

// Two hosts print the same unnumbered invoice at once: the one that gets the lock second finds
// it numbered and prints that number; the counter moves once.
TEST_F(HoldraveHostTest, TwoHostsPrintingOneInvoiceAtOnceGiveItOneNumber)
{
    std::unique_ptr<QProcess> first, second;
    {
        mavren::test::NumberingGate gate;
        first = mavren::test::startHost(QStringLiteral("ex_imprime_nota_entrada_holdrave"), QStringLiteral("4702"),
                                        QStringLiteral("a.txt"), dir.path());
        second = mavren::test::startHost(QStringLiteral("ex_ImprimeNotaEntradaHoldraveNovo"), QStringLiteral("4702"),
                                         QStringLiteral("b.txt"), dir.path());
        ASSERT_TRUE(gate.waitForWaiters(2)) << "the hosts did not both reach the numbering";
    }
    mavren::test::expectFinished(*first);
    mavren::test::expectFinished(*second);
    EXPECT_EQ(storedInvoiceColumn("nota_entrada", 4702), "1000001");
    EXPECT_EQ(counterOf(6), "1000001");
    EXPECT_EQ(mavren::test::cells(pageFile(path("a.txt")), 3, 130, 6), QStringLiteral("000001"));
    EXPECT_EQ(mavren::test::cells(pageFile(path("b.txt")), 3, 130, 6), QStringLiteral("000001"));
}

} // namespace
