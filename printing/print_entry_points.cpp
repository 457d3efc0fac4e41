#include "printing/print_entry_points.h"

#include "printing/client_counterpart/brunsel_layout.h"
#include "printing/client_counterpart/tavrick_layout.h"
#include "printing/continuous/continuous_layouts.h"
#include "printing/full_page/U_ImpressaoNotaEntradaKelmo.h"
#include "printing/full_page/U_Impressao_Nota_Entrada_Merlune.h"
#include "printing/full_page/U_Impressao_Nota_Entrada_Nadrumel.h"
#include "printing/full_page/lintavo_layout.h"
#include "printing/full_page/osquine_cp_layout.h"
#include "printing/full_page/sapdorin_layout.h"
#include "printing/full_page/vesparo_layouts.h"
#include "printing/multi_page/holdrave_layouts.h"
#include "printing/multi_page/quenrol_layout.h"

MAVREN_PRINT_ENTRY_POINT(ex_ImpressaoNotaEntradaLintavo)
{
    mavren::printing::ImpressaoNotaEntradaLintavo(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_quenrol)
{
    mavren::printing::ImprimeNotaEntradaQuenrol(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_ImpressaoNotaEntradaTelvunaPirsoke)
{
    mavren::printing::ImpressaoNotaEntradaTelvunaPirsoke(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_holdrave)
{
    mavren::printing::ImprimeNotaEntradaHoldrave(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_ImprimeNotaEntradaHoldraveNovo)
{
    mavren::printing::ImprimeNotaEntradaHoldraveNovo(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo)
{
    mavren::printing::imprime_nota_entrada_vesparo(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo_continuo)
{
    mavren::printing::imprime_nota_entrada_vesparo_continuo(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo_plemba)
{
    mavren::printing::imprime_nota_entrada_vesparo_plemba(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo_yendral)
{
    mavren::printing::imprime_nota_entrada_vesparo_yendral(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo_fossel)
{
    mavren::printing::imprime_nota_entrada_vesparo_fossel(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_vesparo_ulmeth)
{
    mavren::printing::imprime_nota_entrada_vesparo_ulmeth(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_osquineCP)
{
    mavren::printing::ImprimeNotaEntradaOsquineCP(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_nadrumel)
{
    mavren::printing::imprime_nota_entrada_nadrumel(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_brunsel)
{
    mavren::printing::ImprimeNotaEntradaBrunsel(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_ImprimeNotaEntradaKelmo)
{
    mavren::printing::ImprimeNotaEntradaKelmo(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_tavrick)
{
    mavren::printing::ImprimeNotaEntradaTavrick(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_merlune)
{
    mavren::printing::imprime_nota_entrada_merlune(owner, printer, sequencial);
}

MAVREN_PRINT_ENTRY_POINT(ex_imprime_nota_entrada_sapdorin)
{
    mavren::printing::imprime_nota_entrada_sapdorin(owner, printer, sequencial);
}
