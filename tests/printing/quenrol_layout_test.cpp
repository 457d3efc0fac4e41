// The Quenrol form: goods and services areas over several pages, the preview at the close.
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/print/character_printer.h"
#include "platform/print/print_error.h"
#include "printing/fixed_width_text.h"
#include "printing/print_entry_points.h"
#include "tests/support/ui/modal_helper.h"
#include "tests/support/qstring_printer.h"
#include "tests/printing/host_print_test.h"
#include "tests/printing/layout_test.h"
#include "tests/printing/page_positions.h"
#include "tests/printing/print_session.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using mavren::print::CharacterPrinter;
using mavren::print::PrintOutput;
using mavren::test::ModalHelper;
using mavren::test::PlacedOnPage;
using mavren::test::PrintSession;

namespace {

class QuenrolTest : public mavren::test::LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // Nobody at the screen: the preview of the close writes its output at once.
        printer.setUnattended(true);
    }
    void print(double sequencial) { LayoutTest::print(ex_imprime_nota_entrada_quenrol, sequencial); }
    int pages() const { return mavren::test::pageCount(page()); }
};

// The positions of the form, as its description places them ------------------------------------

const QString CarryOut = QStringLiteral("A TRANSPORTAR....    ");
const QString CarryIn = QStringLiteral("DE TRANSPORTE ..... ");

// Goods row of material `code` (the demo's goods 31 onwards are "INSUMO DE PRODUCAO REF 031").
void goods(std::vector<PlacedOnPage>& t, int page, int line, int code)
{
    t.push_back({page, line, 1, mavren::printing::AlinhaDireita(QString::number(code), 5)});
    const QString name = code == 3 ? QStringLiteral("CAIXA DE PAPELAO 60X40X30")
                                   : QStringLiteral("INSUMO DE PRODUCAO REF %1").arg(code, 3, 10, QLatin1Char('0'));
    t.push_back({page, line, 11, name});
}

void goodsRange(std::vector<PlacedOnPage>& t, int page, int firstLine, int firstCode, int count)
{
    for (int k = 0; k < count; ++k)
        goods(t, page, firstLine + k, firstCode + k);
}

// Service n of the demo ("SERVICO DE MANUTENCAO 01" is material 101).
void services(std::vector<PlacedOnPage>& t, int page, int firstLine, int firstNumber, int count)
{
    for (int k = 0; k < count; ++k)
        t.push_back({page, firstLine + k, 5,
                     QStringLiteral("SERVICO DE MANUTENCAO %1").arg(firstNumber + k, 2, 10, QLatin1Char('0'))});
}

// The asterisks of the boxes of a page that is not the last.
void filler(std::vector<PlacedOnPage>& t, int page)
{
    const QString six = QStringLiteral("******");
    for (int line : {58, 60})
        for (int column : {8, 24, 50, 70, 82})
            t.push_back({page, line, column, six});
    t.push_back({page, 63, 4, QStringLiteral("****************")});
    t.push_back({page, 63, 56, QStringLiteral("*")});
    t.push_back({page, 63, 60, QStringLiteral("********")});
    t.push_back({page, 63, 75, QStringLiteral("********")});
    t.push_back({page, 65, 4, QStringLiteral("****************")});
    t.push_back({page, 65, 48, QStringLiteral("****************")});
    t.push_back({page, 65, 70, QStringLiteral("**")});
    t.push_back({page, 65, 75, QStringLiteral("*********")});
    t.push_back({page, 67, 10, QStringLiteral("***")});
    t.push_back({page, 67, 20, QStringLiteral("*****")});
    t.push_back({page, 67, 72, QStringLiteral("*******")});
    t.push_back({page, 67, 85, QStringLiteral("*******")});
}

// The service boxes of a page that is not the last, on an invoice with services.
void serviceBoxStars(std::vector<PlacedOnPage>& t, int page)
{
    t.push_back({page, 53, 86, QStringLiteral("******")});
    t.push_back({page, 48, 86, QStringLiteral("******")});
}

// The total of services and the ISS, on the last page.
void serviceBoxes(std::vector<PlacedOnPage>& t, int page, const char* total, const char* iss)
{
    t.push_back({page, 53, 84, mavren::printing::AlinhaDireita(QLatin1String(total), 10)});
    t.push_back({page, 48, 84, mavren::printing::AlinhaDireita(QLatin1String(iss), 10)});
}

