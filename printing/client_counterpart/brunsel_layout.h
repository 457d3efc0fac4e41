#pragma once

#include <QObject>

namespace mavren::print {
class CharacterPrinter;
}

namespace mavren::printing {

// The Brunsel firm's full-page form of 72 lines: the client that the host's invoice form
// names as counterpart, up to 11 items, the observations' own lines under them, and the
// engine's preview at the close.
void ImprimeNotaEntradaBrunsel(QObject* owner, print::CharacterPrinter* printer, double sequencial);

} // namespace mavren::printing
