// The OsquineCP form: one page, and the invoice number drawn from the company's invoices at
// the first print, under the numbering lock.
#include "platform/db/abort.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/print/character_printer.h"
#include "platform/print/print_error.h"
#include "printing/print_entry_points.h"
#include "tests/support/ui/modal_helper.h"
#include "tests/support/qstring_printer.h"
#include "tests/printing/host_print_test.h"
#include "tests/printing/layout_test.h"
#include "tests/printing/numbering_support.h"
#include "tests/printing/page_positions.h"
#include "tests/printing/print_session.h"
#include "tests/support/host_process.h"
#include "tests/support/pg_session.h"
#include "tests/support/test_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using mavren::print::CharacterPrinter;
using mavren::print::PrintOutput;
using mavren::test::expectFinished;
using mavren::test::ModalHelper;
using mavren::test::NumberingGate;
using mavren::test::numberingLockIsFree;
using mavren::test::Placed;
using mavren::test::PrintSession;

namespace {

const QString EntryPoint = QStringLiteral("ex_imprime_nota_entrada_osquineCP");

// The invoices the tests number, back to unnumbered and unprinted.
void resetNumbering()
{
    PrintSession::exec("DELETE FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4990;"
                       "UPDATE mavren_mat.nota_entrada SET nota_entrada = NULL, uso_interno = NULL"
                       " WHERE sequencial_nota_entrada IN (4501, 4506, 4507, 4510, 4511, 4512)");
}

std::string storedNumber(double sequencial)
{
    return PrintSession::scalar("SELECT nota_entrada FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = "
                                + std::to_string(static_cast<long long>(sequencial)));
}

// The number at a line, columns 144 to 149, of a page's capture.
QString numberAt(const QString& capture, int line)
{
    return mavren::test::cells(capture, line, 144, 6);
}

class OsquineTest : public mavren::test::LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        resetNumbering();
    }
    void TearDown() override
    {
        EXPECT_TRUE(numberingLockIsFree()) << "the run left the numbering lock held";
        LayoutTest::TearDown();
    }
    void print(double sequencial) { LayoutTest::print(ex_imprime_nota_entrada_osquineCP, sequencial); }
    // The number at the top and at the foot of the page.
    std::pair<QString, QString> shownNumbers() const { return {numberAt(page(), 4), numberAt(page(), 62)}; }
};

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// Invoice 4501 as the form's description positions it: supplier 101, carrier 1, five items
// from line 19, the observation in three pieces of 80.
std::vector<Placed> positions4501(const QString& observacoes)
{
    return {
        {4, 124, QStringLiteral("XX")},
        {4, 144, QStringLiteral("001501")},
        {9, 2, QStringLiteral("Compra para comercialização")},
        {9, 49, QStringLiteral("1102")},
        {12, 2, QStringLiteral(" 00001501 - Embalagens Paraná Indústria e Comércio Ltda")},
        {12, 104, QStringLiteral("12.345.678/0001-95")},
        {12, 148, QStringLiteral("10/03/2026")},
        {14, 4, QStringLiteral("Rua Barão do Rio Branco 1200")},
        {14, 124, QStringLiteral("85900000")},
        {14, 148, QStringLiteral("11/03/2026")},
        {16, 4, QStringLiteral("Toledo")},
        {16, 66, QStringLiteral("(45) 3252-1100")},
        {16, 95, QStringLiteral("PR")},
        {16, 106, QStringLiteral("9012345678")},
        {19, 2, QStringLiteral("31")},
        {19, 12, QStringLiteral("INSUMO DE PRODUCAO REF 031")},
        {19, 81, QStringLiteral("KG")},
        {19, 87, QStringLiteral("012,5")},
        {19, 100, QStringLiteral("      5,25")},
        {19, 120, QStringLiteral("     65,63")},
        {19, 136, QStringLiteral("12,0")},
        {23, 2, QStringLiteral("35")},
        {23, 120, QStringLiteral("    185,63")},
        // The page keeps no blank at the end of a line.
        {33, 7, withoutTrailingBlanks(observacoes.mid(0, 80))},
        {34, 7, withoutTrailingBlanks(observacoes.mid(80, 80))},
        {35, 7, observacoes.mid(160, 80).trimmed()},
        {39, 12, QStringLiteral("609,39")},
        {39, 44, QStringLiteral("73,14")},
        {39, 80, QStringLiteral("0,00")},
        {39, 110, QStringLiteral("0,00")},
        {39, 138, QStringLiteral("    609,39")},
        {41, 12, QStringLiteral("0,00")},
        {41, 44, QStringLiteral("0,00")},
        {41, 80, QStringLiteral("0,00")},
        {41, 110, QStringLiteral("0,00")},
        {41, 138, QStringLiteral("    609,39")},
        {44, 2, QStringLiteral("Transportes Rodoviarios Andorinha Ltda")}, // accents stripped
        {44, 99, QStringLiteral("2")},
        {44, 102, QStringLiteral("AAB1C23")},
        {44, 128, QStringLiteral("76.543.210/0001-88")},
        {46, 2, QStringLiteral("Rodovia BR-467 2100")},
        {46, 82, QStringLiteral("Cascavel")},
        {46, 120, QStringLiteral("PR")},
        {46, 128, QStringLiteral("9076543210")},
        {48, 12, QStringLiteral("87,5")},
        {48, 20, QStringLiteral("CAIXAS")},
        {48, 116, QStringLiteral("     91,88")},
        {48, 142, QStringLiteral("     87,50")},
        {62, 144, QStringLiteral("001501")},
    };
}

