#pragma once

#include "printing/placements.h"

#include <QStringList>

#include <functional>

// The page flow of the forms that turn pages: the items run down a page's item area; a full
// page that more lines follow ends with the running total ("A TRANSPORTAR") on the line below
// its last item, and the next page repeats the header and opens with the same total ("DE
// TRANSPORTE"). The observations follow the last item, and those that do not fit continue on
// the next page as the items do, so that no line lands on a box or past the form. The pages are
// planned whole before anything is placed, so that a layout that numbers the invoice knows
// before it draws the number that its pages fit.
namespace mavren::printing {

struct CarryOverText {
    int column;
    const char* label; // followed by the running total
    const char* pattern;
};

// Where a form's rules differ.
struct PageFlowRules {
    int firstLine;      // the line before the first item line of the first page
    int lineAfterBreak; // the line before the first line (the opening carry-over) of a later page
    int capacity;       // lines of a page's item area: its items, and its opening carry-over line
    CarryOverText carryOut;
    CarryOverText carryIn;
    // A later page opens with the total also when it is zero.
    bool carriesZero;
    int observationColumn;
    // The first observation line is at least this one (0: right under the last item).
    int firstObservationLine;
    // The last line observations may take on a page; a further line goes on to the next page.
    int lastObservationLine;
    // The last item goes over to a new page with the observations when they do not fit under it.
    bool lastItemGoesWithObservations;
};

// One line of the plan.
struct PlannedLine {
    enum class Kind { Item, CarryOut, CarryIn, Observation };
    Kind kind;
    int page; // from 0
    int line;
    int index;    // the item's row or the observation's line, from 0
    double total; // carry-over lines: the running total they show
};

struct PagePlan {
    QList<PlannedLine> lines;
    int pages = 1;
};

// The pages of items whose VALOR_TOTAL are `itemTotals`, followed by `observations`.
PagePlan planPages(const PageFlowRules& rules, const QList<double>& itemTotals, const QStringList& observations);

// What a layout places around the flow.
struct PageFlowHooks {
    std::function<void(int page)> header; // every later page's (from 1)
    std::function<void()> pageClosed;     // the filler and footer of a page that more follow
    std::function<void(int line)> item;   // the item of the query's current row on `line`
};

// Places `plan` with the items of `items` (read from the first row on, in the plan's order)
// below the first page's header, which the layout has placed: every line, turning pages as
// planned, each later page under its header.
void placePages(print::CharacterPrinter& printer, const PageFlowRules& rules, const PagePlan& plan, db::Query& items,
                const QStringList& observations, const PageFlowHooks& hooks);

// The VALOR_TOTAL of every row of `items`, read through once.
QList<double> itemTotals(db::Query& items);

} // namespace mavren::printing
