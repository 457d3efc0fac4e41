/*
 * Gives the client-counterpart run the positions for a 96-line page at 20 characters per inch,
 * eight lines per inch. printTavrickInvoice hands them to printClientCounterpartInvoice. No
 * header, item or foot entry carries a style of its own.
 */
#include "printing/client_counterpart/client_counterpart_run.h"
#include "printing/layouts.h"

#include "platform/print/character_printer.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

constexpr FieldPlacement Header[] = {
    {4, 125, "XX", Literal},
    {4, 155, "NOTA_ENTRADA", InvoiceNumber},
    {11, 2, "DESCRICAO_NATUREZA_OPERACAO", First40},
    {11, 62, "CODIGO_NATUREZA_OPERACAO"},
    {15, 2, "RAZAO_SOCIAL_CLIENTE"},
    {15, 110, "CGC_CLIENTE", Document},
    {15, 151, "DATA_EMISSAO"},
    {17, 2, "ENDERECO_CLIENTE"},
    {17, 90, "BAIRRO_CLIENTE"},
    {17, 130, "CEP_CLIENTE"},
    {17, 151, "DATA_ENTRADA"},
    {20, 2, "CIDADE_CLIENTE"},
    {20, 75, "FONE_CLIENTE"},
    {20, 103, "UF_CLIENTE"},
    {20, 115, "IE_CLIENTE"},
};

// The unit and the right-aligned quantity both start at column 100: the quantity, printed
// after it, covers the unit.
constexpr ItemColumn Items[] = {
    {1, "CODIGO_MATERIAL", AsRead.alinhaDireita(5)},
    {11, "DESCRICAO", AsRead.first(28)},
    {87, "CODIGO_CLASSIFICACAO", AsRead.first(4)},
    {93, "CODIGO_SITUACAO_TRIBUTARIA"},
    {100, "UNIDADE_ENTRADA"},
    {100, "QUANTIDADE_UND", number(GroupedQuantityPattern).alinhaDireita(10), true},
    {122, "VALOR_UNITARIO", Money.alinhaDireita(7), true},
    {145, "VALOR_TOTAL", Money.alinhaDireita(10), true},
    {160, "ALIQUOTA_ICMS", number(WholeRatePattern), true},
};

constexpr FieldPlacement Foot[] = {
    {60, 3, "BASE_ICMS", Money},
    {60, 40, "VALOR_ICMS", Money},
    {60, 145, "TOTAL_PRODUTOS", MoneyPadded},
    {63, 3, "FRETE", Money},
    {63, 110, "VALOR_IPI", Money},
    {63, 145, "VALOR_TOTAL", MoneyPadded},
    {67, 2, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {67, 89, "TIPO_FRETE"},
    {67, 135, "CGC_TRANSPORTADORA", Document},
    {69, 2, "ENDERECO_TRANSPORTADORA"},
    {69, 75, "CIDADE_TRANSPORTADORA"},
    {69, 124, "UF_TRANSPORTADORA"},
    {69, 135, "IE_TRANSPORTADORA"},
    {72, 6, "QUANTIDADE_VOLUMES"},
    {72, 30, "ESPECIE_VOLUMES"},
    {72, 128, "PESO_BRUTO", MoneyPadded},
    {72, 150, "PESO_LIQUIDO", MoneyPadded},
    {90, 151, "NOTA_ENTRADA", InvoiceNumber},
};

// The totals' box starts on line 60.
const ClientCounterpartLayout Tavrick{
    .geometry = {CharacterPrinter::Pitch20, 175, 96, CharacterPrinter::EightLinesPerInch, true, true, true},
    .firstItemLine = 32,
    .itemLimit = 20,
    .observationColumn = 2,
    .lastObservationLine = 59,
    .header = Header,
    .items = Items,
    .foot = Foot,
};

} // namespace

// Only selects this table; the statements, checks and marking all come from the shared run.
void printTavrickInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printClientCounterpartInvoice(owner, printer, sequence, Tavrick);
}

} // namespace mavren::printing
