#include "printing/full_page/U_Impressao_Nota_Entrada_Merlune.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/full_page/full_page_form.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

const QString NoTag;
constexpr int ItemLimit = 13;
constexpr int FirstItemLine = 28;
constexpr int InstalmentLine = 24;
constexpr int InstalmentColumn = 9;
constexpr int ObservationLine = 41;
constexpr int ObservationColumn = 7;
constexpr int ObservationWidth = 80;

// The raw output switch stays as the host set it.
constexpr PageGeometry MerluneGeometry{CharacterPrinter::Pitch20, 170, 72, CharacterPrinter::SixLinesPerInch,
                                       false};

constexpr FieldPlacement Header[] = {
    {7, 150, "NOTA_ENTRADA", InvoiceNumber, print::Cpi12},
    {14, 8, "DESCRICAO_NATUREZA_OPERACAO", First40},
    {14, 52, "CODIGO_NATUREZA_OPERACAO"},
    {17, 9, "RAZAO_SOCIAL_FORNECEDOR"},
    {17, 115, "CGC_FORNECEDOR", Document},
    {17, 150, "DATA_EMISSAO"},
    {19, 9, "ENDERECO_FORNECEDOR"},
    {19, 128, "CEP_FORNECEDOR"},
    {19, 150, "DATA_ENTRADA"},
    {21, 9, "CIDADE_FORNECEDOR"},
    {21, 70, "FONE_FORNECEDOR"},
    {21, 98, "UF_FORNECEDOR"},
    {21, 120, "IE_FORNECEDOR"},
};

// Every value prints, zero included.
constexpr ItemColumn Items[] = {
    {6, "CODIGO_MATERIAL"},
    {18, "DESCRICAO", First40},
    {91, "CODIGO_SITUACAO_TRIBUTARIA"},
    {99, "UNIDADE_ENTRADA"},
    {110, "QUANTIDADE_UND", Quantity},
    {122, "VALOR_UNITARIO", MoneyPadded},
    {148, "VALOR_TOTAL", MoneyPadded},
    {159, "ALIQUOTA_ICMS", RateHundredths},
};

constexpr FieldPlacement Totals[] = {
    {45, 26, "BASE_CALCULO_ICMS", Money},
    {45, 60, "VALOR_ICMS", Money},
    {45, 90, "0,00", Literal},
    {45, 120, "0,00", Literal},
    {45, 148, "TOTAL_PRODUTOS", MoneyPadded},
    {47, 26, "FRETE", Money},
    {47, 60, "0,00", Literal},
    {47, 90, "0,00", Literal},
    {47, 120, "VALOR_IPI", Money},
    {47, 148, "VALOR_TOTAL", MoneyPadded},
    {50, 9, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {50, 92, "TIPO_FRETE"},
    {50, 103, "PLACA_CAMINHAO", AsRead, print::Cpi12},
    {50, 138, "CGC_TRANSPORTADORA", Document},
    {52, 9, "ENDERECO_TRANSPORTADORA"},
    {52, 79, "CIDADE_TRANSPORTADORA"},
    {52, 122, "UF_TRANSPORTADORA"},
    {52, 138, "IE_TRANSPORTADORA"},
    {54, 20, "QUANTIDADE_VOLUMES"},
    {54, 34, "ESPECIE_VOLUMES"},
    {54, 130, "PESO_BRUTO", MoneyPadded},
    {54, 152, "PESO_LIQUIDO", MoneyPadded},
    {68, 107, "NOTA_ENTRADA", InvoiceNumber, print::Cpi12},
};

// The form carries the mark "XX" for the companies whose sales parameter IMPRIME_TIPO_NOTA is
// 2 or 3.
void printTypeMark(CharacterPrinter& rd, db::Query& master, QObject* owner)
{
    auto parameters = newInvoiceQuery(owner, {QStringLiteral("SELECT * FROM MAVREN_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")});
    parameters->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(fieldNumber(master, "CODIGO_EMPRESA"));
    parameters->open();
    if (parameters->isEmpty())
        return;
    const db::Field& type = parameters->fieldByName(QStringLiteral("IMPRIME_TIPO_NOTA"));
    if (!type.isNull() && (type.asFloat() == 2 || type.asFloat() == 3))
        rd.print(8, 119, QStringLiteral("XX"));
}

// Every instalment as number, due date and value, one after another on one line.
void printInstalments(CharacterPrinter& rd, db::Query& instalments)
{
    const QString separator = QStringLiteral(" - ");
    QString text;
    for (instalments.first(); !instalments.eof(); instalments.next()) {
        const Row row(instalments);
        text += row.text("NUMERO_TITULO") + separator + row.text("DATA_VENCIMENTO") + separator
                + formatted(row, "VALOR", Money);
    }
    rd.print(InstalmentLine, InstalmentColumn, text);
}

const FullPageForm& merluneForm()
{
    static const FullPageForm form{
        .geometry = MerluneGeometry,
        .setup = SetupDialog::AfterOpenAndFirstUseAtClose,
        .master = {.tag = NoTag},
        .instalmentSql = instalmentQuerySql(),
        .itemSql = itemQuerySql({.tag = NoTag, .plainUnitPrice = true}),
        .markingSql = markingBlockSql({.tag = NoTag, .aligned = true}),
        .header = Header,
        .instalments = printInstalments,
        .firstItemLine = FirstItemLine,
        .items = Items,
        .observations = {.pieces = {.gap = 0, .column = ObservationColumn, .width = ObservationWidth},
                         .line = ObservationLine,
                         .asStored = true},
        .itemLimit = ItemLimit,
        .totals = Totals,
        .beforeHeader = printTypeMark,
    };
    return form;
}

} // namespace

void printMerluneInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printFullPageForm(merluneForm(), owner, printer, sequence);
}

} // namespace mavren::printing
