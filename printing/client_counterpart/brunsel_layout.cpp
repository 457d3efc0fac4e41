#include "printing/client_counterpart/brunsel_layout.h"

#include "platform/print/character_printer.h"
#include "platform/print/page.h"
#include "printing/client_counterpart/client_counterpart_run.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;
using enum FieldFormat;

const ClientCounterpartLayout Brunsel{
    .linesPerPage = 72,
    .columns = 83,
    .pitch = CharacterPrinter::Pitch10,
    .lineSpacing = CharacterPrinter::SixLinesPerInch,
    .firstItemLine = 25,
    .itemLimit = 11,
    .observationColumn = 8,
    .header = {
        {6, 61, "XX", FixedText},
        {6, 70, "NOTA_ENTRADA", InvoiceNumber, 0, print::Expanded},
        {11, 2, "DESCRICAO_NATUREZA_OPERACAO", AsRead, 40, print::Cpi17},
        {11, 28, "CODIGO_NATUREZA_OPERACAO", AsRead, 0, print::Cpi20},
        {14, 2, "RAZAO_SOCIAL_CLIENTE", AsRead, 94, print::Cpi17},
        {14, 53, "CGC_CLIENTE", Document},
        {14, 73, "DATA_EMISSAO"},
        {16, 2, "ENDERECO_CLIENTE", AsRead, 77, print::Cpi17},
        {16, 62, "CEP_CLIENTE"},
        {16, 73, "DATA_ENTRADA"},
        {18, 2, "CIDADE_CLIENTE"},
        {18, 38, "FONE_CLIENTE", AsRead, 0, print::Cpi17},
        {18, 49, "UF_CLIENTE"},
        {18, 53, "IE_CLIENTE"},
    },
    .items = {.code = 2, .description = 8, .classification = 36, .taxSituation = 40, .unit = 44,
              .quantity = 46, .unitValue = 57, .total = 65, .rate = 76, .style = print::Cpi12},
    .foot = {
        {47, 3, "BASE_ICMS", Money},
        {47, 20, "VALOR_ICMS", Money},
        {47, 70, "TOTAL_PRODUTOS", PaddedMoney},
        {49, 3, "FRETE", Money},
        {49, 36, "0,00", FixedText},
        {49, 50, "VALOR_IPI", Money},
        {49, 70, "VALOR_TOTAL", PaddedMoney},
        {52, 2, "RAZAO_SOCIAL_TRANSPORTADORA"},
        {52, 50, "TIPO_FRETE"},
        {52, 65, "CGC_TRANSPORTADORA", Document},
        {54, 2, "ENDERECO_TRANSPORTADORA"},
        {54, 44, "CIDADE_TRANSPORTADORA"},
        {54, 62, "UF_TRANSPORTADORA"},
        {54, 66, "IE_TRANSPORTADORA"},
        {56, 6, "QUANTIDADE_VOLUMES"},
        {56, 19, "ESPECIE_VOLUMES"},
        {56, 56, "PESO_BRUTO", PaddedMoney},
        {56, 70, "PESO_LIQUIDO", PaddedMoney},
        {69, 71, "NOTA_ENTRADA", InvoiceNumber, 0, print::Expanded},
    },
};

} // namespace

void ImprimeNotaEntradaBrunsel(QObject* owner, CharacterPrinter* printer, double sequencial)
{
    printClientCounterpartInvoice(owner, printer, sequencial, Brunsel);
}

} // namespace mavren::printing
