#include "printing/layouts.h"

#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/full_page/full_page_form.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

const QString Tag = QStringLiteral("/*PRG#7783*/");
constexpr int ItemLimit = 13;
constexpr int FirstItemLine = 22;
constexpr int InstalmentLine = 18;
constexpr int InstalmentLastColumn = 146;
constexpr int InstalmentGap = 9;

constexpr PageGeometry LintavoGeometry{CharacterPrinter::Pitch20, 160, 66, CharacterPrinter::SixLinesPerInch};

constexpr FieldPlacement Header[] = {
    {4, 111, "XX", Literal},
    {4, 128, "NOTA_ENTRADA", InvoiceNumber, print::Expanded},
    {9, 1, "DESCRICAO_NATUREZA_OPERACAO", First40},
    {9, 52, "CODIGO_NATUREZA_OPERACAO"},
    {12, 1, "RAZAO_SOCIAL_FORNECEDOR"},
    {12, 96, "CGC_FORNECEDOR", Document},
    {12, 138, "DATA_EMISSAO"},
    {14, 1, "ENDERECO_FORNECEDOR"},
    {14, 83, "BAIRRO_FORNECEDOR"},
    {14, 111, "CEP_FORNECEDOR"},
    {14, 138, "DATA_ENTRADA"},
    {16, 1, "CIDADE_FORNECEDOR"},
    {16, 68, "FONE_FORNECEDOR"},
    {16, 89, "UF_FORNECEDOR"},
    {21, 96, "IE_FORNECEDOR"},
};

constexpr ItemColumn Items[] = {
    {1, "CODIGO_MATERIAL"},
    {9, "DESCRICAO", First40},
    {93, "UNIDADE_ENTRADA"},
    {97, "QUANTIDADE_UND", Quantity, true},
    {108, "VALOR_UNITARIO", MoneyPadded, true},
    {127, "VALOR_TOTAL", MoneyPadded, true},
    {145, "ALIQUOTA_ICMS", Rate, true},
};

constexpr ObservationPieces Observations{.gap = 1, .column = 9, .width = 80};

constexpr FieldPlacement Totals[] = {
    {41, 19, "BASE_CALCULO_ICMS", Money},
    {41, 50, "VALOR_ICMS", Money},
    {41, 85, "0,00", Literal},
    {41, 115, "0,00", Literal},
    {41, 140, "TOTAL_PRODUTOS", MoneyPadded},
    {43, 19, "FRETE", Money},
    {43, 50, "0,00", Literal},
    {43, 85, "0,00", Literal},
    {43, 115, "VALOR_IPI", Money},
    {43, 140, "VALOR_TOTAL", MoneyPadded},
    {46, 2, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {46, 73, "TIPO_FRETE"},
    {46, 79, "PLACA_CAMINHAO", AsRead, print::Cpi12},
    {46, 105, "CGC_TRANSPORTADORA", Document},
    {48, 2, "ENDERECO_TRANSPORTADORA"},
    {48, 70, "CIDADE_TRANSPORTADORA"},
    {48, 97, "UF_TRANSPORTADORA"},
    {48, 105, "IE_TRANSPORTADORA"},
    {50, 11, "QUANTIDADE_VOLUMES"},
    {50, 20, "ESPECIE_VOLUMES"},
    {50, 105, "PESO_BRUTO", MoneyPadded},
    {50, 138, "PESO_LIQUIDO", MoneyPadded},
};

// The instalments flow along line 18, nine blanks apart; one that would end past column 146
// starts the next line.
void printInstalments(CharacterPrinter& rd, db::Query& instalments)
{
    int line = InstalmentLine;
    int column = 1;
    for (instalments.first(); !instalments.eof(); instalments.next()) {
        const Row row(instalments);
        const QString entry = row.text("NUMERO_TITULO") + QStringLiteral("  ") + row.text("DATA_VENCIMENTO")
                              + QStringLiteral("  ") + formatted(row, "VALOR", Money);
        if (column + entry.size() > InstalmentLastColumn) {
            ++line;
            column = 1;
        }
        rd.print(line, column, entry);
        column += int(entry.size()) + InstalmentGap;
    }
}

const FullPageForm& lintavoForm()
{
    static const FullPageForm form{
        .geometry = LintavoGeometry,
        .master = {.tag = Tag},
        .instalmentSql = instalmentQuerySql(),
        .itemSql = itemQuerySql({.tag = Tag}),
        .markingSql = markingBlockSql({.tag = Tag}),
        .header = Header,
        .instalments = printInstalments,
        .firstItemLine = FirstItemLine,
        .items = Items,
        .observations = {.pieces = Observations},
        .itemLimit = ItemLimit,
        .totals = Totals,
    };
    return form;
}

} // namespace

void printLintavoInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printFullPageForm(lintavoForm(), owner, printer, sequence);
}

} // namespace mavren::printing
