// The Sapdorin form: 66 lines of 166 columns at 12 characters per inch, the client as
// counterpart, the carrier of the host form for an invoice without one, the set-up dialog on
// every run right after the report opens, items from line 22 that run on over pages of 14 (13
// below a carried total), the observations' own lines at column 20, and no invoice number on
// the page: the form carries it pre-printed.
#include "platform/db/abort.h"
#include "platform/db/query.h"
#include "printing/host_invoice_form.h"
#include "tests/support/qstring_printer.h"
#include "tests/printing/host_form_print_test.h"
#include "tests/printing/numbering_support.h"
#include "tests/support/pg_session.h"
#include "tests/support/time_scale.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using mavren::test::ModalHelper;
using mavren::test::Placed;
using mavren::test::PlacedOnPage;
using mavren::test::PrintSession;

namespace {

using Positions = std::vector<Placed>;
using PagePositions = std::vector<PlacedOnPage>;

// An item line at the form's columns.
Positions item(int line, const char* code, const char* name, const char* situation, const char* unit,
               const char* quantity, const char* unitValue, const char* total, const char* rate)
{
    return {{line, 1, QString::fromUtf8(code)},       {line, 7, QString::fromUtf8(name)},
            {line, 48, QString::fromUtf8(situation)}, {line, 52, QString::fromUtf8(unit)},
            {line, 55, QString::fromUtf8(quantity)},  {line, 65, QString::fromUtf8(unitValue)},
            {line, 79, QString::fromUtf8(total)},     {line, 91, QString::fromUtf8(rate)}};
}

// The header of every page for the client 201.
Positions header201(const char* emissao, const char* entrada)
{
    return {{2, 75, QStringLiteral("XX")},
            {7, 1, QStringLiteral("Compra para comercializaç")}, // the first 25 characters
            {7, 33, QStringLiteral("1102")},
            {10, 2, QStringLiteral("Supermercados Bom Preço Ltda")},
            {10, 63, QStringLiteral("11222333000181")},
            {10, 86, QString::fromUtf8(emissao)},
            {12, 2, QStringLiteral("Avenida Paulista 1578")},
            {12, 48, QStringLiteral("Bela Vista")},
            {12, 73, QStringLiteral("01310100")},
            {12, 86, QString::fromUtf8(entrada)},
            {14, 2, QStringLiteral("São Paulo")},
            {14, 45, QStringLiteral("(11) 3170-2000")},
            {14, 59, QStringLiteral("SP")},
            {14, 63, QStringLiteral("111222333114")}};
}

Positions carrier1()
{
    return {{47, 4, QStringLiteral("Transportes Rodoviários Andorinha Ltda")},
            {47, 58, QStringLiteral("2")},
            {47, 75, QStringLiteral("76543210000188")},
            {49, 4, QStringLiteral("Rodovia BR-467 2100")},
            {49, 48, QStringLiteral("Cascavel")},
            {49, 71, QStringLiteral("PR")},
            {49, 75, QStringLiteral("9076543210")}};
}

Positions carrier3()
{
    return {{47, 4, QStringLiteral("Expresso Oeste Cargas Ltda")},
            {47, 58, QStringLiteral("2")},
            {47, 75, QStringLiteral("33444555000166")},
            {49, 4, QStringLiteral("Avenida Tancredo Neves 77")},
            {49, 48, QStringLiteral("Chapecó")},
            {49, 71, QStringLiteral("SC")},
            {49, 75, QStringLiteral("9033445566")}};
}

// The boxes of the totals, the carrier and the volumes on a page that is not the last.
Positions asteriskFiller()
{
    Positions p;
    for (int line : {42, 44})
        for (int column : {8, 24, 50, 70, 82})
            p.push_back({line, column, QStringLiteral("******")});
    return p
        + Positions{{47, 4, QStringLiteral("****************")},
                    {47, 58, QStringLiteral("***")},
                    {47, 60, QStringLiteral("********")},
                    {47, 75, QStringLiteral("***")},
                    {49, 4, QStringLiteral("****************")},
                    {49, 48, QStringLiteral("****************")},
                    {49, 71, QStringLiteral("***")},
                    {49, 75, QStringLiteral("*********")},
                    {51, 10, QStringLiteral("***")},
                    {51, 20, QStringLiteral("*****")},
                    {51, 72, QStringLiteral("*******")},
                    {51, 85, QStringLiteral("*******")}};
}

// Item k of the generated invoices: material 30 + k, quantity 10 + 2.5k, price 4.50 + 0.75k.
Positions generatedItem(int line, int k)
{
    struct Row {
        int k;
        const char* unit;
        const char* quantity;
        const char* price;
        const char* total;
    };
    static const Row rows[] = {
        {1, "KG", " 012,5", "    5,2500", "      65,63"},  {7, "CX", " 027,5", "    9,7500", "     268,13"},
        {10, "UN", "   035", "   12,0000", "     420,00"}, {14, "LT", "   045", "   15,0000", "     675,00"},
        {15, "UN", " 047,5", "   15,7500", "     748,13"}, {16, "KG", "   050", "   16,5000", "     825,00"},
        {27, "CX", " 077,5", "   24,7500", "   1.918,13"}, {28, "PC", "   080", "   25,5000", "   2.040,00"},
    };
    for (const Row& r : rows) {
        if (r.k != k)
            continue;
        const QByteArray code = QByteArray::number(30 + k).rightJustified(5, ' ');
        const QByteArray name = "INSUMO DE PRODUCAO REF 0" + QByteArray::number(30 + k);
        return item(line, code.constData(), name.constData(), "000", r.unit, r.quantity, r.price, r.total, "   12%");
    }
    ADD_FAILURE() << "no expected values for item " << k;
    return {};
}

PagePositions onPage(int page, const Positions& positions)
{
    PagePositions out;
    for (const Placed& p : positions)
        out.push_back({page, p.line, p.column, p.text});
    return out;
}

PagePositions operator+(PagePositions a, const PagePositions& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Another session that holds a table's lock until release(): runs started meanwhile wait there.
class HeldLock {
public:
    HeldLock(const std::string& table, const std::string& mode)
    {
        m_session.script("BEGIN; LOCK TABLE " + table + " IN " + mode + " MODE;");
    }
    ~HeldLock() { release(); }
    void release()
    {
        if (m_held.exchange(false))
            m_session.script("COMMIT;");
    }

private:
    mavren::test::PgSession m_session = mavren::test::PgSession::superuser();
    std::atomic<bool> m_held = true;
};

// Whether a session waits for a lock of the table, within a minute.
bool someoneWaitsFor(const char* table)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < mavren::test::scaledMilliseconds(60000)) {
        if (PrintSession::scalar(std::string("SELECT count(*) FROM pg_locks WHERE NOT granted AND relation = '") + table
                                 + "'::regclass")
            != "0")
            return true;
        QThread::msleep(20);
    }
    return false;
}

