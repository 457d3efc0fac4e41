#include "printing/multi_page/quenrol_layout.h"

#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "platform/print/character_printer.h"
#include "printing/fixed_width_text.h"
#include "printing/invoice_queries.h"
#include "printing/print_formats.h"
#include "printing/print_run.h"

#include <QRegularExpression>

namespace mavren::printing {

namespace {

using db::Query;
using format::formatFloat;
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

const QString CarryOut = QStringLiteral("A TRANSPORTAR....    ");
const QString CarryIn = QStringLiteral("DE TRANSPORTE ..... ");
const QString CarryOutFormat = QStringLiteral("##,###,##0.00");
const QString QuantityFormat = QStringLiteral("#,##0.00");
const QString GoodsRateFormat = QStringLiteral("#0");
const QString Stars = QStringLiteral("******");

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

QString text(Query& q, const char* field)
{
    return q.fieldByName(QLatin1String(field)).asString();
}

double number(Query& q, const char* field)
{
    return q.fieldByName(QLatin1String(field)).asFloat();
}

QString money(double value)
{
    return formatFloat(MoneyFormat, value);
}

// The pages of one master row: the two item areas and the state they share while the goods
// and services queries are taken row by row.
class QuenrolPages {
public:
    QuenrolPages(CharacterPrinter& rd, Query& nota, Query& goods, Query& services)
        : m_rd(rd), m_nota(nota), m_goods(goods), m_services(services),
          m_invoiceNumber(number(nota, "NOTA_ENTRADA")), m_document(documentMask(text(nota, "CGC_FORNECEDOR"))),
          m_goodsLeft(goods.recordCount()), m_servicesLeft(services.recordCount()),
          m_hasServices(services.recordCount() > 0)
    {
    }

    void printHeader();
    // Takes every goods and service row, turning pages as the areas fill.
    void printItems();
    void printLastPage(double sequencial);

private:
    bool goodsRowIsDue() const;
    void takeGoodsRow();
    void ImprimeServicosPagina();
    void servicePass();
    void endPage();
    void openPageWithCarryIn();
    void printFiller();

