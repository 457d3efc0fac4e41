/*
 * Lays out the turning-page forms in two passes. planPages runs a Planner over the item totals and
 * the observation count and builds a flat list of PlannedLine entries (page, line, index, running
 * total). placePages then walks that list in order, turning the printer's page whenever an entry's
 * page changes, and calls the layout's hooks for headers, fillers and items. placePages advances
 * the query one row for each Item entry, so it must get the rows the plan counted, in the same
 * order.
 */
#include "printing/page_flow.h"

#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/placements.h"

#include <algorithm>

namespace mavren::printing {

namespace {

class Planner {
public:
    Planner(const PageFlowRules& rules, PagePlan& plan) : m_rules(rules), m_plan(plan), m_line(rules.firstLine) {}

    void item(int index, double value, bool last, int observations)
    {
        const bool full = m_pageLines >= m_rules.capacity;
        const bool ownItems = m_pageItems > 0;
        // A page that holds only its carry-in is not broken again, which would leave that page
        // with no item.
        if (full
            || (last && ownItems && m_rules.lastItemGoesWithObservations && !observationsFit(m_line + 1, observations)))
            breakPage();
        ++m_line;
        ++m_pageLines;
        ++m_pageItems;
        add(PlannedLine::Kind::Item, m_line, index);
        // The total grows after the entry is added, so a break before this item carries out only
        // the items above it.
        m_total += value;
    }

    void observations(int count)
    {
        // Observations start under the last item line, or at firstObservationLine when that line
        // lies further down.
        int line = firstObservationLine(m_line);
        for (int i = 0; i < count; ++i, ++line) {
            // Pages opened here get no carry-over lines; placePages still gives them a header.
            if (line > m_rules.lastObservationLine) {
                // What the page cannot hold goes on to the next one, under its header.
                newPage();
                line = firstObservationLine(m_line);
            }
            add(PlannedLine::Kind::Observation, line, i);
        }
    }

private:
    int firstObservationLine(int lastLine) const { return std::max(m_rules.firstObservationLine, lastLine + 1); }

    bool observationsFit(int lastItemLine, int count) const
    {
        return count == 0 || firstObservationLine(lastItemLine) + count - 1 <= m_rules.lastObservationLine;
    }

    void breakPage()
    {
        add(PlannedLine::Kind::CarryOut, m_line + 1, 0);
        newPage();
        // Without carriesZero, a zero total leaves the new page's first line free for an item. A
        // carry-in uses capacity but is not an item for the last-item check.
        if (m_rules.carriesZero || m_total != 0) {
            ++m_line;
            ++m_pageLines;
            add(PlannedLine::Kind::CarryIn, m_line, 0);
        }
    }

    void newPage()
    {
        ++m_page;
        m_plan.pages = m_page + 1;
        m_line = m_rules.lineAfterBreak;
        m_pageLines = 0;
        m_pageItems = 0;
    }

    void add(PlannedLine::Kind kind, int line, int index) { m_plan.lines.append({kind, m_page, line, index, m_total}); }

    const PageFlowRules& m_rules;
    PagePlan& m_plan;
    int m_page = 0;
    int m_line;
    int m_pageLines = 0;
    int m_pageItems = 0;
    double m_total = 0;
};

QString carryOverText(const CarryOverText& carry, double total)
{
    return QString::fromUtf8(carry.label) + formattedNumber(carry.pattern, total);
}

} // namespace

PagePlan planPages(const PageFlowRules& rules, const QList<double>& itemTotals, const QStringList& observations)
{
    PagePlan plan;
    Planner planner(rules, plan);
    for (qsizetype i = 0; i < itemTotals.size(); ++i)
        planner.item(int(i), itemTotals[i], i + 1 == itemTotals.size(), int(observations.size()));
    planner.observations(int(observations.size()));
    return plan;
}

void placePages(print::CharacterPrinter& printer, const PageFlowRules& rules, const PagePlan& plan, db::Query& items,
                const QStringList& observations, const PageFlowHooks& hooks)
{
    int page = 0;
    items.first();
    for (const PlannedLine& planned : plan.lines) {
        // A change of page closes the old page before the printer turns, then places the new
        // page's header. The layout places page 0's header itself.
        if (planned.page != page) {
            hooks.pageClosed();
            printer.newPage();
            page = planned.page;
            hooks.header(page);
        }
        switch (planned.kind) {
        case PlannedLine::Kind::Item:
            hooks.item(planned.line);
            items.next();
            break;
        case PlannedLine::Kind::CarryOut:
            printer.print(planned.line, rules.carryOut.column, carryOverText(rules.carryOut, planned.total));
            break;
        case PlannedLine::Kind::CarryIn:
            printer.print(planned.line, rules.carryIn.column, carryOverText(rules.carryIn, planned.total));
            break;
        case PlannedLine::Kind::Observation:
            printer.print(planned.line, rules.observationColumn, observations.at(planned.index));
            break;
        }
    }
}

QList<double> itemTotals(db::Query& items)
{
    QList<double> totals;
    const Row item(items);
    for (items.first(); !items.eof(); items.next())
        totals.append(item.number("VALOR_TOTAL"));
    // Leaves the query back on its first row.
    items.first();
    return totals;
}

} // namespace mavren::printing
