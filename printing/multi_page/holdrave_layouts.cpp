/*
 * Prints incoming invoices on the two Holdrave forms, which differ in their item columns and in
 * the IPI variants of their statements. printHoldrave opens the rural property the host form
 * names, then the master statement for the host form's client, with the property's address bound
 * in when one was found. For each master row it numbers the invoice through selfNumberedInvoice,
 * opens that invoice's items and hands them to a fresh HoldraveRun. HoldraveRun places the header,
 * the item lines, the observations, the totals and the footer. When items fill a page, it writes a
 * carry-out total, fills the total cells with asterisks, turns the page and opens the next page
 * with a carry-in line.
 */
#include "printing/multi_page/holdrave_layouts.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "platform/print/character_printer.h"
#include "printing/fixed_width_text.h"
#include "printing/full_page/form_fields.h"
#include "printing/host_invoice_form.h"
#include "printing/print_formats.h"
#include "printing/print_run.h"
#include "printing/self_numbering.h"

#include <cmath>
#include <span>

namespace mavren::printing {

namespace {

using db::Query;
using format::formatFloat;
using print::CharacterPrinter;

// Passed to the self numbering; the statements below carry the same text in their SQL.
const QString Tag = QStringLiteral("/*PRG# 1688*/");
// Only the rural property statement's nvl() produces this text; the client's own columns come
// through as read.
const QString MissingText = QStringLiteral("null"); // what nvl() gives a property's missing district, city, state
const QString MoneyPattern = QStringLiteral("###,###,##0.00");
// One digit group narrower than MoneyPattern; only the carry-out line uses it.
const QString CarryOutPattern = QStringLiteral("##,###,##0.00");
const QString WeightPattern = QStringLiteral("#,##0.000");

constexpr int StartLine = 18; // the line before the first item line of every page
constexpr int ItemsPerPage = 19; // on the first page; one less below an opening carry-over line
// Only estimates the page count as ceil(rows / 20): 25 items give 2 pages, 20 items give 1. The
// actual breaks come from ItemsPerPage.
constexpr int PageDivisor = 20;
// Both the carry-out and the carry-in lines start at this column.
constexpr int CarryColumn = 32;
constexpr int ObservationColumn = 33;
constexpr int ObservationWidth = 80;
constexpr int FirstObservationLine = 36;

// The pitch and line spacing the form is printed at; the engine gets these through setPageGeometry
// before the report opens.
constexpr PageGeometry HoldraveGeometry{CharacterPrinter::Pitch17, 137, 68, CharacterPrinter::EightLinesPerInch,
                                        false};

// One column of an item line: the field through `pattern` (as read without one), its first
// `firstCharacters`, then PadLeft to `width` (0: neither). A rate takes "0%", or "###%" when
// it is null, which leaves the percent sign alone.
struct ItemField {
    int column;
    const char* field;
    const char* pattern = nullptr;
    int width = 0;
    int firstCharacters = 0;
    bool rate = false;
};

// The first form's eight columns. A quantity padded to 10 from column 95 ends at column 104,
// before the unit value at 107, so nothing overlaps here.
constexpr ItemField HoldraveItem[] = {
    {24, "CODIGO_MATERIAL", "######", 7},
    {33, "NOME", nullptr, 0, 34},
    {89, "CODIGO_SITUACAO_TRIBUTARIA"},
    {93, "UNIDADE_ENTRADA"},
    {95, "QUANTIDADE_UND", "##0.000#", 10},
    {107, "VALOR_UNITARIO", "###,###,##0.00", 10},
    {122, "VALOR_TOTAL", "###,###,##0.00", 11},
    {133, "ALIQUOTA_ICMS", nullptr, 5, 0, true},
};

// Placed in this order, each at its column: where a text runs into the next column, the next
// one covers the cells it takes.
constexpr ItemField HoldraveNovoItem[] = {
    {24, "CODIGO_MATERIAL", "######", 7},
    {33, "NOME", nullptr, 0, 34},
    {80, "CODIGO_SITUACAO_TRIBUTARIA"},
    {88, "UNIDADE_ENTRADA"},
    {89, "QUANTIDADE_UND", "##0.000#", 10},
    {96, "VALOR_UNITARIO", "###,###,##0.00", 10},
    {111, "VALOR_TOTAL", "###,###,##0.00", 11},
    {123, "ALIQUOTA_ICMS", nullptr, 3, 0, true},
    {127, "ALIQUOTA_IPI", nullptr, 3, 0, true},
    {129, "VALOR_IPI", "###,##0.00", 9},
};

// novo picks the statements' IPI variants; item lists the columns that printItem places in order.
struct Layout {
    bool novo;
    std::span<const ItemField> item;
};

constexpr Layout Holdrave{false, HoldraveItem};
constexpr Layout HoldraveNovo{true, HoldraveNovoItem};

struct Placement {
    int line;
    int column;
    const char* text;
};

constexpr Placement AsteriskFiller[] = {
    {41, 24, "******"}, {41, 52, "******"}, {41, 72, "******"}, {41, 94, "******"}, {41, 114, "******"},
    {43, 24, "******"}, {43, 52, "******"}, {43, 94, "******"}, {43, 114, "******"},
    {46, 24, "****************"}, {46, 109, "***"}, {46, 114, "********"},
    {48, 24, "****************"}, {48, 81, "*******"}, {48, 114, "*********"},
    {50, 30, "***"}, {50, 46, "*****"}, {50, 64, "DIVERSAS"}, {50, 102, "*******"}, {50, 119, "*******"},
};

QString text(Query& q, const char* field)
{
    return q.fieldByName(QLatin1String(field)).asString();
}

// Formats the field as a number, then right-aligns it to width. BASE_ICMS from column 24 with
// width 15 ends at column 38.
QString padded(Query& q, const char* field, const QString& pattern, int width)
{
    return PadLeft(formatFloat(pattern, q.fieldByName(QLatin1String(field)).asFloat()), width);
}

// The text of an item column, before PadLeft.
QString rendered(Query& items, const ItemField& f)
{
    const db::Field& value = items.fieldByName(QLatin1String(f.field));
    QString shown;
    // A rate column has no pattern, so its test comes first.
    if (f.rate)
        shown = formatFloat(value.isNull() ? QStringLiteral("###%") : QStringLiteral("0%"), value.asFloat());
    else if (f.pattern)
        shown = formatFloat(QLatin1String(f.pattern), value.asFloat());
    else
        shown = value.asString();
    // The cut comes before any padding: a 40-character NOME keeps its first 34 characters.
    return f.firstCharacters > 0 ? shown.left(f.firstCharacters) : shown;
}

// A right-aligned column is placed from its first character, where PadLeft would put it: its
// padding blanks would otherwise blank the end of the column before it where the form's columns
// overlap (HoldraveNovo's quantity runs from 89 to 98, its unit value from 96), and every
// quantity would lose its decimals.
void placeItemField(CharacterPrinter& rd, int line, const ItemField& f, const QString& text)
{
    // A column without a width is left-aligned and goes at its column as rendered.
    if (f.width <= 0) {
        rd.print(line, f.column, text);
        return;
    }
    const QString aligned = PadLeft(text, f.width);
    qsizetype blanks = 0;
    while (blanks < aligned.size() && aligned.at(blanks) == u' ')
        ++blanks;
    // Example: a 5-character quantity padded to 10 has 5 leading blanks, so it prints at column 95
    // + 5 = 100 without them.
    rd.print(line, f.column + int(blanks), aligned.mid(blanks));
}

// A district, city or state that the property lacks is left out.
void printUnlessMissing(CharacterPrinter& rd, int line, int column, const QString& value)
{
    if (value != MissingText)
        rd.print(line, column, value);
}

// The state of a run over the items, reset for each master row.
class HoldraveRun {
public:
    // Holds references, so rd, the layout and nota must outlive the run. number is the value the
    // self numbering returned; every header and footer prints it.
    HoldraveRun(CharacterPrinter& rd, const Layout& layout, Query& nota, bool propertyFound, double number)
        : m_rd(rd), m_layout(layout), m_nota(nota), m_propertyFound(propertyFound), m_number(number)
    {
    }

