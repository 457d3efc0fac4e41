#include "printing/full_page/U_Impressao_Nota_Entrada_OsquineCP.h"

#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/form_boxes.h"
#include "printing/full_page/full_page_form.h"
#include "printing/self_numbering.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

const QString Tag = QStringLiteral("/*PRG #7591*/");

// One plus the company's highest 'NF' number outside returns; with the sales parameter
// controla_numeracao_nota at 1, within the species and series of its sales parameters.
QStringList numberingSql()
{
    return {
        QStringLiteral(
            " SELECT %1 DECODE(p.controla_numeracao_nota, 1, b_nota_entrada, a_nota_entrada ) nota_entrada, ")
            .arg(Tag),
        QStringLiteral("DECODE(p.controla_numeracao_nota, 1, b_data_emissao, a_data_emissao) ultima_data_faturamento "),
        QStringLiteral("FROM ( SELECT (nvl(MAX(b.nota_entrada),0) + 1 ) b_nota_entrada, "),
        QStringLiteral("(nvl(MAX(a.nota_entrada),0) + 1 ) a_nota_entrada, "),
        QStringLiteral("(NVL(MAX(b.data_emissao),TRUNC(SYSDATE))) b_data_emissao, "),
        QStringLiteral("(NVL(MAX(a.data_emissao),TRUNC(SYSDATE))) a_data_emissao "),
        QStringLiteral("FROM ( "),
        QStringLiteral("SELECT MAX(ns.nota_entrada) nota_entrada, "),
        QStringLiteral("MAX(data_emissao) data_emissao "),
        QStringLiteral("FROM mavren_mat.nota_entrada ns "),
        QStringLiteral("WHERE ns.codigo_empresa = :empresa "),
        QStringLiteral("AND ns.especie        = 'NF' "),
        QStringLiteral("AND ns.origem         <> 'D' "),
        QStringLiteral(") a, "),
        QStringLiteral("( "),
        QStringLiteral("SELECT MAX(nota_entrada) nota_entrada, "),
        QStringLiteral("MAX(data_emissao) data_emissao "),
        QStringLiteral("FROM mavren_mat.nota_entrada ns1, "),
        QStringLiteral("mavren_ven.parametros r "),
        QStringLiteral("WHERE r.codigo_empresa   = ns1.codigo_empresa "),
        QStringLiteral("AND ns1.codigo_empresa = :empresa "),
        QStringLiteral("AND ns1.especie        = r.especie "),
        QStringLiteral("AND ns1.serie          = r.serie "),
        QStringLiteral("AND ns1.origem         <> 'D' "),
        QStringLiteral(") b "),
        QStringLiteral("), "),
        QStringLiteral("mavren_ven.parametros p "),
        QStringLiteral("WHERE p.codigo_empresa = :empresa "),
    };
}

// A company without sales parameters has no numbering of its own series: its invoices
// follow its 'NF' numbers, as when the parameter is not 1.
QStringList numberingWithoutParametersSql()
{
    return {
        QStringLiteral(" SELECT %1 (nvl(MAX(ns.nota_entrada),0) + 1 ) nota_entrada ").arg(Tag),
        QStringLiteral("FROM mavren_mat.nota_entrada ns "),
        QStringLiteral("WHERE ns.codigo_empresa = :empresa "),
        QStringLiteral("AND ns.especie        = 'NF' "),
        QStringLiteral("AND ns.origem         <> 'D' "),
    };
}

double nextInvoiceNumber(QObject* owner, double company)
{
    auto numbering = newInvoiceQuery(owner, numberingSql());
    numbering->paramByName(QStringLiteral("empresa")).setAsFloat(company);
    numbering->open();
    if (numbering->isEmpty()) {
        numbering = newInvoiceQuery(owner, numberingWithoutParametersSql());
        numbering->paramByName(QStringLiteral("empresa")).setAsFloat(company);
        numbering->open();
    }
    return fieldNumber(*numbering, "nota_entrada");
}

