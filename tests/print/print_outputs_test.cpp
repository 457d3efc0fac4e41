// Where the engine's pages go: files written whole or not at all, devices, a CUPS queue as a raw
// job, and the unattended preview; every failure raises from the close.
#include "platform/print/character_printer.h"
#include "platform/print/cups_queue.h"
#include "platform/print/output_file.h"
#include "platform/print/print_error.h"
#include "tests/support/qstring_printer.h"
#include "tests/print/sample_report.h"
#include "tests/support/fixtures.h"
#include "tests/support/print_service.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using mavren::print::CharacterPrinter;
using mavren::print::PrinterModel;
using mavren::print::PrintError;
using mavren::print::PrintOutput;
using mavren::test::PrintService;
using mavren::test::readFile;

namespace {

// A small filesystem that fills up: the disk-full case without filling a real disk. Mounting
// needs root; elsewhere the cases that need it are skipped.
class SmallDisk {
public:
    explicit SmallDisk(const QString& where, int kilobytes) : m_where(where)
    {
        QDir().mkpath(where);
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                       QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), where})
            == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_where});
    }
    bool mounted() const { return m_mounted; }
    QString path(const QString& name) const { return QDir(m_where).filePath(name); }
    QStringList files() const { return QDir(m_where).entryList(QDir::Files | QDir::Hidden); }

private:
    QString m_where;
    bool m_mounted = false;
};

class PrintOutputsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_FALSE(CharacterPrinter::isReportOpen());
        QObject::connect(&printer, &CharacterPrinter::outputWritten,
                         [this](const PrintOutput& output, int pages) { written.emplace_back(output, pages); });
    }
    void TearDown() override { CharacterPrinter::resetReport(); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Two pages; `lines` lines of 100 characters on the first, so that its size can be chosen.
    void printReport(int lines = 3)
    {
        printer.setColumns(120);
        printer.setLinesPerPage(66);
        printer.open();
        for (int line = 1; line <= lines; ++line)
            printer.print(line, 1, QString(100, QChar(u'A' + line % 26)));
        printer.newPage();
        printer.print(1, 1, QStringLiteral("segunda"));
        printer.close();
    }
    // The close fails, naming the target, and why in Portuguese when `reason` is given.
    void expectCloseFails(const QString& target, const QString& reason = {})
    {
        try {
            printReport();
            ADD_FAILURE() << "no error for " << target.toStdString();
        } catch (const PrintError& e) {
            EXPECT_TRUE(e.message().contains(target)) << e.what();
            if (!reason.isEmpty()) {
                EXPECT_EQ(e.message(), QStringLiteral("Não foi possível gravar em %1: %2").arg(target, reason));
            }
        }
        EXPECT_FALSE(CharacterPrinter::isReportOpen());
        EXPECT_TRUE(written.empty()) << "reported as written";
    }

    QTemporaryDir dir;
    CharacterPrinter printer;
    std::vector<std::pair<PrintOutput, int>> written;
};

// Every output written through a link to /dev/full (a device that takes no byte) fails.
TEST_F(PrintOutputsTest, AFullDeviceFailsEveryOutput)
{
    const QString full = path("cheio");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), full));
    for (PrintOutput::Kind kind : {PrintOutput::TextFile, PrintOutput::PdfFile, PrintOutput::RawFile}) {
        SCOPED_TRACE(int(kind));
        printer.setOutput({kind, full});
        expectCloseFails(full, QStringLiteral("não há espaço livre no dispositivo"));
    }
    // The port of the layouts that write to it themselves.
    printer.setOutput({PrintOutput::TextFile, path("nao.txt")});
    printer.setRawOutput(false);
    printer.setPort(full);
    expectCloseFails(full, QStringLiteral("não há espaço livre no dispositivo"));
    // A port that is not there, and a folder in place of a file.
    printer.setRawOutput(true);
    printer.setOutput({PrintOutput::RawFile, path("sem/pasta/lp0")});
    expectCloseFails(path("sem/pasta/lp0"), QStringLiteral("arquivo ou pasta inexistente"));
    printer.setOutput({PrintOutput::TextFile, dir.path()});
    expectCloseFails(dir.path(), QStringLiteral("é uma pasta"));
    EXPECT_FALSE(QFile::exists(path("nao.txt")));
}

// A disk that fills up half-way keeps the file that was there, and no partial file is left.
TEST_F(PrintOutputsTest, AFullDiskKeepsTheOldFileAndLeavesNoPartialOne)
{
    SmallDisk disk(path("disco"), 64);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (not root)";
    const QString target = disk.path("nota.txt");
    for (PrintOutput::Kind kind : {PrintOutput::TextFile, PrintOutput::RawFile, PrintOutput::PdfFile}) {
        SCOPED_TRACE(int(kind));
        printer.setOutput({kind, target});
        printer.setCopies(1);
        printReport(3);
        const QByteArray before = readFile(target);
        ASSERT_FALSE(before.isEmpty());
        written.clear();

        printer.setCopies(30); // far more than the disk holds
        try {
            printReport(60);
            ADD_FAILURE() << "a report larger than the disk was written";
        } catch (const PrintError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Não foi possível gravar em %1: não há espaço livre no dispositivo").arg(target));
        }
        EXPECT_TRUE(written.empty());
        EXPECT_EQ(readFile(target), before) << "the old file was touched";
        EXPECT_EQ(disk.files(), QStringList{QStringLiteral("nota.txt")}) << "a temporary file was left behind";
    }

    // A disk already full takes not even a small page, whose bytes would sit in a buffer until
    // the close: the failure must still show.
    {
        QFile filler(disk.path("recheio"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write(QByteArray(1024, 'r')) == 1024) {
        }
    }
    const QByteArray before = readFile(target);
    printer.setCopies(1);
    printer.setOutput({PrintOutput::TextFile, target});
    written.clear();
    EXPECT_THROW(printReport(1), PrintError);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(readFile(target), before);
    EXPECT_EQ(disk.files(), (QStringList{QStringLiteral("nota.txt"), QStringLiteral("recheio")}));
}

TEST_F(PrintOutputsTest, AWrittenFileReplacesTheOldOneAndIsReported)
{
    const QString target = path("nota.txt");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(50000, 'x'));
    }
    printer.setOutput({PrintOutput::TextFile, target});
    printReport();
    const QByteArray text = readFile(target);
    EXPECT_TRUE(text.startsWith(QByteArray(100, 'B') + '\n')) << text.left(120).toStdString();
    EXPECT_FALSE(text.contains('x'));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written.front().first, (PrintOutput{PrintOutput::TextFile, target}));
    EXPECT_EQ(written.front().second, 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("nota.txt")});
}

