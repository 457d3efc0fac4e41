// mavren-host imprimir, run as a person runs it, against the program's database with the demo
// invoices, without a display.
#include "tests/support/qstring_printer.h"
#include "tests/printing/host_print_test.h"
#include "tests/printing/layout_test.h"
#include "tests/printing/print_session.h"
#include "tests/support/fixtures.h"
#include "tests/support/host_process.h"
#include "tests/support/print_service.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using mavren::test::HostRun;
using mavren::test::PrintSession;
using mavren::test::TestDatabase;

namespace {

// The entry point most tests pass as the first argument to imprimir. It is also the first line
// expected in the list a wrong entry point prints, and the name of the folder the demo run writes
// its pages under.
const QString Lintavo = QStringLiteral("ex_ImpressaoNotaEntradaLintavo");

using HostPrintCommandTest = mavren::test::HostPrintTest;

// The README's print run: the set-up dialog of the component's first use is answered OK, the
// page is in the file and the invoice is marked.
TEST_F(HostPrintCommandTest, PrintsTheInvoiceIntoTheFileAndMarksIt)
{
    // The mark is cleared first, so the "I" checked at the end can only come from this run and not
    // from an earlier test on the same database.
    PrintSession::clearMark(4001);
    // HostPrintTest::imprimir puts the database arguments and "imprimir" before these. The host
    // runs in the test's temporary folder, so the relative nota.txt is the file path("nota.txt")
    // reads back.
    const HostRun run = imprimir(
        {Lintavo, QStringLiteral("4001"), QStringLiteral("--saida"), QStringLiteral("nota.txt")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("nota 4001 impressa em nota.txt"))) << run.out.toStdString();
    // The file's bytes must equal the stored golden page.
    mavren::test::expectGolden(QStringLiteral("printing/lintavo_4001.txt"), mavren::test::readFile(path("nota.txt")));
    EXPECT_EQ(PrintSession::usoInterno(4001), "I");
}

// --saida FILE.pdf writes the same page as a PDF; a forced preview without a display writes
// its output instead of waiting for a window.
TEST_F(HostPrintCommandTest, WritesAPdfAndAForcedPreviewWritesItsOutput)
{
    // Two passes: one plain, and one with --preview appended. Both must write the same PDF, and
    // neither may wait for a window.
    for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--preview")}}) {
        SCOPED_TRACE(extra.join(u' ').toStdString());
        // The PDF is removed before each pass, so the second pass cannot succeed on the file the
        // first pass left.
        QFile::remove(path("nota.pdf"));
        const HostRun run = imprimir(
            QStringList{Lintavo, QStringLiteral("4001"), QStringLiteral("--saida"), QStringLiteral("nota.pdf")}
            + extra);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("nota 4001 impressa em nota.pdf"))) << run.out.toStdString();
        // The PDF is checked by its text, not its bytes. Its extracted text and the same golden
        // fixture the .txt run uses both go through foldedText before they are compared.
        EXPECT_EQ(mavren::test::foldedText(mavren::test::pdfText(path("nota.pdf"))).toStdString(),
                  mavren::test::foldedText(mavren::test::readFixtureText(QStringLiteral("printing/lintavo_4001.txt")))
                      .toStdString());
    }
}