// As other sessions see it: the invoice's mark and number, company 7's counter, and the
// documents of its items' stock movements.
std::string numberingState(double nota)
{
    using namespace mavren::test;
    return storedInvoiceColumn("uso_interno", nota) + ' ' + storedInvoiceColumn("nota_entrada", nota) + ' '
        + counterOf(7) + ' ' + ledgerDocuments(nota);
}

class SapdorinTest : public mavren::test::HostFormPrintTest {
protected:
    // The invoices not yet numbered (4707 and 4810 among them) and the counters as the demo has them.
    static void resetNumbering()
    {
        mavren::test::resetSelfNumberedInvoices();
        PrintSession::exec(
            "UPDATE mavren_mat.nota_entrada SET uso_interno = NULL, nota_entrada = NULL WHERE sequencial_nota_entrada "
            "= 4810;"
            "UPDATE mavren_mat.conta_corrente_estoque SET documento = NULL WHERE sequencial_material IN "
            " (SELECT sequencial_material FROM mavren_mat.item_entrada WHERE sequencial_nota_entrada = 4810);");
    }
    void print(double nota) { HostFormPrintTest::print(ex_imprime_nota_entrada_sapdorin, nota); }
    // A run whose set-up dialog is answered OK.
    void printConfirmed(double nota)
    {
        ModalHelper answers;
        mavren::test::answerSetup(answers);
        print(nota);
    }
};

