#pragma once

#include <QObject>

namespace mavren::print {
class CharacterPrinter;
}

namespace mavren::printing {

// The Tavrick firm's full-page form of 96 lines at 20 characters per inch: the Brunsel run
// with its own positions, up to 20 items, every text plain.
void ImprimeNotaEntradaTavrick(QObject* owner, print::CharacterPrinter* printer, double sequencial);

} // namespace mavren::printing
