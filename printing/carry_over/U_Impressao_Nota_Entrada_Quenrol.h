#pragma once

#include "printing/print_run.h"

namespace mavren::printing {

// The Quenrol firm's form: a goods area and a services area, each with its running total,
// over as many pages as they need; a full area ends the page with carry-over lines and
// asterisks in the boxes, and the next page opens with them. Totals, carrier and volumes on
// the last page only. The close shows the engine's preview; no set-up dialog, no item limit.
void printQuenrolInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);

} // namespace mavren::printing