// 4801, numbered before: one page at the form's positions, the name cut at 35 characters, a
// null rate as "#0%", the observations' three lines from line 28; printed again with its number,
// which no line shows.
TEST_F(SapdorinTest, PrintsANumberedInvoiceAtTheFormsPositionsWithoutItsNumber)
{
    standOn(4801);
    printConfirmed(4801);

    const Positions positions = header201("06/04/2026", "07/04/2026")
        + item(22, "    1", "ARRUELA LISA ZINCADA 8MM", "000", "UN", "   100", "    0,3575", "      35,75", "   12%")
        + item(23, "    2", "BOBINA STRETCH 500MM X 25 MICRAS", "000", "UN", "   012", "   89,9000", "   1.078,80",
               "   17%")
        + item(24, " 8480", "CONSERVANTE NATURAL PARA EMBUTIDOS ", "000", "KG", "1234,5", "   18,2250", "  22.498,76",
               "   12%")
        + item(25, "    4", "DETERGENTE ALCALINO CLORADO 50L", "040", "LT", "   003", "  152,0000", "     456,00",
               "    0%")
        + item(26, "    9", "OLEO LUBRIFICANTE GRAU ALIMENTICIO", "000", "LT", "   020", "   31,7500", "     635,00",
               "   12%")
        + Positions{{27, 1, QString()},
                    {28, 20, QStringLiteral("Pedido 7781 entregue completo.")},
                    {29, 20, QStringLiteral("Lacre 440021.")},
                    {30, 20, QStringLiteral("Conferido por Joana.")},
                    {31, 1, QString()},
                    {42, 8, QStringLiteral("   24.248,31")},
                    {42, 24, QStringLiteral("   2.963,74")},
                    {42, 50, QStringLiteral("0,00")},
                    {42, 70, QStringLiteral("0,00")},
                    {42, 80, QStringLiteral("       24.704,31")},
                    {44, 8, QStringLiteral("       35,00")},
                    {44, 24, QStringLiteral("0,00")},
                    {44, 50, QStringLiteral("0,00")},
                    {44, 70, QStringLiteral("0,00")},
                    {44, 80, QStringLiteral("       24.739,31")},
                    {51, 10, QStringLiteral("1369,5")},
                    {51, 20, QStringLiteral("CAIXAS")},
                    {51, 72, QStringLiteral("  1.437,975")},
                    {51, 85, QStringLiteral("  1.369,500")}}
        + carrier1();
    const QString golden = mavren::test::readFixtureText(QStringLiteral("printing/sapdorin_4801.txt"));
    mavren::test::expectLines(golden, positions);
    mavren::test::expectGolden(QStringLiteral("printing/sapdorin_4801.txt"), page().toUtf8());
    EXPECT_EQ(golden.split(u'\n').size(), 66 + 2) << "66 lines, then the form feed";
    for (const QString& line : golden.split(u'\n'))
        EXPECT_LE(line.size(), 166) << line.toStdString();
    EXPECT_FALSE(page().contains(QStringLiteral("234001"))) << "the form carries its number pre-printed";
    EXPECT_EQ(PrintSession::usoInterno(4801), "I");
    EXPECT_EQ(mavren::test::storedInvoiceColumn("nota_entrada", 4801), "1234001");
}