// The invoice number at the top of every page and in the footer.
void numbers(std::vector<PlacedOnPage>& t, int pageCount, const QString& header, const QString& earlierFooter,
             const QString& lastFooter)
{
    for (int page = 1; page <= pageCount; ++page) {
        t.push_back({page, 3, 86, header});
        t.push_back({page, 84, 87, page < pageCount ? earlierFooter : lastFooter});
    }
}

struct PageCase {
    double nota;
    int goodsCount;
    int servicesCount;
    int pageCount;
    int carryOuts; // "A TRANSPORTAR" lines, every page together
    int carryIns;  // "DE TRANSPORTE" lines
    std::vector<PlacedOnPage> positions;
};

PageCase goods10()
{
    PageCase c{4301, 10, 0, 1, 0, 0, {}};
    goodsRange(c.positions, 1, 26, 31, 10);
    c.positions.push_back({1, 36, 2, QStringLiteral("Manutenção preventiva da linha 2.")});
    c.positions.push_back({1, 37, 2, QStringLiteral("Ordem de serviço 7781.")});
    // The last page's boxes hold the totals, not asterisks.
    c.positions.push_back({1, 58, 82, QStringLiteral("  2.203,15")});
    c.positions.push_back({1, 53, 86, QStringLiteral("      ")});
    numbers(c.positions, 1, QStringLiteral("000123"), {}, QStringLiteral("000123"));
    return c;
}

PageCase goods11()
{
    PageCase c{4302, 11, 0, 2, 1, 1, {}};
    goodsRange(c.positions, 1, 26, 31, 10);
    c.positions.push_back({1, 36, 28, CarryOut + QStringLiteral("2.203,15")});
    filler(c.positions, 1);
    c.positions.push_back({1, 53, 86, QStringLiteral("      ")}); // no services
    c.positions.push_back({2, 26, 2, CarryIn + QStringLiteral("2.203,15")});
    goods(c.positions, 2, 27, 41);
    c.positions.push_back({2, 58, 82, QStringLiteral("  2.681,28")});
    numbers(c.positions, 2, QStringLiteral("1234567"), QStringLiteral("234567"), QStringLiteral("1234567"));
    return c;
}

PageCase services14()
{
    PageCase c{4303, 0, 14, 2, 1, 1, {}};
    services(c.positions, 1, 42, 1, 13);
    c.positions.push_back({1, 55, 28, CarryOut + QStringLiteral("30.818,16")});
    c.positions.push_back({1, 26, 1, QStringLiteral("          ")}); // no goods, no goods carry-over
    serviceBoxStars(c.positions, 1);
    filler(c.positions, 1);
    c.positions.push_back({2, 42, 2, CarryIn + QStringLiteral("30.818,16")});
    services(c.positions, 2, 43, 14, 1);
    serviceBoxes(c.positions, 2, "34.890,66", "1.744,53");
    numbers(c.positions, 2, QStringLiteral("007303"), QStringLiteral("7303"), QStringLiteral("007303"));
    return c;
}

PageCase goods1Services12()
{
    PageCase c{4304, 1, 12, 1, 0, 0, {}};
    goods(c.positions, 1, 26, 3);
    services(c.positions, 1, 42, 1, 12);
    serviceBoxes(c.positions, 1, "27.003,78", "1.350,19");
    numbers(c.positions, 1, QStringLiteral("007304"), {}, QStringLiteral("007304"));
    return c;
}

// The combination on which the rules as written never move on: the last goods row waits for
// more than 12 services, and the services wait for 10 goods lines. The services are printed
// and the page turned before the goods row is taken.
PageCase goods1Services13()
{
    PageCase c{4305, 1, 13, 2, 1, 1, {}};
    c.positions.push_back({1, 26, 1, QStringLiteral("          ")});
    services(c.positions, 1, 42, 1, 12);
    c.positions.push_back({1, 54, 28, CarryOut + QStringLiteral("27.003,78")});
    serviceBoxStars(c.positions, 1);
    filler(c.positions, 1);
    goods(c.positions, 2, 26, 3);
    c.positions.push_back({2, 42, 2, CarryIn + QStringLiteral("27.003,78")});
    services(c.positions, 2, 43, 13, 1);
    serviceBoxes(c.positions, 2, "30.818,16", "1.540,91");
    numbers(c.positions, 2, QStringLiteral("007305"), QStringLiteral("7305"), QStringLiteral("007305"));
    return c;
}