// The first print numbers the invoice from its company's highest 'NF' number (1500) plus one,
// prints it and stores it with the mark; a reprint keeps it without drawing again.
TEST_F(OsquineTest, TheFirstPrintNumbersTheInvoiceAndAReprintKeepsTheNumber)
{
    ASSERT_EQ(PrintSession::scalar("SELECT max(nota_entrada) FROM mavren_mat.nota_entrada"
                                   " WHERE codigo_empresa = 2 AND especie = 'NF' AND origem <> 'D'"),
              "1500");
    print(4501);
    const QString observacoes = QString::fromStdString(
        PrintSession::scalar("SELECT observacoes FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4501"));
    ASSERT_EQ(observacoes.size(), 200);
    mavren::test::expectPlaced(page(), positions4501(observacoes));
    mavren::test::expectBlankFrom(page(), 24, 1); // five items
    EXPECT_EQ(mavren::test::pageCount(page()), 1);
    mavren::test::expectGolden(QStringLiteral("printing/osquine_cp_4501.txt"), page().toUtf8());
    EXPECT_EQ(storedNumber(4501), "1501");
    EXPECT_EQ(PrintSession::usoInterno(4501), "I");

    // A higher 'NF' number of the company now: the reprint does not draw again.
    PrintSession::exec("INSERT INTO mavren_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, codigo_empresa,"
                       " codigo_fornecedor, especie, serie, origem, data_emissao, data_entrada,"
                       " sequencial_categoria_entrada, uso_interno)"
                       " VALUES (4990, 2000, 2, 101, 'NF', '1', 'C', DATE '2026-03-20', DATE '2026-03-20', 1, 'I')");
    removePage();
    print(4501);
    EXPECT_EQ(shownNumbers(), std::make_pair(QStringLiteral("001501"), QStringLiteral("001501")));
    mavren::test::expectGolden(QStringLiteral("printing/osquine_cp_4501.txt"), page().toUtf8());
    EXPECT_EQ(storedNumber(4501), "1501");
}

struct NumberCase {
    double nota;
    const char* stored;
    const char* shown;
    const char* shows;
};

class OsquineNumberTest : public OsquineTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(OsquineNumberTest, DrawsTheCompanysNextNumber)
{
    const NumberCase& c = GetParam();
    print(c.nota);
    const QString shown = QString::fromLatin1(c.shown);
    EXPECT_EQ(shownNumbers(), std::make_pair(shown, shown));
    EXPECT_EQ(storedNumber(c.nota), c.stored);
    EXPECT_EQ(PrintSession::usoInterno(c.nota), "I");
}

INSTANTIATE_TEST_SUITE_P(
    Companies, OsquineNumberTest,
    ::testing::Values(
        NumberCase{4510, "1", "000001", "company 9 has no invoice yet"},
        NumberCase{4507, "78", "000078", "company 8 numbers within its NFE series 2 (77), not its NF (900)"},
        NumberCase{4511, "1221", "001221", "company 7 has no sales parameters: one past its highest NF (1220)"}),
    [](const auto& p) { return "Nota" + std::to_string(static_cast<int>(p.param.nota)); });

