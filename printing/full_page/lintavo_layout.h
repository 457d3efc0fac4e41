#pragma once

#include <QObject>

namespace mavren::print {
class CharacterPrinter;
}

namespace mavren::printing {

// The Lintavo firm's full-page form: one page, the supplier as counterpart, instalments along
// one line, up to 13 lines of items and observations.
void ImpressaoNotaEntradaLintavo(QObject* owner, print::CharacterPrinter* printer, double sequencial);

} // namespace mavren::printing
