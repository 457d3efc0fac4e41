#pragma once

#include <QObject>

namespace mavren::print {
class CharacterPrinter;
}

namespace mavren::printing {

// The Sapdorin firm's form, which carries its number pre-printed: the invoice is numbered in
// the company's invoice series (drawn under the numbering lock and committed with the print
// mark before any line is placed) but the number is printed nowhere. The client is the
// counterpart; the host form's carrier stands in for an invoice without one. The set-up
// dialog shows on every run, right after the report is opened; Cancel stops the run before
// anything is numbered. Items run on over pages of 14 (13 below a carried total).
void imprime_nota_entrada_sapdorin(QObject* owner, print::CharacterPrinter* printer, double sequencial);

} // namespace mavren::printing
