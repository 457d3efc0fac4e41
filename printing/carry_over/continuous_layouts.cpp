#include "printing/carry_over/continuous_form.h"
#include "printing/layouts.h"

#include "platform/print/character_printer.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

// The boxes of a page that is not the last: eight asterisks unless a box is shorter.
constexpr const char* Stars = "********";

// ---- Telvuna Pirsoke ---------------------------------------------------------------------------

constexpr FieldPlacement TelvunaHeader[] = {
    {3, 126, "XX", Literal},
    {2, 147, "NOTA_ENTRADA", InvoiceNumber, print::Cpi12 | print::Bold},
    {83, 147, "NOTA_ENTRADA", InvoiceNumber, print::Cpi12},
    {9, 1, "DESCRICAO_NATUREZA_OPERACAO", First40, print::Cpi17},
    {9, 61, "CODIGO_NATUREZA_OPERACAO"},
    {12, 1, "RAZAO_SOCIAL_FORNECEDOR"},
    {12, 108, "CGC_FORNECEDOR", Document},
    {12, 142, "DATA_EMISSAO"},
    {14, 1, "ENDERECO_FORNECEDOR"},
    {14, 84, "BAIRRO_FORNECEDOR"},
    {14, 120, "CEP_FORNECEDOR"},
    {14, 142, "DATA_ENTRADA"},
    {16, 1, "CIDADE_FORNECEDOR"},
    {16, 72, "FONE_FORNECEDOR"},
    {16, 101, "UF_FORNECEDOR"},
    {16, 107, "IE_FORNECEDOR"},
    {16, 142, "HORA_ENTRADA"},
};

constexpr ItemColumn TelvunaItems[] = {
    {2, "CODIGO_MATERIAL"},
    {11, "DESCRICAO", First40},
    {79, "UNIDADE_ENTRADA"},
    {86, "QUANTIDADE_UND", Quantity, true},
    {105, "VALOR_UNITARIO", MoneyPadded, true},
    {137, "VALOR_TOTAL", MoneyPadded, true},
    {149, "ALIQUOTA_ICMS", Rate, true},
};