    CharacterPrinter& m_rd;
    Query& m_nota;
    Query& m_goods;
    Query& m_services;
    const double m_invoiceNumber;
    const QString m_document;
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
    m_rd.print(4, 74, QStringLiteral("XX"));
    m_rd.print(3, 86, formatFloat(InvoiceNumberFormat, m_invoiceNumber));
    m_rd.print(11, 1, text(m_nota, "DESCRICAO_NATUREZA_OPERACAO").left(40));
    m_rd.print(11, 33, text(m_nota, "CODIGO_NATUREZA_OPERACAO"));
    m_rd.print(14, 2, text(m_nota, "RAZAO_SOCIAL_FORNECEDOR"));
    m_rd.print(14, 63, m_document);
    m_rd.print(14, 86, text(m_nota, "DATA_EMISSAO"));
    m_rd.print(16, 2, text(m_nota, "ENDERECO_FORNECEDOR"));
    m_rd.print(16, 49, text(m_nota, "BAIRRO_FORNECEDOR"));
    m_rd.print(16, 73, text(m_nota, "CEP_FORNECEDOR"));
    m_rd.print(16, 86, text(m_nota, "DATA_ENTRADA"));
    m_rd.print(18, 2, text(m_nota, "CIDADE_FORNECEDOR"));
    m_rd.print(18, 45, text(m_nota, "FONE_FORNECEDOR"));
    m_rd.print(18, 59, text(m_nota, "UF_FORNECEDOR"));
    m_rd.print(18, 63, text(m_nota, "IE_FORNECEDOR"));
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
    m_goodsTotal += number(m_goods, "VALOR_TOTAL");
    const QString type = text(m_goods, "TIPO_MATERIAL");
    if (type == QLatin1String("P") || type == QLatin1String("M")) {
        const int line = m_goodsLine;
        m_rd.print(line, 1, AlinhaDireita(text(m_goods, "CODIGO_MATERIAL"), 5));
        m_rd.print(line, 11, text(m_goods, "DESCRICAO").left(28));
        m_rd.print(line, 57, text(m_goods, "CODIGO_SITUACAO_TRIBUTARIA"));
        m_rd.print(line, 62, text(m_goods, "UNIDADE_ENTRADA"));
        if (const double v = number(m_goods, "QUANTIDADE_UND"); v > 0)
            m_rd.print(line, 65, AlinhaDireita(formatFloat(QuantityFormat, v), 7));
        if (const double v = number(m_goods, "VALOR_UNITARIO"); v > 0)
            m_rd.print(line, 74, AlinhaDireita(money(v), 7));
        if (const double v = number(m_goods, "VALOR_TOTAL"); v > 0)
            m_rd.print(line, 84, AlinhaDireita(money(v), 10));
        if (const double v = number(m_goods, "ALIQUOTA_ICMS"); v > 0)
            m_rd.print(line, 95, formatFloat(GoodsRateFormat, v));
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
        m_servicesTotal += number(m_services, "VALOR_TOTAL");
        const int line = m_servicesLine;
        m_rd.print(line, 5, text(m_services, "DESCRICAO").left(28));
        if (const double v = number(m_services, "QUANTIDADE_UND"); v > 0)
            m_rd.print(line, 50, AlinhaDireita(formatFloat(QuantityFormat, v), 7));
        if (const double v = number(m_services, "VALOR_UNITARIO"); v > 0)
            m_rd.print(line, 65, AlinhaDireita(money(v), 7));
        if (const double v = number(m_services, "VALOR_TOTAL"); v > 0)
            m_rd.print(line, 74, AlinhaDireita(money(v), 10));
        m_services.next();
        ++m_servicesLine;
        --m_servicesLeft;
    }
    m_turnPage = !m_goods.eof() || !m_services.eof();
}

void QuenrolPages::endPage()
{
    if (m_goodsTotal > 0)
        m_rd.print(m_goodsLine, 28, CarryOut + formatFloat(CarryOutFormat, m_goodsTotal));
    if (m_servicesTotal > 0)
        m_rd.print(m_servicesLine, 28, CarryOut + formatFloat(CarryOutFormat, m_servicesTotal));
    if (m_hasServices) {
        m_rd.print(53, 86, Stars);
        m_rd.print(48, 86, Stars);
    }
    printFiller();
    m_rd.print(FooterLine, FooterColumn, format::floatToStr(m_invoiceNumber).right(6));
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
        m_rd.print(m_goodsLine, 2, CarryIn + money(m_goodsTotal));
        m_goodsOnPage = 1;
        ++m_goodsLine;
    }
    if (m_servicesTotal > 0) {
        m_rd.print(m_servicesLine, 2, CarryIn + money(m_servicesTotal));
        ++m_servicesLine;
    }
}

// The boxes of a page that is not the last.
void QuenrolPages::printFiller()
{
    for (int line : {58, 60})
        for (int column : {8, 24, 50, 70, 82})
            m_rd.print(line, column, Stars);
    m_rd.print(63, 4, QStringLiteral("****************"));
    m_rd.print(63, 56, QStringLiteral("*"));
    m_rd.print(63, 60, QStringLiteral("********"));
    m_rd.print(63, 75, QStringLiteral("********"));
    m_rd.print(65, 4, QStringLiteral("****************"));
    m_rd.print(65, 48, QStringLiteral("****************"));
    m_rd.print(65, 70, QStringLiteral("**"));
    m_rd.print(65, 75, QStringLiteral("*********"));
    m_rd.print(67, 10, QStringLiteral("***"));
    m_rd.print(67, 20, QStringLiteral("*****"));
    m_rd.print(67, 72, QStringLiteral("*******"));
    m_rd.print(67, 85, QStringLiteral("*******"));
}

void QuenrolPages::printLastPage(double sequencial)
{
    // The observations follow the last goods line, line by line, whole.
    const QStringList observations =
        text(m_nota, "OBSERVACOES").split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (qsizetype i = 0; i < observations.size(); ++i)
        m_rd.print(FirstGoodsLine + m_goodsOnPage + int(i), 2, observations[i]);

    if (m_hasServices) {
        auto total = openInvoiceQuery(nullptr, servicesTotalSql(), sequencial);
        m_rd.print(53, 84, AlinhaDireita(money(number(*total, "TOTAL_SERVICO")), 10));
        total.reset();
        auto iss = openInvoiceQuery(nullptr, issSql(), sequencial);
        m_rd.print(48, 84, AlinhaDireita(money(number(*iss, "VALOR_ISS")), 10));
    }

    m_rd.print(58, 8, money(number(m_nota, "BASE_CALCULO_ICMS")));
    m_rd.print(58, 24, money(number(m_nota, "VALOR_ICMS")));
    m_rd.print(58, 50, QStringLiteral("0,00"));
    m_rd.print(58, 70, QStringLiteral("0,00"));
    m_rd.print(58, 82, PadLeft(money(number(m_nota, "TOTAL_PRODUTOS")), 10));
    m_rd.print(60, 8, money(number(m_nota, "FRETE")));
    m_rd.print(60, 24, QStringLiteral("0,00"));
    m_rd.print(60, 70, money(number(m_nota, "VALOR_IPI")));
    m_rd.print(60, 82, PadLeft(money(number(m_nota, "VALOR_TOTAL")), 10));
    m_rd.print(63, 4, text(m_nota, "RAZAO_SOCIAL_TRANSPORTADORA"));
    m_rd.print(63, 56, text(m_nota, "TIPO_FRETE"));
    m_rd.print(63, 75, documentMask(text(m_nota, "CGC_TRANSPORTADORA")));
    m_rd.print(65, 4, text(m_nota, "ENDERECO_TRANSPORTADORA"));
    m_rd.print(65, 48, text(m_nota, "CIDADE_TRANSPORTADORA"));
    m_rd.print(65, 70, text(m_nota, "UF_TRANSPORTADORA"));
    m_rd.print(65, 75, text(m_nota, "IE_TRANSPORTADORA"));
    m_rd.print(67, 10, text(m_nota, "QUANTIDADE_VOLUMES"));
    m_rd.print(67, 20, text(m_nota, "ESPECIE_VOLUMES"));
    m_rd.print(67, 72, PadLeft(money(number(m_nota, "PESO_BRUTO")), 10));
    m_rd.print(67, 85, PadLeft(money(number(m_nota, "PESO_LIQUIDO")), 10));
    m_rd.print(FooterLine, FooterColumn, formatFloat(InvoiceNumberFormat, m_invoiceNumber));
}

void setPageGeometry(CharacterPrinter& rd)
{
    rd.setLinesPerPage(88);
    rd.setColumns(166);
    rd.setLineSpacing(CharacterPrinter::EightLinesPerInch);
    rd.setPitch(CharacterPrinter::Pitch12);
    rd.setRawOutput(true);
    rd.setPreview(true);
}

} // namespace

void ImprimeNotaEntradaQuenrol(QObject* owner, CharacterPrinter* printer, double sequencial)
{
    CharacterPrinter& rd = printComponent(printer);
    // The guard starts before the master query: whatever fails, the report is closed (and what
    // was placed previewed); a failure before the open gets the engine's "Erro #02".
    ClosingPrintRun run(rd, SetupDialog::Never);
    run.run([&] {
        auto nota = openInvoiceQuery(owner, masterQuerySql({.tag = Tag, .tagAfterSelect = true}), sequencial);
        nota->first();
        setPageGeometry(rd);
        openReport(rd, SetupDialog::Never);
        for (; !nota->eof(); nota->next()) {
            const double master = number(*nota, "SEQUENCIAL_NOTA_ENTRADA");
            auto goods = openInvoiceQuery(owner, goodsSql(), sequencial);
            auto services = openInvoiceQuery(owner, servicesSql(), sequencial);
            QuenrolPages pages(rd, *nota, *goods, *services);
            pages.printHeader();
            pages.printItems();
            pages.printLastPage(master);
            run.markBeforeClose(markingBlockSql({.tag = Tag}), sequencial);
        }
    });
}

} // namespace mavren::printing
