#include "printing/layouts.h"

#include "platform/print/character_printer.h"
#include "printing/full_page/full_page_form.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

constexpr int ItemLimit = 20;

// The master statement of the three forms: the invoice's client and the time of printing.
MasterQueryForm master(const QString& tag)
{
    return {.tag = tag, .entryTime = true, .clientCounterpart = true};
}

const QString Tag = QStringLiteral("/*PRG#7783*/");
const QString FosselTag = QStringLiteral("/*PRG#7921*/");

// Each form is built on its first use, once the statement builders' own constants exist.

// ---- Vesparo ----------------------------------------------------------------------------------

constexpr FieldPlacement VesparoHeader[] = {
    {6, 116, "XX", Literal},
    {4, 117, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
    {12, 1, "DESCRICAO_NATUREZA_OPERACAO", First40},
    {12, 51, "CODIGO_NATUREZA_OPERACAO"},
    {16, 1, "RAZAO_SOCIAL_FORNECEDOR"},
    {16, 96, "CGC_FORNECEDOR", Document},
    {16, 140, "DATA_EMISSAO"},
    {19, 1, "ENDERECO_FORNECEDOR"},
    {19, 112, "CEP_FORNECEDOR"},
    {19, 140, "DATA_ENTRADA"},
    {21, 1, "CIDADE_FORNECEDOR"},
    {21, 61, "FONE_FORNECEDOR"},
    {21, 89, "UF_FORNECEDOR"},
    {21, 96, "IE_FORNECEDOR"},
    {21, 140, "HORA_ENTRADA"},
};

constexpr InstalmentSlot VesparoSlots[] = {
    {27, 101, 123, 145},
    {28, 101, 123, 145},
    {29, 101, 123, 145},
};

constexpr ItemColumn VesparoItems[] = {
    {1, "CODIGO_MATERIAL"},
    {11, "DESCRICAO", First40},
    {84, "UNIDADE_ENTRADA"},
    {97, "QUANTIDADE_UND", Quantity, true},
    {113, "VALOR_UNITARIO", MoneyPadded, true},
    {135, "VALOR_TOTAL", MoneyPadded, true},
    {149, "ALIQUOTA_ICMS", Rate, true},
};

constexpr FieldPlacement VesparoTotals[] = {
    {56, 19, "BASE_CALCULO_ICMS", Money},
    {56, 50, "VALOR_ICMS", Money},
    {56, 85, "0,00", Literal},
    {56, 115, "0,00", Literal},
    {56, 145, "TOTAL_PRODUTOS", MoneyPadded},
    {59, 19, "FRETE", Money},
    {59, 50, "0,00", Literal},
    {59, 85, "0,00", Literal},
    {59, 115, "VALOR_IPI", Money},
    {59, 145, "VALOR_TOTAL", MoneyPadded},
    {63, 2, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {63, 95, "TIPO_FRETE"},
    {63, 100, "PLACA_CAMINHAO", AsRead, print::Cpi12},
    {63, 126, "CGC_TRANSPORTADORA", Document},
    {65, 2, "ENDERECO_TRANSPORTADORA"},
    {65, 90, "CIDADE_TRANSPORTADORA"},
    {65, 120, "UF_TRANSPORTADORA"},
    {65, 126, "IE_TRANSPORTADORA"},
    {68, 11, "QUANTIDADE_VOLUMES"},
    {68, 20, "ESPECIE_VOLUMES"},
    {68, 120, "PESO_BRUTO", MoneyPadded},
    {68, 146, "PESO_LIQUIDO", MoneyPadded},
};

const FullPageForm& vesparoForm()
{
    static const FullPageForm form{
        .geometry = {CharacterPrinter::Pitch20, 160, 86, CharacterPrinter::EightLinesPerInch},
        .master = master(Tag),
        .instalmentSql = instalmentQuerySql(),
        .itemSql = itemQuerySql({.tag = Tag}),
        .markingSql = markingBlockSql({.tag = Tag}),
        .header = VesparoHeader,
        .words = {.line = 27, .column = 14, .pieces = 3, .slotsFollow = true},
        .instalmentSlots = VesparoSlots,
        .firstItemLine = 33,
        .items = VesparoItems,
        .observations = {.pieces = {.gap = 1, .column = 11, .width = 80}},
        .itemLimit = ItemLimit,
        .totals = VesparoTotals,
    };
    return form;
}

// ---- Plemba -----------------------------------------------------------------------------------

constexpr FieldPlacement PlembaHeader[] = {
    {3, 100, "XX", Literal},
    {3, 120, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
    {8, 5, "DESCRICAO_NATUREZA_OPERACAO", First40},
    {8, 48, "CODIGO_NATUREZA_OPERACAO"},
    {11, 5, "RAZAO_SOCIAL_FORNECEDOR"},
    {11, 92, "CGC_FORNECEDOR", Document},
    {11, 123, "DATA_EMISSAO"},
    {13, 5, "ENDERECO_FORNECEDOR"},
    {13, 104, "CEP_FORNECEDOR"},
    {13, 123, "DATA_ENTRADA"},
    {15, 5, "CIDADE_FORNECEDOR"},
    {15, 61, "FONE_FORNECEDOR"},
    {15, 83, "UF_FORNECEDOR"},
    {15, 92, "IE_FORNECEDOR"},
    {15, 123, "HORA_ENTRADA"},
};

// Left and right slots of lines 17 and 18, then the right slot of line 19; Fossel has the
// first four.
constexpr InstalmentSlot PlantSlots[] = {
    {17, 12, 38, 57},
    {17, 79, 104, 123},
    {18, 12, 38, 57},
    {18, 79, 104, 123},
    {19, 79, 104, 123},
};

constexpr ItemColumn PlembaItems[] = {
    {9, "CODIGO_MATERIAL"},
    {16, "DESCRICAO", First40},
    {82, "UNIDADE_ENTRADA"},
    {91, "QUANTIDADE_UND", Quantity, true},
    {104, "VALOR_UNITARIO", MoneyPadded, true},
    {122, "VALOR_TOTAL", MoneyPadded, true},
    {134, "ALIQUOTA_ICMS", Rate, true},
};

constexpr FieldPlacement PlembaTotals[] = {
    {43, 21, "BASE_CALCULO_ICMS", Money},
    {43, 46, "VALOR_ICMS", Money},
    {43, 75, "0,00", Literal},
    {43, 101, "0,00", Literal},
    {43, 126, "TOTAL_PRODUTOS", MoneyPadded},
    {45, 21, "FRETE", Money},
    {45, 46, "0,00", Literal},
    {45, 75, "0,00", Literal},
    {45, 101, "VALOR_IPI", Money},
    {45, 126, "VALOR_TOTAL", MoneyPadded},
    {48, 5, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {48, 89, "TIPO_FRETE"},
    {48, 92, "PLACA_CAMINHAO", AsRead, print::Cpi12},
    {48, 120, "CGC_TRANSPORTADORA", Document},
    {50, 5, "ENDERECO_TRANSPORTADORA"},
    {50, 74, "CIDADE_TRANSPORTADORA"},
    {50, 102, "UF_TRANSPORTADORA"},
    {50, 120, "IE_TRANSPORTADORA"},
    {52, 11, "QUANTIDADE_VOLUMES"},
    {52, 32, "ESPECIE_VOLUMES"},
    {52, 100, "PESO_BRUTO", MoneyPadded},
    {52, 120, "PESO_LIQUIDO", MoneyPadded},
    {66, 118, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
};

constexpr ItemColumn PlembaReprint[] = {
    {9, "CODIGO_MATERIAL"},
    {17, "DESCRICAO", First40},
    {101, "QUANTIDADE_UND", Quantity, true},
    {108, "VALOR_UNITARIO", MoneyPadded, true},
    {122, "VALOR_TOTAL", MoneyPadded, true},
};

constexpr PageGeometry PlantGeometry{CharacterPrinter::Pitch20, 150, 96, CharacterPrinter::EightLinesPerInch};
constexpr ObservationPieces PlantObservations{.gap = 1, .column = 16, .width = 122};

const FullPageForm& plembaForm()
{
    static const FullPageForm form{
        .geometry = PlantGeometry,
        .master = master(Tag),
        .instalmentSql = instalmentQuerySql(),
        .itemSql = itemQuerySql({.tag = Tag}),
        .markingSql = markingBlockSql({.tag = Tag}),
        .header = PlembaHeader,
        .instalmentSlots = PlantSlots,
        .firstItemLine = 22,
        .items = PlembaItems,
        .observations = {.pieces = PlantObservations},
        .itemLimit = ItemLimit,
        .totals = PlembaTotals,
        .reprintLine = 72,
        .reprint = PlembaReprint,
    };
    return form;
}

// ---- Fossel -----------------------------------------------------------------------------------

constexpr FieldPlacement FosselHeader[] = {
    {2, 85, "XX", Literal},
    {2, 120, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
    {7, 5, "DESCRICAO_NATUREZA_OPERACAO", First40},
    {7, 47, "CODIGO_NATUREZA_OPERACAO"},
    {10, 5, "RAZAO_SOCIAL_FORNECEDOR"},
    {11, 88, "CGC_FORNECEDOR", Document},
    {11, 123, "DATA_EMISSAO"},
    {12, 5, "ENDERECO_FORNECEDOR"},
    {13, 81, "BAIRRO_FORNECEDOR"},
    {13, 104, "CEP_FORNECEDOR"},
    {13, 123, "DATA_ENTRADA"},
    {14, 5, "CIDADE_FORNECEDOR"},
    {15, 61, "FONE_FORNECEDOR"},
    {15, 81, "UF_FORNECEDOR"},
    {15, 92, "IE_FORNECEDOR"},
    {15, 123, "HORA_ENTRADA"},
};

constexpr ItemColumn FosselItems[] = {
    {6, "CODIGO_MATERIAL"},
    {16, "DESCRICAO", First40},
    {87, "UNIDADE_ENTRADA"},
    {72, "QUANTIDADE_UND", Quantity, true},
    {100, "VALOR_UNITARIO", MoneyPadded, true},
    {118, "VALOR_TOTAL", MoneyPadded, true},
    {133, "ALIQUOTA_ICMS", Rate, true},
};

constexpr FieldPlacement FosselTotals[] = {
    {39, 21, "BASE_CALCULO_ICMS", Money},
    {39, 46, "VALOR_ICMS", Money},
    {39, 75, "0,00", Literal},
    {39, 101, "0,00", Literal},
    {39, 126, "TOTAL_PRODUTOS", MoneyPadded},
    {41, 21, "FRETE", Money},
    {41, 46, "0,00", Literal},
    {41, 75, "0,00", Literal},
    {41, 101, "VALOR_IPI", Money},
    {41, 126, "VALOR_TOTAL", MoneyPadded},
    {44, 5, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {45, 89, "TIPO_FRETE"},
    {45, 92, "PLACA_CAMINHAO", AsRead, print::Cpi12},
    {45, 118, "CGC_TRANSPORTADORA", Document},
    {46, 5, "ENDERECO_TRANSPORTADORA"},
    {47, 74, "CIDADE_TRANSPORTADORA"},
    {47, 102, "UF_TRANSPORTADORA"},
    {47, 120, "IE_TRANSPORTADORA"},
    {48, 11, "QUANTIDADE_VOLUMES"},
    {48, 32, "ESPECIE_VOLUMES"},
    {49, 100, "PESO_BRUTO", MoneyPadded},
    {49, 120, "PESO_LIQUIDO", MoneyPadded},
    {64, 118, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
};

// Every statement carries the plant's own tag, the instalment statement's included. The form
// does not turn pages and its totals start on line 39, while the item limit would let twenty
// lines from line 21 reach line 40: an invoice whose items and observations pass line 38 is
// refused.
const FullPageForm& fosselForm()
{
    static const FullPageForm form{
        .geometry = PlantGeometry,
        .master = master(FosselTag),
        .instalmentSql = instalmentQuerySql(FosselTag),
        .itemSql = itemQuerySql({.tag = FosselTag}),
        .markingSql = markingBlockSql({.tag = FosselTag}),
        .header = FosselHeader,
        .instalmentSlots = std::span(PlantSlots).first(4),
        .firstItemLine = 21,
        .items = FosselItems,
        .observations = {.pieces = PlantObservations},
        .itemLimit = ItemLimit,
        .lastItemAreaLine = 38,
        .totals = FosselTotals,
    };
    return form;
}

} // namespace

void printPlembaInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printFullPageForm(plembaForm(), owner, printer, sequence);
}

void printFosselInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printFullPageForm(fosselForm(), owner, printer, sequence);
}

void printVesparoInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printByCompany(owner, printer, sequence, companyQuerySql(), {{4, printPlembaInvoice}, {5, printFosselInvoice}},
                   [](QObject* o, CharacterPrinter* p, double s) { printFullPageForm(vesparoForm(), o, p, s); });
}

} // namespace mavren::printing
