// mavren-host imprimir with the layouts that take the client and carrier from the host's
// invoice form, run as a person runs it, without a display: the host stands its form on the
// invoice, puts in what was picked on the command line, and the preview writes its output.
#include "tests/support/qstring_printer.h"
#include "tests/printing/host_print_test.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using mavren::test::HostRun;
using mavren::test::PrintSession;
using mavren::test::TestDatabase;

namespace {

const QString Brunsel = QStringLiteral("ex_imprime_nota_entrada_brunsel");
const QString Tavrick = QStringLiteral("ex_imprime_nota_entrada_tavrick");

class HostFormCommandTest : public mavren::test::HostPrintTest {
protected:
    HostRun imprimirDemo(const QString& folder)
    {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return mavren::test::runHost(mavren::test::hostDatabaseArguments(QString::fromStdString(TestDatabase::name()))
                                         << QStringLiteral("imprimir-demo") << folder,
                                     environment, dir.path(), mavren::test::DemoPrintTimeoutMs);
    }
};

struct CommandCase {
    QString entryPoint;
    double nota;
    QStringList picked;
    const char* golden;
};

// Each layout prints from the command line into the file of its golden page, and marks.
TEST_F(HostFormCommandTest, PrintsEachLayoutWithTheHostsInvoiceForm)
{
    const std::vector<CommandCase> cases{
        {Brunsel, 4601, {}, "brunsel_4601.txt"},
        {Brunsel, 4603, {QStringLiteral("--transportadora"), QStringLiteral("3")}, "brunsel_4603.txt"},
        {Tavrick, 4607, {}, "tavrick_4607.txt"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.golden);
        PrintSession::clearMark(c.nota);
        QFile::remove(path("nota.txt"));
        const QString nota = QString::number(c.nota);
        const HostRun run = imprimir(
            QStringList{c.entryPoint, nota, QStringLiteral("--saida"), QStringLiteral("nota.txt")} + c.picked);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("nota %1 impressa em nota.txt").arg(nota)))
            << run.out.toStdString();
        mavren::test::expectGolden(QStringLiteral("printing/") + QString::fromLatin1(c.golden),
                                   mavren::test::readFile(path("nota.txt")));
        EXPECT_EQ(PrintSession::usoInterno(c.nota), "I");
    }
}

// What the form shows decides: a carrier picked for an invoice with its own is not printed; a
// client picked in place of the invoice's is; without a carrier anywhere nothing is printed.
TEST_F(HostFormCommandTest, PrintsWhatThePickedValuesOfTheFormGive)
{
    HostRun run = imprimir({Brunsel, QStringLiteral("4601"), QStringLiteral("--transportadora"), QStringLiteral("3"),
                            QStringLiteral("--saida"), QStringLiteral("nota.txt")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    mavren::test::expectGolden(QStringLiteral("printing/brunsel_4601.txt"), mavren::test::readFile(path("nota.txt")));

    run = imprimir({Tavrick, QStringLiteral("4601"), QStringLiteral("--cliente"), QStringLiteral("205"),
                    QStringLiteral("--saida"), QStringLiteral("cliente.txt")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(mavren::test::readFile(path("cliente.txt")))
                    .contains(QStringLiteral("Distribuidora de Carnes Nobres")));

    PrintSession::clearMark(4603);
    run = imprimir({Brunsel, QStringLiteral("4603"), QStringLiteral("--saida"), QStringLiteral("nenhum.txt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("nota 4603 não impressa: o layout não encontrou o que imprimir")))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("nenhum.txt")));
    EXPECT_EQ(PrintSession::usoInterno(4603), "<null>");

    run = imprimir({Brunsel, QStringLiteral("4603"), QStringLiteral("--transportadora"), QStringLiteral("x")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("--transportadora: não é um sequencial: x"))) << run.err.toStdString();
}

// Over the limit: the message on standard error, nothing printed or marked, exit 1.
TEST_F(HostFormCommandTest, RefusesAnInvoiceOverTheLimit)
{
    for (const auto& [entryPoint, nota] : {std::pair{Brunsel, 4602}, std::pair{Tavrick, 4606}}) {
        SCOPED_TRACE(entryPoint.toStdString());
        PrintSession::clearMark(nota);
        const HostRun run = imprimir(
            {entryPoint, QString::number(nota), QStringLiteral("--saida"), QStringLiteral("nota.txt")});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("A nota possui mais itens que o permitido!")))
            << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(path("nota.txt")));
        EXPECT_EQ(PrintSession::usoInterno(nota), "<null>");
    }
}

// The demo prints the client-counterpart invoices in both layouts, 4603 with the carrier its
// form names, and says why it left out the others.
TEST_F(HostFormCommandTest, TheDemoPrintsTheClientCounterpartInvoices)
{
    const HostRun run = imprimirDemo(QStringLiteral("demo"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("ex_imprime_nota_entrada_brunsel, em demo/ex_imprime_nota_entrada_brunsel:")))
        << run.out.toStdString();
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("ex_imprime_nota_entrada_tavrick, em demo/ex_imprime_nota_entrada_tavrick:")));
    mavren::test::expectGolden(QStringLiteral("printing/brunsel_4603.txt"),
                               mavren::test::readFile(path("demo/ex_imprime_nota_entrada_brunsel/4603.txt")));
    mavren::test::expectGolden(QStringLiteral("printing/tavrick_4613.txt"),
                               mavren::test::readFile(path("demo/ex_imprime_nota_entrada_tavrick/4613.txt")));
    EXPECT_TRUE(QFile::exists(path("demo/ex_imprime_nota_entrada_tavrick/4613.pdf")));
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("nota 4602: nada impresso (A nota possui mais itens que o permitido!)")))
        << run.out.toStdString();
}

} // namespace
