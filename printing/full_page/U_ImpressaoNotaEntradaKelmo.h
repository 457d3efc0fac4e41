#pragma once

#include "printing/print_run.h"

namespace mavren::printing {

// The Kelmo firm's full-page form: the Nadrumel main form on a page of 100 lines, with its own
// positions and the supplier's district. An invoice of company 3 prints on the Nadrumel
// company-3 form instead, and the run then ends with the silent stop.
void printKelmoInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);

} // namespace mavren::printing
