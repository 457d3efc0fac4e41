#pragma once

#include "printing/full_page/form_fields.h"
#include "printing/invoice_queries.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <span>

namespace mavren::print {
class CharacterPrinter;
}

namespace mavren::printing {

// The total in words on a form.
struct WordsPlacement {
    int line = 0; // 0: the form prints no amount in words
    int column = 0;
    int pieces = 0; // pieces of 80 characters, at most three
    // The first instalment slot moves down to the line of the last piece printed.
    bool slotsFollow = false;
};

// A one-page form of the full-page run: its statements, page and positions. The run prints
// the header, the amount in words and the instalments, the items and the observation pieces,
// stops when they take more than `itemLimit` lines, then prints the totals and the rest.
struct FullPageForm {
    PageGeometry geometry;
    MasterQueryForm master;
    QStringList instalmentSql = {}; // empty: the form prints no instalments
    QStringList itemSql;
    QStringList markingSql;
    std::span<const FieldPlacement> header;
    WordsPlacement words = {};
    std::span<const InstalmentSlot> instalmentSlots = {};
    int firstItemLine;
    std::span<const ItemColumn> items;
    ObservationPieces observations;
    int itemLimit;
    // Totals, carrier, volumes and whatever else the form prints after the limit check.
    std::span<const FieldPlacement> totals;
    // The items once more, not counted, from this line (0: not at all).
    int reprintLine = 0;
    std::span<const ItemColumn> reprint = {};
};

void printFullPageForm(const FullPageForm& form, QObject* owner, print::CharacterPrinter* printer,
                       double sequencial);

} // namespace mavren::printing
