#pragma once

#include "printing/carry_over/U_Impressao_Nota_Entrada_Quenrol.h"
#include "printing/full_page/U_ImpressaoNotaEntradaKelmo.h"
#include "printing/full_page/U_Impressao_Nota_Entrada_Merlune.h"
#include "printing/full_page/U_Impressao_Nota_Entrada_Nadrumel.h"
#include "printing/full_page/U_Impressao_Nota_Entrada_OsquineCP.h"

#include <QObject>

namespace mavren::print {
class CharacterPrinter;
}

// The layout routines of the eighteen print entry points, by family. Each takes the host's
// component that calls the entry point (the owner of the run's queries; the incoming-invoice
// form for the layouts that read it), the host's print component and the invoice's
// SEQUENCIAL_NOTA_ENTRADA. The units the system names declare their own.
namespace mavren::printing {

// ---- Full-page forms (full_page/): one page, refused past the item limit -------------------

// Lintavo: the supplier as counterpart, instalments along one line, up to 13 lines of items
// and observations.
void printLintavoInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);
// Vesparo: the invoice's client as counterpart, up to 20 lines of items and observations.
// Company 4 on the Plemba form and company 5 on the Fossel form, each ending with the silent
// stop after the invoice was printed and marked; any other company on the Vesparo form. The
// Fossel form's totals leave 18 lines from its first item line.
void printVesparoInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);
void printPlembaInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);
void printFosselInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);

// ---- Forms that turn pages with carry-over lines (carry_over/) ----------------------------

// The continuous forms of Telvuna Pirsoke and of the Vesparo plants; the invoice's client is
// the counterpart. The three Vesparo forms hand company 4 to the Plemba form and company 5 to
// the Fossel form, and then end with the silent stop.
void printTelvunaPirsokeInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);
void printVesparoContinuousInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);
void printYendralInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);
void printUlmethInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);

// ---- Forms that number the invoice themselves (self_numbered/) ----------------------------

// Holdrave: numbered from the company's counter before they print, the client (or the rural
// property the host form chose) as counterpart, the items over pages with carry-over lines.
// `owner` is the host's incoming-invoice form standing on the invoice.
void printHoldraveInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);
// The second Holdrave form, whose item lines carry the IPI rate and value.
void printHoldraveNovoInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);
// Sapdorin: the form carries its number pre-printed, so the invoice is numbered but the number
// printed nowhere; the client and the host form's carrier; the set-up dialog on every run.
void printSapdorinInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);

// ---- Client-counterpart forms (client_counterpart/) ---------------------------------------

// The client (and, for an invoice without a carrier, the carrier) the host's invoice form
// names; the close shows the engine's preview. Brunsel: 72 lines, up to 11 items.
void printBrunselInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);
// Tavrick: 96 lines at 20 characters per inch, up to 20 items, every text plain.
void printTavrickInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence);

} // namespace mavren::printing