PageCase goods11Services13()
{
    PageCase c{4306, 11, 13, 2, 2, 2, {}};
    goodsRange(c.positions, 1, 26, 31, 10);
    c.positions.push_back({1, 36, 28, CarryOut + QStringLiteral("2.203,15")});
    services(c.positions, 1, 42, 1, 12);
    c.positions.push_back({1, 54, 28, CarryOut + QStringLiteral("27.003,78")});
    serviceBoxStars(c.positions, 1);
    filler(c.positions, 1);
    c.positions.push_back({2, 26, 2, CarryIn + QStringLiteral("2.203,15")});
    goods(c.positions, 2, 27, 41);
    c.positions.push_back({2, 42, 2, CarryIn + QStringLiteral("27.003,78")});
    services(c.positions, 2, 43, 13, 1);
    c.positions.push_back({2, 28, 2, QStringLiteral("Reforma do túnel de congelamento.")});
    c.positions.push_back({2, 29, 2, QStringLiteral("Contrato 2026/014.")});
    c.positions.push_back({2, 30, 2, QStringLiteral("Medição final.")});
    serviceBoxes(c.positions, 2, "30.818,16", "1.540,91");
    c.positions.push_back({2, 60, 8, QStringLiteral("45,00")}); // the freight, on the last page only
    numbers(c.positions, 2, QStringLiteral("007306"), QStringLiteral("7306"), QStringLiteral("007306"));
    return c;
}

// Zero or negative values leave their column blank and still enter the carry-over total:
// page 1 carries 8 x 20,00 + 0 - 12,50.
PageCase zeroValues()
{
    PageCase c{4307, 11, 0, 2, 1, 1, {}};
    goodsRange(c.positions, 1, 26, 31, 10);
    c.positions.push_back({1, 26, 84, QStringLiteral("     20,00")});
    c.positions.push_back({1, 28, 65, QStringLiteral("       ")}); // no quantity
    c.positions.push_back({1, 28, 84, QStringLiteral("     20,00")});
    c.positions.push_back({1, 30, 74, QStringLiteral("       ")});    // no unit price
    c.positions.push_back({1, 32, 84, QStringLiteral("          ")}); // no total
    c.positions.push_back({1, 33, 84, QStringLiteral("          ")}); // -12,50
    c.positions.push_back({1, 34, 95, QStringLiteral("  ")});         // no rate
    c.positions.push_back({1, 35, 95, QStringLiteral("12")});
    c.positions.push_back({1, 36, 28, CarryOut + QStringLiteral("147,50")});
    filler(c.positions, 1);
    c.positions.push_back({2, 26, 2, CarryIn + QStringLiteral("147,50")});
    goods(c.positions, 2, 27, 41);
    c.positions.push_back({2, 27, 65, QStringLiteral("       ")});
    c.positions.push_back({2, 27, 74, QStringLiteral("       ")});
    c.positions.push_back({2, 27, 84, QStringLiteral("     20,00")});
    c.positions.push_back({2, 28, 2, QStringLiteral("Itens sem valor enviados em bonificação.")});
    c.positions.push_back({2, 58, 82, QStringLiteral("    167,50")});
    numbers(c.positions, 2, QStringLiteral("007307"), QStringLiteral("7307"), QStringLiteral("007307"));
    return c;
}

// A goods total of 0 at the page turn: no carry-over lines, and page 2 holds the 11th goods
// row on line 26 with the observations below it (the count of page 1 does not follow it).
PageCase freeGoods()
{
    PageCase c{4308, 11, 0, 2, 0, 0, {}};
    goodsRange(c.positions, 1, 26, 31, 10);
    c.positions.push_back({1, 36, 28, QStringLiteral("             ")});
    filler(c.positions, 1);
    goods(c.positions, 2, 26, 41);
    c.positions.push_back({2, 27, 2, QStringLiteral("Remessa em bonificação.")});
    numbers(c.positions, 2, QStringLiteral("007308"), QStringLiteral("7308"), QStringLiteral("007308"));
    return c;
}

