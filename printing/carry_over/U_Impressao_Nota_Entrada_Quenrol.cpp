#include "printing/carry_over/U_Impressao_Nota_Entrada_Quenrol.h"

#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/form_boxes.h"
#include "printing/invoice_queries.h"
#include "printing/placements.h"
#include "printing/print_run.h"

namespace mavren::printing {

namespace {

using db::Query;
using print::CharacterPrinter;

const QString Tag = QStringLiteral("/*PRG #8153*/");
constexpr int FirstGoodsLine = 26;
constexpr int FirstServiceLine = 42;
// Goods lines on a page after which the services of the page are printed.
constexpr int GoodsLinesBeforeServices = 10;
// A service pass goes on while no more than this many services were printed in it (13 a pass).
constexpr int ServicesInPassBeforeLast = 12;
// The last goods row is taken only when no more services than this are left.
constexpr int ServicesLeftForLastGoods = 12;
constexpr int FooterLine = 84;
constexpr int FooterColumn = 87;
// The last line the observations may take, above the service area, and their column.
constexpr int LastObservationLine = 41;
constexpr int ObservationColumn = 2;

const QString CarryOut = QStringLiteral("A TRANSPORTAR....    ");
const QString CarryIn = QStringLiteral("DE TRANSPORTE ..... ");

constexpr PageGeometry QuenrolGeometry{
    CharacterPrinter::Pitch12, 166, 88, CharacterPrinter::EightLinesPerInch, true, true, true};

QStringList itemSql(const QString& description, const QString& typeCondition)
{
    return {
        QStringLiteral("SELECT %1 I.QUANTIDADE_UND,").arg(Tag),
        QStringLiteral("I.UNIDADE_ENTRADA,"),
        QStringLiteral("I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,"),
        QStringLiteral("I.VALOR_TOTAL,"),
        QStringLiteral("M.CODIGO_MATERIAL,"),
        QStringLiteral("M.TIPO_MATERIAL,"),
        description,
        QStringLiteral("C.CODIGO_NCM,"),
        QStringLiteral("C.CODIGO_CLASSIFICACAO,"),
        QStringLiteral("I.CODIGO_SITUACAO_TRIBUTARIA,"),
        QStringLiteral("0 DESCONTO,"),
        QStringLiteral("I.ICMS ALIQUOTA_ICMS"),
        QStringLiteral("FROM MAVREN_MAT.ITEM_ENTRADA I,"),
        QStringLiteral("MAVREN_MAT.MATERIAL M,"),
        QStringLiteral("MAVREN_VEN.PRODUTO P, "),
        QStringLiteral("MAVREN_FIS.CLASSIFICACAO_FISCAL C "),
        QStringLiteral("WHERE M.CODIGO_MATERIAL             = I.CODIGO_MATERIAL"),
        QStringLiteral("AND I.SEQUENCIAL_NOTA_ENTRADA     = :SEQUENCIAL_NOTA_ENTRADA"),
        QStringLiteral("AND P.CODIGO_MATERIAL(+)          = M.CODIGO_MATERIAL"),
        QStringLiteral("AND C.ID_CLASSIFICACAO_FISCAL(+)  = P.ID_CLASSIFICACAO_FISCAL "),
        typeCondition,
        QStringLiteral("ORDER BY M.NOME"),
    };
}

// Goods: materials and products, described by the item's own text when it has one.
QStringList goodsSql()
{
    return itemSql(QStringLiteral("DECODE(I.DETALHES,NULL,M.NOME,I.DETALHES) DESCRICAO,"),
                   QStringLiteral("AND M.TIPO_MATERIAL               IN ('P','M') "));
}

QStringList servicesSql()
{
    return itemSql(QStringLiteral("M.NOME DESCRICAO,"), QStringLiteral("AND M.TIPO_MATERIAL               = 'S' "));
}

QStringList servicesTotalSql()
{
    return {
        QStringLiteral("SELECT %1 SUM(I.VALOR_TOTAL) TOTAL_SERVICO").arg(Tag),
        QStringLiteral("FROM MAVREN_MAT.ITEM_ENTRADA I,"),
        QStringLiteral("MAVREN_MAT.MATERIAL M"),
        QStringLiteral("WHERE I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"),
        QStringLiteral("AND M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"),
        QStringLiteral("AND M.TIPO_MATERIAL = 'S' "),
    };
}

// Tax type 11 is the ISS.
QStringList issSql()
{
    return {
        QStringLiteral("SELECT %1 SUM(NVL(T.IMPOSTO_CREDITADO,0)) VALOR_ISS ").arg(Tag),
        QStringLiteral("FROM MAVREN_MAT.TRIBUTACAO_ENTRADA T "),
        QStringLiteral("WHERE T.CODIGO_TIPO_IMPOSTO = 11 "),
        QStringLiteral("AND T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "),
    };
}

// The texts of the form, at their places.
constexpr auto Header = invoiceHeader({at(4, 74), at(3, 86), Omitted, at(11, 1), at(11, 33), at(14, 2), at(14, 63),
                                       at(14, 86), at(16, 2), at(16, 49), at(16, 73), at(16, 86), at(18, 2), at(18, 45),
                                       at(18, 59), at(18, 63), Omitted},
                                      {.numberStyle = print::Plain});

constexpr FieldFormat GroupedQuantity = number(GroupedQuantityPattern).alinhaDireita(7);

constexpr ItemColumn GoodsLine[] = {
    {1, "CODIGO_MATERIAL", AsRead.alinhaDireita(5)},
    {11, "DESCRICAO", AsRead.first(28)},
    {57, "CODIGO_SITUACAO_TRIBUTARIA"},
    {62, "UNIDADE_ENTRADA"},
    {65, "QUANTIDADE_UND", GroupedQuantity, true},
    {74, "VALOR_UNITARIO", Money.alinhaDireita(7), true},
    {84, "VALOR_TOTAL", Money.alinhaDireita(10), true},
    {95, "ALIQUOTA_ICMS", number(WholeRatePattern), true},
};

constexpr ItemColumn ServiceLine[] = {
    {5, "DESCRICAO", AsRead.first(28)},
    {50, "QUANTIDADE_UND", GroupedQuantity, true},
    {65, "VALOR_UNITARIO", Money.alinhaDireita(7), true},
    {74, "VALOR_TOTAL", Money.alinhaDireita(10), true},
};

// The boxes of a page that is not the last, and its number.
constexpr FieldPlacement Filler[] = {
    {58, 8, "******", Literal},
    {58, 24, "******", Literal},
    {58, 50, "******", Literal},
    {58, 70, "******", Literal},
    {58, 82, "******", Literal},
    {60, 8, "******", Literal},
    {60, 24, "******", Literal},
    {60, 50, "******", Literal},
    {60, 70, "******", Literal},
    {60, 82, "******", Literal},
    {63, 4, "****************", Literal},
    {63, 56, "*", Literal},
    {63, 60, "********", Literal},
    {63, 75, "********", Literal},
    {65, 4, "****************", Literal},
    {65, 48, "****************", Literal},
    {65, 70, "**", Literal},
    {65, 75, "*********", Literal},
    {67, 10, "***", Literal},
    {67, 20, "*****", Literal},
    {67, 72, "*******", Literal},
    {67, 85, "*******", Literal},
    {FooterLine, FooterColumn, "NOTA_ENTRADA", LastDigits},
};
// The boxes of the service totals, on the earlier pages of an invoice with services.
constexpr FieldPlacement ServiceFiller[] = {
    {53, 86, "******", Literal},
    {48, 86, "******", Literal},
};

// The form has no box for the second zero of the freight line nor for the plate.
constexpr auto Totals = totalsBox({at(58, 8),  at(58, 24), at(58, 50), at(58, 70), at(58, 82), at(60, 8),
                                   at(60, 24), Omitted,    at(60, 70), at(60, 82), at(63, 4),  at(63, 56),
                                   Omitted,    at(63, 75), at(65, 4),  at(65, 48), at(65, 70), at(65, 75),
                                   at(67, 10), at(67, 20), at(67, 72), at(67, 85)},
                                  std::array{FieldPlacement{FooterLine, FooterColumn, "NOTA_ENTRADA", InvoiceNumber}});

constexpr FieldPlacement ServiceTotal[] = {{53, 84, "TOTAL_SERVICO", Money.alinhaDireita(10)}};
constexpr FieldPlacement IssTotal[] = {{48, 84, "VALOR_ISS", Money.alinhaDireita(10)}};

// The pages of one master row: the two item areas and the state they share while the goods
// and services queries are taken row by row.
class QuenrolPages {
public:
    QuenrolPages(CharacterPrinter& rd, Query& master, Query& goods, Query& services)
        : m_rd(rd), m_master(master), m_goods(goods), m_services(services), m_goodsLeft(goods.recordCount()),
          m_servicesLeft(services.recordCount()), m_hasServices(services.recordCount() > 0)
    {}

