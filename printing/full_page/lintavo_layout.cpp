#include "printing/full_page/lintavo_layout.h"

#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/full_page/form_fields.h"
#include "printing/invoice_queries.h"
#include "printing/print_run.h"

namespace mavren::printing {

namespace {

using enum FieldFormat;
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
void printInstalments(CharacterPrinter& rd, db::Query& parcelas)
{
    int line = InstalmentLine;
    int column = 1;
    for (parcelas.first(); !parcelas.eof(); parcelas.next()) {
        const QString entry = fieldText(parcelas, "NUMERO_TITULO") + QStringLiteral("  ")
                              + fieldText(parcelas, "DATA_VENCIMENTO") + QStringLiteral("  ")
                              + formatted(parcelas, "VALOR", Money);
        if (column + entry.size() > InstalmentLastColumn) {
            ++line;
            column = 1;
        }
        rd.print(line, column, entry);
        column += int(entry.size()) + InstalmentGap;
    }
}

} // namespace

void ImpressaoNotaEntradaLintavo(QObject* owner, CharacterPrinter* printer, double sequencial)
{
    CharacterPrinter& rd = printComponent(printer);
    runPrint(rd, [&] {
        auto nota = openInvoiceQuery(owner, masterQuerySql({.tag = Tag}), sequencial);
        auto parcelas = openInvoiceQuery(owner, instalmentQuerySql(), sequencial);

        setPageGeometry(rd, LintavoGeometry);
        openReport(rd, SetupDialog::FirstUseAtClose);

        for (nota->first(); !nota->eof();) {
            placeFields(rd, *nota, Header);
            printInstalments(rd, *parcelas);
            auto itens = openInvoiceQuery(owner, itemQuerySql({.tag = Tag}), sequencial);
            const int counted = printItemsAndObservations(rd, *itens, FirstItemLine, Items,
                                                          fieldText(*nota, "OBSERVACOES"), Observations);
            checkItemLimit(counted, ItemLimit);
            placeFields(rd, *nota, Totals);

            nota->next();
            closeReport(rd, SetupDialog::FirstUseAtClose);
            markPrinted(markingBlockSql({.tag = Tag}), sequencial);
        }
    });
}

} // namespace mavren::printing