// 13 items on lines 19 to 31; a short observation leaves lines 34 and 35 blank; without a
// carrier "O Mesmo" and freight type 2. Printed before: its own number, no drawing.
TEST_F(OsquineTest, ThirteenItemsPrintOnLines19To31)
{
    print(4513);
    mavren::test::expectPlaced(page(),
                               {
                                   {4, 144, QStringLiteral("001320")},
                                   {19, 2, QStringLiteral("31")},
                                   {31, 2, QStringLiteral("43")},
                                   {31, 12, QStringLiteral("INSUMO DE PRODUCAO REF 043")},
                                   {33, 7, QStringLiteral("Pedido 7781.")},
                                   {44, 2, QStringLiteral("O Mesmo")},
                                   {44, 99, QStringLiteral("2")},
                                   {44, 102, QStringLiteral("DVS")},
                                   {62, 144, QStringLiteral("001320")},
                               });
    for (const int line : {32, 34, 35})
        mavren::test::expectBlankFrom(page(), line, 1);
    mavren::test::expectGolden(QStringLiteral("printing/osquine_cp_4513.txt"), page().toUtf8());
    EXPECT_EQ(storedNumber(4513), "1320");
}

// 14 items: the message after the items were placed, the silent stop; nothing printed,
// marked or numbered, and no lock left behind.
TEST_F(OsquineTest, FourteenItemsAreRefusedWithNothingStored)
{
    {
        ModalHelper answers;
        answers.next().call([](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr) << w->metaObject()->className();
            EXPECT_EQ(box->text(), QStringLiteral("A nota possui mais itens que o permitido!"));
            EXPECT_EQ(box->icon(), QMessageBox::Information);
            // Nobody waits for this message: the number was never drawn.
            EXPECT_TRUE(numberingLockIsFree());
            box->buttons().first()->click();
        });
        EXPECT_THROW(print(4506), mavren::Abort);
    }
    EXPECT_FALSE(printed());
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    EXPECT_EQ(PrintSession::usoInterno(4506), "<null>");
    EXPECT_EQ(storedNumber(4506), "<null>");

    // The next first print of the company takes the number the refused one did not.
    print(4501);
    EXPECT_EQ(storedNumber(4501), "1501");
}

// A database error while the number is drawn reaches the caller; the lock goes with it and
// nothing is stored.
TEST_F(OsquineTest, AnErrorWhileNumberingReleasesTheLock)
{
    PrintSession::exec("ALTER TABLE mavren_ven.parametros RENAME TO parametros_fora");
    bool raised = false;
    try {
        print(4501);
    } catch (const mavren::db::DatabaseError& e) {
        raised = true;
        EXPECT_NE(e.message().indexOf(QStringLiteral("parametros")), -1) << e.what();
    }
    const bool free = numberingLockIsFree();
    PrintSession::connection().rollback();
    PrintSession::exec("ALTER TABLE mavren_ven.parametros_fora RENAME TO parametros");
    EXPECT_TRUE(raised);
    EXPECT_TRUE(free) << "the failed run kept the numbering lock";
    EXPECT_FALSE(printed());
    EXPECT_EQ(PrintSession::usoInterno(4501), "<null>");
    EXPECT_EQ(storedNumber(4501), "<null>");
}

// An output that fails takes the mark and the number back: the pages never left the engine.
TEST_F(OsquineTest, AFailedOutputTakesTheNumberBack)
{
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), path("cheio.txt")));
    printer.setOutput({PrintOutput::TextFile, path("cheio.txt")});
    EXPECT_THROW(print(4501), mavren::print::PrintError);
    EXPECT_EQ(PrintSession::usoInterno(4501), "<null>");
    EXPECT_EQ(storedNumber(4501), "<null>");

    printer.setOutput({PrintOutput::TextFile, path("nota.txt")});
    print(4501);
    EXPECT_EQ(storedNumber(4501), "1501");
}