// The number of an invoice not printed before: drawn in the numbering frame, and stored with
// the mark (whose block commits, which ends the lock) before the set-up dialog and the output.
// An output that fails takes both back.
PlacedInvoice numberInvoice(Row& row)
{
    db::Query& master = row.query();
    if (fieldText(master, "USO_INTERNO") == QLatin1String("I"))
        return {};
    const double sequence = fieldNumber(master, "SEQUENCIAL_NOTA_ENTRADA");
    const double company = fieldNumber(master, "CODIGO_EMPRESA");
    const NumberingFrame frame{
        .database = nullptr,
        .formQuery = nullptr,
        .draw = [&] { return nextInvoiceNumber(master.parent(), company); },
        .store =
            [&](double number) {
                markPrinted(markingBlockSql({.tag = Tag, .aligned = true, .setsNumber = true}), sequence, number);
            },
    };
    const DrawnNumber drawn = drawInvoiceNumber(sequence, frame);
    row.setNumber("NOTA_ENTRADA", drawn.number);
    if (!drawn.isNew)
        return {};
    return {.marking = Marking::NumberedUntilOutput,
            .number = drawn.number,
            .previousNumber = master.fieldByName(QStringLiteral("NOTA_ENTRADA")).value()};
}

// Raw output off: the engine writes to the component's port.
constexpr PageGeometry OsquineGeometry{CharacterPrinter::Pitch20,         160,  66,
                                       CharacterPrinter::SixLinesPerInch, true, false};

constexpr auto Header = invoiceHeader({at(4, 124), Omitted, Omitted, at(9, 2), at(9, 49), at(12, 2), at(12, 104),
                                       at(12, 148), at(14, 4), Omitted, at(14, 124), at(14, 148), at(16, 4), at(16, 66),
                                       at(16, 95), at(16, 106), Omitted});

constexpr auto Items = itemLine({2, 12, 81, 87, 100, 120, 136});

// The box at line 39, column 138 shows the goods total; the carrier's name (line 44, column
// 2) is printed without accents, last, as the form always had it.
constexpr FieldPlacement Totals[] = {
    {39, 12, "BASE_CALCULO_ICMS", Money},
    {39, 44, "VALOR_ICMS", Money},
    {39, 80, "0,00", Literal},
    {39, 110, "0,00", Literal},
    {39, 138, "TOTAL_PRODUTOS", MoneyPadded},
    {41, 12, "FRETE", Money},
    {41, 44, "0,00", Literal},
    {41, 80, "0,00", Literal},
    {41, 110, "VALOR_IPI", Money},
    {41, 138, "VALOR_TOTAL", MoneyPadded},
    {44, 99, "TIPO_FRETE"},
    {44, 102, "PLACA_CAMINHAO", AsRead, print::Cpi12},
    {44, 128, "CGC_TRANSPORTADORA", Document},
    {46, 2, "ENDERECO_TRANSPORTADORA"},
    {46, 82, "CIDADE_TRANSPORTADORA"},
    {46, 120, "UF_TRANSPORTADORA"},
    {46, 128, "IE_TRANSPORTADORA"},
    {48, 12, "QUANTIDADE_VOLUMES"},
    {48, 20, "ESPECIE_VOLUMES"},
    {48, 116, "PESO_BRUTO", MoneyPadded},
    {48, 142, "PESO_LIQUIDO", MoneyPadded},
    {44, 2, "RAZAO_SOCIAL_TRANSPORTADORA", AsRead.withoutAccents()},
};

// At the top and at the foot of the page, once the number is drawn.
constexpr FieldPlacement NumberFields[] = {
    {4, 144, "NOTA_ENTRADA", InvoiceNumber, print::Cpi12},
    {62, 144, "NOTA_ENTRADA", InvoiceNumber, print::Cpi12},
};

// The number is drawn only once the items passed the limit, so that a refused invoice never
// takes the lock.
const FullPageForm& osquineForm()
{
    static const FullPageForm form{
        .geometry = OsquineGeometry,
        .master = {.tag = Tag, .tagAfterSelect = true},
        .itemSql = itemQuerySql({.tag = Tag}),
        .markingSql = markingBlockSql({.tag = Tag, .aligned = true}),
        .header = Header,
        .firstItemLine = 19,
        .items = Items,
        .observations = {.pieces = {.gap = 0, .column = 7, .width = 80}, .line = 33},
        .itemLimit = 13,
        .totals = Totals,
        .number = numberInvoice,
        .numberFields = NumberFields,
    };
    return form;
}

} // namespace

void printOsquineCpInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printFullPageForm(osquineForm(), owner, printer, sequence);
}

} // namespace mavren::printing
