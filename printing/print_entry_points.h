#pragma once

#include "boundary/entry_point.h"

#include <QObject>

namespace mavren::print {
class CharacterPrinter;
}

// The eighteen incoming-invoice print entry points that the host resolves by name. Each takes
// the host's component that calls it (the owner of the run's queries; the incoming-invoice
// form for the layouts that read it), the host's print component and the invoice's
// SEQUENCIAL_NOTA_ENTRADA, and hands them to its layout. They catch nothing: messages, the
// silent stop of the item limit and database errors reach the host.
#define MAVREN_PRINT_ENTRY_POINT(name)                                                                                 \
    MAVREN_ENTRY_POINT void name(QObject* owner, mavren::print::CharacterPrinter* printer, double sequence)

MAVREN_PRINT_ENTRY_POINT(ex_ImpressaoNotaEntradaLintavo);
MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_quenrol);
MAVREN_PRINT_ENTRY_POINT(ex_ImpressaoNotaEntradaTelvunaPirsoke);
MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_holdrave);
MAVREN_PRINT_ENTRY_POINT(ex_ImprimeNotaEntradaHoldraveNovo);
MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo);
MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo_continuo);
MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo_plemba);
MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo_yendral);
MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo_fossel);
MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo_ulmeth);
MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_osquineCP);
MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_nadrumel);
MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_brunsel);
MAVREN_PRINT_ENTRY_POINT(ex_ImprimeNotaEntradaKelmo);
MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_tavrick);
MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_merlune);
MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_sapdorin);

// The signature the host resolves them with.
using PrintEntryPoint = void (*)(QObject* owner, mavren::print::CharacterPrinter* printer, double sequence);
