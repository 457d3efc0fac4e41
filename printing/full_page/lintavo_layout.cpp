#include "printing/full_page/lintavo_layout.h"

#include "framework/U_Global_Routines.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "platform/print/character_printer.h"
#include "printing/fixed_width_text.h"
#include "printing/invoice_queries.h"
#include "printing/print_formats.h"
#include "printing/print_run.h"

namespace mavren::printing {

namespace {

using db::Query;
using format::formatFloat;
using print::CharacterPrinter;

const QString Tag = QStringLiteral("/*PRG#7783*/");
constexpr int ItemLimit = 13;
constexpr int FirstItemLine = 22;
constexpr int InstalmentLine = 18;
constexpr int InstalmentLastColumn = 146;
constexpr int InstalmentGap = 9;
constexpr int ObservationWidth = 80;

QString text(Query& q, const char* field)
{
    return q.fieldByName(QLatin1String(field)).asString();
}

double number(Query& q, const char* field)
{
    return q.fieldByName(QLatin1String(field)).asFloat();
}

QString money(Query& q, const char* field)
{
    return formatFloat(MoneyFormat, number(q, field));
}

void printHeader(CharacterPrinter& rd, Query& nota)
{
    rd.print(4, 111, QStringLiteral("XX"));
    rd.print(4, 128, formatFloat(InvoiceNumberFormat, number(nota, "NOTA_ENTRADA")), print::Expanded);
    rd.print(9, 1, text(nota, "DESCRICAO_NATUREZA_OPERACAO").left(40));
    rd.print(9, 52, text(nota, "CODIGO_NATUREZA_OPERACAO"));
    rd.print(12, 1, text(nota, "RAZAO_SOCIAL_FORNECEDOR"));
    rd.print(12, 96, documentMask(text(nota, "CGC_FORNECEDOR")));
    rd.print(12, 138, text(nota, "DATA_EMISSAO"));
    rd.print(14, 1, text(nota, "ENDERECO_FORNECEDOR"));
    rd.print(14, 83, text(nota, "BAIRRO_FORNECEDOR"));
    rd.print(14, 111, text(nota, "CEP_FORNECEDOR"));
    rd.print(14, 138, text(nota, "DATA_ENTRADA"));
    rd.print(16, 1, text(nota, "CIDADE_FORNECEDOR"));
    rd.print(16, 68, text(nota, "FONE_FORNECEDOR"));
    rd.print(16, 89, text(nota, "UF_FORNECEDOR"));
    rd.print(21, 96, text(nota, "IE_FORNECEDOR"));
}

// The instalments flow along line 18, nine blanks apart; one that would end past column 146
// starts the next line.
void printInstalments(CharacterPrinter& rd, Query& parcelas)
{
    int line = InstalmentLine;
    int column = 1;
    for (parcelas.first(); !parcelas.eof(); parcelas.next()) {
        const QString entry = text(parcelas, "NUMERO_TITULO") + QStringLiteral("  ")
                              + text(parcelas, "DATA_VENCIMENTO") + QStringLiteral("  ")
                              + money(parcelas, "VALOR");
        if (column + entry.size() > InstalmentLastColumn) {
            ++line;
            column = 1;
        }
        rd.print(line, column, entry);
        column += int(entry.size()) + InstalmentGap;
    }
}

// Prints the items from line 22 and the observation pieces after one empty line; returns the
// number of lines they take, counted against the limit.
int printItemsAndObservations(CharacterPrinter& rd, Query& itens, const QString& observacoes)
{
    int line = FirstItemLine;
    int counted = 0;
    for (itens.first(); !itens.eof(); itens.next()) {
        rd.print(line, 1, text(itens, "CODIGO_MATERIAL"));
        rd.print(line, 9, text(itens, "DESCRICAO").left(40));
        rd.print(line, 93, text(itens, "UNIDADE_ENTRADA"));
        if (number(itens, "QUANTIDADE_UND") > 0)
            rd.print(line, 97, formatFloat(QuantityFormat, number(itens, "QUANTIDADE_UND")));
        if (number(itens, "VALOR_UNITARIO") > 0)
            rd.print(line, 108, PadLeft(money(itens, "VALOR_UNITARIO"), 10));
        if (number(itens, "VALOR_TOTAL") > 0)
            rd.print(line, 127, PadLeft(money(itens, "VALOR_TOTAL"), 10));
        if (number(itens, "ALIQUOTA_ICMS") > 0)
            rd.print(line, 145, formatFloat(RateFormat, number(itens, "ALIQUOTA_ICMS")));
        ++line;
        ++counted;
    }
    ++line;
    for (const QString& piece : cutIntoPieces(TextoEmLinha(observacoes), ObservationWidth, 3)) {
        if (piece.isEmpty())
            continue;
        rd.print(line, 9, piece);
        ++line;
        ++counted;
    }
    return counted;
}

void printTotalsAndCarrier(CharacterPrinter& rd, Query& nota)
{
    rd.print(41, 19, money(nota, "BASE_CALCULO_ICMS"));
    rd.print(41, 50, money(nota, "VALOR_ICMS"));
    rd.print(41, 85, QStringLiteral("0,00"));
    rd.print(41, 115, QStringLiteral("0,00"));
    rd.print(41, 140, PadLeft(money(nota, "TOTAL_PRODUTOS"), 10));
    rd.print(43, 19, money(nota, "FRETE"));
    rd.print(43, 50, QStringLiteral("0,00"));
    rd.print(43, 85, QStringLiteral("0,00"));
    rd.print(43, 115, money(nota, "VALOR_IPI"));
    rd.print(43, 140, PadLeft(money(nota, "VALOR_TOTAL"), 10));
    rd.print(46, 2, text(nota, "RAZAO_SOCIAL_TRANSPORTADORA"));
    rd.print(46, 73, text(nota, "TIPO_FRETE"));
    rd.print(46, 79, text(nota, "PLACA_CAMINHAO"), print::Cpi12);
    rd.print(46, 105, documentMask(text(nota, "CGC_TRANSPORTADORA")));
    rd.print(48, 2, text(nota, "ENDERECO_TRANSPORTADORA"));
    rd.print(48, 70, text(nota, "CIDADE_TRANSPORTADORA"));
    rd.print(48, 97, text(nota, "UF_TRANSPORTADORA"));
    rd.print(48, 105, text(nota, "IE_TRANSPORTADORA"));
    rd.print(50, 11, text(nota, "QUANTIDADE_VOLUMES"));
    rd.print(50, 20, text(nota, "ESPECIE_VOLUMES"));
    rd.print(50, 105, PadLeft(money(nota, "PESO_BRUTO"), 10));
    rd.print(50, 138, PadLeft(money(nota, "PESO_LIQUIDO"), 10));
}

} // namespace

void ImpressaoNotaEntradaLintavo(QObject* owner, CharacterPrinter* printer, double sequencial)
{
    CharacterPrinter& rd = printComponent(printer);
    runPrint(rd, [&] {
        auto nota = openInvoiceQuery(owner, masterQuerySql({.tag = Tag}), sequencial);
        auto parcelas = openInvoiceQuery(owner, instalmentQuerySql(), sequencial);

        rd.setPitch(CharacterPrinter::Pitch20);
        rd.setColumns(160);
        rd.setLinesPerPage(66);
        rd.setLineSpacing(CharacterPrinter::SixLinesPerInch);
        rd.setRawOutput(true);
        openReport(rd, SetupDialog::FirstUseAtClose);

        for (nota->first(); !nota->eof();) {
            printHeader(rd, *nota);
            printInstalments(rd, *parcelas);
            auto itens = openInvoiceQuery(owner, itemQuerySql({.tag = Tag}), sequencial);
            const int counted = printItemsAndObservations(rd, *itens, text(*nota, "OBSERVACOES"));
            checkItemLimit(counted, ItemLimit);
            printTotalsAndCarrier(rd, *nota);

            nota->next();
            closeReport(rd, SetupDialog::FirstUseAtClose);
            markPrinted(markingBlockSql({.tag = Tag}), sequencial);
        }
    });
}

} // namespace mavren::printing
