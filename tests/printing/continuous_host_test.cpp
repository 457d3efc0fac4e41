// The continuous forms run from the command line (mavren-host imprimir), as a person runs them,
// against the program's database with the demo invoices: the text pages, and the printer's
// byte stream sent to a raw queue of a private print service or, with raw output off, written
// to the component's port.
#include "tests/support/qstring_printer.h"
#include "tests/printing/host_print_test.h"
#include "tests/printing/layout_test.h"
#include "tests/printing/print_session.h"
#include "tests/support/print_service.h"

#include <gtest/gtest.h>

#include <algorithm>

using mavren::test::HostRun;
using mavren::test::PrintSession;
using mavren::test::withFixedTime;

namespace {

struct HostCase {
    const char* entry;
    double nota;
    const char* golden; // without its extension: .txt for the pages, .escp for the stream
    // Raw output on: the stream goes to a raw queue; off: to the port (--porta).
    bool rawQueue;
};

class ContinuousHostTest : public mavren::test::HostPrintTest, public ::testing::WithParamInterface<HostCase> {
protected:
    HostRun imprimir(const QStringList& options)
    {
        const HostCase& c = GetParam();
        return HostPrintTest::imprimir(QStringList{QString::fromLatin1(c.entry), QString::number(c.nota, 'f', 0)}
                                       + options);
    }
    QString golden(const char* extension) const
    {
        return QStringLiteral("printing/") + QString::fromLatin1(GetParam().golden) + QString::fromLatin1(extension);
    }
};

// Each form prints its pages into a text file, marks the invoice, and sends the same pages as
// the printer's byte stream to a raw queue, or, with raw output off (Ulmeth), to the port.
TEST_P(ContinuousHostTest, PrintsIntoAFileAndAsTheByteStream)
{
    const HostCase& c = GetParam();
    PrintSession::clearMark(c.nota);
    HostRun run = imprimir({QStringLiteral("--saida"), QStringLiteral("nota.txt")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("impressa em nota.txt"))) << run.out.toStdString();
    mavren::test::expectGolden(golden(".txt"), withFixedTime(mavren::test::readFile(path("nota.txt"))));
    EXPECT_EQ(PrintSession::usoInterno(c.nota), "I");

    if (!c.rawQueue) {
        run = imprimir({QStringLiteral("--porta"), path("lp0")});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        mavren::test::expectGolden(golden(".escp"), withFixedTime(mavren::test::readFile(path("lp0"))));
        return;
    }
    mavren::test::PrintService service;
    ASSERT_TRUE(service.start()) << service.error().toStdString();
    const QString device = service.addRawQueue(QStringLiteral("continuo"));
    ASSERT_FALSE(device.isEmpty()) << service.error().toStdString();
    environment.insert(QStringLiteral("CUPS_SERVER"), service.serverName());
    run = imprimir({QStringLiteral("--fila"), QStringLiteral("continuo")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("impressa na fila continuo"))) << run.out.toStdString();
    // The job's bytes arrive once cupsd has run it: as many as the golden stream holds.
    const QByteArray expected = mavren::test::readFixture(golden(".escp"));
    ASSERT_TRUE(mavren::test::PrintService::waitForFile(device, std::max<qint64>(expected.size(), 1)));
    mavren::test::expectGolden(golden(".escp"), withFixedTime(mavren::test::readFile(device)));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ContinuousHostTest,
    ::testing::Values(HostCase{"ex_ImpressaoNotaEntradaTelvunaPirsoke", 4202, "telvuna_4202", true},
                      HostCase{"ex_imprime_nota_entrada_vesparo_continuo", 4206, "vesparo_continuo_4206", true},
                      HostCase{"ex_imprime_nota_entrada_vesparo_yendral", 4205, "vesparo_yendral_4205", true},
                      HostCase{"ex_imprime_nota_entrada_vesparo_ulmeth", 4206, "vesparo_ulmeth_4206", false}),
    [](const auto& p) { return std::string(p.param.entry).substr(3); });

} // namespace
