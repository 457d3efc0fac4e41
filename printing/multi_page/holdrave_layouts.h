#pragma once

#include <QObject>
#include <QStringList>

namespace mavren::print {
class CharacterPrinter;
}

// The Holdrave firm's forms for the invoices the company issues itself: numbered from the
// company's counter before they print, the client (or the rural property the host form chose)
// as counterpart, and the items running on over several pages with carry-over lines.
namespace mavren::printing {

// `owner` is the host's incoming-invoice form standing on the invoice.
void ImprimeNotaEntradaHoldrave(QObject* owner, print::CharacterPrinter* printer, double sequencial);
// The second form, whose item lines carry the IPI rate and value.
void ImprimeNotaEntradaHoldraveNovo(QObject* owner, print::CharacterPrinter* printer, double sequencial);

// The statements, for the layouts' tests.
QStringList holdraveRuralPropertySql();
QStringList holdraveMasterSql(bool propertyFound, bool novo);
QStringList holdraveItemSql(bool novo);

} // namespace mavren::printing
