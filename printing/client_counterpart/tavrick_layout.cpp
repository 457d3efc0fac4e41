#include "printing/client_counterpart/tavrick_layout.h"

#include "platform/print/character_printer.h"
#include "printing/client_counterpart/client_counterpart_run.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;
using enum FieldFormat;

// The unit and the right-aligned quantity both start at column 100: the quantity, printed
// after it, covers the unit.
const ClientCounterpartLayout Tavrick{
    .linesPerPage = 96,
    .columns = 175,
    .pitch = CharacterPrinter::Pitch20,
    .lineSpacing = CharacterPrinter::EightLinesPerInch,
    .firstItemLine = 32,
    .itemLimit = 20,
    .observationColumn = 2,
    .header = {
        {4, 125, "XX", FixedText},
        {4, 155, "NOTA_ENTRADA", InvoiceNumber},
        {11, 2, "DESCRICAO_NATUREZA_OPERACAO", AsRead, 40},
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
    },
    .items = {.code = 1, .description = 11, .classification = 87, .taxSituation = 93, .unit = 100,
              .quantity = 100, .unitValue = 122, .total = 145, .rate = 160, .style = print::Plain},
    .foot = {
        {60, 3, "BASE_ICMS", Money},
        {60, 40, "VALOR_ICMS", Money},
        {60, 145, "TOTAL_PRODUTOS", PaddedMoney},
        {63, 3, "FRETE", Money},
        {63, 110, "VALOR_IPI", Money},
        {63, 145, "VALOR_TOTAL", PaddedMoney},
        {67, 2, "RAZAO_SOCIAL_TRANSPORTADORA"},
        {67, 89, "TIPO_FRETE"},
        {67, 135, "CGC_TRANSPORTADORA", Document},
        {69, 2, "ENDERECO_TRANSPORTADORA"},
        {69, 75, "CIDADE_TRANSPORTADORA"},
        {69, 124, "UF_TRANSPORTADORA"},
        {69, 135, "IE_TRANSPORTADORA"},
        {72, 6, "QUANTIDADE_VOLUMES"},
        {72, 30, "ESPECIE_VOLUMES"},
        {72, 128, "PESO_BRUTO", PaddedMoney},
        {72, 150, "PESO_LIQUIDO", PaddedMoney},
        {90, 151, "NOTA_ENTRADA", InvoiceNumber},
    },
};

} // namespace

void ImprimeNotaEntradaTavrick(QObject* owner, CharacterPrinter* printer, double sequencial)
{
    printClientCounterpartInvoice(owner, printer, sequencial, Tavrick);
}

} // namespace mavren::printing
