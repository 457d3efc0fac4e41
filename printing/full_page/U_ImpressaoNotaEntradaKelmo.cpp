#include "printing/full_page/U_ImpressaoNotaEntradaKelmo.h"

#include "platform/print/character_printer.h"
#include "printing/full_page/U_Impressao_Nota_Entrada_Nadrumel.h"
#include "printing/full_page/full_page_form.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

constexpr FieldPlacement KelmoHeader[] = {
    {1, 127, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
    {11, 12, "DESCRICAO_NATUREZA_OPERACAO", First40},
    {11, 59, "CODIGO_NATUREZA_OPERACAO"},
    {15, 12, "RAZAO_SOCIAL_FORNECEDOR"},
    {15, 114, "CGC_FORNECEDOR", Document},
    {15, 149, "DATA_EMISSAO"},
    {17, 12, "ENDERECO_FORNECEDOR"},
    {17, 89, "BAIRRO_FORNECEDOR"},
    {17, 121, "CEP_FORNECEDOR"},
    {17, 149, "DATA_ENTRADA"},
    {20, 12, "CIDADE_FORNECEDOR"},
    {20, 66, "FONE_FORNECEDOR"},
    {20, 98, "UF_FORNECEDOR"},
    {20, 106, "IE_FORNECEDOR"},
};

constexpr ItemColumn KelmoItems[] = {
    {11, "CODIGO_MATERIAL"},
    {21, "DESCRICAO", First40},
    {99, "UNIDADE_ENTRADA"},
    {109, "QUANTIDADE_UND", Quantity, true},
    {124, "VALOR_UNITARIO", MoneyPadded, true},
    {145, "VALOR_TOTAL", MoneyPadded, true},
    {157, "ALIQUOTA_ICMS", Rate, true},
};

constexpr FieldPlacement KelmoTotals[] = {
    {58, 23, "BASE_CALCULO_ICMS", Money},
    {58, 52, "VALOR_ICMS", Money},
    {58, 83, "0,00", Literal},
    {58, 111, "0,00", Literal},
    {58, 141, "TOTAL_PRODUTOS", MoneyPadded},
    {61, 23, "FRETE", Money},
    {61, 52, "0,00", Literal},
    {61, 83, "0,00", Literal},
    {61, 111, "VALOR_IPI", Money},
    {61, 141, "VALOR_TOTAL", MoneyPadded},
    {65, 12, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {65, 102, "TIPO_FRETE"},
    {65, 107, "PLACA_CAMINHAO", AsRead, print::Cpi12},
    {65, 133, "CGC_TRANSPORTADORA", Document},
    {67, 12, "ENDERECO_TRANSPORTADORA"},
    {67, 87, "CIDADE_TRANSPORTADORA"},
    {67, 128, "UF_TRANSPORTADORA"},
    {67, 133, "IE_TRANSPORTADORA"},
    {70, 15, "QUANTIDADE_VOLUMES"},
    {70, 28, "ESPECIE_VOLUMES"},
    {70, 120, "PESO_BRUTO", MoneyPadded},
    {70, 145, "PESO_LIQUIDO", MoneyPadded},
};

// The main form's statements, observation pieces and limit, on the Kelmo page and positions.
const FullPageForm& kelmoForm()
{
    static const FullPageForm form = [] {
        FullPageForm kelmo = nadrumelMainForm();
        kelmo.geometry.linesPerPage = 100;
        kelmo.header = KelmoHeader;
        kelmo.firstItemLine = 26;
        kelmo.items = KelmoItems;
        kelmo.totals = KelmoTotals;
        return kelmo;
    }();
    return form;
}

void printKelmoForm(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printFullPageForm(kelmoForm(), owner, printer, sequence);
}

} // namespace

void printKelmoInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printCompany3Apart(owner, printer, sequence, printKelmoForm);
}

} // namespace mavren::printing