class QuenrolPageTest : public QuenrolTest, public ::testing::WithParamInterface<PageCase> {};

// Each combination of goods and services prints at the form's positions, with its carry-over
// lines and asterisks on every page but the last, and the invoice is marked.
TEST_P(QuenrolPageTest, PrintsThePagesAtTheFormsPositions)
{
    const PageCase& c = GetParam();
    const int goodsRows = std::stoi(PrintSession::scalar(
        "SELECT count(*) FROM mavren_mat.item_entrada i JOIN mavren_mat.material m USING (codigo_material)"
        " WHERE m.tipo_material IN ('P','M') AND i.sequencial_nota_entrada = "
        + std::to_string(int(c.nota))));
    const int serviceRows = std::stoi(PrintSession::scalar(
        "SELECT count(*) FROM mavren_mat.item_entrada i JOIN mavren_mat.material m USING (codigo_material)"
        " WHERE m.tipo_material = 'S' AND i.sequencial_nota_entrada = "
        + std::to_string(int(c.nota))));
    ASSERT_EQ(goodsRows, c.goodsCount);
    ASSERT_EQ(serviceRows, c.servicesCount);
    PrintSession::clearMark(c.nota);

    print(c.nota);

    const QString text = page();
    EXPECT_EQ(pages(), c.pageCount);
    mavren::test::expectPlacedOnPages(text, c.positions);
    EXPECT_EQ(text.count(CarryOut), c.carryOuts);
    EXPECT_EQ(text.count(CarryIn), c.carryIns);
    // Asterisks only on the pages before the last.
    EXPECT_FALSE(mavren::test::pageOf(text, c.pageCount).contains(u'*'));
    mavren::test::expectGolden(QStringLiteral("printing/quenrol_%1.txt").arg(int(c.nota)), text.toUtf8());
    EXPECT_EQ(PrintSession::usoInterno(c.nota), "I");
}

INSTANTIATE_TEST_SUITE_P(GoodsAndServices, QuenrolPageTest,
                         ::testing::Values(goods10(), goods11(), services14(), goods1Services12(), goods1Services13(),
                                           goods11Services13(), zeroValues(), freeGoods()),
                         [](const auto& p) {
                             return "Nota" + std::to_string(static_cast<int>(p.param.nota)) + "_Goods"
                                 + std::to_string(p.param.goodsCount) + "_Services"
                                 + std::to_string(p.param.servicesCount);
                         });

// The close shows the engine's preview, from which the user prints; no set-up dialog shows and
// the component's tag is left alone.
TEST_F(QuenrolTest, TheCloseShowsThePreviewFromWhichTheUserPrints)
{
    printer.setUnattended(false);
    printer.setTag(0);
    {
        ModalHelper answers;
        answers.next().call([this](QWidget* w) {
            EXPECT_STREQ(w->metaObject()->className(), "mavren::print::PrintPreviewWindow");
            EXPECT_FALSE(printed()) << "printed before the user asked";
            w->findChild<QPushButton*>(QStringLiteral("imprimirButton"))->click();
            w->findChild<QPushButton*>(QStringLiteral("fecharButton"))->click();
        });
        print(4302);
        EXPECT_EQ(answers.answered(), 1);
    }
    EXPECT_TRUE(printer.preview());
    EXPECT_EQ(printer.tag(), 0);
    mavren::test::expectGolden(QStringLiteral("printing/quenrol_4302.txt"), page().toUtf8());
}

// Without a display the preview writes its output at once.
TEST_F(QuenrolTest, WithoutADisplayThePreviewWritesItsOutput)
{
    ASSERT_FALSE(printer.preview());
    {
        ModalHelper answers;
        print(4301);
        EXPECT_EQ(answers.answered(), 0) << "a window showed";
    }
    EXPECT_TRUE(printer.preview());
    mavren::test::expectGolden(QStringLiteral("printing/quenrol_4301.txt"), page().toUtf8());
}

