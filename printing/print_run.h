#pragma once

#include "printing/invoice_queries.h"
#include "printing/placements.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

// The run that every incoming-invoice layout follows: its master query, the page set-up, the
// report opened, one invoice a master row, the set-up dialog, the close and the print mark. A
// layout gives its hooks and policies (LayoutRun) and runLayout() does the rest, so that the
// engine is closed again and the queries are freed however the run ends.
namespace mavren::printing {

// The print component the host passed in; an error when it passed none.
print::CharacterPrinter& printComponent(print::CharacterPrinter* printer);

// When a layout shows the printer set-up dialog.
enum class SetupDialog {
    // Before the close while the component's Tag is 0; Tag is then 1 whatever the answer, and
    // Cancel discards the report (the close outputs nothing). Most layouts.
    FirstUseAtClose,
    // On every run, right after the report is opened; Tag is neither read nor set. Cancel ends
    // the run with the silent stop, before anything is placed or marked.
    AfterOpen,
    // AfterOpen, and FirstUseAtClose as well.
    AfterOpenAndFirstUseAtClose,
    // Never; Tag is neither read nor set.
    Never,
};

// When the pages go out, and what becomes of them when the run raises.
enum class Closing {
    // A new page and the close after each invoice. A run that raises (a database error, a
    // failed output, the silent stop of the item limit) or finds no invoice ends the report
    // without output: a half-printed fiscal form is worse than none.
    PerInvoice,
    // One close after the last invoice, without a further new page; a run that raises ends
    // the report without output.
    AfterInvoices,
    // A closing step that outputs (or previews) what was placed however the run ends, after
    // the master query was opened.
    ClosingStep,
    // ClosingStep guarding the master query too: a run that fails before it opened the report
    // gets the engine's "Erro #02 - (FECHAR) Relatório não foi aberto..." from that close.
    ClosingStepFromStart,
};

// When an invoice is marked printed.
enum class Marking {
    // The marking block once its pages went out (or were discarded by Cancel).
    AfterClose,
    // The marking block before the close that outputs its pages. When that output fails the
    // invoice's mark and number go back to what they were, committed: an invoice whose pages
    // never left the engine is not left marked.
    BeforeClose,
    // Numbered and marked by the layout before its pages were placed; an output that fails
    // leaves it numbered, and the error says the number it keeps.
    Numbered,
    // Numbered and marked by the layout just before the close; an output that fails takes the
    // number and the mark back (to PlacedInvoice::previousNumber and no mark).
    NumberedUntilOutput,
};

// What a layout's invoice hook tells the run about the invoice it placed.
struct PlacedInvoice {
    std::optional<Marking> marking; // the run's policy when empty
    // BeforeClose: the number stored with the mark; Numbered: the number the invoice keeps.
    std::optional<double> number;
    QVariant previousNumber; // NumberedUntilOutput
};

struct LayoutRun {
    PageGeometry geometry;
    SetupDialog setup;
    Closing closing;
    Marking marking;
    QStringList markingSql; // Marking::AfterClose and BeforeClose
    // The master query, open and on its first row; the layout opens its other run-wide
    // queries here too.
    std::function<std::unique_ptr<db::Query>()> openMaster;
    // Places the invoice of the master's current row.
    std::function<PlacedInvoice(db::Query& master)> printInvoice;
};

void runLayout(print::CharacterPrinter* printer, double sequence, const LayoutRun& layout);

// A layout routine, as the entry points call it.
using LayoutRoutine = void (*)(QObject* owner, print::CharacterPrinter* printer, double sequence);

struct CompanyLayout {
    int company;
    LayoutRoutine layout;
};

// For a company that `dispatched` names, prints the invoice in that company's layout and then
// ends with the silent stop, although the invoice was printed and marked; returns for any
// other company, having printed nothing. Errors of the layout pass on as they are.
void handOnByCompany(double company, QObject* owner, print::CharacterPrinter* printer, double sequence,
                     std::span<const CompanyLayout> dispatched);

// Reads the invoice's company with `companySql` and hands it on as handOnByCompany() does;
// other companies (and a missing invoice, company 0) print in `otherwise`.
void printByCompany(QObject* owner, print::CharacterPrinter* printer, double sequence, const QStringList& companySql,
                    std::initializer_list<CompanyLayout> dispatched, LayoutRoutine otherwise);

// The invoice's company read as a float (0 when the invoice is missing or has none), for
// dispatch by company. Database errors pass on.
double invoiceCompany(QObject* owner, double sequence, const QStringList& sql = companyQuerySql());

// The continuous forms' company look-up: a query without an owner; any error there shows
// "Nota Fiscal não encontrada para impressão." (".:: Advertência ::.", warning icon) and gives
// company 0, and the run goes on.
double invoiceCompanyOrWarn(double sequence, const QStringList& sql);

// More than `limit` counted item and observation lines: the message "A nota possui mais itens
// que o permitido!", then the silent stop.
void checkItemLimit(int countedLines, int limit);

// Item and observation lines that would run into a box of the form: a message that says how
// many lines the form holds, then the silent stop, before anything is numbered or marked.
void checkLinesFit(int neededLines, int fittingLines);

// A query of the run on "Data_Base", owned by `owner` (none when nullptr), with `sql`, for the
// caller to bind and open.
std::unique_ptr<db::Query> newInvoiceQuery(QObject* owner, const QStringList& sql);
// newInvoiceQuery() with its SEQUENCIAL_NOTA_ENTRADA bound to the sequence number as a float,
// open.
std::unique_ptr<db::Query> openInvoiceQuery(QObject* owner, const QStringList& sql, double sequence);

// Runs a marking block (markingBlockSql()) for the invoice in a query of its own, freed at once.
// `number` binds NOTA_ENTRADA for a block that also stores the invoice number.
void markPrinted(const QStringList& block, double sequence, std::optional<double> number = std::nullopt);

// The steps of a run, for the tests of the run's own rules and for the layouts that build
// their run from them.

// Runs `steps`. When they raise or end with the report still open (no master row), the report
// is ended without output; the engine is then left as a new run finds it, and the error goes on.
void runPrint(print::CharacterPrinter& printer, const std::function<void()>& steps);

// ABRIR, then the set-up dialog when `when` shows it after opening.
void openReport(print::CharacterPrinter& printer, SetupDialog when);

// The end of a page report: a new page, then closeReportWithoutNewPage().
void closeReport(print::CharacterPrinter& printer, SetupDialog when);
// The set-up dialog when `when` shows it at the close, then the close, which outputs the
// pages unless the dialog was cancelled.
void closeReportWithoutNewPage(print::CharacterPrinter& printer, SetupDialog when);

// closeReport() of a run that marked (or numbered) the invoice just before it: when the output
// fails, `takeBack` undoes that before the error goes on, so that an invoice whose pages never
// left the engine is not left marked.
void closeReportAfterMark(print::CharacterPrinter& printer, SetupDialog when, const std::function<void()>& takeBack);

// The guard of the runs whose closing step outputs the report however the run ends: what was
// placed before an error is printed (or previewed).
class ClosingPrintRun {
public:
    ClosingPrintRun(print::CharacterPrinter& printer, SetupDialog when);
    ~ClosingPrintRun();

    // Runs the steps, then the closing step (closeReportWithoutNewPage()), also when they
    // raise. A run that raised before it opened the report gets the engine's "Erro #02 -
    // (FECHAR) Relatório não foi aberto..." from that close. The steps' error passes on first;
    // a failure of the close passes on when the steps succeeded or stopped silently.
    void run(const std::function<void()>& steps);

    // Marks the invoice (markPrinted()) before the close that outputs its pages. When that
    // output fails, the invoice's mark and number go back to what they were before, committed.
    void markBeforeClose(const QStringList& block, double sequence, std::optional<double> number = std::nullopt);

private:
    struct Mark {
        double sequence;
        QVariant mark;
        QVariant number;
    };
    void restoreMarks();

    print::CharacterPrinter& m_printer;
    SetupDialog m_when;
    QList<Mark> m_marks;
};

} // namespace mavren::printing