    void printHeader();
    // Takes every goods and service row, turning pages as the areas fill.
    void printItems();
    void printLastPage(double sequence);

private:
    void printObservations();
    void turnPageUnderObservations();
    bool goodsRowIsDue() const;
    void takeGoodsRow();
    void ImprimeServicosPagina();
    void servicePass();
    void endPage();
    void openPageWithCarryIn();
    void printFiller();

    CharacterPrinter& m_rd;
    Query& m_master;
    Query& m_goods;
    Query& m_services;
    int m_goodsLeft;
    int m_servicesLeft;
    const bool m_hasServices;
    int m_goodsLine = FirstGoodsLine;
    int m_servicesLine = FirstServiceLine;
    int m_goodsOnPage = 0;
    int m_servicesOnPage = 0;
    double m_goodsTotal = 0;
    double m_servicesTotal = 0;
    bool m_turnPage = false;
    // The last goods row waits for the services, and this step took nothing.
    bool m_goodsHeldBack = false;
};

void QuenrolPages::printHeader()
{
    placeFields(m_rd, m_master, Header);
}

// Every step takes a goods row or makes a service pass, so that each page consumes at least
// one row: with the last goods row held back (more than 12 services left) and fewer than 10
// goods lines on the page, waiting for either would never end.
void QuenrolPages::printItems()
{
    m_goods.first();
    m_services.first();
    while (!m_goods.eof() || !m_services.eof()) {
        m_goodsHeldBack = false;
        if (goodsRowIsDue())
            takeGoodsRow();
        else
            m_goodsHeldBack = !m_goods.eof();
        ImprimeServicosPagina();
    }
}

// The last goods row is held back while more than 12 services are left.
bool QuenrolPages::goodsRowIsDue() const
{
    if (m_goods.eof())
        return false;
    return m_goodsLeft > 1 || (m_goodsLeft == 1 && m_servicesLeft <= ServicesLeftForLastGoods);
}

void QuenrolPages::takeGoodsRow()
{
    // A row's value enters the total whatever its sign, also when its column stays blank.
    m_goodsTotal += fieldNumber(m_goods, "VALOR_TOTAL");
    const QString type = fieldText(m_goods, "TIPO_MATERIAL");
    if (type == QLatin1String("P") || type == QLatin1String("M")) {
        printItemLine(m_rd, m_goods, m_goodsLine, GoodsLine);
        ++m_goodsOnPage;
    }
    m_goods.next();
    ++m_goodsLine;
    --m_goodsLeft;
}

void QuenrolPages::ImprimeServicosPagina()
{
    if (m_goods.eof() || m_goodsOnPage >= GoodsLinesBeforeServices || m_goodsHeldBack)
        servicePass();
    if (m_turnPage) {
        endPage();
        openPageWithCarryIn();
    }
}

// Up to 13 services; the last service waits for the last goods row.
void QuenrolPages::servicePass()
{
    m_servicesOnPage = 0;
    while (!m_services.eof() && m_servicesOnPage <= ServicesInPassBeforeLast) {
        if (!m_goods.eof() && m_servicesLeft == 1)
            break;
        ++m_servicesOnPage;
        m_servicesTotal += fieldNumber(m_services, "VALOR_TOTAL");
        printItemLine(m_rd, m_services, m_servicesLine, ServiceLine);
        m_services.next();
        ++m_servicesLine;
        --m_servicesLeft;
    }
    m_turnPage = !m_goods.eof() || !m_services.eof();
}

void QuenrolPages::endPage()
{
    if (m_goodsTotal > 0)
        m_rd.print(m_goodsLine, 28, CarryOut + formattedNumber(CarriedTotalPattern, m_goodsTotal));
    if (m_servicesTotal > 0)
        m_rd.print(m_servicesLine, 28, CarryOut + formattedNumber(CarriedTotalPattern, m_servicesTotal));
    printFiller();
    m_rd.newPage();
    printHeader();
    m_goodsLine = FirstGoodsLine;
    m_servicesLine = FirstServiceLine;
    // Without a carry-over line (a goods total of 0 so far) the new page holds no goods line
    // yet; the count of the page before would send every further goods row to a page of its own.
    m_goodsOnPage = 0;
}

void QuenrolPages::openPageWithCarryIn()
{
    m_turnPage = false;
    if (m_goodsTotal > 0) {
        m_rd.print(m_goodsLine, 2, CarryIn + formattedNumber(MoneyPattern, m_goodsTotal));
        m_goodsOnPage = 1;
        ++m_goodsLine;
    }
    if (m_servicesTotal > 0) {
        m_rd.print(m_servicesLine, 2, CarryIn + formattedNumber(MoneyPattern, m_servicesTotal));
        ++m_servicesLine;
    }
}

// The boxes of a page that is not the last.
void QuenrolPages::printFiller()
{
    if (m_hasServices)
        placeFields(m_rd, m_master, ServiceFiller);
    placeFields(m_rd, m_master, Filler);
}

// The observations follow the last goods line, line by line, whole, down to the line above
// the service area; what does not fit goes on to the next page, under its header.
void QuenrolPages::printObservations()
{
    int line = FirstGoodsLine + m_goodsOnPage;
    for (const QString& observation :
         observationLines(fieldText(m_master, "OBSERVACOES"), QuenrolGeometry.columnsFrom(ObservationColumn))) {
        if (line > LastObservationLine) {
            turnPageUnderObservations();
            line = FirstGoodsLine;
        }
        m_rd.print(line++, ObservationColumn, observation);
    }
}

void QuenrolPages::turnPageUnderObservations()
{
    printFiller();
    m_rd.newPage();
    printHeader();
}

void QuenrolPages::printLastPage(double sequence)
{
    printObservations();
    if (m_hasServices) {
        placeFields(m_rd, *openInvoiceQuery(nullptr, servicesTotalSql(), sequence), ServiceTotal);
        placeFields(m_rd, *openInvoiceQuery(nullptr, issSql(), sequence), IssTotal);
    }
    placeFields(m_rd, m_master, Totals);
}

} // namespace

void printQuenrolInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    CharacterPrinter& rd = printComponent(printer);
    // The closing step starts before the master query: whatever fails, the report is closed
    // (and what was placed previewed); a failure before the open gets the engine's "Erro #02".
    runLayout(printer, sequence,
              {
                  .geometry = QuenrolGeometry,
                  .setup = SetupDialog::Never,
                  .closing = Closing::ClosingStepFromStart,
                  .marking = Marking::BeforeClose,
                  .markingSql = markingBlockSql({.tag = Tag}),
                  .openMaster =
                      [&] {
                          auto master = openInvoiceQuery(owner, masterQuerySql({.tag = Tag, .tagAfterSelect = true}),
                                                         sequence);
                          master->first();
                          return master;
                      },
                  .printInvoice =
                      [&](Query& master) {
                          const double invoice = fieldNumber(master, "SEQUENCIAL_NOTA_ENTRADA");
                          auto goods = openInvoiceQuery(owner, goodsSql(), sequence);
                          auto services = openInvoiceQuery(owner, servicesSql(), sequence);
                          QuenrolPages pages(rd, master, *goods, *services);
                          pages.printHeader();
                          pages.printItems();
                          pages.printLastPage(invoice);
                          return PlacedInvoice{};
                      },
              });
}

} // namespace mavren::printing
