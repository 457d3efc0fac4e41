#pragma once

#include <QObject>

namespace mavren::print {
class CharacterPrinter;
}

// The continuous fiscal forms of Telvuna Pirsoke and of the Vesparo plants. The invoice's
// client is the counterpart. The three Vesparo forms hand company 4 to the Plemba form and
// company 5 to the Fossel form, and then end with the silent stop.
namespace mavren::printing {

void ImpressaoNotaEntradaTelvunaPirsoke(QObject* owner, print::CharacterPrinter* printer, double sequencial);
void imprime_nota_entrada_vesparo_continuo(QObject* owner, print::CharacterPrinter* printer, double sequencial);
void imprime_nota_entrada_vesparo_yendral(QObject* owner, print::CharacterPrinter* printer, double sequencial);
void imprime_nota_entrada_vesparo_ulmeth(QObject* owner, print::CharacterPrinter* printer, double sequencial);

} // namespace mavren::printing