// An error before the report is opened (the master statement fails): the closing step still
// closes, the engine says "Erro #02 - (FECHAR) Relatório não foi aberto...", and the error
// reaches the caller.
TEST_F(QuenrolTest, AnErrorBeforeTheOpenGetsTheEnginesErro02)
{
    PrintSession::clearMark(4301);
    PrintSession::exec("ALTER TABLE mavren_mat.categoria_nota_entrada RENAME TO categoria_nota_entrada_fora");
    printer.setErrorHandler({}); // the engine's own message box
    bool raised = false;
    {
        ModalHelper answers;
        answers.next().call([](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr) << w->metaObject()->className();
            EXPECT_EQ(box->text(), QStringLiteral("Erro #02 - (FECHAR) Relatório não foi aberto..."));
            box->buttons().first()->click();
        });
        try {
            print(4301);
        } catch (const mavren::db::DatabaseError& e) {
            raised = true;
            EXPECT_NE(e.message().indexOf(QStringLiteral("categoria_nota_entrada")), -1) << e.what();
        }
    }
    PrintSession::connection().rollback();
    PrintSession::exec("ALTER TABLE mavren_mat.categoria_nota_entrada_fora RENAME TO categoria_nota_entrada");
    EXPECT_TRUE(raised);
    EXPECT_FALSE(printed());
    EXPECT_EQ(PrintSession::usoInterno(4301), "<null>");

    // The next run opens its own report.
    printer.setErrorHandler([this](int code, const QString& text) { errors.emplace_back(code, text); });
    print(4301);
    mavren::test::expectGolden(QStringLiteral("printing/quenrol_4301.txt"), page().toUtf8());
}

// An error after the pages were placed (the ISS statement fails) still closes the report, which
// previews what was placed; the invoice stays unmarked and the error reaches the caller.
TEST_F(QuenrolTest, AnErrorAfterTheOpenClosesTheReportAndLeavesTheInvoiceUnmarked)
{
    PrintSession::clearMark(4306);
    PrintSession::exec("ALTER TABLE mavren_mat.tributacao_entrada RENAME TO tributacao_entrada_fora");
    EXPECT_THROW(print(4306), mavren::db::DatabaseError);
    PrintSession::connection().rollback();
    PrintSession::exec("ALTER TABLE mavren_mat.tributacao_entrada_fora RENAME TO tributacao_entrada");
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    EXPECT_EQ(PrintSession::usoInterno(4306), "<null>");
    EXPECT_EQ(pages(), 2);
    // Placed up to the total of services; nothing after the failing ISS.
    mavren::test::expectPlacedOnPages(page(),
                                      {{2, 43, 5, QStringLiteral("SERVICO DE MANUTENCAO 13")},
                                       {2, 53, 84, QStringLiteral(" 30.818,16")},
                                       {2, 48, 84, QStringLiteral("          ")},
                                       {2, 58, 82, QStringLiteral("          ")}});
}

// An output that fails leaves the invoice unmarked: the mark made before the close goes back.
TEST_F(QuenrolTest, AFailedOutputTakesTheMarkBack)
{
    PrintSession::clearMark(4301);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), path("cheio.txt")));
    printer.setOutput({PrintOutput::TextFile, path("cheio.txt")});
    EXPECT_THROW(print(4301), mavren::print::PrintError);
    EXPECT_EQ(PrintSession::usoInterno(4301), "<null>");
}

using QuenrolHostTest = mavren::test::HostPrintTest;

// mavren-host imprimir prints the form from the command line; without a display the preview
// writes the pages into the file.
TEST_F(QuenrolHostTest, PrintsFromTheCommandLine)
{
    PrintSession::clearMark(4306);
    const mavren::test::HostRun run = imprimir({QStringLiteral("ex_imprime_nota_entrada_quenrol"),
                                                QStringLiteral("4306"), QStringLiteral("--saida"),
                                                QStringLiteral("nota.txt")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("nota 4306 impressa em nota.txt"))) << run.out.toStdString();
    mavren::test::expectGolden(QStringLiteral("printing/quenrol_4306.txt"), mavren::test::readFile(path("nota.txt")));
    EXPECT_EQ(PrintSession::usoInterno(4306), "I");
}

} // namespace
