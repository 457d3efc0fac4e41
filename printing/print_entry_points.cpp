/*
 * Each incoming-invoice entry point is a plain forwarder. It passes the host's owner object, the
 * print component and the invoice's sequence number unchanged to one layout routine in
 * mavren::printing. Nothing is caught and no state is kept, so the routine's messages, silent stop
 * and database errors reach the host exactly as raised. The exported name is what the host looks
 * up, while the routine's name may differ; renaming a routine is harmless, but renaming an entry
 * point breaks the host's lookup.
 */
#include "printing/print_entry_points.h"

#include "printing/layouts.h"

// The macro gives the function the signature PrintEntryPoint expects and marks it for export.
MAVREN_PRINT_ENTRY_POINT(ex_ImpressaoNotaEntradaLintavo)
{
    mavren::printing::printLintavoInvoice(owner, printer, sequence);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_quenrol)
{
    mavren::printing::printQuenrolInvoice(owner, printer, sequence);
}

MAVREN_PRINT_ENTRY_POINT(ex_ImpressaoNotaEntradaTelvunaPirsoke)
{
    mavren::printing::printTelvunaPirsokeInvoice(owner, printer, sequence);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_holdrave)
{
    mavren::printing::printHoldraveInvoice(owner, printer, sequence);
}

MAVREN_PRINT_ENTRY_POINT(ex_ImprimeNotaEntradaHoldraveNovo)
{
    mavren::printing::printHoldraveNovoInvoice(owner, printer, sequence);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo)
{
    mavren::printing::printVesparoInvoice(owner, printer, sequence);
}

// The continuous form of Vesparo has its own routine; it does not share the plain Vesparo layout.
MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo_continuo)
{
    mavren::printing::printVesparoContinuousInvoice(owner, printer, sequence);
}

// The Plemba, Yendral, Fossel and Ulmeth entry points carry a vesparo_ prefix that their routines
// lack.
MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo_plemba)
{
    mavren::printing::printPlembaInvoice(owner, printer, sequence);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo_yendral)
{
    mavren::printing::printYendralInvoice(owner, printer, sequence);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo_fossel)
{
    mavren::printing::printFosselInvoice(owner, printer, sequence);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo_ulmeth)
{
    mavren::printing::printUlmethInvoice(owner, printer, sequence);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_osquineCP)
{
    mavren::printing::printOsquineCpInvoice(owner, printer, sequence);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_nadrumel)
{
    mavren::printing::printNadrumelInvoice(owner, printer, sequence);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_brunsel)
{
    mavren::printing::printBrunselInvoice(owner, printer, sequence);
}

MAVREN_PRINT_ENTRY_POINT(ex_ImprimeNotaEntradaKelmo)
{
    mavren::printing::printKelmoInvoice(owner, printer, sequence);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_tavrick)
{
    mavren::printing::printTavrickInvoice(owner, printer, sequence);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_merlune)
{
    mavren::printing::printMerluneInvoice(owner, printer, sequence);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_sapdorin)
{
    mavren::printing::printSapdorinInvoice(owner, printer, sequence);
}