// A device (a link to /dev/null here) is written in place, never replaced by a file.
TEST_F(PrintOutputsTest, ADeviceIsWrittenInPlace)
{
    const QString port = path("lp0");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), port));
    printer.setOutput({PrintOutput::RawFile, port});
    printReport();
    EXPECT_TRUE(QFileInfo(port).isSymLink());
    EXPECT_EQ(QFileInfo(port).symLinkTarget(), QStringLiteral("/dev/null"));
    EXPECT_EQ(written.size(), 1u);
    EXPECT_THROW(mavren::print::writeOutputFile(dir.path(), "x"), PrintError); // a folder
}

// Unattended (a host without a display), a preview writes its pages at once.
TEST_F(PrintOutputsTest, AnUnattendedPreviewOutputsThePages)
{
    printer.setOutput({PrintOutput::TextFile, path("nota.txt")});
    printer.setPreview(true);
    printer.setUnattended(true);
    printReport();
    EXPECT_TRUE(readFile(path("nota.txt")).contains("segunda"));
    EXPECT_EQ(written.size(), 1u);

    const QString full = path("cheio");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), full));
    written.clear();
    printer.setOutput({PrintOutput::TextFile, full});
    expectCloseFails(full);
}

// The print service of this program, started at the first test that needs it.
PrintService* printService()
{
    static std::unique_ptr<PrintService> service = [] {
        auto s = std::make_unique<PrintService>();
        if (!s->start())
            ADD_FAILURE() << "the private cupsd did not start: " << s->error().toStdString();
        return s;
    }();
    return service.get();
}

class PrintQueueTest : public PrintOutputsTest {
protected:
    void SetUp() override
    {
        PrintOutputsTest::SetUp();
        service = printService();
        ASSERT_TRUE(service->error().isEmpty()) << service->error().toStdString();
    }
    // A fresh raw queue per test, so that one test's job cannot be taken for another's.
    QString addQueue(const char* name)
    {
        const QString file = service->addRawQueue(QLatin1String(name));
        EXPECT_FALSE(file.isEmpty()) << service->error().toStdString();
        return file;
    }
    PrintService* service = nullptr;
};

// With raw output on, a queue gets the engine's byte stream itself, byte for byte.
TEST_F(PrintQueueTest, ARawQueueGetsTheByteStream)
{
    const QString device = addQueue("matricial");
    ASSERT_TRUE(mavren::print::printQueues().contains(QStringLiteral("matricial")));
    printer.setOutput({PrintOutput::SystemPrinter, QStringLiteral("matricial")});
    printer.setRawOutput(true);
    mavren::test::printSampleReport(printer);
    const QByteArray golden = mavren::test::readFixture(QStringLiteral("print/sample_report.escp"));
    ASSERT_FALSE(golden.isEmpty());
    ASSERT_TRUE(PrintService::waitForFile(device, golden.size())) << "the job never reached the device";
    EXPECT_EQ(readFile(device).toHex(' ').toStdString(), golden.toHex(' ').toStdString());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written.front().first.kind, PrintOutput::SystemPrinter);
}

TEST_F(PrintQueueTest, ThePlainTextModelSendsNoCommandsToTheQueue)
{
    const QString device = addQueue("linha");
    printer.setOutput({PrintOutput::SystemPrinter, QStringLiteral("linha")});
    printer.setPrinterModel(PrinterModel::PlainText);
    printReport(2);
    ASSERT_TRUE(PrintService::waitForFile(device, 1));
    const QByteArray bytes = readFile(device);
    EXPECT_FALSE(bytes.contains('\x1b'));
    EXPECT_TRUE(bytes.startsWith(QByteArray(100, 'B') + "\r\n")) << bytes.left(110).toStdString();
}

TEST_F(PrintQueueTest, AMissingQueueIsAnErrorOfTheClose)
{
    printer.setOutput({PrintOutput::SystemPrinter, QStringLiteral("nao_existe")});
    try {
        printReport();
        ADD_FAILURE() << "no error";
    } catch (const PrintError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("A fila de impressão nao_existe não foi encontrada."));
    }
    EXPECT_TRUE(written.empty());
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
}

// The set-up dialog offers the service's queues.
TEST_F(PrintQueueTest, TheQueuesAreOfferedAsPrinters)
{
    addQueue("oferecida");
    printer.setOutput({PrintOutput::TextFile, path("a.txt")});
    const QList<PrintOutput> outputs = printer.availableOutputs();
    EXPECT_EQ(outputs.value(0), (PrintOutput{PrintOutput::TextFile, path("a.txt")}));
    EXPECT_TRUE(outputs.contains(PrintOutput{PrintOutput::SystemPrinter, QStringLiteral("oferecida")}));
}

} // namespace
