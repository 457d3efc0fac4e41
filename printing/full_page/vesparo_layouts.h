#pragma once

#include <QObject>

namespace mavren::print {
class CharacterPrinter;
}

// The Vesparo firm's full-page forms: the general form and those of its Plemba and Fossel
// plants. The invoice's client is the counterpart; up to 20 lines of items and observations.
namespace mavren::printing {

// Company 4 on the Plemba form and company 5 on the Fossel form, each ending with the silent
// stop after the invoice was printed and marked; any other company on the Vesparo form.
void imprime_nota_entrada_vesparo(QObject* owner, print::CharacterPrinter* printer, double sequencial);
void imprime_nota_entrada_vesparo_plemba(QObject* owner, print::CharacterPrinter* printer, double sequencial);
void imprime_nota_entrada_vesparo_fossel(QObject* owner, print::CharacterPrinter* printer, double sequencial);

} // namespace mavren::printing
