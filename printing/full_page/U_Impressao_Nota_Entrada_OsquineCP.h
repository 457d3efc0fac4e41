#pragma once

#include "printing/print_run.h"

namespace mavren::printing {

// The Osquine firm's full-page form: one page, the supplier as counterpart, up to 13 items.
// An invoice printed for the first time receives the next number of its company's invoices,
// drawn under the numbering lock and stored with the print mark; a reprint shows the stored
// number.
void printOsquineCpInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);

} // namespace mavren::printing
