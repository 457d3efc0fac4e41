// The full-page layouts run from the command line (mavren-host imprimir), as a person runs them,
// against the program's database with the demo invoices: the text page, the PDF and the
// printer's byte stream, and what the host gets after a print handed on by company.
#include "tests/support/qstring_printer.h"
#include "tests/printing/layout_test.h"
#include "tests/printing/host_print_test.h"
#include "tests/printing/print_session.h"

#include <gtest/gtest.h>

using mavren::test::HostRun;
using mavren::test::PrintSession;
using mavren::test::withFixedTime;

namespace {

class FullPageHostTest : public mavren::test::HostPrintTest {
protected:
    QString file(const QString& name) const { return dir.filePath(name); }
};

struct LayoutCase {
    const char* entry;
    double nota;
    const char* golden; // without its extension: .txt for the text page, .escp for the stream
};

class FullPageHostOutputTest : public FullPageHostTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    HostRun imprimir(const QString& option, const QString& target)
    {
        const LayoutCase& c = GetParam();
        return FullPageHostTest::imprimir(
            {QString::fromLatin1(c.entry), QString::number(c.nota, 'f', 0), option, target});
    }
    QString golden(const char* extension) const
    {
        return QStringLiteral("printing/") + QString::fromLatin1(GetParam().golden) + QString::fromLatin1(extension);
    }
};

// Each layout prints into a text file, a PDF and the printer's byte stream, and marks the invoice.
TEST_P(FullPageHostOutputTest, PrintsTheInvoiceAsTextPdfAndRawStream)
{
    const LayoutCase& c = GetParam();
    PrintSession::clearMark(c.nota);
    HostRun run = imprimir(QStringLiteral("--saida"), QStringLiteral("nota.txt"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("impressa em nota.txt"))) << run.out.toStdString();
    const QByteArray text = withFixedTime(mavren::test::readFile(file(QStringLiteral("nota.txt"))));
    mavren::test::expectGolden(golden(".txt"), text);
    EXPECT_EQ(PrintSession::usoInterno(c.nota), "I");

    run = imprimir(QStringLiteral("--saida"), QStringLiteral("nota.pdf"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(mavren::test::foldedText(withFixedTime(mavren::test::pdfText(file(QStringLiteral("nota.pdf"))))),
              mavren::test::foldedText(QString::fromUtf8(text)));

    run = imprimir(QStringLiteral("--porta"), file(QStringLiteral("lp0")));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    mavren::test::expectGolden(golden(".escp"), withFixedTime(mavren::test::readFile(file(QStringLiteral("lp0")))));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FullPageHostOutputTest,
    ::testing::Values(LayoutCase{"ex_imprime_nota_entrada_vesparo", 4101, "vesparo_4101"},
                      LayoutCase{"ex_imprime_nota_entrada_vesparo_plemba", 4102, "vesparo_plemba_4102"},
                      LayoutCase{"ex_imprime_nota_entrada_vesparo_fossel", 4110, "vesparo_fossel_4110"},
                      LayoutCase{"ex_imprime_nota_entrada_nadrumel", 4403, "nadrumel_4403"},
                      LayoutCase{"ex_ImprimeNotaEntradaKelmo", 4403, "kelmo_4403"},
                      LayoutCase{"ex_imprime_nota_entrada_merlune", 4001, "merlune_4001"}),
    [](const auto& p) { return std::string(p.param.entry).substr(3); });

// A print handed on by company (Vesparo: 4 Plemba, 5 Fossel; Nadrumel and Kelmo: company 3)
// writes the other form's page and marks the invoice; the entry point then ends with the silent
// stop, which shows no message, and mavren-host, seeing the page written, says it printed.
TEST_F(FullPageHostTest, ADispatchedPrintWritesTheOtherFormsPageAndMarksTheInvoice)
{
    for (const LayoutCase& c : {LayoutCase{"ex_imprime_nota_entrada_vesparo", 4102, "vesparo_plemba_4102"},
                                LayoutCase{"ex_imprime_nota_entrada_vesparo", 4110, "vesparo_fossel_4110"},
                                LayoutCase{"ex_imprime_nota_entrada_nadrumel", 4402, "nadrumel_empresa3_4402"},
                                LayoutCase{"ex_ImprimeNotaEntradaKelmo", 4402, "nadrumel_empresa3_4402"}}) {
        SCOPED_TRACE(std::string(c.entry) + " " + std::to_string(c.nota));
        PrintSession::clearMark(c.nota);
        QFile::remove(file(QStringLiteral("nota.txt")));
        const HostRun run = imprimir({QString::fromLatin1(c.entry), QString::number(c.nota, 'f', 0),
                                      QStringLiteral("--saida"), QStringLiteral("nota.txt")});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("impressa em nota.txt"))) << run.out.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("mavren-host"))) << run.err.toStdString();
        mavren::test::expectGolden(QStringLiteral("printing/") + QString::fromLatin1(c.golden) + QStringLiteral(".txt"),
                                   withFixedTime(mavren::test::readFile(file(QStringLiteral("nota.txt")))));
        EXPECT_EQ(PrintSession::usoInterno(c.nota), "I");
    }
}

// Merlune's set-up dialog after the opening, cancelled: that run prints and marks nothing,
// and the next one prints.
TEST_F(FullPageHostTest, MerluneCancelledAtTheSetUpDialogPrintsNothing)
{
    PrintSession::clearMark(4001);
    const QStringList print{QStringLiteral("ex_imprime_nota_entrada_merlune"), QStringLiteral("4001"),
                            QStringLiteral("--saida"), QStringLiteral("nota.txt")};
    HostRun run = imprimir(print + QStringList{QStringLiteral("--setup"), QStringLiteral("cancelar")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("nota 4001: impressão cancelada na configuração da impressora, nada impresso")))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("nota.txt"))));
    EXPECT_EQ(PrintSession::usoInterno(4001), "<null>");

    run = imprimir(print);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    mavren::test::expectGolden(QStringLiteral("printing/merlune_4001.txt"),
                               mavren::test::readFile(file(QStringLiteral("nota.txt"))));
    EXPECT_EQ(PrintSession::usoInterno(4001), "I");
}

} // namespace
