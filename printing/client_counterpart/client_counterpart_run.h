#pragma once

#include "printing/placements.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <span>

namespace mavren::print {
class CharacterPrinter;
}

// The run of the full-page layouts whose counterpart is the client that the host's invoice
// form names: the form's current row gives the client's code and, for an invoice without a
// carrier of its own, the carrier's. Each layout gives its page and its positions; the
// statements, the order of the run, the item limit and the marking after the close (which
// shows the engine's preview) are the same for all of them.
namespace mavren::printing {

struct ClientCounterpartLayout {
    PageGeometry geometry;
    int firstItemLine;
    int itemLimit; // items; one more stops the run
    int observationColumn;
    // The last line the observations may take, above the totals' box.
    int lastObservationLine;
    std::span<const FieldPlacement> header;
    std::span<const ItemColumn> items;
    std::span<const FieldPlacement> foot;
};

// Prints the invoice in `layout` and marks it once the report is closed (after the user
// closes the preview). OwnerFormError, before anything is read, when `owner` is not the host's
// invoice form standing on the invoice.
void printClientCounterpartInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence,
                                   const ClientCounterpartLayout& layout);

// The statements, with the layouts' program tag.
QStringList clientCounterpartMasterSql();

} // namespace mavren::printing