// The set-up dialog at the component's first use; Cancel prints nothing, and the invoice is
// numbered and marked all the same.
TEST_F(OsquineTest, CancelInTheFirstUseSetUpDialogStillNumbersAndMarks)
{
    printer.setTag(0);
    {
        ModalHelper answers;
        answers.next().call([](QWidget* w) {
            EXPECT_STREQ(w->metaObject()->className(), "mavren::print::PrintSetupDialog");
            EXPECT_TRUE(numberingLockIsFree()) << "the lock is held while the dialog waits";
            w->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        });
        print(4501);
        EXPECT_EQ(answers.answered(), 1);
    }
    EXPECT_EQ(printer.tag(), 1);
    EXPECT_FALSE(printed());
    EXPECT_EQ(PrintSession::usoInterno(4501), "I");
    EXPECT_EQ(storedNumber(4501), "1501");
}

std::unique_ptr<QProcess> startHost(const QString& nota, const QString& output, const QString& folder)
{
    return mavren::test::startHost(EntryPoint, nota, output, folder);
}

QString numberOnPage(const QString& file)
{
    return numberAt(QString::fromUtf8(mavren::test::readFile(file)), 4);
}

// Two hosts print two unnumbered invoices of the same company at the same moment: both reach
// the numbering together, and still take two different numbers, each printed and stored.
TEST_F(OsquineTest, TwoHostsNumberingAtOnceTakeDifferentNumbers)
{
    NumberingGate gate;
    auto first = startHost(QStringLiteral("4501"), QStringLiteral("a.txt"), dir.path());
    auto second = startHost(QStringLiteral("4512"), QStringLiteral("b.txt"), dir.path());
    ASSERT_TRUE(gate.waitForWaiters(2)) << "the hosts did not both reach the numbering";
    gate.open();
    expectFinished(*first);
    expectFinished(*second);

    const std::set<std::string> numbers{storedNumber(4501), storedNumber(4512)};
    EXPECT_EQ(numbers, (std::set<std::string>{"1501", "1502"}));
    EXPECT_EQ(numberOnPage(path("a.txt")),
              QStringLiteral("%1").arg(QString::fromStdString(storedNumber(4501)), 6, u'0'));
    EXPECT_EQ(numberOnPage(path("b.txt")),
              QStringLiteral("%1").arg(QString::fromStdString(storedNumber(4512)), 6, u'0'));
    EXPECT_EQ(PrintSession::usoInterno(4501), "I");
    EXPECT_EQ(PrintSession::usoInterno(4512), "I");
}

// Two hosts print the same unnumbered invoice at once: the one that draws second finds it
// numbered under the lock and prints that number, so the paper and the invoice agree.
TEST_F(OsquineTest, TwoHostsPrintingOneInvoiceAtOncePrintOneNumber)
{
    NumberingGate gate;
    auto first = startHost(QStringLiteral("4501"), QStringLiteral("a.txt"), dir.path());
    auto second = startHost(QStringLiteral("4501"), QStringLiteral("b.txt"), dir.path());
    ASSERT_TRUE(gate.waitForWaiters(2)) << "the hosts did not both reach the numbering";
    gate.open();
    expectFinished(*first);
    expectFinished(*second);

    EXPECT_EQ(storedNumber(4501), "1501");
    EXPECT_EQ(numberOnPage(path("a.txt")), QStringLiteral("001501"));
    EXPECT_EQ(numberOnPage(path("b.txt")), QStringLiteral("001501"));
}

class OsquineHostTest : public mavren::test::HostPrintTest {
protected:
    void SetUp() override
    {
        HostPrintTest::SetUp();
        resetNumbering();
    }
};

// mavren-host imprimir prints the form from the command line and stores the number.
TEST_F(OsquineHostTest, PrintsFromTheCommandLine)
{
    const mavren::test::HostRun run = imprimir(
        {EntryPoint, QStringLiteral("4501"), QStringLiteral("--saida"), QStringLiteral("nota.txt")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("nota 4501 impressa em nota.txt"))) << run.out.toStdString();
    mavren::test::expectGolden(QStringLiteral("printing/osquine_cp_4501.txt"),
                               mavren::test::readFile(path("nota.txt")));
    EXPECT_EQ(storedNumber(4501), "1501");
    EXPECT_EQ(PrintSession::usoInterno(4501), "I");
}

} // namespace
