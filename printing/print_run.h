#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace mavren::db {
class Query;
}
namespace mavren::print {
class CharacterPrinter;
}

// The steps that every incoming-invoice layout shares: its queries, the item limit, the end
// of the report and the print mark. A layout routine runs inside runPrint() so that the
// engine is closed again whatever happens, and keeps its queries in unique_ptrs so that they
// are freed on every path.
namespace mavren::printing {

// The print component the host passed in; an error when it passed none.
print::CharacterPrinter& printComponent(print::CharacterPrinter* printer);

// Runs a layout's steps. When they raise (a database error, a failed output, the silent stop
// of the item limit) or end with the report still open (no master row), the report is ended
// without output, so that no open report is left for the next run; the error then goes on.
void runPrint(print::CharacterPrinter& printer, const std::function<void()>& steps);

// A query of the run on "Data_Base", owned by `owner` (none when nullptr), with `sql`, its
// SEQUENCIAL_NOTA_ENTRADA bound to the sequence number as a float, open.
std::unique_ptr<db::Query> openInvoiceQuery(QObject* owner, const QStringList& sql, double sequence);

// The invoice's company (0 when the invoice is missing or has none), for dispatch by company.
int invoiceCompany(QObject* owner, double sequence);

// More than `limit` counted item and observation lines: the message "A nota possui mais itens
// que o permitido!", then the silent stop.
void checkItemLimit(int countedLines, int limit);

// When the layout shows the printer set-up dialog before the close.
enum class SetupDialog { FirstUse, EveryRun, Never };

// The end of a page report: a new page, the set-up dialog as `when` says (at first use: while
// the component's Tag is 0; Tag becomes 1 once the dialog was shown, whatever the answer),
// then the close, which outputs the pages unless the dialog was cancelled.
void closeReport(print::CharacterPrinter& printer, SetupDialog when);

// Runs a marking block (markingBlockSql()) for the invoice in a query of its own, freed at once.
void markPrinted(const QStringList& block, double sequence);

} // namespace mavren::printing
