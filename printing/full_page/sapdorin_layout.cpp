/*
 * Prints entry invoices onto a pre-printed character form. For each row of the master statement it
 * numbers the invoice, places the header, runs the items over as many pages as they need, then
 * prints the observations and the totals. Fixed tables of line, column, field and rendering drive
 * the header, the totals and the asterisk filler through place(), which reads the master query's
 * current row. Items go through printItemsAndBreaks, which moves an ItemPages cursor and re-places
 * the header after each break. The items query is opened from the master row's sequence and client
 * state, so the master query must already sit on that row.
 */
#include "printing/full_page/sapdorin_layout.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "platform/print/character_printer.h"
#include "printing/client_counterpart/client_counterpart_run.h"
#include "printing/fixed_width_text.h"
#include "printing/host_invoice_form.h"
#include "printing/print_formats.h"
#include "printing/print_run.h"
#include "printing/self_numbering.h"

#include <algorithm>
#include <memory>
#include <span>
#include <stdexcept>

namespace mavren::printing {

namespace {

using db::Query;
using format::formatFloat;
using print::CharacterPrinter;

// Both start values are one line before the next thing printed, because printItemsAndBreaks
// advances the line before it prints.
constexpr int LineBeforeFirstPage = 21; // first item on line 22
constexpr int LineAfterBreak = 22;      // opening carry-over line 23, first item 24
// printItemsAndBreaks compares this, less carryInLines, with itemsOnPage, so a page's capacity
// drops to 13 once carryInLines is 1.
constexpr int ItemsPerPage = 14;        // 13 below an opening carry-over line
// Column of the opening carried-total text; the closing text starts at column 28.
constexpr int OpeningCarryColumn = 1;
constexpr int ClosingCarryColumn = 28;
constexpr int ObservationColumn = 20;
// Observations start here unless the last item sits on this line or below, in which case they
// start right under it.
constexpr int FirstObservationLine = 28;

const QString UnitValueFormat = QStringLiteral(",##0.0000");
const QString ItemTotalFormat = QStringLiteral(",##0.00");
const QString RateFormat = QStringLiteral("0%");
// Used only when the item's ALIQUOTA_ICMS field is null; otherwise RateFormat applies.
const QString NullRateFormat = QStringLiteral("#0%");
const QString WeightFormat = QStringLiteral("#,##0.000");
const QString CarriedOutFormat = QStringLiteral("##,###,##0.00");

// Declared ahead because openMaster and openItems call them before their definitions further down.
QStringList sapdorinMasterSql();
QStringList sapdorinItemSql();

// Chooses how rendered() turns a Placement into text; AsRead prints the field's string untouched,
// with no cut or padding.
enum class Shown {
    AsRead,
    Literal,    // `field` is the text itself
    FirstChars, // the first `width` characters
    Money,      // MoneyFormat, PadLeft to `width`
    Weight,     // WeightFormat, PadLeft to `width`
};

// One fixed print position. `field` names a master-query column, or with Literal is the printed
// text; `width` matters only for FirstChars, Money and Weight and is left at zero elsewhere.
struct Placement {
    int line;
    int column;
    const char* field;
    Shown shown = Shown::AsRead;
    int width = 0;
};

// Placed on the first page of each invoice and again after every item break, from the master row,
// which does not move during an invoice.
constexpr Placement Header[] = {
    {2, 75, "XX", Shown::Literal},
    {7, 1, "DESCRICAO_NATUREZA_OPERACAO", Shown::FirstChars, 25},
    {7, 33, "CODIGO_NATUREZA_OPERACAO"},
    {10, 2, "RAZAO_SOCIAL_CLIENTE"},
    {10, 63, "CGC_CLIENTE"},
    {10, 86, "DATA_EMISSAO"},
    {12, 2, "ENDERECO_CLIENTE"},
    {12, 48, "BAIRRO_CLIENTE"},
    {12, 73, "CEP_CLIENTE"},
    {12, 86, "DATA_ENTRADA", Shown::FirstChars, 10},
    {14, 2, "CIDADE_CLIENTE"},
    {14, 45, "FONE_CLIENTE"},
    {14, 59, "UF_CLIENTE"},
    {14, 63, "INSCRICAO_ESTADUAL_CLIENTE"},
};

// Placed once per invoice, after the observations, so only the last page gets real values. Money
// and weight are left-padded to their widths so their right edges line up, and the "0,00" boxes
// are literals, not read from the query.
constexpr Placement Totals[] = {
    {42, 8, "BASE_ICMS", Shown::Money, 12},
    {42, 24, "IMPOSTO_ICMS", Shown::Money, 11},
    {42, 50, "0,00", Shown::Literal},
    {42, 70, "0,00", Shown::Literal},
    {42, 80, "TOTAL_PRODUTOS", Shown::Money, 16},
    {44, 8, "FRETE", Shown::Money, 12},
    {44, 24, "0,00", Shown::Literal},
    {44, 50, "0,00", Shown::Literal},
    {44, 70, "0,00", Shown::Literal},
    {44, 80, "VALOR_TOTAL", Shown::Money, 16},
    {47, 4, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {47, 58, "TIPO_FRETE"},
    {47, 75, "CGC_TRANSPORTADORA"},
    {49, 4, "ENDERECO_TRANSPORTADORA"},
    {49, 48, "CIDADE_TRANSPORTADORA"},
    {49, 71, "UF_TRANSPORTADORA"},
    {49, 75, "INSCRICAO_ESTADUAL_TRANSP"},
    {51, 10, "QUANTIDADE_VOLUMES"},
    {51, 20, "ESPECIE_VOLUMES"},
    {51, 72, "Peso_Bruto", Shown::Weight, 11},
    {51, 85, "Peso_Liquido", Shown::Weight, 11},
};

// In the boxes of the totals, the carrier and the volumes of every page but the last.
constexpr Placement AsteriskFiller[] = {
    {42, 8, "******", Shown::Literal},  {42, 24, "******", Shown::Literal},
    {42, 50, "******", Shown::Literal}, {42, 70, "******", Shown::Literal},
    {42, 82, "******", Shown::Literal}, {44, 8, "******", Shown::Literal},
    {44, 24, "******", Shown::Literal}, {44, 50, "******", Shown::Literal},
    {44, 70, "******", Shown::Literal}, {44, 82, "******", Shown::Literal},
    {47, 4, "****************", Shown::Literal},
    {47, 58, "***", Shown::Literal},
    {47, 60, "********", Shown::Literal},
    {47, 75, "***", Shown::Literal},
    {49, 4, "****************", Shown::Literal},
    {49, 48, "****************", Shown::Literal},
    {49, 71, "***", Shown::Literal},
    {49, 75, "*********", Shown::Literal},
    {51, 10, "***", Shown::Literal},
    {51, 20, "*****", Shown::Literal},
    {51, 72, "*******", Shown::Literal},
    {51, 85, "*******", Shown::Literal},
};

// Reads the named field of the query's current row as text; the name is converted from Latin-1.
QString fieldText(Query& q, const char* field)
{
    return q.fieldByName(QLatin1String(field)).asString();
}

double fieldNumber(Query& q, const char* field)
{
    return q.fieldByName(QLatin1String(field)).asFloat();
}

// 12 characters per inch, 6 lines per inch, 66 lines of 166 columns, raw output on.
void setUpPage(CharacterPrinter& rd)
{
    rd.setPitch(CharacterPrinter::Pitch12);
    rd.setLineSpacing(CharacterPrinter::SixLinesPerInch);
    rd.setLinesPerPage(66);
    rd.setColumns(166);
    rd.setRawOutput(true);
}

// Every case returns, so the throw after the switch is reached only if `shown` holds a value
// outside the enumerators.
QString rendered(Query& q, const Placement& p)
{
    switch (p.shown) {
    case Shown::AsRead:
        return fieldText(q, p.field);
    case Shown::Literal:
        return QString::fromUtf8(p.field);
    case Shown::FirstChars:
        return fieldText(q, p.field).left(p.width);
    case Shown::Money:
        return PadLeft(formatFloat(MoneyFormat, fieldNumber(q, p.field)), p.width);
    case Shown::Weight:
        return PadLeft(formatFloat(WeightFormat, fieldNumber(q, p.field)), p.width);
    }
    throw std::logic_error("unknown field rendering");
}

// Prints every row of the table in order against the query's current row; Literal rows ignore the
// query.
void place(CharacterPrinter& rd, Query& q, std::span<const Placement> table)
{
    for (const Placement& p : table)
        rd.print(p.line, p.column, rendered(q, p));
}

// Numbers are left-padded to fixed widths so they right-align (code to 5, quantity to 6, unit
// value to 10, total to 11, rate to 6), and the name is cut to 35 characters.
void printItemLine(CharacterPrinter& rd, Query& itens, int line)
{
    rd.print(line, 1, PadLeft(fieldText(itens, "CODIGO_MATERIAL"), 5));
    rd.print(line, 7, fieldText(itens, "NOME").left(35));
    rd.print(line, 48, fieldText(itens, "CODIGO_SITUACAO_TRIBUTARIA"));
    rd.print(line, 52, fieldText(itens, "UNIDADE_ENTRADA"));
    rd.print(line, 55, PadLeft(formatFloat(QuantityFormat, fieldNumber(itens, "QUANTIDADE_UND")), 6));
    rd.print(line, 65, PadLeft(formatFloat(UnitValueFormat, fieldNumber(itens, "VALOR_UNITARIO")), 10));
    rd.print(line, 79, PadLeft(formatFloat(ItemTotalFormat, fieldNumber(itens, "VALOR_TOTAL")), 11));
    const db::Field& rate = itens.fieldByName(QStringLiteral("ALIQUOTA_ICMS"));
    // The null check picks the format before asFloat is read, so a missing rate prints with
    // NullRateFormat.
    rd.print(line, 91, PadLeft(formatFloat(rate.isNull() ? NullRateFormat : RateFormat, rate.asFloat()), 6));
}

// Where the items have got to on the current page.
struct ItemPages {
    // Also the value returned to the caller as the last item line, since a break never follows the
    // last item.
    int line = LineBeforeFirstPage; // the line last printed on
    int itemsOnPage = 0;
    // Never reset, so once one page has opened with a carried total, every later page also holds
    // 13.
    int carryInLines = 0; // 1 once a page has opened with a carried total
    // Set when a page breaks and consumed by the next item, which then checks whether to print the
    // opening line.
    bool carryPending = false;
    // Sum of VALOR_TOTAL over every item printed so far on all pages of the invoice.
    double runningTotal = 0;
};

// A page that holds as many items as it can, and is followed by more, ends with the total so
// far, the asterisks in its boxes, and a new page with the header; that total opens the next
// page unless it is zero. The last item never breaks, so no page stands empty of items and no
// total is carried out to nothing.
int printItemsAndBreaks(CharacterPrinter& rd, Query& nota, Query& itens)
{
    ItemPages p;
    // The cursor advances inside the body so that eof, checked right after next(), tells whether
    // this item was the last one.
    for (itens.first(); !itens.eof();) {
        ++p.line;
        if (p.carryPending) {
            // Only the page's first line opens with the carried total.
            p.carryPending = false;
            if (p.runningTotal != 0) {
                rd.print(p.line, OpeningCarryColumn,
                         QStringLiteral("DE TRANSPORTE .....  ") + formatFloat(MoneyFormat, p.runningTotal));
                p.carryInLines = 1;
                ++p.line;
            }
        }
        ++p.itemsOnPage;
        printItemLine(rd, itens, p.line);
        // Added before the break check, so the closing total includes the page's last item.
        p.runningTotal += fieldNumber(itens, "VALOR_TOTAL");
        itens.next();

        if (p.itemsOnPage >= ItemsPerPage - p.carryInLines && !itens.eof()) {
            p.carryPending = true;
            // The closing total goes on the line right below the page's last item.
            ++p.line;
            rd.print(p.line, ClosingCarryColumn,
                     QStringLiteral("A TRANSPORTAR....    ") + formatFloat(CarriedOutFormat, p.runningTotal));
            // The asterisks fill the totals, carrier and volume boxes, so a page without totals
            // shows no blanks there.
            place(rd, nota, AsteriskFiller);
            rd.newPage();
            place(rd, nota, Header);
            p.line = LineAfterBreak;
            p.itemsOnPage = 0;
        }
    }
    return p.line;
}

// The observations' own lines, whole, from line 28 or, below more items, right after them.
void printObservations(CharacterPrinter& rd, const QString& observacoes, int lastItemLine)
{
    const int first = std::max(FirstObservationLine, lastItemLine + 1);
    // Each string returned by observationLines is printed whole on its own line, one line per
    // string.
    const QStringList lines = observationLines(observacoes);
    for (qsizetype j = 0; j < lines.size(); ++j)
        rd.print(first + int(j), ObservationColumn, lines[j]);
}

// Binds the invoice sequence plus the client and carrier taken from the host form, opens the
// statement and moves to its first row, where the outer loop in the print function starts.
std::unique_ptr<Query> openMaster(QObject* owner, double sequencial, const HostInvoiceForm& form)
{
    auto nota = newInvoiceQuery(owner, sapdorinMasterSql());
    nota->paramByName(QStringLiteral("sequencial_nota_entrada")).setAsFloat(sequencial);
    // The statement matches the carrier bound here only when the invoice's own carrier is null.
    nota->paramByName(QStringLiteral("CODIGO_CLIENTE")).setAsFloat(form.number(QStringLiteral("codigo_cliente")));
    nota->paramByName(QStringLiteral("TRANSPORTADORA"))
        .setAsFloat(form.number(QStringLiteral("sequencial_transportadora")));
    nota->open();
    nota->first();
    return nota;
}

// The sequence comes from the master's current row, not from the caller's argument, so this must
// run after the master is positioned.
std::unique_ptr<Query> openItems(QObject* owner, Query& nota)
{
    auto itens = newInvoiceQuery(owner, sapdorinItemSql());
    itens->paramByName(QStringLiteral("sequencial_nota_entrada")).setAsFloat(fieldNumber(nota, "sequencial_nota_entrada"));
    itens->paramByName(QStringLiteral("UF")).setAsString(fieldText(nota, "uf_cliente"));
    itens->open();
    return itens;
}

// Joins the invoice, its client (chosen by parameter), the operation nature (outer-joined) and a
// carrier. A null carrier name prints as 'O Mesmo'. For UF 'EX' the client's state registration,
// CEP and UF come back empty. QUANTIDADE_VOLUMES is the sum of the invoice's item quantities, and
// TIPO_FRETE is always '2'.
QStringList sapdorinMasterSql()
{
    return {
        QStringLiteral("SELECT NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,"),
        QStringLiteral("       NOTA_ENTRADA.NOTA_ENTRADA,"),
        QStringLiteral("       NOTA_ENTRADA.CODIGO_FORNECEDOR,"),
        QStringLiteral("       NOTA_ENTRADA.CODIGO_EMPRESA,"),
        QStringLiteral("       NOTA_ENTRADA.ESPECIE,"),
        QStringLiteral("       NOTA_ENTRADA.SERIE,"),
        QStringLiteral("       NOTA_ENTRADA.DATA_ENTRADA,"),
        QStringLiteral("       NOTA_ENTRADA.DATA_EMISSAO,"),
        QStringLiteral("       NOTA_ENTRADA.TOTAL_PRODUTOS,"),
        QStringLiteral("       NOTA_ENTRADA.VALOR_TOTAL,"),
        QStringLiteral("       NOTA_ENTRADA.OBSERVACOES observacoes_corpo,"),
        QStringLiteral("       NOTA_ENTRADA.DESCONTOS DESCONTO,"),
        QStringLiteral("       NOTA_ENTRADA.FRETE,"),
        QStringLiteral("       NOTA_ENTRADA.DESPESAS_ACESSORIAS,"),
        QStringLiteral("       NOTA_ENTRADA.USO_INTERNO,"),
        QStringLiteral("       DECODE(TRANSPORTADORA.RAZAO_SOCIAL,NULL,'O Mesmo', TRANSPORTADORA.RAZAO_SOCIAL) RAZAO_SOCIAL_TRANSPORTADORA,"),
        QStringLiteral("       TRANSPORTADORA.UF UF_TRANSPORTADORA,"),
        QStringLiteral("       TRANSPORTADORA.CGC CGC_TRANSPORTADORA,"),
        QStringLiteral("       TRANSPORTADORA.ENDERECO ||' '||TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,"),
        QStringLiteral("       TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA,"),
        QStringLiteral("       TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,"),
        QStringLiteral("       TRANSPORTADORA.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_TRANSP, "),
        QStringLiteral("       (select sum(quantidade_und) from mavren_mat.item_entrada where sequencial_nota_entrada = nota_entrada.sequencial_nota_entrada ) QUANTIDADE_VOLUMES,"),
        QStringLiteral("       NOTA_ENTRADA.ESPECIE_VOLUMES,"),
        QStringLiteral("       NOTA_ENTRADA.SITUACAO,"),
        QStringLiteral("       '2' TIPO_FRETE,"),
        QStringLiteral("       NOTA_ENTRADA.SEQUENCIAL_LANCAMENTO,"),
        QStringLiteral("       NOTA_ENTRADA.PESO_BRUTO,"),
        QStringLiteral("       NOTA_ENTRADA.PESO_LIQUIDO,"),
        QStringLiteral("       CLIENTE.CODIGO_CLIENTE,"),
        QStringLiteral("       CLIENTE.RAZAO_SOCIAL  RAZAO_SOCIAL_CLIENTE,"),
        QStringLiteral("       CLIENTE.NOME_FANTAZIA,"),
        QStringLiteral("       CLIENTE.ENDERECO ||' '|| CLIENTE.NUMERO ENDERECO_CLIENTE, "),
        QStringLiteral("       CLIENTE.BAIRRO BAIRRO_CLIENTE, "),
        QStringLiteral("       DECODE(CLIENTE.UF,'EX','',CLIENTE.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL_CLIENTE, "),
        QStringLiteral("       CLIENTE.CIDADE CIDADE_CLIENTE, "),
        QStringLiteral("       DECODE(CLIENTE.UF,'EX','',CLIENTE.CEP) CEP_CLIENTE, "),
        QStringLiteral("       DECODE(CLIENTE.UF,'EX','',CLIENTE.UF) UF_CLIENTE, "),
        QStringLiteral("       CLIENTE.CGC    CGC_CLIENTE,"),
        QStringLiteral("       CLIENTE.FONE FONE_CLIENTE,"),
        QStringLiteral("       CLIENTE.FAX FAX_CLIENTE,"),
        QStringLiteral("       CLIENTE.TIPO_PESSOA,"),
        QStringLiteral("       NOTA_ENTRADA.OBSERVACOES OBSERVACAO_NOTA,"),
        QStringLiteral("       MAVREN_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO,"),
        QStringLiteral("       NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO,"),
        QStringLiteral("       MAVREN_MAT.F_ALIQUOTA_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) ALIQUOTA_ICMS,"),
        QStringLiteral("       MAVREN_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_ICMS,"),
        QStringLiteral("       MAVREN_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) IMPOSTO_ICMS,"),
        QStringLiteral("       MAVREN_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_TOTAL_IPI"),
        QStringLiteral("  FROM MAVREN_MAT.NOTA_ENTRADA,"),
        QStringLiteral("       MAVREN_FIN.CLIENTE,"),
        QStringLiteral("       MAVREN_MAT.NATUREZA_OPERACAO,"),
        QStringLiteral("       MAVREN_VEN.TRANSPORTADORA"),
        QStringLiteral(" WHERE CLIENTE.CODIGO_CLIENTE =  :CODIGO_CLIENTE"),
        QStringLiteral("   AND NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO(+) = MAVREN_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)"),
        QStringLiteral("   AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada "),
        QStringLiteral("   AND ( (NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA) OR "),
        QStringLiteral("         ( (NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA IS NULL) and (TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = :TRANSPORTADORA) ) "),
        QStringLiteral("       ) "),
    };
}

// Items come back ordered by M.NOME, which is also the order they fill the pages in. ESTADO and
// the fiscal classification are outer-joined, and DESCONTO is always 0.
QStringList sapdorinItemSql()
{
    return {
        QStringLiteral("SELECT I.QUANTIDADE_UND,"),
        QStringLiteral("       I.UNIDADE_ENTRADA,"),
        QStringLiteral("       I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,"),
        QStringLiteral("       I.VALOR_TOTAL,"),
        QStringLiteral("       M.CODIGO_MATERIAL,"),
        QStringLiteral("       M.NOME,"),
        QStringLiteral("       C.CODIGO_NCM,"),
        QStringLiteral("       I.CODIGO_SITUACAO_TRIBUTARIA,"),
        QStringLiteral("       0 DESCONTO,"),
        QStringLiteral("       I.ICMS ALIQUOTA_ICMS "),
        QStringLiteral("  FROM MAVREN_MAT.ITEM_ENTRADA I,"),
        QStringLiteral("       MAVREN_MAT.MATERIAL M,"),
        QStringLiteral("       MAVREN_MAT.ESTADO ES, "),
        QStringLiteral("       MAVREN_FIS.CLASSIFICACAO_FISCAL C "),
        QStringLiteral(" WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL "),
        QStringLiteral("   AND I.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada "),
        QStringLiteral("   AND ES.UF (+) = :UF "),
        QStringLiteral("   AND C.ID_CLASSIFICACAO_FISCAL (+) = M.ID_CLASSIFICACAO_FISCAL "),
        QStringLiteral(" ORDER BY M.NOME "),
    };
}

} // namespace

// Runs in this order: open the master, set up the page, open the report, then for each master row
// number the invoice, place the header, items, observations and totals, and move on.
void imprime_nota_entrada_sapdorin(QObject* owner, CharacterPrinter* printer, double sequencial)
{
    CharacterPrinter& rd = printComponent(printer);
    const HostInvoiceForm form(owner, sequencial);
    runPrint(rd, [&] {
        auto nota = openMaster(owner, sequencial, form);
        setUpPage(rd);
        openReport(rd, SetupDialog::AfterOpen);

        while (!nota->eof()) {
            // Numbered, marked and committed before any line is placed; the form carries the
            // number pre-printed, so it is stored and not printed.
            selfNumberedInvoice(form, *nota, SelfNumbering{});
            // Opened per invoice, after numbering, from the current master row.
            auto itens = openItems(owner, *nota);
            place(rd, *nota, Header);
            const int lastItemLine = printItemsAndBreaks(rd, *nota, *itens);
            // Receives the last item line, so observations below a long item list start right
            // after it.
            printObservations(rd, fieldText(*nota, "observacoes_corpo"), lastItemLine);
            place(rd, *nota, Totals);

            nota->next();
            // A new page is started only between invoices, so the last one leaves no trailing
            // page, in keeping with closeReportWithoutNewPage.
            if (!nota->eof())
                rd.newPage();
        }
        // The master query is released inside the run, before the report is closed.
        nota.reset();
        closeReportWithoutNewPage(rd, SetupDialog::AfterOpen);
    });
}

} // namespace mavren::printing
