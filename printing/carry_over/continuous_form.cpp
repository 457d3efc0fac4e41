/*
 * Runs one continuous form for an invoice sequence. It reads the company first, so that the form's
 * dispatched companies can be handed on, then lets runLayout drive the report with four statements
 * that are built once and cached. For each master row the first header is placed from the master
 * query and the items are opened. printInvoicePages then plans every page from the item totals and
 * the observation pieces before placing anything; the header and the asterisk boxes are passed to
 * the page flow as callbacks. The totals and footer follow the last page, and each invoice is
 * marked before the report closes.
 */
#include "printing/carry_over/continuous_form.h"

#include "framework/U_Global_Routines.h"
#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/fixed_width_text.h"
#include "printing/invoice_queries.h"
#include "printing/page_flow.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

// Every continuous form runs the same four statements.
const QString Tag = QStringLiteral("/*PRG #7955*/");

// Both labels are 28 characters long, 17 of text and 11 spaces, so whatever follows them starts at
// the same column on the closing line and on the opening line.
constexpr char CarriedForward[] = "A TRANSPORTAR....           ";
constexpr char BroughtForward[] = "DE TRANSPORTE....           ";
constexpr int CarryOverColumn = 10;
// The width of one observation piece, and so of one observation line on the page.
constexpr int ObservationWidth = 130;

// Function-local statics: each statement list is built on the first call and shared by every later
// run.
const QStringList& companySql()
{
    static const QStringList sql = companyQuerySql({.tag = Tag, .aligned = true});
    return sql;
}

const QStringList& masterSql()
{
    static const QStringList sql = masterQuerySql(
        {.tag = Tag, .entryTime = true, .clientCounterpart = true, .oneLine = true});
    return sql;
}

const QStringList& itemSql()
{
    static const QStringList sql = itemQuerySql({.tag = Tag, .itemCount = true});
    return sql;
}

const QStringList& markingSql()
{
    static const QStringList sql = markingBlockSql({.tag = Tag, .aligned = true});
    return sql;
}

// The pieces of 130 characters, each taken while what is left is not blank.
QStringList observationPieces(QString rest)
{
    QStringList pieces;
    while (!AllTrim(rest).isEmpty()) {
        pieces << rest.left(ObservationWidth);
        rest.remove(0, ObservationWidth);
    }
    return pieces;
}

PageFlowRules flowRules(const ContinuousForm& form)
{
    return {
        .firstLine = form.headerLine,
        .lineAfterBreak = form.headerLine,
        .capacity = form.capacity,
        .carryOut = {CarryOverColumn, CarriedForward, CarriedTotalPattern},
        .carryIn = {CarryOverColumn, BroughtForward, CarriedTotalPattern},
        .carriesZero = true,
        .observationColumn = form.observationColumn,
        .firstObservationLine = 0,
        .lastObservationLine = form.headerLine + form.capacity,
        .lastItemGoesWithObservations = true,
    };
}

// The pages of one invoice (one master row) below the first page's header; an observation
// text prints only below items.
void printInvoicePages(const ContinuousForm& form, CharacterPrinter& rd, db::Query& master, db::Query& items)
{
    const Row row(master);
    // The item totals and the observation pieces must both exist before planPages, because the
    // plan decides the page breaks from them before any line is placed.
    const QList<double> totals = itemTotals(items);
    // No items gives no pieces, so an invoice without items prints no observations at all.
    const QStringList pieces = totals.isEmpty() ? QStringList()
                                                : observationPieces(TextoEmLinha(fieldText(master, "OBSERVACOES")));
    const PageFlowRules rules = flowRules(form);
    const Row item(items);
    // The layout routine's two nested routines: the page header, and the asterisks in the boxes
    // of a page that is not the last.
    const auto ImprimeCabecalhoPagina = [&] { placeFields(rd, row, form.header); };
    // The asterisk boxes are placed from the master row, so they land on the page that is closing,
    // before the flow turns it.
    const auto PreencheAsteriscosTotais = [&] { placeFields(rd, row, form.asterisks); };
    placePages(rd, rules, planPages(rules, totals, pieces), items, pieces,
               {
                   .header = [&](int) { ImprimeCabecalhoPagina(); },
                   .pageClosed = PreencheAsteriscosTotais,
                   .item = [&](int line) { printItemLine(rd, item, line, form.items); },
               });
    // The totals and footer are placed once, after the flow has placed the last page, so they
    // appear only there.
    placeFields(rd, row, form.totals);
    placeFields(rd, row, form.footer);
}

} // namespace

void printContinuousForm(const ContinuousForm& form, QObject* owner, CharacterPrinter* printer, double sequence)
{
    CharacterPrinter& rd = printComponent(printer);
    const double company = invoiceCompanyOrWarn(sequence, companySql());
    handOnByCompany(company, owner, printer, sequence, form.dispatched);
    runLayout(printer, sequence,
              {
                  .geometry = form.geometry,
                  .setup = SetupDialog::FirstUseAtClose,
                  .closing = Closing::ClosingStep,
                  .marking = Marking::BeforeClose,
                  .markingSql = markingSql(),
                  .openMaster =
                      [&] {
                          // The master query is moved to its first row before runLayout reads it.
                          auto master = openInvoiceQuery(owner, masterSql(), sequence);
                          master->first();
                          return master;
                      },
                  .printInvoice =
                      [&](db::Query& master) {
                          // The first page's header is placed straight from the master query,
                          // before the item query is even opened.
                          placeFields(rd, master, form.header);
                          auto items = openInvoiceQuery(owner, itemSql(), sequence);
                          printInvoicePages(form, rd, master, *items);
                          return PlacedInvoice{};
                      },
              });
}

} // namespace mavren::printing