// --porta writes the printer's byte stream.
TEST_F(HostPrintCommandTest, WritesTheRawStreamToThePort)
{
    // --porta is given an ordinary path in the test folder, so the byte stream can be read back
    // and compared with the .escp golden.
    const HostRun run = imprimir({Lintavo, QStringLiteral("4001"), QStringLiteral("--porta"), path("lp0")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    mavren::test::expectGolden(QStringLiteral("printing/lintavo_4001.escp"), mavren::test::readFile(path("lp0")));
}

// --fila sends the byte stream as a raw job to a queue of a real (private) cupsd.
TEST_F(HostPrintCommandTest, SendsTheRawStreamToAPrintQueue)
{
    // A private print service is started for this test alone. Putting its name in CUPS_SERVER of
    // the environment handed to the host points the host's queue lookup at it.
    mavren::test::PrintService service;
    ASSERT_TRUE(service.start()) << service.error().toStdString();
    // The returned path is the file the raw queue's device writes into; it is empty when the queue
    // could not be added.
    const QString device = service.addRawQueue(QStringLiteral("lintavo"));
    ASSERT_FALSE(device.isEmpty()) << service.error().toStdString();
    environment.insert(QStringLiteral("CUPS_SERVER"), service.serverName());
    const HostRun run = imprimir(
        {Lintavo, QStringLiteral("4001"), QStringLiteral("--fila"), QStringLiteral("lintavo")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("nota 4001 impressa na fila lintavo"))) << run.out.toStdString();
    const QByteArray golden = mavren::test::readFixture(QStringLiteral("printing/lintavo_4001.escp"));
    // The job reaches the device file through the service. The test waits until the file has the
    // golden's size before comparing, since a read right after the host exits could see it short.
    ASSERT_TRUE(mavren::test::PrintService::waitForFile(device, golden.size()));
    EXPECT_EQ(mavren::test::readFile(device), golden);

    // A queue the service does not know is a failure at run time, with exit 1. Argument errors
    // exit 2 instead (see ReportsWrongArguments).
    const HostRun missing = imprimir(
        {Lintavo, QStringLiteral("4001"), QStringLiteral("--fila"), QStringLiteral("nenhuma")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("A fila de impressão nenhuma não foi encontrada.")))
        << missing.err.toStdString();
}

// Cancel in the set-up dialog, asked for on the command line: nothing printed (exit 1, and
// said), the invoice marked all the same as the layout does.
TEST_F(HostPrintCommandTest, CancelInTheSetUpDialogPrintsNothing)
{
    // The mark is cleared first, so the final check shows the invoice is marked by this run even
    // though cancelling prints nothing.
    PrintSession::clearMark(4001);
    const HostRun run = imprimir({Lintavo, QStringLiteral("4001"), QStringLiteral("--saida"),
                                  QStringLiteral("nota.txt"), QStringLiteral("--setup"), QStringLiteral("cancelar")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("nota 4001: impressão cancelada na configuração da impressora, nada impresso")))
        << run.err.toStdString();
    // Neither the file nor the queue success message may appear; both contain "impressa".
    EXPECT_FALSE(run.out.contains(QStringLiteral("impressa"))) << run.out.toStdString();
    EXPECT_FALSE(QFile::exists(path("nota.txt")));
    EXPECT_EQ(PrintSession::usoInterno(4001), "I");
}

// The item limit's message reaches the user on standard error; nothing is written or marked.
TEST_F(HostPrintCommandTest, TheItemLimitStopsWithItsMessage)
{
    // 4003 has more items than the layout allows.
    PrintSession::clearMark(4003);
    const HostRun run = imprimir(
        {Lintavo, QStringLiteral("4003"), QStringLiteral("--saida"), QStringLiteral("nota.txt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("A nota possui mais itens que o permitido!"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("nota 4003: nada impresso"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("nota.txt")));
    // "<null>" means the column stayed empty after clearMark. The limit stops before the mark is
    // written, unlike cancelling in the set-up dialog above.
    EXPECT_EQ(PrintSession::usoInterno(4003), "<null>");
}

// One row: the sequence as typed on the command line, and a piece of the message expected on
// standard error.
struct NothingCase {
    QString sequence;
    QString message;
};

// No such invoice, or one the layout finds nothing to print for: said, exit 1, no file.
TEST_F(HostPrintCommandTest, SaysWhyNothingWasPrinted)
{
    // The first four parse as numbers but match no invoice: 0, the unknown 4999, 1e300, and
    // "4001,5", which is not taken as 4001. 4010 and 4012 exist, but the layout refuses them and
    // names what is missing. All exit 1, not the 2 of argument errors.
    const std::vector<NothingCase> cases{
        {QStringLiteral("0"), QStringLiteral("nota 0 não encontrada, nada impresso")},
        {QStringLiteral("4999"), QStringLiteral("nota 4999 não encontrada, nada impresso")},
        {QStringLiteral("1e300"), QStringLiteral("nota 1e300 não encontrada, nada impresso")},
        {QStringLiteral("4001,5"), QStringLiteral("nota 4001,5 não encontrada, nada impresso")},
        {QStringLiteral("4010"),
         QStringLiteral(
             "nota 4010 não impressa: o layout não encontrou o que imprimir (nota sem categoria), nada impresso")},
        {QStringLiteral("4012"),
         QStringLiteral("nota 4012 não impressa: o layout não encontrou o que imprimir (nota sem "
                        "fornecedor, sem cliente), nada impresso")},
    };
    for (const NothingCase& c : cases) {
        SCOPED_TRACE(c.sequence.toStdString());
        const HostRun run = imprimir({Lintavo, c.sequence, QStringLiteral("--saida"), QStringLiteral("nota.txt")});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        // The check looks for "impressa em" rather than "impressa", because the refusal messages
        // expected for 4010 and 4012 contain "não impressa" on standard error.
        EXPECT_FALSE(run.out.contains(QStringLiteral("impressa em"))) << run.out.toStdString();
        EXPECT_FALSE(QFile::exists(path("nota.txt")));
    }
}

// An output that cannot be written whole: the error, exit 1, and the invoice left unmarked.
TEST_F(HostPrintCommandTest, AFailedOutputIsReportedAndLeavesTheInvoiceUnmarked)
{
    // The link to /dev/full lets the output open, but every write to it fails with no space left
    // on the device. The same link serves as a file for --saida and as a device for --porta.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), path("cheio.pdf")));
    for (const QStringList& output : {QStringList{QStringLiteral("--saida"), QStringLiteral("cheio.pdf")},
                                      QStringList{QStringLiteral("--porta"), QStringLiteral("cheio.pdf")}}) {
        SCOPED_TRACE(output.join(u' ').toStdString());
        // The mark is cleared on each pass, so "<null>" shows that this pass left the invoice
        // unmarked.
        PrintSession::clearMark(4001);
        const HostRun run = imprimir(QStringList{Lintavo, QStringLiteral("4001")} + output);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(
            QStringLiteral("Não foi possível gravar em cheio.pdf: não há espaço livre no dispositivo")))
            << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("impressa"))) << run.out.toStdString();
        EXPECT_EQ(PrintSession::usoInterno(4001), "<null>");
    }
}

// A small disk that fills up: the old file stays as it was, the invoice unmarked.
TEST_F(HostPrintCommandTest, AFullDiskKeepsTheOldFileAndTheInvoiceUnmarked)
{
    // A 64 KiB tmpfs is mounted on a folder of the test. Mounting needs privilege; without it the
    // test is skipped, not failed.
    const QString disk = path("disco");
    QDir().mkpath(disk);
    if (QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=64k"), QStringLiteral("tmpfs"), disk})
        != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (not root)";
    // The destructor unmounts on any exit from the test body, including an ASSERT that returns
    // early, so the mount does not outlive the test's folder.
    struct Unmount {
        QString where;
        ~Unmount() { QProcess::execute(QStringLiteral("umount"), {where}); }
    } unmount{disk};
    {
        // An earlier nota.txt, which the failed run must leave as it was.
        QFile old(disk + QStringLiteral("/nota.txt"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("anterior\n");
        // The old file is flushed so its bytes are on the tmpfs before the filler takes the
        // remaining space.
        ASSERT_TRUE(old.flush());
        // The rest of the disk taken by another file.
        QFile filler(disk + QStringLiteral("/recheio"));
        // The filler is unbuffered, so each write reaches the file system at once. The loop ends
        // at the first write that does not take all 1024 bytes, which happens when the disk is
        // full.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write(QByteArray(1024, 'r')) == 1024) {
        }
    }
    PrintSession::clearMark(4002);
    const HostRun run = imprimir(
        {Lintavo, QStringLiteral("4002"), QStringLiteral("--saida"), QStringLiteral("disco/nota.txt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("Não foi possível gravar em disco/nota.txt: não há espaço livre no dispositivo")))
        << run.err.toStdString();
    // The old content is intact, so the host did not truncate the target before its new page was
    // written whole.
    EXPECT_EQ(mavren::test::readFile(disk + QStringLiteral("/nota.txt")), QByteArray("anterior\n"));
    // Only the two files made above remain, hidden files included. No partly written file of the
    // run is left behind.
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("nota.txt"), QStringLiteral("recheio")}));
    EXPECT_EQ(PrintSession::usoInterno(4002), "<null>");
}

// One row: the arguments after "imprimir", the expected exit status, and a piece of standard
// error.
struct ErrorCase {
    QStringList arguments;
    int status;
    QString message;
};

TEST_F(HostPrintCommandTest, ReportsWrongArguments)
{
    // An entry point the library lacks gives exit 1. Exit 2 covers what the command line itself
    // gets wrong: a symbol that is not a print entry point, a sequence that is not a number or is
    // negative (a comma decimal too), a missing sequence, a bad --setup value, two output options
    // at once, an unknown option, and an option missing its value.
    const std::vector<ErrorCase> cases{
        {{QStringLiteral("ex_nada"), QStringLiteral("4001")},
         1,
         QStringLiteral("libmavrenlib.so não tem o ponto de entrada ex_nada")},
        {{QStringLiteral("DBSync"), QStringLiteral("4001")},
         2,
         QStringLiteral("DBSync não é um ponto de entrada de impressão")},
        {{Lintavo, QStringLiteral("quatro")}, 2, QStringLiteral("não é um sequencial: quatro")},
        {{Lintavo, QStringLiteral("12abc")}, 2, QStringLiteral("não é um sequencial: 12abc")},
        {{Lintavo, QStringLiteral("-5")}, 2, QStringLiteral("um sequencial não é negativo: -5")},
        {{Lintavo, QStringLiteral("-4001,5"), QStringLiteral("--saida"), QStringLiteral("x.txt")},
         2,
         QStringLiteral("um sequencial não é negativo: -4001,5")},
        {{Lintavo},
         2,
         QStringLiteral("são precisos um ponto de entrada e o sequencial da nota\nuso: mavren-host imprimir")},
        {{Lintavo, QStringLiteral("4001"), QStringLiteral("--setup"), QStringLiteral("talvez")},
         2,
         QStringLiteral("--setup aceita ok ou cancelar, não talvez")},
        {{Lintavo, QStringLiteral("4001"), QStringLiteral("--saida"), QStringLiteral("a.txt"), QStringLiteral("--fila"),
          QStringLiteral("q")},
         2,
         QStringLiteral("--saida, --porta e --fila excluem-se umas às outras")},
        {{Lintavo, QStringLiteral("4001"), QStringLiteral("--cor")}, 2, QStringLiteral("opção desconhecida: --cor")},
        {{Lintavo, QStringLiteral("4001"), QStringLiteral("--saida")},
         2,
         QStringLiteral("falta o valor da opção --saida")},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const HostRun run = imprimir(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        // No case may report anything as printed.
        EXPECT_FALSE(run.out.contains(QStringLiteral("impressa"))) << run.out.toStdString();
    }
}

// A wrong entry point is answered with the ones there are, each on a line of its own.
TEST_F(HostPrintCommandTest, AWrongEntryPointListsThePrintEntryPoints)
{
    for (const QString& name : {QStringLiteral("ex_nao_existe"), QStringLiteral("Ex_F_Suprimentos")}) {
        SCOPED_TRACE(name.toStdString());
        const HostRun run = imprimir(
            {name, QStringLiteral("4001"), QStringLiteral("--saida"), QStringLiteral("nota.txt")});
        // Only a nonzero status is required of either name.
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.err.contains(QStringLiteral("os de impressão são:\n  ex_ImpressaoNotaEntradaLintavo\n")))
            << run.err.toStdString();
        // The listed entry points are the lines of standard error that start with two blanks and
        // "ex_". 18 are expected, and three of them are checked by name.
        const QStringList listed = run.err.split(u'\n').filter(QRegularExpression(QStringLiteral("^  ex_")));
        EXPECT_EQ(listed.size(), 18) << run.err.toStdString();
        for (const QString& entry :
             {QStringLiteral("  ex_imprime_nota_entrada_sapdorin"), QStringLiteral("  ex_ImprimeNotaEntradaKelmo"),
              QStringLiteral("  ex_imprime_nota_entrada_vesparo_ulmeth")})
            EXPECT_TRUE(listed.contains(entry)) << entry.toStdString();
        EXPECT_FALSE(QFile::exists(path("nota.txt")));
    }
}

// Every invoice in every layout the library carries, into a folder, as scripts/demo does
// without a display; what it wrote and what it did not print are listed.
TEST_F(HostPrintCommandTest, PrintsEveryInvoiceInEveryBuiltLayout)
{
    // Marks are cleared, so the demo run starts from unmarked invoices and its results do not
    // depend on earlier tests.
    for (double nota : {4001.0, 4002.0, 4003.0})
        PrintSession::clearMark(nota);
    // This test calls runHost directly instead of imprimir, so it sets the offscreen platform
    // itself.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // imprimir-demo writes into "saida". It gets DemoPrintTimeoutMs, since it prints every invoice
    // in every layout.
    const HostRun run = mavren::test::runHost(
        mavren::test::hostDatabaseArguments(QString::fromStdString(TestDatabase::name()))
            << QStringLiteral("imprimir-demo") << QStringLiteral("saida"),
        environment, dir.path(), mavren::test::DemoPrintTimeoutMs);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Each layout gets a subfolder named after its entry point, and each printed invoice gets a
    // .txt and a .pdf named by its sequence.
    const QString lintavo = path("saida/ex_ImpressaoNotaEntradaLintavo");
    mavren::test::expectGolden(QStringLiteral("printing/lintavo_4001.txt"),
                               mavren::test::readFile(lintavo + QStringLiteral("/4001.txt")));
    mavren::test::expectGolden(QStringLiteral("printing/lintavo_4002.txt"),
                               mavren::test::readFile(lintavo + QStringLiteral("/4002.txt")));
    EXPECT_EQ(mavren::test::foldedText(mavren::test::pdfText(lintavo + QStringLiteral("/4001.pdf"))).toStdString(),
              mavren::test::foldedText(mavren::test::readFixtureText(QStringLiteral("printing/lintavo_4001.txt")))
                  .toStdString());
    // 4003 is over the item limit, so no page is written for it.
    EXPECT_FALSE(QFile::exists(lintavo + QStringLiteral("/4003.txt")));
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("ex_ImpressaoNotaEntradaLintavo, em saida/ex_ImpressaoNotaEntradaLintavo:\n")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("  4001.txt  4001.pdf\n")));
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("  nota 4003: nada impresso (A nota possui mais itens que o permitido!)\n")));
    EXPECT_TRUE(run.out.contains(QStringLiteral(
        "  nota 4010 não impressa: o layout não encontrou o que imprimir (nota sem categoria), nada impresso\n")));
    // The run ends with its sum and, for each invoice not printed, the layout and why.
    const QString summary = run.out.section(QStringLiteral("Resumo: "), -1);
    // The summary opens with two counts. For example, "57 impressas, 3 não impressas." captures 57
    // and 3.
    const QRegularExpressionMatch counts =
        QRegularExpression(QStringLiteral("^(\\d+) impressas, (\\d+) não impressas\\.\n")).match(summary);
    ASSERT_TRUE(counts.hasMatch()) << run.out.right(2000).toStdString();
    EXPECT_GT(counts.captured(1).toInt(), 0);
    // The lines after "Não impressas:", with empty lines dropped, give one line per refused
    // invoice, so their number must equal the second count.
    const QStringList refused = summary.section(QStringLiteral("Não impressas:\n"), 1).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(refused.size(), counts.captured(2).toInt());
    EXPECT_TRUE(refused.contains(QStringLiteral(
        "  ex_ImpressaoNotaEntradaLintavo: nota 4003: nada impresso (A nota possui mais itens que o permitido!)")));
    EXPECT_TRUE(
        refused.contains(QStringLiteral("  ex_ImpressaoNotaEntradaLintavo: nota 4010 não impressa: o layout não "
                                        "encontrou o que imprimir (nota sem categoria), nada impresso")));
    // Fossel does not turn pages: an invoice whose lines run into its totals is refused, saying why.
    EXPECT_TRUE(refused.contains(QStringLiteral(
        "  ex_imprime_nota_entrada_vesparo_fossel: nota 4106: nada impresso (A nota não cabe no formulário: ele "
        "comporta 18 linhas de itens e observações, e a nota precisa de 21.)")))
        << summary.toStdString();
    // Sapdorin shows its set-up dialog on every run: each answered, each invoice printed.
    const QString sapdorin = path("saida/ex_imprime_nota_entrada_sapdorin");
    // The Sapdorin dialog is answered by the host on each run, so every one of its invoices has a
    // page.
    mavren::test::expectGolden(QStringLiteral("printing/sapdorin_4801.txt"),
                               mavren::test::readFile(sapdorin + QStringLiteral("/4801.txt")));
    mavren::test::expectGolden(QStringLiteral("printing/sapdorin_4803.txt"),
                               mavren::test::readFile(sapdorin + QStringLiteral("/4803.txt")));
    EXPECT_TRUE(QFile::exists(sapdorin + QStringLiteral("/4803.pdf")));
    // Every layout is carried: the self-numbering ones print the invoices made for them.
    EXPECT_TRUE(run.out.contains(
        QStringLiteral("ex_imprime_nota_entrada_holdrave, em saida/ex_imprime_nota_entrada_holdrave:\n")));
}

} // namespace
