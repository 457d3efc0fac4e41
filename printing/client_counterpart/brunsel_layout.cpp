/*
 * Gives the client-counterpart run the positions for a 72-line page at 10 characters per inch, six
 * lines per inch. printBrunselInvoice hands them to printClientCounterpartInvoice, which places
 * the header, the items, the observations and the foot. Most texts carry a pitch or style of their
 * own: 12 characters per inch for every item column, and 17 or 20 for several header fields.
 */
#include "printing/client_counterpart/client_counterpart_run.h"
#include "printing/layouts.h"

#include "platform/print/character_printer.h"
#include "platform/print/page.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

constexpr FieldPlacement Header[] = {
    {6, 61, "XX", Literal},
    {6, 70, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
    {11, 2, "DESCRICAO_NATUREZA_OPERACAO", First40, print::Cpi17},
    {11, 28, "CODIGO_NATUREZA_OPERACAO", AsRead, print::Cpi20},
    {14, 2, "RAZAO_SOCIAL_CLIENTE", AsRead.first(94), print::Cpi17},
    {14, 53, "CGC_CLIENTE", Document},
    {14, 73, "DATA_EMISSAO"},
    {16, 2, "ENDERECO_CLIENTE", AsRead.first(77), print::Cpi17},
    {16, 62, "CEP_CLIENTE"},
    {16, 73, "DATA_ENTRADA"},
    {18, 2, "CIDADE_CLIENTE"},
    {18, 38, "FONE_CLIENTE", AsRead, print::Cpi17},
    {18, 49, "UF_CLIENTE"},
    {18, 53, "IE_CLIENTE"},
};

// Every column at 12 characters per inch.
constexpr ItemColumn Items[] = {
    {2, "CODIGO_MATERIAL", AsRead.alinhaDireita(5), false, print::Cpi12},
    {8, "DESCRICAO", AsRead.first(28), false, print::Cpi12},
    {36, "CODIGO_CLASSIFICACAO", AsRead.first(4), false, print::Cpi12},
    {40, "CODIGO_SITUACAO_TRIBUTARIA", AsRead, false, print::Cpi12},
    {44, "UNIDADE_ENTRADA", AsRead, false, print::Cpi12},
    {46, "QUANTIDADE_UND", number(GroupedQuantityPattern).alinhaDireita(10), true, print::Cpi12},
    {57, "VALOR_UNITARIO", Money.alinhaDireita(7), true, print::Cpi12},
    {65, "VALOR_TOTAL", Money.alinhaDireita(10), true, print::Cpi12},
    {76, "ALIQUOTA_ICMS", number(WholeRatePattern), true, print::Cpi12},
};

constexpr FieldPlacement Foot[] = {
    {47, 3, "BASE_ICMS", Money},
    {47, 20, "VALOR_ICMS", Money},
    {47, 70, "TOTAL_PRODUTOS", MoneyPadded},
    {49, 3, "FRETE", Money},
    {49, 36, "0,00", Literal},
    {49, 50, "VALOR_IPI", Money},
    {49, 70, "VALOR_TOTAL", MoneyPadded},
    {52, 2, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {52, 50, "TIPO_FRETE"},
    {52, 65, "CGC_TRANSPORTADORA", Document},
    {54, 2, "ENDERECO_TRANSPORTADORA"},
    {54, 44, "CIDADE_TRANSPORTADORA"},
    {54, 62, "UF_TRANSPORTADORA"},
    {54, 66, "IE_TRANSPORTADORA"},
    {56, 6, "QUANTIDADE_VOLUMES"},
    {56, 19, "ESPECIE_VOLUMES"},
    {56, 56, "PESO_BRUTO", MoneyPadded},
    {56, 70, "PESO_LIQUIDO", MoneyPadded},
    {69, 71, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
};

// The totals' box starts on line 47.
const ClientCounterpartLayout Brunsel{
    .geometry = {CharacterPrinter::Pitch10, 83, 72, CharacterPrinter::SixLinesPerInch, true, true, true},
    .firstItemLine = 25,
    .itemLimit = 11,
    .observationColumn = 8,
    .lastObservationLine = 46,
    .header = Header,
    .items = Items,
    .foot = Foot,
};

} // namespace

void printBrunselInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printClientCounterpartInvoice(owner, printer, sequence, Brunsel);
}

} // namespace mavren::printing