// 28 items: 14 on page 1, 13 on page 2 below the carried total, 1 on page 3 with the
// observations and the totals; the pages that go on end with the total so far and asterisks.
TEST_F(SapdorinTest, RunsItemsOnOverPagesWithCarriedTotals)
{
    standOn(4803);
    printConfirmed(4803);
    const QString pages = page();
    ASSERT_EQ(mavren::test::pageCount(pages), 3);
    const Positions header = header201("06/04/2026", "07/04/2026");
    const PagePositions table =
        onPage(1,
               header + generatedItem(22, 1) + generatedItem(35, 14) + asteriskFiller()
                   + Positions{{36, 1, QString(27, u' ') + QStringLiteral("A TRANSPORTAR....    4.501,91")},
                               {37, 1, QString(90, u' ')}})
        + onPage(2,
                 header + generatedItem(24, 15) + generatedItem(36, 27) + asteriskFiller()
                     + Positions{{22, 1, QString(90, u' ')},
                                 {23, 1, QStringLiteral("DE TRANSPORTE .....  4.501,91 ")},
                                 {37, 1, QString(27, u' ') + QStringLiteral("A TRANSPORTAR....    21.296,32")},
                                 {38, 1, QString(90, u' ')}})
        + onPage(3,
                 header + generatedItem(24, 28) + carrier1()
                     + Positions{{23, 1, QStringLiteral("DE TRANSPORTE .....  21.296,32 ")},
                                 {25, 1, QString(90, u' ')},
                                 {28, 1, QString(19, u' ') + QStringLiteral("Duas observações.")},
                                 {29, 20, QStringLiteral("Na última página.")},
                                 {42, 8, QStringLiteral("   23.336,32")},
                                 {42, 24, QStringLiteral("   2.800,42")},
                                 {42, 80, QStringLiteral("       23.336,32")},
                                 {44, 80, QStringLiteral("       23.336,32")}});
    mavren::test::expectPlacedOnPages(mavren::test::readFixtureText(QStringLiteral("printing/sapdorin_4803.txt")),
                                      table);
    mavren::test::expectGolden(QStringLiteral("printing/sapdorin_4803.txt"), pages.toUtf8());
}

// 27 items fill two pages exactly: the last item breaks nothing, so there is no third page and
// no total carried out of the second.
TEST_F(SapdorinTest, AFullLastPageEndsTheItemsWithoutABreak)
{
    standOn(4804);
    printConfirmed(4804);
    const QString pages = page();
    ASSERT_EQ(mavren::test::pageCount(pages), 2);
    const PagePositions table = onPage(1,
                                       generatedItem(35, 14)
                                           + Positions{{36, 28, QStringLiteral("A TRANSPORTAR....    4.501,91")}})
        + onPage(2,
                 generatedItem(36, 27) + carrier1()
                     + Positions{{23, 1, QStringLiteral("DE TRANSPORTE .....  4.501,91")},
                                 {37, 1, QString(90, u' ')},
                                 {42, 80, QStringLiteral("       21.296,32")}});
    mavren::test::expectPlacedOnPages(pages, table);
}

// A total of zero at the break carries nothing in: page 2 opens with its first item on line 23,
// and no line of the page shows a carried total.
TEST_F(SapdorinTest, AZeroTotalAtTheBreakOpensTheNextPageWithItsItems)
{
    standOn(4805);
    printConfirmed(4805);
    const QString pages = page();
    ASSERT_EQ(mavren::test::pageCount(pages), 2);
    const PagePositions table = onPage(1,
                                       item(35, "   44", "INSUMO DE PRODUCAO REF 044", "000", "LT", "   045",
                                            "    0,0000", "       0,00", "   12%")
                                           + Positions{{36, 28, QStringLiteral("A TRANSPORTAR....    0,00")}})
        + onPage(2,
                 generatedItem(23, 15) + generatedItem(24, 16)
                     + Positions{{22, 1, QString(90, u' ')},
                                 {25, 1, QString(90, u' ')},
                                 {42, 80, QStringLiteral("        1.573,13")}});
    mavren::test::expectPlacedOnPages(pages, table);
    EXPECT_FALSE(pages.contains(QStringLiteral("DE TRANSPORTE")));
}

// 10 items on lines 22 to 31: the observations follow them from line 32 instead of covering
// items 7 to 9 on lines 28 to 30.
TEST_F(SapdorinTest, ObservationsFollowTheItemsThatReachTheirLine)
{
    standOn(4806);
    printConfirmed(4806);
    mavren::test::expectLines(page(),
                              generatedItem(28, 7) + generatedItem(31, 10)
                                  + Positions{{32, 20, QStringLiteral("Primeira linha.")},
                                              {33, 20, QStringLiteral("Segunda linha.")},
                                              {34, 20, QStringLiteral("Terceira linha.")},
                                              {35, 1, QString()}});
    mavren::test::expectPlaced(page(), carrier3());
}

