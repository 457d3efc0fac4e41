#pragma once

#include "printing/print_run.h"

namespace mavren::printing {

// The Merlune firm's full-page form: the supplier as counterpart, up to 13 items, the
// instalments joined on one line, the observations as stored at fixed lines. The printer
// set-up dialog shows right after the report opens, on every run, and once more before the
// close on the print component's first use.
void printMerluneInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);

} // namespace mavren::printing
