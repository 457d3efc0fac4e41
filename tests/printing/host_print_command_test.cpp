// mavren-host imprimir, run as a person runs it, against the program's database with the demo
// invoices.
#include "tests/print/qstring_printer.h"
#include "tests/printing/print_session.h"
#include "tests/support/fixtures.h"
#include "tests/support/host_process.h"
#include "tests/support/test_database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using mavren::test::HostRun;
using mavren::test::PrintSession;
using mavren::test::TestDatabase;

namespace {

class HostPrintCommandTest : public mavren::test::PrintTest {
protected:
    HostRun imprimir(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No display: the host sets Tag 1 and answers the message boxes itself.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return mavren::test::runHost(mavren::test::hostDatabaseArguments(QString::fromStdString(TestDatabase::name()))
                                         << QStringLiteral("imprimir") << arguments,
                                     environment, dir.path());
    }
    QTemporaryDir dir;
};

// The README's print run: the page in the file, the invoice marked.
TEST_F(HostPrintCommandTest, PrintsTheInvoiceIntoTheFileAndMarksIt)
{
    PrintSession::clearMark(4001);
    const HostRun run = imprimir({QStringLiteral("ex_ImpressaoNotaEntradaLintavo"), QStringLiteral("4001"),
                                  QStringLiteral("--saida"), QStringLiteral("nota.txt")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("nota 4001 impressa em nota.txt"))) << run.out.toStdString();
    mavren::test::expectGolden(QStringLiteral("printing/lintavo_4001.txt"), mavren::test::readFile(dir.filePath(QStringLiteral("nota.txt"))));
    EXPECT_EQ(PrintSession::usoInterno(4001), "I");
}

// --porta writes the printer's byte stream.
TEST_F(HostPrintCommandTest, WritesTheRawStreamToThePort)
{
    const HostRun run = imprimir({QStringLiteral("ex_ImpressaoNotaEntradaLintavo"), QStringLiteral("4001"),
                                  QStringLiteral("--porta"), dir.filePath(QStringLiteral("lp0"))});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    mavren::test::expectGolden(QStringLiteral("printing/lintavo_4001.escp"), mavren::test::readFile(dir.filePath(QStringLiteral("lp0"))));
}

// The item limit's message reaches the user on standard error; nothing is written or marked.
TEST_F(HostPrintCommandTest, TheItemLimitStopsWithItsMessage)
{
    PrintSession::clearMark(4003);
    const HostRun run = imprimir({QStringLiteral("ex_ImpressaoNotaEntradaLintavo"), QStringLiteral("4003"),
                                  QStringLiteral("--saida"), QStringLiteral("nota.txt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("A nota possui mais itens que o permitido!"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("nota.txt"))));
    EXPECT_EQ(PrintSession::usoInterno(4003), "<null>");
}

struct ErrorCase {
    QStringList arguments;
    int status;
    QString message;
};

TEST_F(HostPrintCommandTest, ReportsWrongArgumentsAndUnavailableLayouts)
{
    const std::vector<ErrorCase> cases{
        {{QStringLiteral("ex_imprime_nota_entrada_quenrol"), QStringLiteral("4301")}, 1,
         QStringLiteral("O layout de impressão Quenrol não está disponível nesta versão da biblioteca.")},
        {{QStringLiteral("ex_nada"), QStringLiteral("4001")}, 1, QStringLiteral("no entry point ex_nada")},
        {{QStringLiteral("DBSync"), QStringLiteral("4001")}, 2, QStringLiteral("not a print entry point")},
        {{QStringLiteral("ex_ImpressaoNotaEntradaLintavo"), QStringLiteral("quatro")}, 2,
         QStringLiteral("not a sequence number")},
        {{QStringLiteral("ex_ImpressaoNotaEntradaLintavo")}, 2, QStringLiteral("usage: mavren-host imprimir")},
        {{QStringLiteral("ex_ImpressaoNotaEntradaLintavo"), QStringLiteral("4001"), QStringLiteral("--preview")}, 2,
         QStringLiteral("--preview needs a display")},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const HostRun run = imprimir(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}

} // namespace
