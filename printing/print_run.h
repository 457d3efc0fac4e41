#pragma once

#include "printing/invoice_queries.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace mavren::db {
class Query;
}
namespace mavren::print {
class CharacterPrinter;
}

// The steps that every incoming-invoice layout shares: its queries, the item limit, the set-up
// dialog, the end of the report and the print mark. A layout routine runs inside runPrint() (or
// a ClosingPrintRun) so that the engine is closed again whatever happens, and keeps its queries
// in unique_ptrs so that they are freed on every path.
namespace mavren::printing {

// The print component the host passed in; an error when it passed none.
print::CharacterPrinter& printComponent(print::CharacterPrinter* printer);

// Runs a layout's steps. When they raise (a database error, a failed output, the silent stop
// of the item limit) or end with the report still open (no master row), the report is ended
// without output: a half-printed fiscal form is worse than none. The engine is then left as a
// new run finds it, and the error goes on.
void runPrint(print::CharacterPrinter& printer, const std::function<void()>& steps);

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

// The guard of the layouts whose closing step outputs the report however the run ends (the
// continuous forms, Quenrol): what was placed before an error is printed (or previewed).
//
//   ClosingPrintRun run(rd, SetupDialog::FirstUseAtClose);
//   run.run([&] {
//       rd.open();
//       ... place the pages ...
//       run.markBeforeClose(markingBlockSql({.tag = Tag, .aligned = true}), sequencial);
//   });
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
    // output fails, the invoice's mark goes back to what it was before, committed: an invoice
    // whose pages never left the engine is not left marked.
    void markBeforeClose(const QStringList& block, double sequence,
                         std::optional<double> number = std::nullopt);

private:
    struct Mark {
        double sequence;
        QVariant previous;
    };
    void restoreMarks();

    print::CharacterPrinter& m_printer;
    SetupDialog m_when;
    QList<Mark> m_marks;
};

// A query of the run on "Data_Base", owned by `owner` (none when nullptr), with `sql`, for the
// caller to bind and open.
std::unique_ptr<db::Query> newInvoiceQuery(QObject* owner, const QStringList& sql);
// newInvoiceQuery() with its SEQUENCIAL_NOTA_ENTRADA bound to the sequence number as a float,
// open.
std::unique_ptr<db::Query> openInvoiceQuery(QObject* owner, const QStringList& sql, double sequence);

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

// Runs a marking block (markingBlockSql()) for the invoice in a query of its own, freed at once.
// `number` binds NOTA_ENTRADA for a block that also stores the invoice number.
void markPrinted(const QStringList& block, double sequence, std::optional<double> number = std::nullopt);

} // namespace mavren::printing