    void printInvoice(Query& items);

private:
    enum class Header { FirstPage, Continuation };
    void printHeader(Header which);
    void printItem(Query& items);
    void afterItem();
    void printObservations();
    void printTotalsAndCarrier();
    void printFooter();
    void printAsteriskFiller();

    CharacterPrinter& m_rd;
    const Layout& m_layout;
    Query& m_nota;
    bool m_propertyFound;
    double m_number;

    // The last line written; each item advances it first, so a page's first item line is 19.
    int m_line = StartLine;
    // printHeader resets this count, and the break test compares against it.
    int m_itemsOnPage = 0;
    // Set to 1 by the first carry-in line and never cleared, so every page after the first holds
    // 18 items.
    int m_carryInLines = 0;
    // Set at a break and consumed by the next item, which prints the carry-in line above itself.
    bool m_carryPending = false;
    // The sum over the whole invoice, not per page, so each carry line shows all items so far.
    double m_runningTotal = 0;
    // At most 1 means the break test never fires.
    double m_pageCount = 0;
    // Breaks still allowed; the count starts at the page count and drops by one per page turned.
    double m_breaksLeft = 0;
};

void HoldraveRun::printInvoice(Query& items)
{
    // The rows are counted by walking the query, since the page count is needed before the first
    // item; the printing loop rewinds with first().
    int rows = 0;
    for (items.first(); !items.eof(); items.next())
        ++rows;
    // Example: 45 items give ceil(2.25) = 3.
    m_pageCount = std::ceil(double(rows) / PageDivisor);
    m_breaksLeft = m_pageCount;
    printHeader(Header::FirstPage);

    for (items.first(); !items.eof(); items.next()) {
        printItem(items);
        afterItem();
    }
    printObservations();
    printTotalsAndCarrier();
    printFooter();
}

void HoldraveRun::printHeader(Header which)
{
    const QString number = shownInvoiceNumber(m_number);
    m_rd.print(3, 130, number);
    m_rd.print(3, 112, QStringLiteral("X"));
    // Cut to 25 characters, so from column 24 the text ends at column 48, before the code at
    // column 50.
    m_rd.print(8, 24, text(m_nota, "DESCRICAO_NATUREZA_OPERACAO").left(25));
    m_rd.print(8, 50, text(m_nota, "CODIGO_NATUREZA_OPERACAO"));
    m_rd.print(11, 24, text(m_nota, "CODIGO_CLIENTE") + QStringLiteral("- ") + text(m_nota, "RAZAO_SOCIAL_CLIENTE"));
    // The property's document replaces CGC_CLIENTE only when a property was found and its CNPJ is
    // not empty.
    const QString propertyDocument = m_propertyFound ? text(m_nota, "CNPJ_PROPRIEDADE") : QString();
    m_rd.print(11, 101, propertyDocument.isEmpty() ? text(m_nota, "CGC_CLIENTE") : propertyDocument);
    m_rd.print(11, 126, text(m_nota, "DATA_EMISSAO"));
    m_rd.print(13, 24, text(m_nota, "ENDERECO_CLIENTE"));
    printUnlessMissing(m_rd, 13, 81, text(m_nota, "BAIRRO_CLIENTE"));
    const QString cep = text(m_nota, "CEP_CLIENTE");
    // The first page prints the CEP as read; continuation pages split it 5 + 3, so 12345678
    // becomes 12345-678.
    m_rd.print(13, 109, which == Header::FirstPage ? cep : cep.mid(0, 5) + u'-' + cep.mid(5, 3));
    const QString entrada = text(m_nota, "DATA_ENTRADA");
    m_rd.print(13, 126, entrada.mid(0, 10));
    printUnlessMissing(m_rd, 15, 24, text(m_nota, "CIDADE_CLIENTE"));
    m_rd.print(15, 75, text(m_nota, "FONE_CLIENTE"));
    printUnlessMissing(m_rd, 15, 92, text(m_nota, "UF_CLIENTE"));
    m_rd.print(15, 102, text(m_nota, "INSCRICAO_ESTADUAL_CLIENTE"));
    m_rd.print(15, 126, entrada.mid(10, 20));
    // Each header restarts the item lines and the page's count, on the first page and on
    // continuations alike.
    m_line = StartLine;
    m_itemsOnPage = 0;
}

void HoldraveRun::printItem(Query& items)
{
    // The line advances before any carry line, so a carry-in line takes the page's first item line
    // and the item moves one line down.
    ++m_line;
    // Nothing carried (a zero total at the break): the page opens without a carry-over line,
    // and none turns up further down it once the total grows.
    if (m_carryPending && m_runningTotal == 0)
        m_carryPending = false;
    if (m_carryPending) {
        m_rd.print(m_line, CarryColumn,
                   QStringLiteral("DE TRANSPORTE .....  ") + formatFloat(MoneyPattern, m_runningTotal));
        m_carryPending = false;
        m_carryInLines = 1;
        ++m_line;
    }
    ++m_itemsOnPage;
    // The columns are placed in the layout's order, so a later column covers any earlier text that
    // runs into it.
    for (const ItemField& f : m_layout.item)
        placeItemField(m_rd, m_line, f, rendered(items, f));
    // The item is added after it prints, so a carry line at a break includes the item just placed.
    m_runningTotal += items.fieldByName(QStringLiteral("valor_total")).asFloat();
}

// The break test runs after every item, the last one included.
void HoldraveRun::afterItem()
{
    if (m_itemsOnPage < ItemsPerPage - m_carryInLines || m_pageCount <= 1)
        return;
    // The carry-out goes on the line below the page's last item. If that item was the invoice's
    // last, the page still turns, and the totals follow on a page with the header only.
    m_carryPending = true;
    ++m_line;
    m_rd.print(m_line, CarryColumn, QStringLiteral("A TRANSPORTAR....    ") + formatFloat(CarryOutPattern, m_runningTotal));
    // Once the breaks taken equal the estimated pages, a full page gets only its carry-out line,
    // and the items keep going down that page.
    if (m_breaksLeft == 0)
        return;
    // The filler and footer belong to the page being left, so they come before newPage;
    // printHeader then resets the line and count for the new page.
    printAsteriskFiller();
    printFooter();
    m_rd.newPage();
    printHeader(Header::Continuation);
    --m_breaksLeft;
}

// Three pieces of 80 characters on lines 36 to 38, among the item lines there; the rest is
// not printed.
void HoldraveRun::printObservations()
{
    // pieces.value() gives an empty text for a piece that cutIntoPieces did not return, and an
    // empty piece is skipped.
    const QStringList pieces = cutIntoPieces(text(m_nota, "observacoes_corpo"), ObservationWidth, 3);
    for (int i = 0; i < 3; ++i) {
        const QString piece = i == 2 ? pieces.value(i).trimmed() : pieces.value(i);
        if (!piece.isEmpty())
            m_rd.print(FirstObservationLine + i, ObservationColumn, piece);
    }
}

void HoldraveRun::printTotalsAndCarrier()
{
    // Written once, after every item, so only the invoice's last page shows the totals and
    // carrier. Cells with no value read get a fixed "0,00".
    m_rd.print(41, 24, padded(m_nota, "BASE_ICMS", MoneyPattern, 15));
    m_rd.print(41, 41, padded(m_nota, "IMPOSTO_ICMS", MoneyPattern, 15));
    m_rd.print(41, 72, QStringLiteral("0,00"));
    m_rd.print(41, 94, QStringLiteral("0,00"));
    m_rd.print(41, 105, padded(m_nota, "TOTAL_PRODUTOS", MoneyPattern, 21));
    m_rd.print(43, 24, padded(m_nota, "FRETE", MoneyPattern, 15));
    m_rd.print(43, 52, QStringLiteral("0,00"));
    m_rd.print(43, 94, QStringLiteral("0,00"));
    m_rd.print(43, 105, padded(m_nota, "VALOR_TOTAL", MoneyPattern, 21));
    m_rd.print(46, 24, text(m_nota, "RAZAO_SOCIAL_TRANSPORTADORA"));
    m_rd.print(46, 91, text(m_nota, "TIPO_FRETE"));
    m_rd.print(46, 109, text(m_nota, "UF_TRANSPORTADORA"));
    m_rd.print(46, 114, text(m_nota, "CGC_TRANSPORTADORA"));
    m_rd.print(48, 24, text(m_nota, "ENDERECO_TRANSPORTADORA"));
    m_rd.print(48, 81, text(m_nota, "CIDADE_TRANSPORTADORA"));
    m_rd.print(50, 30, text(m_nota, "QUANTIDADE_VOLUMES"));
    m_rd.print(50, 46, text(m_nota, "ESPECIE_VOLUMES"));
    m_rd.print(50, 102, padded(m_nota, "Peso_Bruto", WeightPattern, 9));
    m_rd.print(50, 119, padded(m_nota, "Peso_Liquido", WeightPattern, 9));
}

void HoldraveRun::printFooter()
{
    // Printed on every page: on each break and once more after the totals.
    m_rd.print(53, 78, QStringLiteral("CODIGO DO POSTO FISCAL: 521-6"));
    m_rd.print(64, 124, shownInvoiceNumber(m_number));
}

void HoldraveRun::printAsteriskFiller()
{
    for (const Placement& p : AsteriskFiller)
        m_rd.print(p.line, p.column, QLatin1String(p.text));
}

// Opened even when the host form names no property. An empty result is what sends the client's own
// address to the master statement.
std::unique_ptr<Query> openRuralProperty(QObject* owner, const HostInvoiceForm& form)
{
    auto property = newInvoiceQuery(owner, holdraveRuralPropertySql());
    property->paramByName(QStringLiteral("propriedade")).setAsFloat(form.idPropriedadeRural());
    property->open();
    return property;
}

std::unique_ptr<Query> openMaster(QObject* owner, double sequencial, const HostInvoiceForm& form, Query& property,
                                  const Layout& layout)
{
    // The statement's text depends on this flag, so the flag is fixed before the query is built
    // and bound.
    const bool propertyFound = !property.isEmpty();
    auto nota = newInvoiceQuery(owner, holdraveMasterSql(propertyFound, layout.novo));
    nota->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setAsFloat(sequencial);
    nota->paramByName(QStringLiteral("CODIGO_CLIENTE")).setAsFloat(form.number(QStringLiteral("codigo_cliente")));
    // With a property, seven of its columns are bound as the client's address, registration,
    // document, city, CEP and state, keeping the client's result column names.
    if (propertyFound) {
        const std::pair<const char*, const char*> fromProperty[] = {
            {"ENDERECO_CLIENTE", "endereco"}, {"BAIRRO_CLIENTE", "bairro"},
            {"INSCRICAO_ESTADUAL_CLIENTE", "inscricao_produtor"}, {"CNPJ_PROPRIEDADE", "CNPJ"},
            {"CIDADE_CLIENTE", "cidade"}, {"CEP_CLIENTE", "cep"}, {"UF_CLIENTE", "uf"},
        };
        for (const auto& [param, column] : fromProperty)
            nota->paramByName(QLatin1String(param)).setAsString(text(property, column));
    }
    nota->open();
    // Positioned on the first row, which printHoldrave's loop reads from.
    nota->first();
    return nota;
}

std::unique_ptr<Query> openItems(QObject* owner, Query& nota, const Layout& layout)
{
    auto items = newInvoiceQuery(owner, holdraveItemSql(layout.novo));
    // The sequence is bound from the master row, not from the entry point's argument. The UF comes
    // from the master row too, so with a property it is the bound UF, possibly the text "null".
    items->paramByName(QStringLiteral("sequencial_nota_entrada"))
        .setAsFloat(nota.fieldByName(QStringLiteral("sequencial_nota_entrada")).asFloat());
    items->paramByName(QStringLiteral("UF")).setAsString(text(nota, "uf_cliente"));
    items->open();
    return items;
}

// The invoice is numbered (or keeps its number), marked and committed before the first line of
// its pages is placed. An output that fails at the close leaves it numbered: the number is the
// company's and stays with the invoice, and a reprint prints it again.
void printHoldrave(QObject* owner, CharacterPrinter* printer, double sequencial, const Layout& layout)
{
    CharacterPrinter& rd = printComponent(printer);
    const HostInvoiceForm form(owner, sequencial);
    runPrint(rd, [&] {
        auto property = openRuralProperty(owner, form);
        auto nota = openMaster(owner, sequencial, form, *property, layout);
        const bool propertyFound = !property->isEmpty();

        // The geometry is set before the report opens; neither the open nor the close shows the
        // set-up dialog.
        setPageGeometry(rd, HoldraveGeometry);
        openReport(rd, SetupDialog::Never);

        // Numbers and prints each row the master statement returns, with a new page between rows
        // but none after the last.
        while (!nota->eof()) {
            // The rural property's id goes to the numbering only when a property was found.
            SelfNumbering numbering{.tag = Tag, .ruralProperty = std::nullopt};
            if (propertyFound)
                numbering.ruralProperty = property->fieldByName(QStringLiteral("id_propriedade_rural")).asFloat();
            // Numbering happens before the items are opened or any line is placed.
            const double number = selfNumberedInvoice(form, *nota, numbering);

            auto items = openItems(owner, *nota, layout);
            // A new run per master row starts its line, count and total from zero.
            HoldraveRun(rd, layout, *nota, propertyFound, number).printInvoice(*items);

            nota->next();
            if (!nota->eof())
                rd.newPage();
        }
        nota->close();
        // Each row already placed its own pages, so the report closes without adding one.
        closeReportWithoutNewPage(rd, SetupDialog::Never);
    });
}

} // namespace

void ImprimeNotaEntradaHoldrave(QObject* owner, CharacterPrinter* printer, double sequencial)
{
    printHoldrave(owner, printer, sequencial, Holdrave);
}

void ImprimeNotaEntradaHoldraveNovo(QObject* owner, CharacterPrinter* printer, double sequencial)
{
    printHoldrave(owner, printer, sequencial, HoldraveNovo);
}

// nvl() turns a missing district, city or state into the text "null", which the header skips. The
// producer's registration stands in when the state registration is null.
QStringList holdraveRuralPropertySql()
{
    return {
        QStringLiteral("select /*PRG# 1688*/ endereco, "),
        QStringLiteral(" nvl(bairro,'null') bairro, "),
        QStringLiteral(" DECODE(INSCRICAO_ESTADUAL, NULL, INSCRICAO_PRODUTOR, INSCRICAO_ESTADUAL) INSCRICAO_PRODUTOR, "),
        QStringLiteral(" CNPJ, "),
        QStringLiteral(" nvl(cidade, 'null') cidade, "),
        QStringLiteral(" cep, "),
        QStringLiteral(" nvl(uf, 'null') uf, "),
        QStringLiteral(" id_propriedade_rural "),
        QStringLiteral(" from mavren_coop.propriedade_rural"),
        QStringLiteral(" where id_propriedade_rural  = :propriedade"),
    };
}

// The client is taken by the bound code, not joined to the invoice. The carrier is outer-joined,
// so an invoice without one still gives a row, named "O Mesmo". The nature of operation is
// outer-joined as well, through NATUREZA_DEVOLUCAO.
QStringList holdraveMasterSql(bool propertyFound, bool novo)
{
    QStringList sql{
        QStringLiteral("SELECT /*PRG# 1688*/ "),
        QStringLiteral("       NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,"),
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
    };
    // The property's values come back as bound parameters under the client's column names.
    if (propertyFound) {
        sql << QStringLiteral("       :ENDERECO_CLIENTE ENDERECO_CLIENTE,")
            << QStringLiteral("       :BAIRRO_CLIENTE BAIRRO_CLIENTE,")
            << QStringLiteral("       :INSCRICAO_ESTADUAL_CLIENTE INSCRICAO_ESTADUAL_CLIENTE,")
            << QStringLiteral("       :CNPJ_PROPRIEDADE CNPJ_PROPRIEDADE,")
            << QStringLiteral("       :CIDADE_CLIENTE CIDADE_CLIENTE,")
            << QStringLiteral("       :CEP_CLIENTE CEP_CLIENTE,")
            << QStringLiteral("       :UF_CLIENTE UF_CLIENTE,");
    } else {
        // The two forms differ only by a blank after the second ||. For a client in UF 'EX', the
        // registration, CEP and UF come out empty.
        sql << (novo ? QStringLiteral("       CLIENTE.ENDERECO ||' '|| CLIENTE.NUMERO ENDERECO_CLIENTE, ")
                     : QStringLiteral("       CLIENTE.ENDERECO ||' '||CLIENTE.NUMERO ENDERECO_CLIENTE, "))
            << QStringLiteral("       CLIENTE.BAIRRO BAIRRO_CLIENTE, ")
            << QStringLiteral("       DECODE(CLIENTE.UF,'EX','',CLIENTE.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL_CLIENTE, ")
            << QStringLiteral("       CLIENTE.CIDADE CIDADE_CLIENTE, ")
            << QStringLiteral("       DECODE(CLIENTE.UF,'EX','',CLIENTE.CEP) CEP_CLIENTE, ")
            << QStringLiteral("       DECODE(CLIENTE.UF,'EX','',CLIENTE.UF) UF_CLIENTE, ");
    }
    sql << QStringLiteral("       CLIENTE.CGC CGC_CLIENTE,")
        << QStringLiteral("       CLIENTE.FONE FONE_CLIENTE,")
        << QStringLiteral("       CLIENTE.FAX FAX_CLIENTE,")
        << QStringLiteral("       CLIENTE.TIPO_PESSOA,")
        << QStringLiteral("       NOTA_ENTRADA.OBSERVACOES OBSERVACAO_NOTA,")
        << QStringLiteral("       MAVREN_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO,")
        << QStringLiteral("       NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO,")
        << QStringLiteral("       MAVREN_MAT.F_ALIQUOTA_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) ALIQUOTA_ICMS,")
        << QStringLiteral("       MAVREN_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_ICMS,")
        << QStringLiteral("       MAVREN_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) IMPOSTO_ICMS,")
        << QStringLiteral("       MAVREN_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_TOTAL_IPI")
        << QStringLiteral("  FROM MAVREN_MAT.NOTA_ENTRADA,")
        << QStringLiteral("       MAVREN_FIN.CLIENTE,")
        << QStringLiteral("       MAVREN_MAT.NATUREZA_OPERACAO,")
        << QStringLiteral("       MAVREN_VEN.TRANSPORTADORA")
        << QStringLiteral(" WHERE CLIENTE.CODIGO_CLIENTE                        = :CODIGO_CLIENTE")
        << QStringLiteral("   AND NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO(+) = MAVREN_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)")
        << QStringLiteral("   AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA          = :SEQUENCIAL_NOTA_ENTRADA ")
        << QStringLiteral("   AND NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA        = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA (+) ");
    return sql;
}

QStringList holdraveItemSql(bool novo)
{
    QStringList sql{
        QStringLiteral("SELECT /*PRG# 1688*/ I.QUANTIDADE_UND,"),
        QStringLiteral("       I.UNIDADE_ENTRADA,"),
        QStringLiteral("       I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,"),
        QStringLiteral("       I.VALOR_TOTAL,"),
        QStringLiteral("       M.CODIGO_MATERIAL,"),
        QStringLiteral("       M.NOME,"),
        QStringLiteral("       C.CODIGO_NCM,"),
        QStringLiteral("       I.CODIGO_SITUACAO_TRIBUTARIA,"),
        QStringLiteral("       0 DESCONTO,"),
    };
    // The new form adds the item's IPI rate and value, which HoldraveNovoItem places in its last
    // two columns.
    if (novo)
        sql << QStringLiteral("       I.ICMS ALIQUOTA_ICMS,") << QStringLiteral("       I.IPI ALIQUOTA_IPI,")
            << QStringLiteral("       I.VALOR_IPI ");
    else
        sql << QStringLiteral("       I.ICMS ALIQUOTA_ICMS");
    // Ordered by the material's name, which fixes which items fall on each page and in each carry
    // total.
    sql << QStringLiteral("  FROM MAVREN_MAT.ITEM_ENTRADA I,")
        << QStringLiteral("       MAVREN_MAT.MATERIAL M,")
        << QStringLiteral("       MAVREN_MAT.ESTADO ES, ")
        << QStringLiteral("       MAVREN_FIS.CLASSIFICACAO_FISCAL C ")
        << QStringLiteral(" WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL ")
        << QStringLiteral("   AND I.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada ")
        << QStringLiteral("   AND ES.UF (+) = :UF ")
        << QStringLiteral("   AND C.ID_CLASSIFICACAO_FISCAL (+) = M.ID_CLASSIFICACAO_FISCAL ")
        << QStringLiteral(" ORDER BY M.NOME ");
    return sql;
}

} // namespace mavren::printing