// A foreign client (state "EX"): no postal code, state or registration; no document either.
TEST_F(SapdorinTest, AForeignClientPrintsNoPostalCodeStateOrRegistration)
{
    standOn(4807);
    printConfirmed(4807);
    mavren::test::expectPlaced(page(),
                               {{10, 2, QStringLiteral("Uruguay Carnes Sociedad Anónima")},
                                {12, 2, QStringLiteral("Avenida 18 de Julio 1234")},
                                {12, 73, QString(8, u' ')},
                                {14, 2, QStringLiteral("Montevideo")},
                                {14, 45, QStringLiteral("+598 2900 1234")}});
    EXPECT_EQ(mavren::test::cells(page(), 10, 63, 23), QString(23, u' '));
    mavren::test::expectBlankFrom(page(), 14, 59);
}

// An invoice without a carrier of its own prints the carrier the host form names; with none
// there it has no master row: after the set-up dialog nothing is placed or output, and the
// engine is left closed.
TEST_F(SapdorinTest, AnInvoiceWithoutACarrierTakesTheHostFormsOne)
{
    standOn(4802);
    printConfirmed(4802);
    EXPECT_FALSE(printed());
    EXPECT_FALSE(mavren::print::CharacterPrinter::isReportOpen());

    standOn(4802);
    pickOnForm("sequencial_transportadora", 3);
    printConfirmed(4802);
    ASSERT_TRUE(printed());
    mavren::test::expectPlaced(page(), carrier3() + Positions{{10, 2, QStringLiteral("Maria Aparecida Schmitz")}});
    EXPECT_EQ(mavren::test::storedInvoiceColumn("nota_entrada", 4802), "1234002");
}

// Every run shows the set-up dialog right after opening, whatever the component's Tag, which
// stays as it was; Cancel stops the run silently with nothing output, and the next run opens
// its report as usual.
TEST_F(SapdorinTest, ShowsTheSetupDialogOnEveryRunAndCancelStopsIt)
{
    printer.setTag(0);
    {
        ModalHelper answers;
        mavren::test::answerSetup(answers, false);
        standOn(4801);
        EXPECT_THROW(print(4801), mavren::Abort);
        EXPECT_EQ(answers.answered(), 1);
    }
    EXPECT_FALSE(printed());
    EXPECT_FALSE(mavren::print::CharacterPrinter::isReportOpen());
    EXPECT_EQ(printer.tag(), 0);

    for (int tag : {0, 1}) {
        printer.setTag(tag);
        removePage();
        ModalHelper answers;
        mavren::test::answerSetup(answers);
        standOn(4801);
        print(4801);
        EXPECT_EQ(answers.answered(), 1);
        EXPECT_TRUE(printed());
        EXPECT_EQ(printer.tag(), tag);
    }
}

// A numbered invoice takes no lock: it prints while another session holds the numbering table.
TEST_F(SapdorinTest, ANumberedInvoicePrintsWhileAnotherSessionHoldsTheNumberingLock)
{
    mavren::test::NumberingGate holder;
    standOn(4801);
    printConfirmed(4801);
    EXPECT_TRUE(printed());
}

