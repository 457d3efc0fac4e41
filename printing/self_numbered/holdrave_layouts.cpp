#include "printing/layouts.h"

#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/host_invoice_form.h"
#include "printing/invoice_queries.h"
#include "printing/page_flow.h"
#include "printing/placements.h"
#include "printing/print_run.h"
#include "printing/self_numbering.h"

#include <memory>
#include <span>

namespace mavren::printing {

namespace {

using db::Query;
using print::CharacterPrinter;

const QString Tag = QStringLiteral("/*PRG# 1688*/");
constexpr char Missing[] = "null"; // what nvl() gives a property's missing district, city, state

constexpr PageGeometry HoldraveGeometry{CharacterPrinter::Pitch17, 137, 68, CharacterPrinter::EightLinesPerInch, false};

// Pages of 19 item lines from line 19, a later page opening with the total carried in; the
// observations in three pieces of 80 characters on lines 36 to 38 of the last page, which
// takes the last item with them when the items would reach those lines.
constexpr PageFlowRules Flow{
    .firstLine = 18,
    .lineAfterBreak = 18,
    .capacity = 19,
    .carryOut = {32, "A TRANSPORTAR....    ", CarriedTotalPattern},
    .carryIn = {32, "DE TRANSPORTE .....  ", MoneyPattern},
    .carriesZero = false,
    .observationColumn = 33,
    .firstObservationLine = 36,
    .lastObservationLine = 38,
    .lastItemGoesWithObservations = true,
};
constexpr int ObservationWidth = 80;

// The invoice number the numbering gave shows as NOTA_ENTRADA.
constexpr FieldPlacement HeaderTop[] = {
    {3, 130, "NOTA_ENTRADA", LastDigits},
    {3, 112, "X", Literal},
    {8, 24, "DESCRICAO_NATUREZA_OPERACAO", AsRead.first(25)},
    {8, 50, "CODIGO_NATUREZA_OPERACAO"},
};
constexpr FieldPlacement HeaderMiddle[] = {
    {11, 126, "DATA_EMISSAO"},
    {13, 24, "ENDERECO_CLIENTE"},
    {13, 81, "BAIRRO_CLIENTE", AsRead.unless(Missing)},
};
// The postal code as read on the first page, masked on the later ones.
constexpr FieldPlacement FirstPagePostalCode{13, 109, "CEP_CLIENTE"};
constexpr FieldPlacement LaterPagePostalCode{13, 109, "CEP_CLIENTE", PostalCode};
constexpr FieldPlacement HeaderBottom[] = {
    {13, 126, "DATA_ENTRADA", AsRead.first(10)},
    {15, 24, "CIDADE_CLIENTE", AsRead.unless(Missing)},
    {15, 75, "FONE_CLIENTE"},
    {15, 92, "UF_CLIENTE", AsRead.unless(Missing)},
    {15, 102, "INSCRICAO_ESTADUAL_CLIENTE"},
    {15, 126, "DATA_ENTRADA", AsRead.characters(11, 20)}, // the time of day, with its leading blank
};

// A rate takes "0%", or "###%" when it is null, which leaves the percent sign alone. The
// right-aligned columns are placed from their first character (PadLeftInk): HoldraveNovo's
// quantity runs from 89 to 98 and its unit value from 96.
constexpr FieldFormat Percent = number(PercentPattern, NullPercentPattern);

constexpr ItemColumn HoldraveItem[] = {
    {24, "CODIGO_MATERIAL", number(MaterialCodePattern).padLeftInk(7)},
    {33, "NOME", AsRead.first(34)},
    {89, "CODIGO_SITUACAO_TRIBUTARIA"},
    {93, "UNIDADE_ENTRADA"},
    {95, "QUANTIDADE_UND", number(FineQuantityPattern).padLeftInk(10)},
    {107, "VALOR_UNITARIO", Money.padLeftInk(10)},
    {122, "VALOR_TOTAL", Money.padLeftInk(11)},
    {133, "ALIQUOTA_ICMS", Percent.padLeftInk(5)},
};

// Placed in this order, each at its column: where a text runs into the next column, the next
// one covers the cells it takes.
constexpr ItemColumn HoldraveNovoItem[] = {
    {24, "CODIGO_MATERIAL", number(MaterialCodePattern).padLeftInk(7)},
    {33, "NOME", AsRead.first(34)},
    {80, "CODIGO_SITUACAO_TRIBUTARIA"},
    {88, "UNIDADE_ENTRADA"},
    {89, "QUANTIDADE_UND", number(FineQuantityPattern).padLeftInk(10)},
    {96, "VALOR_UNITARIO", Money.padLeftInk(10)},
    {111, "VALOR_TOTAL", Money.padLeftInk(11)},
    {123, "ALIQUOTA_ICMS", Percent.padLeftInk(3)},
    {127, "ALIQUOTA_IPI", Percent.padLeftInk(3)},
    {129, "VALOR_IPI", number(TaxValuePattern).padLeftInk(9)},
};

constexpr FieldPlacement Totals[] = {
    {41, 24, "BASE_ICMS", Money.padLeft(15)},
    {41, 41, "IMPOSTO_ICMS", Money.padLeft(15)},
    {41, 72, "0,00", Literal},
    {41, 94, "0,00", Literal},
    {41, 105, "TOTAL_PRODUTOS", Money.padLeft(21)},
    {43, 24, "FRETE", Money.padLeft(15)},
    {43, 52, "0,00", Literal},
    {43, 94, "0,00", Literal},
    {43, 105, "VALOR_TOTAL", Money.padLeft(21)},
    {46, 24, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {46, 91, "TIPO_FRETE"},
    {46, 109, "UF_TRANSPORTADORA"},
    {46, 114, "CGC_TRANSPORTADORA"},
    {48, 24, "ENDERECO_TRANSPORTADORA"},
    {48, 81, "CIDADE_TRANSPORTADORA"},
    {50, 30, "QUANTIDADE_VOLUMES"},
    {50, 46, "ESPECIE_VOLUMES"},
    {50, 102, "Peso_Bruto", number(WeightPattern).padLeft(9)},
    {50, 119, "Peso_Liquido", number(WeightPattern).padLeft(9)},
};

// Every page's foot.
constexpr FieldPlacement Footer[] = {
    {53, 78, "CODIGO DO POSTO FISCAL: 521-6", Literal},
    {64, 124, "NOTA_ENTRADA", LastDigits},
};

constexpr FieldPlacement AsteriskFiller[] = {
    {41, 24, "******", Literal},
    {41, 52, "******", Literal},
    {41, 72, "******", Literal},
    {41, 94, "******", Literal},
    {41, 114, "******", Literal},
    {43, 24, "******", Literal},
    {43, 52, "******", Literal},
    {43, 94, "******", Literal},
    {43, 114, "******", Literal},
    {46, 24, "****************", Literal},
    {46, 109, "***", Literal},
    {46, 114, "********", Literal},
    {48, 24, "****************", Literal},
    {48, 81, "*******", Literal},
    {48, 114, "*********", Literal},
    {50, 30, "***", Literal},
    {50, 46, "*****", Literal},
    {50, 64, "DIVERSAS", Literal},
    {50, 102, "*******", Literal},
    {50, 119, "*******", Literal},
};

struct Layout {
    ClientMaster master;
    std::span<const ItemColumn> item;
    bool ipi;
};

constexpr Layout Holdrave{ClientMaster::Holdrave, HoldraveItem, false};
constexpr Layout HoldraveNovo{ClientMaster::HoldraveNovo, HoldraveNovoItem, true};

QStringList ruralPropertySql()
{
    return {
        QStringLiteral("select /*PRG# 1688*/ endereco, "),
        QStringLiteral(" nvl(bairro,'null') bairro, "),
        QStringLiteral(
            " DECODE(INSCRICAO_ESTADUAL, NULL, INSCRICAO_PRODUTOR, INSCRICAO_ESTADUAL) INSCRICAO_PRODUTOR, "),
        QStringLiteral(" CNPJ, "),
        QStringLiteral(" nvl(cidade, 'null') cidade, "),
        QStringLiteral(" cep, "),
        QStringLiteral(" nvl(uf, 'null') uf, "),
        QStringLiteral(" id_propriedade_rural "),
        QStringLiteral(" from mavren_coop.propriedade_rural"),
        QStringLiteral(" where id_propriedade_rural  = :propriedade"),
    };
}

// The client's code and name joined, and the property's document when it has one, are rules of
// their own rather than fields.
void printHeader(CharacterPrinter& rd, const Row& row, bool propertyFound, int page)
{
    placeFields(rd, row, HeaderTop);
    rd.print(11, 24, row.text("CODIGO_CLIENTE") + QStringLiteral("- ") + row.text("RAZAO_SOCIAL_CLIENTE"));
    const QString propertyDocument = propertyFound ? row.text("CNPJ_PROPRIEDADE") : QString();
    rd.print(11, 101, propertyDocument.isEmpty() ? row.text("CGC_CLIENTE") : propertyDocument);
    placeFields(rd, row, HeaderMiddle);
    placeFields(rd, row, std::span(page == 0 ? &FirstPagePostalCode : &LaterPagePostalCode, 1));
    placeFields(rd, row, HeaderBottom);
}

// The non-empty pieces, the third trimmed; the rest of the text is not printed.
QStringList observationPieces(const QString& text)
{
    const QStringList pieces = cutIntoPieces(text, ObservationWidth, 3);
    QStringList kept;
    for (int i = 0; i < 3; ++i) {
        const QString piece = i == 2 ? trimmedPiece(pieces[i]) : pieces[i];
        if (!piece.isEmpty())
            kept << piece;
    }
    return kept;
}

class HoldraveRun {
public:
    HoldraveRun(QObject* owner, double sequence, const Layout& layout)
        : m_owner(owner), m_sequence(sequence), m_layout(layout), m_form(owner, sequence)
    {}

    std::unique_ptr<Query> openMaster();
    PlacedInvoice printInvoice(CharacterPrinter& rd, Query& master);

private:
    bool propertyFound() const { return !m_property->isEmpty(); }

    QObject* m_owner;
    double m_sequence;
    const Layout& m_layout;
    const HostInvoiceForm m_form;
    std::unique_ptr<Query> m_property;
};

std::unique_ptr<Query> HoldraveRun::openMaster()
{
    m_property = newInvoiceQuery(m_owner, ruralPropertySql());
    m_property->paramByName(QStringLiteral("propriedade")).setAsFloat(m_form.idPropriedadeRural());
    m_property->open();

    auto master = newInvoiceQuery(m_owner, clientMasterSql(m_layout.master, propertyFound()));
    master->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setAsFloat(m_sequence);
    master->paramByName(QStringLiteral("CODIGO_CLIENTE")).setAsFloat(m_form.number(QStringLiteral("codigo_cliente")));
    if (propertyFound()) {
        const std::pair<const char*, const char*> fromProperty[] = {
            {"ENDERECO_CLIENTE", "endereco"},
            {"BAIRRO_CLIENTE", "bairro"},
            {"INSCRICAO_ESTADUAL_CLIENTE", "inscricao_produtor"},
            {"CNPJ_PROPRIEDADE", "CNPJ"},
            {"CIDADE_CLIENTE", "cidade"},
            {"CEP_CLIENTE", "cep"},
            {"UF_CLIENTE", "uf"},
        };
        for (const auto& [param, column] : fromProperty)
            master->paramByName(QLatin1String(param)).setAsString(fieldText(*m_property, column));
    }
    master->open();
    master->first();
    return master;
}

// Numbered, marked and committed before the items are read and the first line of its pages is
// placed; the pages are planned whole before that line, and always fit (what a page cannot hold
// goes on to the next), so nothing can refuse the invoice once it has its number. An output that fails at the close leaves it
// numbered: the number is the company's and stays with the invoice, and a reprint prints it
// again.
PlacedInvoice HoldraveRun::printInvoice(CharacterPrinter& rd, Query& master)
{
    SelfNumbering numbering{.tag = Tag, .ruralProperty = std::nullopt};
    if (propertyFound())
        numbering.ruralProperty = fieldNumber(*m_property, "id_propriedade_rural");
    const double number = selfNumberedInvoice(m_form, master, numbering);

    auto items = newInvoiceQuery(m_owner, selfNumberedItemSql(Tag, m_layout.ipi, false));
    items->paramByName(QStringLiteral("sequencial_nota_entrada"))
        .setAsFloat(fieldNumber(master, "sequencial_nota_entrada"));
    items->paramByName(QStringLiteral("UF")).setAsString(fieldText(master, "uf_cliente"));
    items->open();
    const QStringList observations = observationPieces(fieldText(master, "observacoes_corpo"));
    const PagePlan plan = planPages(Flow, itemTotals(*items), observations);

    Row row(master);
    row.setNumber("NOTA_ENTRADA", number);
    printHeader(rd, row, propertyFound(), 0);
    const Row item(*items);
    placePages(rd, Flow, plan, *items, observations,
               {
                   .header = [&](int page) { printHeader(rd, row, propertyFound(), page); },
                   .pageClosed =
                       [&] {
                           placeFields(rd, row, AsteriskFiller);
                           placeFields(rd, row, Footer);
                       },
                   .item = [&](int line) { printItemLine(rd, item, line, m_layout.item); },
               });
    placeFields(rd, row, Totals);
    placeFields(rd, row, Footer);
    return {.marking = Marking::Numbered, .number = number, .previousNumber = {}};
}

void printHoldrave(QObject* owner, CharacterPrinter* printer, double sequence, const Layout& layout)
{
    CharacterPrinter& rd = printComponent(printer);
    HoldraveRun run(owner, sequence, layout);
    runLayout(printer, sequence,
              {
                  .geometry = HoldraveGeometry,
                  .setup = SetupDialog::Never,
                  .closing = Closing::AfterInvoices,
                  .marking = Marking::Numbered,
                  .markingSql = {},
                  .openMaster = [&] { return run.openMaster(); },
                  .printInvoice = [&](Query& master) { return run.printInvoice(rd, master); },
              });
}

} // namespace

void printHoldraveInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printHoldrave(owner, printer, sequence, Holdrave);
}

void printHoldraveNovoInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printHoldrave(owner, printer, sequence, HoldraveNovo);
}

} // namespace mavren::printing
