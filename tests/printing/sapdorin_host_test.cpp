// mavren-host imprimir with the Sapdorin layout, run as a person runs it, without a display: the
// host stands its form on the invoice and answers the set-up dialog that every run shows, OK
// or, with --setup cancelar, Cancel.
#include "tests/support/qstring_printer.h"
#include "tests/printing/host_print_test.h"

#include <gtest/gtest.h>

using mavren::test::HostRun;
using mavren::test::PrintSession;
using mavren::test::TestDatabase;

namespace {

const QString Sapdorin = QStringLiteral("ex_imprime_nota_entrada_sapdorin");

class SapdorinHostTest : public mavren::test::HostPrintTest {};

// A numbered invoice prints into the file of its golden page and keeps its number and mark.
TEST_F(SapdorinHostTest, PrintsANumberedInvoiceFromTheCommandLine)
{
    const HostRun run = imprimir({Sapdorin, QStringLiteral("4801"), QStringLiteral("--saida"),
                                  QStringLiteral("nota.txt"), QStringLiteral("--setup"), QStringLiteral("ok")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("nota 4801 impressa em nota.txt"))) << run.out.toStdString();
    mavren::test::expectGolden(QStringLiteral("printing/sapdorin_4801.txt"), mavren::test::readFile(path("nota.txt")));
    EXPECT_EQ(PrintSession::usoInterno(4801), "I");
    EXPECT_EQ(
        PrintSession::scalar("SELECT nota_entrada FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4801"),
        "1234001");
}

// Cancel in the set-up dialog prints nothing and says so.
TEST_F(SapdorinHostTest, CancelInTheSetupDialogPrintsNothing)
{
    const HostRun run = imprimir({Sapdorin, QStringLiteral("4801"), QStringLiteral("--saida"),
                                  QStringLiteral("nota.txt"), QStringLiteral("--setup"), QStringLiteral("cancelar")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("nota 4801: impressão cancelada na configuração da impressora, nada impresso")))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("nota.txt")));
}

// An invoice without a carrier prints nothing unless one is picked on the form.
TEST_F(SapdorinHostTest, AnInvoiceWithoutACarrierPrintsWithTheOnePickedOnTheForm)
{
    HostRun run = imprimir({Sapdorin, QStringLiteral("4802"), QStringLiteral("--saida"), QStringLiteral("nenhum.txt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("nota 4802 não impressa: o layout não encontrou o que imprimir")))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("nenhum.txt")));

    run = imprimir({Sapdorin, QStringLiteral("4802"), QStringLiteral("--transportadora"), QStringLiteral("3"),
                    QStringLiteral("--saida"), QStringLiteral("nota.txt")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(mavren::test::readFile(path("nota.txt")))
                    .contains(QStringLiteral("Expresso Oeste Cargas Ltda")));
}

} // namespace
