#pragma once

#include "printing/invoice_queries.h"
#include "printing/placements.h"
#include "printing/print_run.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

namespace mavren::print {
class CharacterPrinter;
}

// The full-page forms: one page with the header, the instalments, the items and the
// observations, refused when they take more lines than the form holds, then the totals, the
// carrier and the volumes.
namespace mavren::printing {

// The total in words on a form.
struct WordsPlacement {
    int line = 0; // 0: the form prints no amount in words
    int column = 0;
    int pieces = 0; // pieces of 80 characters, at most three
    // The first instalment slot moves down to the line of the last piece printed.
    bool slotsFollow = false;
};

// The observations of a form: cut from TextoEmLinha after the items and counted with them
// (`line` 0), or in three pieces at fixed lines from `line`, the third trimmed, printed after
// the item limit.
struct FormObservations {
    ObservationPieces pieces;
    int line = 0;
    bool asStored = false; // the text as stored, line breaks included, not TextoEmLinha
};

struct FullPageForm {
    PageGeometry geometry;
    SetupDialog setup = SetupDialog::FirstUseAtClose;
    MasterQueryForm master;
    QStringList instalmentSql = {}; // empty: the form prints no instalments
    QStringList itemSql;
    QStringList markingSql;
    std::span<const FieldPlacement> header;
    WordsPlacement words = {};
    std::span<const InstalmentSlot> instalmentSlots = {};
    // In place of the slots: the instalments as the form lays them out.
    std::function<void(print::CharacterPrinter&, db::Query& instalments)> instalments = {};
    int firstItemLine;
    std::span<const ItemColumn> items;
    FormObservations observations;
    int itemLimit;
    // The last line items and observations may take above the totals' box (0: the limit keeps
    // them above it).
    int lastItemAreaLine = 0;
    // Totals, carrier, volumes and whatever else the form prints after the limit check.
    std::span<const FieldPlacement> totals;
    // The items once more, not counted, from this line (0: not at all).
    int reprintLine = 0;
    std::span<const ItemColumn> reprint = {};
    // What the form places before its header (a mark some companies' forms carry).
    std::function<void(print::CharacterPrinter&, db::Query& master, QObject* owner)> beforeHeader = {};
    // The invoice number the form gives the invoice, drawn once the items passed the limit;
    // `numberFields` then place it.
    std::function<PlacedInvoice(Row& row)> number = {};
    std::span<const FieldPlacement> numberFields = {};
};

void printFullPageForm(const FullPageForm& form, QObject* owner, print::CharacterPrinter* printer, double sequence);

} // namespace mavren::printing
