#pragma once

#include "printing/placements.h"
#include "printing/print_run.h"

#include <QObject>

#include <span>

namespace mavren::print {
class CharacterPrinter;
}

// The continuous fiscal forms: an invoice whose items do not fit on one page runs on over as
// many pages as it needs. Every page repeats the header; a page that is not the last ends with
// the running total of the item values ("A TRANSPORTAR....") and has its boxes of totals,
// carrier and volumes filled with asterisks; the next page opens with the same total ("DE
// TRANSPORTE...."). The observations follow the last item in pieces of 130 characters, with
// the last item on a page of their own when they do not fit under it; what a page cannot hold
// goes on to the next. A form is its tables; the page flow (printing/page_flow.h) turns the
// pages.
namespace mavren::printing {

struct ContinuousForm {
    PageGeometry geometry;
    // The header leaves the current line here: the first item line of a page is one below.
    int headerLine;
    // Page lines allowed: items, and on a later page the opening carry-over line.
    int capacity;
    int observationColumn;
    // Companies whose invoices another layout prints instead.
    std::span<const CompanyLayout> dispatched;
    std::span<const FieldPlacement> header; // every page
    std::span<const ItemColumn> items;
    std::span<const FieldPlacement> totals;    // the last page of an invoice
    std::span<const FieldPlacement> asterisks; // the boxes of every other page
    // The foot of the last page on the forms that repeat the counterpart and the total there.
    std::span<const FieldPlacement> footer = {};
};

// The run of a continuous form: the company read (an error there is told and reads as company
// 0), the hand-over of the dispatched companies, then the pages. The report is closed, and what
// was placed is output, however the run ends; each invoice is marked before that close.
void printContinuousForm(const ContinuousForm& form, QObject* owner, print::CharacterPrinter* printer, double sequence);

} // namespace mavren::printing