// A first print: after the set-up dialog the run waits for the numbering lock with the invoice
// still untouched; by the time it reads the items for its page, the counter's next number, the
// mark and the stock ledger are committed and the lock is free again. The page shows no
// number; the host form shows the new one, its cache committed.
TEST_F(SapdorinTest, NumbersAnUnnumberedInvoiceUnderTheLockBeforeAnyLineIsPlaced)
{
    resetNumbering();
    mavren::test::NumberingGate numbering;
    HeldLock items("mavren_mat.estado", "ACCESS EXCLUSIVE"); // the item statement joins it
    std::string waitingForTheLock;
    std::string readingTheItems;
    bool lockFreeWhileReadingTheItems = false;
    std::thread watcher([&] {
        if (numbering.waitForWaiters(1))
            waitingForTheLock = numberingState(4810);
        numbering.open();
        if (someoneWaitsFor("mavren_mat.estado")) {
            readingTheItems = numberingState(4810);
            lockFreeWhileReadingTheItems = mavren::test::numberingLockIsFree();
        }
        items.release();
    });
    standOn(4810);
    EXPECT_NO_THROW(printConfirmed(4810));
    watcher.join();

    EXPECT_EQ(waitingForTheLock, "<null> <null> 1234567 <null>");
    EXPECT_EQ(readingTheItems, "I 1234568 1234568 1234568");
    EXPECT_TRUE(lockFreeWhileReadingTheItems);
    ASSERT_TRUE(printed());
    mavren::test::expectPlaced(page(), generatedItem(22, 1) + carrier1());
    EXPECT_FALSE(page().contains(QStringLiteral("234568")));
    EXPECT_EQ(form.Q_Nota_Entrada->fieldByName(QStringLiteral("NOTA_ENTRADA")).asFloat(), 1234568);
    EXPECT_FALSE(form.Q_Nota_Entrada->updatesPending());

    // Printed again, it keeps its number.
    removePage();
    standOn(4810);
    printConfirmed(4810);
    EXPECT_TRUE(printed());
    EXPECT_EQ(numberingState(4810), "I 1234568 1234568 1234568");
}

// Cancel in the set-up dialog stops the run before the numbering: no lock, no number, no
// mark, the counter and the host form untouched; the next run opens and numbers as usual.
TEST_F(SapdorinTest, CancelInTheSetupDialogNumbersNothing)
{
    resetNumbering();
    standOn(4810);
    {
        ModalHelper answers;
        mavren::test::answerSetup(answers, false);
        EXPECT_THROW(print(4810), mavren::Abort);
    }
    EXPECT_EQ(numberingState(4810), "<null> <null> 1234567 <null>");
    EXPECT_TRUE(mavren::test::numberingLockIsFree());
    EXPECT_TRUE(form.Q_Nota_Entrada->fieldByName(QStringLiteral("NOTA_ENTRADA")).isNull());
    EXPECT_FALSE(form.Q_Nota_Entrada->updatesPending());
    EXPECT_FALSE(printed());

    printConfirmed(4810);
    EXPECT_TRUE(printed());
    EXPECT_EQ(numberingState(4810), "I 1234568 1234568 1234568");
}

// An unnumbered invoice without a carrier anywhere has no master row: nothing is numbered;
// with the host form's carrier it is numbered and prints that carrier.
TEST_F(SapdorinTest, AnUnnumberedInvoiceWithoutAnyCarrierIsNotNumbered)
{
    resetNumbering();
    standOn(4707);
    printConfirmed(4707);
    EXPECT_FALSE(printed());
    EXPECT_EQ(numberingState(4707), "<null> <null> 1234567 <null>");
    EXPECT_TRUE(mavren::test::numberingLockIsFree());

    standOn(4707);
    pickOnForm("sequencial_transportadora", 3);
    printConfirmed(4707);
    ASSERT_TRUE(printed());
    mavren::test::expectPlaced(page(),
                               carrier3()
                                   + Positions{{10, 2, QStringLiteral("Maria Aparecida Schmitz")},
                                               {28, 20, QStringLiteral("Carga lacrada.")},
                                               {29, 20, QStringLiteral("Lacre 778812.")},
                                               {30, 20, QStringLiteral("Conferido por Antônio.")}});
    EXPECT_EQ(numberingState(4707), "I 1234568 1234568 1234568");
}

// The owner must be the host's invoice form: otherwise nothing is opened, shown or marked.
TEST_F(SapdorinTest, RefusesAnOwnerThatIsNotTheHostsInvoiceForm)
{
    QObject other;
    EXPECT_THROW(ex_imprime_nota_entrada_sapdorin(&other, &printer, 4801), mavren::printing::OwnerFormError);
    EXPECT_FALSE(mavren::print::CharacterPrinter::isReportOpen());
    EXPECT_FALSE(printed());
}

} // namespace