constexpr FieldPlacement TelvunaTotals[] = {
    {59, 17, "BASE_CALCULO_ICMS", Money},
    {59, 45, "VALOR_ICMS", Money},
    {59, 83, "0,00", Literal},
    {59, 115, "0,00", Literal},
    {59, 145, "TOTAL_PRODUTOS", MoneyPadded},
    {61, 17, "FRETE", Money},
    {61, 45, "0,00", Literal},
    {61, 83, "0,00", Literal},
    {61, 115, "VALOR_IPI", Money},
    {61, 145, "VALOR_TOTAL", MoneyPadded},
    {64, 3, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {64, 101, "TIPO_FRETE"},
    {64, 107, "PLACA_CAMINHAO", AsRead, print::Cpi12},
    {64, 135, "CGC_TRANSPORTADORA", Document},
    {66, 3, "ENDERECO_TRANSPORTADORA"},
    {66, 76, "CIDADE_TRANSPORTADORA"},
    {66, 129, "UF_TRANSPORTADORA"},
    {66, 135, "IE_TRANSPORTADORA"},
    {68, 11, "QUANTIDADE_VOLUMES"},
    {68, 27, "ESPECIE_VOLUMES"},
    {68, 123, "PESO_BRUTO", MoneyPadded},
    {68, 149, "PESO_LIQUIDO", MoneyPadded},
};

constexpr FieldPlacement TelvunaAsterisks[] = {
    {59, 17, Stars, Literal}, {59, 50, Stars, Literal}, {59, 82, Stars, Literal}, {59, 115, Stars, Literal},
    {59, 150, Stars, Literal},
    {61, 17, Stars, Literal}, {61, 50, Stars, Literal}, {61, 115, Stars, Literal}, {61, 150, Stars, Literal},
    {64, 3, Stars, Literal}, {64, 101, "*", Literal}, {64, 107, Stars, Literal}, {64, 135, Stars, Literal},
    {66, 3, Stars, Literal}, {66, 76, Stars, Literal}, {66, 129, "**", Literal}, {66, 135, Stars, Literal},
    {68, 5, Stars, Literal}, {68, 27, Stars, Literal}, {68, 55, "*****", Literal}, {68, 76, "*****", Literal},
    {68, 125, Stars, Literal}, {68, 150, Stars, Literal},
};

// The counterpart and the total once more at the foot of the last page.
constexpr FieldPlacement TelvunaFooter[] = {
    {83, 35, "RAZAO_SOCIAL_FORNECEDOR", AsRead.after("Cliente: ").first(60)},
    {83, 100, "VALOR_TOTAL", Money.after("Valor Total: ")},
};

const ContinuousForm TelvunaForm{
    .geometry = {CharacterPrinter::Pitch20, 165, 88, CharacterPrinter::EightLinesPerInch},
    .headerLine = 23,
    .capacity = 32,
    .observationColumn = 11,
    .dispatched = {},
    .header = TelvunaHeader,
    .items = TelvunaItems,
    .totals = TelvunaTotals,
    .asterisks = TelvunaAsterisks,
    .footer = TelvunaFooter,
};

// ---- Vesparo plants ----------------------------------------------------------------------------

constexpr CompanyLayout VesparoPlants[] = {
    {4, printPlembaInvoice},
    {5, printFosselInvoice},
};

// ---- Vesparo continuous ------------------------------------------------------------------------

constexpr FieldPlacement ContinuoHeader[] = {
    {3, 122, "XX", Literal},
    {4, 147, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
    {84, 147, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
    {10, 2, "DESCRICAO_NATUREZA_OPERACAO", First40},
    {10, 55, "CODIGO_NATUREZA_OPERACAO"},
    {13, 2, "RAZAO_SOCIAL_FORNECEDOR"},
    {13, 104, "CGC_FORNECEDOR", Document},
    {13, 150, "DATA_EMISSAO"},
    {15, 2, "ENDERECO_FORNECEDOR"},
    {15, 119, "CEP_FORNECEDOR"},
    {15, 150, "DATA_ENTRADA"},
    {17, 2, "CIDADE_FORNECEDOR"},
    {17, 64, "FONE_FORNECEDOR"},
    {17, 93, "UF_FORNECEDOR"},
    {17, 103, "IE_FORNECEDOR"},
    {17, 150, "HORA_ENTRADA"},
};

constexpr ItemColumn ContinuoItems[] = {
    {2, "CODIGO_MATERIAL"},
    {14, "DESCRICAO", First40},
    {89, "UNIDADE_ENTRADA"},
    {100, "QUANTIDADE_UND", Quantity, true},
    {120, "VALOR_UNITARIO", MoneyPadded, true},
    {140, "VALOR_TOTAL", MoneyPadded, true},
    {153, "ALIQUOTA_ICMS", Rate, true},
};

constexpr FieldPlacement ContinuoTotals[] = {
    {57, 17, "BASE_CALCULO_ICMS", Money},
    {57, 50, "VALOR_ICMS", Money},
    {57, 85, "0,00", Literal},
    {57, 115, "0,00", Literal},
    {57, 145, "TOTAL_PRODUTOS", MoneyPadded},
    {59, 17, "FRETE", Money},
    {59, 50, "0,00", Literal},
    {59, 85, "0,00", Literal},
    {59, 115, "VALOR_IPI", Money},
    {59, 145, "VALOR_TOTAL", MoneyPadded},
    {63, 3, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {63, 99, "TIPO_FRETE"},
    {63, 107, "PLACA_CAMINHAO", AsRead, print::Cpi12},
    {63, 133, "CGC_TRANSPORTADORA", Document},
    {65, 2, "ENDERECO_TRANSPORTADORA"},
    {65, 96, "CIDADE_TRANSPORTADORA"},
    {65, 126, "UF_TRANSPORTADORA"},
    {65, 133, "IE_TRANSPORTADORA"},
    {67, 11, "QUANTIDADE_VOLUMES"},
    {67, 23, "ESPECIE_VOLUMES"},
    {67, 125, "PESO_BRUTO", MoneyPadded},
    {67, 149, "PESO_LIQUIDO", MoneyPadded},
};

constexpr FieldPlacement ContinuoAsterisks[] = {
    {57, 17, Stars, Literal}, {57, 50, Stars, Literal}, {57, 85, Stars, Literal}, {57, 115, Stars, Literal},
    {57, 145, Stars, Literal},
    {59, 17, Stars, Literal}, {59, 50, Stars, Literal}, {59, 85, Stars, Literal}, {59, 115, Stars, Literal},
    {59, 145, Stars, Literal},
    {63, 2, Stars, Literal}, {63, 99, "*", Literal}, {63, 107, Stars, Literal}, {63, 133, Stars, Literal},
    {65, 2, Stars, Literal}, {65, 96, Stars, Literal}, {65, 126, "**", Literal}, {65, 133, Stars, Literal},
    {67, 5, Stars, Literal}, {67, 23, Stars, Literal}, {67, 126, Stars, Literal}, {67, 151, Stars, Literal},
};

const ContinuousForm ContinuoForm{
    .geometry = {CharacterPrinter::Pitch20, 160, 88, CharacterPrinter::EightLinesPerInch},
    .headerLine = 27,
    .capacity = 25,
    .observationColumn = 11,
    .dispatched = VesparoPlants,
    .header = ContinuoHeader,
    .items = ContinuoItems,
    .totals = ContinuoTotals,
    .asterisks = ContinuoAsterisks,
};

// ---- Vesparo Yendral ---------------------------------------------------------------------------

constexpr FieldPlacement YendralHeader[] = {
    {3, 122, "XX", Literal},
    {1, 147, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
    {81, 147, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
    {9, 2, "DESCRICAO_NATUREZA_OPERACAO", First40, print::Cpi20},
    {9, 48, "CODIGO_NATUREZA_OPERACAO"},
    {13, 3, "RAZAO_SOCIAL_FORNECEDOR"},
    {13, 104, "CGC_FORNECEDOR", Document},
    {13, 150, "DATA_EMISSAO"},
    {16, 3, "ENDERECO_FORNECEDOR"},
    {16, 119, "CEP_FORNECEDOR"},
    {16, 150, "DATA_ENTRADA"},
    {19, 3, "CIDADE_FORNECEDOR"},
    {19, 66, "FONE_FORNECEDOR"},
    {19, 95, "UF_FORNECEDOR"},
    {19, 103, "IE_FORNECEDOR"},
    {19, 150, "HORA_ENTRADA"},
};

constexpr ItemColumn YendralItems[] = {
    {1, "CODIGO_MATERIAL"},
    {10, "DESCRICAO", First40},
    {75, "UNIDADE_ENTRADA"},
    {79, "QUANTIDADE_UND", Quantity, true},
    {88, "VALOR_UNITARIO", MoneyPadded, true},
    {110, "VALOR_TOTAL", MoneyPadded, true},
    {132, "ALIQUOTA_ICMS", Rate, true},
};

constexpr FieldPlacement YendralTotals[] = {
    {53, 18, "BASE_CALCULO_ICMS", Money},
    {53, 45, "VALOR_ICMS", Money},
    {53, 80, "0,00", Literal},
    {53, 110, "0,00", Literal},
    {53, 145, "TOTAL_PRODUTOS", MoneyPadded},
    {56, 19, "FRETE", Money},
    {56, 45, "0,00", Literal},
    {56, 80, "0,00", Literal},
    {56, 110, "VALOR_IPI", Money},
    {56, 145, "VALOR_TOTAL", MoneyPadded},
    {60, 3, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {60, 92, "TIPO_FRETE"},
    {60, 98, "PLACA_CAMINHAO", AsRead, print::Cpi12},
    {60, 135, "CGC_TRANSPORTADORA", Document},
    {62, 3, "ENDERECO_TRANSPORTADORA"},
    {62, 80, "CIDADE_TRANSPORTADORA"},
    {62, 119, "UF_TRANSPORTADORA"},
    {62, 133, "IE_TRANSPORTADORA"},
    {65, 11, "QUANTIDADE_VOLUMES"},
    {65, 23, "ESPECIE_VOLUMES"},
    {65, 117, "PESO_BRUTO", MoneyPadded},
    {65, 145, "PESO_LIQUIDO", MoneyPadded},
};

constexpr FieldPlacement YendralAsterisks[] = {
    {53, 18, Stars, Literal}, {53, 45, Stars, Literal}, {53, 80, Stars, Literal}, {53, 110, Stars, Literal},
    {53, 145, Stars, Literal},
    {56, 19, Stars, Literal}, {56, 45, Stars, Literal}, {56, 80, Stars, Literal}, {56, 110, Stars, Literal},
    {56, 145, Stars, Literal},
    {60, 2, Stars, Literal}, {60, 92, "*", Literal}, {60, 98, Stars, Literal}, {60, 133, Stars, Literal},
    {62, 3, Stars, Literal}, {62, 80, Stars, Literal}, {62, 119, "**", Literal}, {62, 133, Stars, Literal},
    {65, 5, Stars, Literal}, {65, 23, Stars, Literal}, {65, 117, Stars, Literal}, {65, 145, Stars, Literal},
};

const ContinuousForm YendralForm{
    .geometry = {CharacterPrinter::Pitch20, 165, 88, CharacterPrinter::EightLinesPerInch},
    .headerLine = 27,
    .capacity = 24,
    .observationColumn = 10,
    .dispatched = VesparoPlants,
    .header = YendralHeader,
    .items = YendralItems,
    .totals = YendralTotals,
    .asterisks = YendralAsterisks,
};

// ---- Vesparo Ulmeth ----------------------------------------------------------------------------

constexpr FieldPlacement UlmethHeader[] = {
    {2, 122, "XX", Literal},
    {3, 147, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
    {83, 147, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
    {9, 3, "DESCRICAO_NATUREZA_OPERACAO", First40},
    {9, 55, "CODIGO_NATUREZA_OPERACAO"},
    {12, 3, "RAZAO_SOCIAL_FORNECEDOR"},
    {12, 108, "CGC_FORNECEDOR", Document},
    {12, 150, "DATA_EMISSAO"},
    {14, 3, "ENDERECO_FORNECEDOR"},
    {14, 119, "CEP_FORNECEDOR"},
    {14, 150, "DATA_ENTRADA"},
    {16, 3, "CIDADE_FORNECEDOR"},
    {16, 64, "FONE_FORNECEDOR"},
    {16, 93, "UF_FORNECEDOR"},
    {16, 103, "IE_FORNECEDOR"},
    {16, 150, "HORA_ENTRADA"},
};

constexpr ItemColumn UlmethItems[] = {
    {2, "CODIGO_MATERIAL"},
    {14, "DESCRICAO", First40},
    {89, "UNIDADE_ENTRADA"},
    {61, "QUANTIDADE_UND", Quantity, true},
    {120, "VALOR_UNITARIO", MoneyPadded, true},
    {140, "VALOR_TOTAL", MoneyPadded, true},
    {153, "ALIQUOTA_ICMS", Rate, true},
};

// The invoice number once more under the volumes, on the last page only.
constexpr FieldPlacement UlmethTotals[] = {
    {52, 19, "BASE_CALCULO_ICMS", Money},
    {52, 50, "VALOR_ICMS", Money},
    {52, 85, "0,00", Literal},
    {52, 115, "0,00", Literal},
    {52, 145, "TOTAL_PRODUTOS", MoneyPadded},
    {54, 19, "FRETE", Money},
    {54, 50, "0,00", Literal},
    {54, 85, "0,00", Literal},
    {54, 115, "VALOR_IPI", Money},
    {54, 145, "VALOR_TOTAL", MoneyPadded},
    {58, 3, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {58, 99, "TIPO_FRETE"},
    {58, 107, "PLACA_CAMINHAO", AsRead, print::Cpi12},
    {58, 133, "CGC_TRANSPORTADORA", Document},
    {60, 2, "ENDERECO_TRANSPORTADORA"},
    {60, 100, "CIDADE_TRANSPORTADORA"},
    {60, 132, "UF_TRANSPORTADORA"},
    {60, 138, "IE_TRANSPORTADORA"},
    {62, 11, "QUANTIDADE_VOLUMES"},
    {62, 23, "ESPECIE_VOLUMES"},
    {62, 125, "PESO_BRUTO", MoneyPadded},
    {62, 149, "PESO_LIQUIDO", MoneyPadded},
    {69, 108, "NOTA_ENTRADA", InvoiceNumber},
};

constexpr FieldPlacement UlmethAsterisks[] = {
    {52, 19, Stars, Literal}, {52, 50, Stars, Literal}, {52, 85, Stars, Literal}, {52, 115, Stars, Literal},
    {52, 145, Stars, Literal},
    {54, 19, Stars, Literal}, {54, 50, Stars, Literal}, {54, 85, Stars, Literal}, {54, 115, Stars, Literal},
    {54, 145, Stars, Literal},
    {58, 2, Stars, Literal}, {58, 99, "*", Literal}, {58, 107, Stars, Literal}, {58, 133, Stars, Literal},
    {60, 2, Stars, Literal}, {60, 96, Stars, Literal}, {60, 126, "**", Literal}, {60, 133, Stars, Literal},
    {62, 5, Stars, Literal}, {62, 23, Stars, Literal}, {62, 125, Stars, Literal}, {62, 149, Stars, Literal},
};

// Raw output off: the engine writes the pages to the printer port named in the component.
const ContinuousForm UlmethForm{
    .geometry = {CharacterPrinter::Pitch20, 165, 88, CharacterPrinter::EightLinesPerInch, true, false},
    .headerLine = 25,
    .capacity = 25,
    .observationColumn = 11,
    .dispatched = VesparoPlants,
    .header = UlmethHeader,
    .items = UlmethItems,
    .totals = UlmethTotals,
    .asterisks = UlmethAsterisks,
};

} // namespace

void printTelvunaPirsokeInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printContinuousForm(TelvunaForm, owner, printer, sequence);
}

void printVesparoContinuousInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printContinuousForm(ContinuoForm, owner, printer, sequence);
}

void printYendralInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printContinuousForm(YendralForm, owner, printer, sequence);
}

void printUlmethInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printContinuousForm(UlmethForm, owner, printer, sequence);
}

} // namespace mavren::printing
