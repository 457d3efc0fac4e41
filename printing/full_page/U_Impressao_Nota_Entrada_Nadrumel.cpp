#include "printing/full_page/U_Impressao_Nota_Entrada_Nadrumel.h"

#include "platform/print/character_printer.h"
#include "printing/full_page/full_page_form.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

const QString Company3Tag = QStringLiteral("/*PRG#7783*/");
const QString MainTag = QStringLiteral("/*PRG#7873*/");
const QString ItemTag = QStringLiteral("/*PRG#7783*/");
constexpr int ItemLimit = 20;
constexpr int Company3 = 3;

// Each form is built on its first use, once the statement builders' own constants exist.
constexpr PageGeometry NadrumelGeometry{CharacterPrinter::Pitch20, 160, 86, CharacterPrinter::EightLinesPerInch};

// ---- Company 3 --------------------------------------------------------------------------------

// The nature's code at column 1 and its name from column 6 of the same line.
constexpr FieldPlacement Company3Header[] = {
    {7, 116, "XX", Literal},
    {5, 116, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
    {12, 6, "DESCRICAO_NATUREZA_OPERACAO", First40},
    {12, 1, "CODIGO_NATUREZA_OPERACAO"},
    {15, 1, "RAZAO_SOCIAL_FORNECEDOR"},
    {15, 96, "CGC_FORNECEDOR", Document},
    {15, 136, "DATA_EMISSAO"},
    {17, 1, "ENDERECO_FORNECEDOR"},
    {17, 112, "CEP_FORNECEDOR"},
    {17, 136, "DATA_ENTRADA"},
    {19, 1, "CIDADE_FORNECEDOR"},
    {19, 63, "FONE_FORNECEDOR"},
    {19, 89, "UF_FORNECEDOR"},
    {19, 96, "IE_FORNECEDOR"},
};

// Line 22 also holds the amount in words, from column 58.
constexpr InstalmentSlot Company3Slots[] = {
    {22, 1, 40, 22},
    {23, 1, 40, 22},
};

constexpr ItemColumn Company3Items[] = {
    {1, "CODIGO_MATERIAL"},
    {11, "DESCRICAO", First40},
    {65, "CODIGO_CLASSIFICACAO"},
    {70, "CODIGO_SITUACAO_TRIBUTARIA"},
    {77, "UNIDADE_ENTRADA"},
    {87, "QUANTIDADE_UND", Quantity, true},
    {97, "VALOR_UNITARIO", MoneyPadded, true},
    {119, "VALOR_TOTAL", MoneyPadded, true},
    {131, "ALIQUOTA_ICMS", Rate, true},
};

constexpr FieldPlacement Company3Totals[] = {
    {66, 19, "BASE_CALCULO_ICMS", Money},
    {66, 48, "VALOR_ICMS", Money},
    {66, 77, "0,00", Literal},
    {66, 104, "0,00", Literal},
    {66, 133, "TOTAL_PRODUTOS", MoneyPadded},
    {68, 19, "FRETE", Money},
    {68, 48, "0,00", Literal},
    {68, 77, "0,00", Literal},
    {68, 104, "VALOR_IPI", Money},
    {68, 133, "VALOR_TOTAL", MoneyPadded},
    {71, 2, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {71, 85, "TIPO_FRETE"},
    {71, 90, "PLACA_CAMINHAO", AsRead, print::Cpi12},
    {71, 126, "CGC_TRANSPORTADORA", Document},
    {73, 2, "ENDERECO_TRANSPORTADORA"},
    {73, 90, "CIDADE_TRANSPORTADORA"},
    {73, 105, "UF_TRANSPORTADORA"},
    {73, 126, "IE_TRANSPORTADORA"},
    {75, 11, "QUANTIDADE_VOLUMES"},
    {75, 20, "ESPECIE_VOLUMES"},
    {75, 106, "PESO_BRUTO", MoneyPadded},
    {75, 133, "PESO_LIQUIDO", MoneyPadded},
};

// Only the first 80 characters of the words print; the item statement adds the fiscal
// classification.
const FullPageForm& company3Form()
{
    static const FullPageForm form{
        .geometry = NadrumelGeometry,
        .master = {.tag = Company3Tag},
        .instalmentSql = instalmentQuerySql(),
        .itemSql = itemQuerySql({.tag = ItemTag, .classificationCode = true}),
        .markingSql = markingBlockSql({.tag = Company3Tag}),
        .header = Company3Header,
        .words = {.line = 22, .column = 58, .pieces = 1},
        .instalmentSlots = Company3Slots,
        .firstItemLine = 30,
        .items = Company3Items,
        .observations = {.pieces = {.gap = 0, .column = 11, .width = 80}},
        .itemLimit = ItemLimit,
        .totals = Company3Totals,
    };
    return form;
}

// ---- Main -------------------------------------------------------------------------------------

constexpr FieldPlacement MainHeader[] = {
    {6, 113, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
    {14, 12, "DESCRICAO_NATUREZA_OPERACAO", First40},
    {14, 56, "CODIGO_NATUREZA_OPERACAO"},
    {18, 12, "RAZAO_SOCIAL_FORNECEDOR"},
    {18, 101, "CGC_FORNECEDOR", Document},
    {18, 140, "DATA_EMISSAO"},
    {20, 12, "ENDERECO_FORNECEDOR"},
    {20, 112, "CEP_FORNECEDOR"},
    {20, 140, "DATA_ENTRADA"},
    {23, 12, "CIDADE_FORNECEDOR"},
    {23, 65, "FONE_FORNECEDOR"},
    {23, 91, "UF_FORNECEDOR"},
    {23, 98, "IE_FORNECEDOR"},
};

constexpr ItemColumn MainItems[] = {
    {12, "CODIGO_MATERIAL"},
    {22, "DESCRICAO", First40},
    {91, "UNIDADE_ENTRADA"},
    {96, "QUANTIDADE_UND", Quantity, true},
    {109, "VALOR_UNITARIO", MoneyPadded, true},
    {133, "VALOR_TOTAL", MoneyPadded, true},
    {147, "ALIQUOTA_ICMS", Rate, true},
};

constexpr FieldPlacement MainTotals[] = {
    {57, 23, "BASE_CALCULO_ICMS", Money},
    {57, 52, "VALOR_ICMS", Money},
    {57, 83, "0,00", Literal},
    {57, 111, "0,00", Literal},
    {57, 141, "TOTAL_PRODUTOS", MoneyPadded},
    {59, 23, "FRETE", Money},
    {59, 52, "0,00", Literal},
    {59, 83, "0,00", Literal},
    {59, 111, "VALOR_IPI", Money},
    {59, 141, "VALOR_TOTAL", MoneyPadded},
    {63, 12, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {63, 93, "TIPO_FRETE"},
    {63, 100, "PLACA_CAMINHAO", AsRead, print::Cpi12},
    {63, 126, "CGC_TRANSPORTADORA", Document},
    {65, 12, "ENDERECO_TRANSPORTADORA"},
    {65, 85, "CIDADE_TRANSPORTADORA"},
    {65, 118, "UF_TRANSPORTADORA"},
    {65, 124, "IE_TRANSPORTADORA"},
    {68, 15, "QUANTIDADE_VOLUMES"},
    {68, 38, "ESPECIE_VOLUMES"},
    {68, 120, "PESO_BRUTO", MoneyPadded},
    {68, 141, "PESO_LIQUIDO", MoneyPadded},
};

const FullPageForm& mainForm()
{
    static const FullPageForm form{
        .geometry = NadrumelGeometry,
        .master = {.tag = MainTag, .tagAfterSelect = true},
        .itemSql = itemQuerySql({.tag = ItemTag}),
        .markingSql = markingBlockSql({.tag = MainTag, .aligned = true}),
        .header = MainHeader,
        .firstItemLine = 29,
        .items = MainItems,
        .observations = {.pieces = {.gap = 1, .column = 22, .width = 133}},
        .itemLimit = ItemLimit,
        .totals = MainTotals,
    };
    return form;
}

void printMainForm(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printFullPageForm(mainForm(), owner, printer, sequence);
}

// The company-3 form, whatever the invoice's company.
void printCompany3Form(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printFullPageForm(company3Form(), owner, printer, sequence);
}

} // namespace

const FullPageForm& nadrumelMainForm()
{
    return mainForm();
}

void printCompany3Apart(QObject* owner, CharacterPrinter* printer, double sequence, LayoutRoutine otherwise)
{
    printByCompany(owner, printer, sequence, companyQuerySql({.tag = QString(), .aligned = true}),
                   {{Company3, printCompany3Form}}, otherwise);
}

void printNadrumelInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printCompany3Apart(owner, printer, sequence, printMainForm);
}

} // namespace mavren::printing
