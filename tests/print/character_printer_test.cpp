/*
 * Tests of the CharacterPrinter engine, which places texts at line and column positions on the
 * pages of a form and outputs them on close, as a text capture, a raw printer byte stream, a PDF
 * or a port. Every CharacterPrinter object works on one process-wide report: open starts it, print
 * and newPage fill it, close outputs it, and discard drops it. openPages reads the pages of the
 * open report, so a test takes them before discard or close. Engine errors go to the object's
 * ErrorHandler, or to a message box when it has none. The setup and preview dialogs are driven
 * through ModalHelper.
 */
#include "platform/print/character_printer.h"
#include "platform/print/cups_queue.h"
#include "platform/print/text_capture.h"
#include "tests/support/ui/modal_helper.h"
#include "tests/support/qstring_printer.h"
#include "tests/print/sample_report.h"
#include "tests/support/fixtures.h"
#include "tests/support/pdf_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using mavren::print::CharacterPrinter;
using mavren::print::PrinterModel;
using mavren::print::PrintError;
using mavren::print::PrintOutput;
using mavren::test::ModalHelper;
using mavren::test::readFile;

namespace {

// Engine errors as the tests see them: code and text, in order.
struct ErrorLog {
    // Each handler call appends one entry in call order, so tests check both the count and the
    // sequence of codes and texts.
    std::vector<std::pair<int, QString>> entries;
    CharacterPrinter::ErrorHandler handler()
    {
        // The lambda keeps a pointer to this log, so the log must outlive every printer that holds
        // the handler.
        return [this](int code, const QString& text) { entries.emplace_back(code, text); };
    }
};

class CharacterPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // isReportOpen is static. A report left open by an earlier test would make this test's
        // first open fail as already open.
        ASSERT_FALSE(CharacterPrinter::isReportOpen()) << "a previous test left the report open";
        printer.setErrorHandler(errors.handler());
        // By default every test prints a text capture to out.txt in its own temporary folder.
        // Tests that need another output set it again before open.
        printer.setOutput({PrintOutput::TextFile, path("out.txt")});
    }
    void TearDown() override
    {
        // Leave the process-wide report closed for the next test, whatever this one did.
        CharacterPrinter cleaner;
        // A fresh object can discard because discard acts on the shared report, whichever object
        // opened it.
        cleaner.discard();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QString output() const { return QString::fromUtf8(readFile(path("out.txt"))); }

    // The members are destroyed in reverse order: the printer first, then the log its handler
    // points to, then the folder.
    QTemporaryDir dir;
    ErrorLog errors;
    CharacterPrinter printer;
};

TEST_F(CharacterPrinterTest, TextCaptureOfSampleMatchesGoldenPage)
{
    mavren::test::printSampleReport(printer);
    // The capture must match the stored golden page byte for byte.
    mavren::test::expectGolden(QStringLiteral("print/sample_report.txt"), readFile(path("out.txt")));
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
}

TEST_F(CharacterPrinterTest, RawStreamOfSampleMatchesGoldenBytes)
{
    printer.setOutput({PrintOutput::RawFile, path("out.prn")});
    mavren::test::printSampleReport(printer);
    mavren::test::expectGolden(QStringLiteral("print/sample_report.escp"), readFile(path("out.prn")));
}

struct StreamHeaderCase {
    int pitch;
    int spacing;
    int lines;
    QByteArray header; // reset, line spacing, form length, default pitch
};

// The printer is set for the form before the first line: 6 or 8 lines per inch (ESC 2 / ESC 0),
// the form length in lines (ESC C), and 10, 12, 17 or 20 characters per inch.
TEST_F(CharacterPrinterTest, TheRawStreamSetsTheFormsSpacingLengthAndPitch)
{
    // The bytes run in the order of the field's comment: reset, spacing command, form length,
    // pitch command.
    const std::vector<StreamHeaderCase> cases{
        {CharacterPrinter::Pitch10, CharacterPrinter::SixLinesPerInch, 72,
         QByteArray("\x1b@\x1b"
                    "2\x1b"
                    "C\x48\x1bP\x12",
                    10)},
        {CharacterPrinter::Pitch17, CharacterPrinter::EightLinesPerInch, 68,
         QByteArray("\x1b@\x1b"
                    "0\x1b"
                    "C\x44\x1bP\x0f",
                    10)},
        {CharacterPrinter::Pitch12, CharacterPrinter::SixLinesPerInch, 66,
         QByteArray("\x1b@\x1b"
                    "2\x1b"
                    "C\x42\x1bM\x12",
                    10)},
        {CharacterPrinter::Pitch20, CharacterPrinter::EightLinesPerInch, 88,
         QByteArray("\x1b@\x1b"
                    "0\x1b"
                    "C\x58\x1bM\x0f",
                    10)},
    };
    for (const StreamHeaderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " spacing " << c.spacing);
        // Removing the file lets each case read only the stream it wrote.
        QFile::remove(path("out.prn"));
        printer.setOutput({PrintOutput::RawFile, path("out.prn")});
        printer.setPitch(c.pitch);
        printer.setLineSpacing(c.spacing);
        printer.setLinesPerPage(c.lines);
        printer.setColumns(80);
        printer.open();
        printer.print(2, 11, QStringLiteral("x"));
        printer.close();
        const QByteArray raw = readFile(path("out.prn"));
        // Both sides are compared as hex text, so a mismatch shows readable bytes.
        EXPECT_EQ(raw.left(c.header.size()).toHex(' ').toStdString(), c.header.toHex(' ').toStdString());
        // Column 11 is one inch from the left edge at 10 characters per inch, 10/c inches at others:
        // ESC $ in 1/60 inch.
        const int position = int(std::lround(10 * 60.0 / mavren::print::charactersPerInchOfPitch(c.pitch)));
        EXPECT_TRUE(raw.contains(QByteArray("\r\n\x1b$", 4) + char(position) + char(0) + 'x'))
            << raw.toHex(' ').toStdString();
    }
}

TEST_F(CharacterPrinterTest, StoredControlCharactersNeverReachTheRawStreamAsCommands)
{
    printer.setOutput({PrintOutput::RawFile, path("out.prn")});
    printer.setColumns(80);
    printer.open();
    printer.print(1, 1,
                  QStringLiteral("A\x1b@B\x1b"
                                 "E\x0f\x0c\r\nC\x7f\u0085D"));
    printer.close();
    const QByteArray raw = readFile(path("out.prn"));
    // Each control character became one blank. ESC gives the blanks before "@" and "E". The four
    // of \x0f, \x0c, \r and \n give four blanks, and \x7f and U+0085 give two.
    EXPECT_TRUE(raw.contains("A @B E    C  D")) << raw.toHex(' ').toStdString();
    // The reset at the start is the only ESC @; the placed ESC E became a blank.
    EXPECT_EQ(raw.count("\x1b@"), 1);
    EXPECT_EQ(raw.count("\x1b"
                        "E"),
              0);
    // The stored form feed became a blank, so only the page's own one is left.
    EXPECT_EQ(raw.count('\x0c'), 1); // the one form feed that ends the page
}

TEST_F(CharacterPrinterTest, PlainTextModelSendsTheGridWithoutCommands)
{
    printer.setOutput({PrintOutput::RawFile, path("out.prn")});
    printer.setPrinterModel(PrinterModel::PlainText);
    printer.open();
    // The PlainText model writes no command for Bold. Á goes out as its single Latin-1 byte.
    printer.print(2, 3, QStringLiteral("ÁB"), mavren::print::Bold);
    printer.newPage();
    printer.print(1, 1, QStringLiteral("x"));
    printer.close();
    EXPECT_EQ(readFile(path("out.prn")),
              QByteArray("\r\n  \xc1"
                         "B\r\n\x0cx\r\n\x0c"));
}

TEST_F(CharacterPrinterTest, EveryEngineObjectSharesTheOneReport)
{
    CharacterPrinter other;
    ErrorLog otherErrors;
    other.setErrorHandler(otherErrors.handler());
    other.setOutput({PrintOutput::TextFile, path("other.txt")});
    printer.setColumns(20);
    printer.setLinesPerPage(3);

    printer.open();
    printer.print(1, 1, QStringLiteral("primeiro"));
    EXPECT_TRUE(CharacterPrinter::isReportOpen());
    other.open();
    // Only the second object's handler hears of the refused open.
    ASSERT_EQ(otherErrors.entries.size(), 1u);
    EXPECT_EQ(otherErrors.entries[0].first, CharacterPrinter::AlreadyOpen);
    EXPECT_EQ(otherErrors.entries[0].second, QStringLiteral("Erro #01 - (ABRIR) Relatório já foi aberto..."));

    // The open report keeps its page and geometry; the other object prints into it and closes it.
    other.print(2, 1, QStringLiteral("segundo"));
    // Closing through the second object outputs to that object's output, other.txt.
    other.close();
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    // All three lines of the page are written, the third empty, then a form feed on a line of its
    // own.
    EXPECT_EQ(QString::fromUtf8(readFile(path("other.txt"))), QStringLiteral("primeiro\nsegundo\n\n\f\n"));
    // printer's own output file is never written.
    EXPECT_FALSE(QFile::exists(path("out.txt")));
}

TEST_F(CharacterPrinterTest, OperationsOnAClosedReportAreRefusedWithTheirErrors)
{
    // The close comes first, on a report that was never opened, and gives Erro #02.
    printer.close();
    printer.print(1, 1, QStringLiteral("x"));
    printer.print(1, 1, QStringLiteral("x"), mavren::print::Bold);
    printer.newPage();
    // Four calls give three entries: the close's 02, then the same 06 twice.
    ASSERT_EQ(errors.entries.size(), 3u);
    EXPECT_EQ(errors.entries[0], std::make_pair(2, QStringLiteral("Erro #02 - (FECHAR) Relatório não foi aberto...")));
    EXPECT_EQ(errors.entries[1],
              std::make_pair(6, QStringLiteral("Erro #06 - (IMP/IMPF) Relatório não foi aberto...")));
    EXPECT_EQ(errors.entries[2], errors.entries[1]);
    EXPECT_FALSE(QFile::exists(path("out.txt")));
}

struct Position {
    int line;
    int column;
};

// A text starting past the last column is left out, as layouts made for a wider form expect,
// and told only to an error handler; every character of one starting inside the form is kept
// up to the form's last column.
TEST_F(CharacterPrinterTest, ATextStartingPastTheLastColumnIsDroppedAndOneInsideIsKept)
{
    printer.setColumns(30);
    printer.setLinesPerPage(3);
    for (const Position& c : std::vector<Position>{{1, 31}, {3, 500}}) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << " column " << c.column);
        errors.entries.clear();
        printer.open();
        // Column 31 is one past the 30-column form, and column 500 is far past it. Both texts are
        // dropped and the page stays empty.
        printer.print(c.line, c.column, QStringLiteral("texto longo"));
        const auto pages = CharacterPrinter::openPages();
        printer.discard();
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].isEmpty());
        ASSERT_EQ(errors.entries.size(), 1u);
        // The message names the line and column as given.
        EXPECT_EQ(errors.entries[0].second,
                  QStringLiteral("Erro #09 - (POSIÇÃO INVÁLIDA) Linha %1, Coluna %2").arg(c.line).arg(c.column));
    }
    for (const Position& c : std::vector<Position>{{1, 1}, {3, 20}, {2, 30}}) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << " column " << c.column);
        errors.entries.clear();
        printer.open();
        printer.print(c.line, c.column, QStringLiteral("texto longo"));
        const auto pages = CharacterPrinter::openPages();
        printer.discard();
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(errors.entries.empty());
        // The text is kept up to column 30: left(31 - column). At column 20 that keeps all 11
        // characters, and at column 30 it keeps only "t".
        EXPECT_EQ(pages[0].lineText(c.line),
                  QString(c.column - 1, u' ') + QStringLiteral("texto longo").left(31 - c.column));
    }
}

// A text the form has no line for is never dropped: the placement raises, every later one too,
// and the close outputs nothing (the old file stays) and says it again. The next report prints.
TEST_F(CharacterPrinterTest, ATextOutsideTheFormsLinesRefusesTheWholeReport)
{
    printer.setColumns(30);
    printer.setLinesPerPage(3);
    // Lines outside 1 to 3 and columns below 1 refuse the report, while a column past the last
    // only drops the text.
    for (const Position& c : std::vector<Position>{{4, 1}, {0, 1}, {-1, 5}, {1000, 1}, {2, 0}, {2, -3}}) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << " column " << c.column);
        QFile::remove(path("out.txt"));
        QFile old(path("out.txt"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The earlier contents let the test prove that the refused close wrote nothing.
        old.write("anterior");
        old.close();
        const QString refusal = QStringLiteral(
                                    "O texto da linha %1, coluna %2, fica fora do formulário (3 linhas de 30 "
                                    "colunas); nada foi impresso.")
                                    .arg(c.line)
                                    .arg(c.column);
        printer.open();
        printer.print(1, 1, QStringLiteral("antes"));
        try {
            printer.print(c.line, c.column, QStringLiteral("perdido"));
            ADD_FAILURE() << "the text was dropped without a word";
        } catch (const mavren::print::PlacementError& e) {
            EXPECT_EQ(e.message(), refusal);
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
        }
        // Once a placement is refused, every later one raises too, even at a valid position.
        EXPECT_THROW(printer.print(2, 1, QStringLiteral("depois")), mavren::print::PlacementError);
        // newPage is not refused: a throw here would fail the test.
        printer.newPage();
        try {
            // The close raises the same refusal as a PrintError and leaves the report closed.
            printer.close();
            ADD_FAILURE() << "a refused report was output";
        } catch (const PrintError& e) {
            EXPECT_EQ(e.message(), refusal);
        }
        EXPECT_FALSE(CharacterPrinter::isReportOpen());
        EXPECT_EQ(output(), QStringLiteral("anterior"));
        // A refusal raises and never goes to the error handler.
        EXPECT_TRUE(errors.entries.empty());
    }
    printer.open();
    printer.print(3, 1, QStringLiteral("seguinte"));
    printer.close();
    EXPECT_EQ(output(), QStringLiteral("\n\nseguinte\n\f\n"));
}

TEST_F(CharacterPrinterTest, BadPositionsAreDroppedSilentlyWithoutAHandler)
{
    printer.setErrorHandler({});
    // With no handler, a dropped position is not shown either, so no modal may appear.
    ModalHelper none; // no message box may show
    printer.open();
    printer.print(1, 500, QStringLiteral("x"));
    printer.print(1, 1, QStringLiteral("y"));
    printer.close();
    EXPECT_TRUE(output().startsWith(QStringLiteral("y\n")));
}

TEST_F(CharacterPrinterTest, PagesAfterTheLastOneHoldingTextAreNotOutput)
{
    printer.setColumns(10);
    printer.setLinesPerPage(2);
    printer.open();
    printer.print(1, 1, QStringLiteral("um"));
    printer.newPage(); // an empty page between two printed ones is output
    printer.newPage();
    printer.print(2, 1, QStringLiteral("tres"));
    printer.newPage();
    printer.print(1, 1, QString()); // an empty text holds nothing
    printer.newPage();
    printer.close();
    EXPECT_EQ(output(), QStringLiteral("um\n\n\f\n\n\n\f\n\ntres\n\f\n"));
}

TEST_F(CharacterPrinterTest, AReportWithoutTextOutputsNothing)
{
    QFile stale(path("out.txt"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("anterior");
    stale.close();
    printer.open();
    // A page break alone holds no text.
    printer.newPage();
    printer.close();
    // With nothing to output, close does not touch the existing file.
    EXPECT_EQ(output(), QStringLiteral("anterior"));
    EXPECT_TRUE(errors.entries.empty());
}

struct PlacedText {
    int column;
    QString text;
    int style = mavren::print::Plain;
};

struct LineCase {
    const char* what;
    std::vector<PlacedText> placed; // in the order they are placed
    QString line;                   // the text capture's line
    QStringList runs;               // the texts as they print, left to right
};

// Texts of one line never print over each other: each is cut where the next one to its right
// begins, whatever order they were placed in, and at the form's last column.
TEST_F(CharacterPrinterTest, TextsOfALineAreCutWhereTheNextBeginsAndAtTheLastColumn)
{
    const QString name = QStringLiteral("00001234 - FORNECEDOR DE NOME MUITO LONGO");
    const QString document = QStringLiteral("12.345.678/0001-99");
    // The cases run on a 50-column form. A supplier's name at column 1 is cut to 29 characters by
    // the document at 30, which fills columns 30 to 47. The date at 48 keeps 3 characters. An
    // amount at 45 keeps 50 - 45 + 1 = 6.
    const std::vector<LineCase> cases{
        {"a long text and one placed later to its right",
         {{1, QStringLiteral("0123456789")}, {9, QStringLiteral("XYZW")}},
         QStringLiteral("01234567XYZW"),
         {QStringLiteral("01234567"), QStringLiteral("XYZW")}},
        {"a short text placed later inside a long one",
         {{1, QStringLiteral("0123456789")}, {4, QStringLiteral("ab"), mavren::print::Bold}},
         QStringLiteral("012ab"),
         {QStringLiteral("012"), QStringLiteral("ab")}},
        {"a long text placed later to the left of an earlier one",
         {{9, QStringLiteral("XYZW")}, {1, QStringLiteral("0123456789")}},
         QStringLiteral("01234567XYZW"),
         {QStringLiteral("01234567"), QStringLiteral("XYZW")}},
        {"a text at the column of an earlier one takes its place",
         {{3, QStringLiteral("antigo")}, {3, QStringLiteral("novo")}},
         QStringLiteral("  novo"),
         {QStringLiteral("novo")}},
        {"a supplier's name running into its document",
         {{1, name}, {30, document}, {48, QStringLiteral("01/02/2024")}},
         name.left(29) + document + QStringLiteral("01/"),
         {name.left(29), document, QStringLiteral("01/")}},
        {"an amount at the last column",
         {{45, QStringLiteral("1.234.567,89")}},
         QString(44, u' ') + QStringLiteral("1.234."),
         {QStringLiteral("1.234.")}},
        {"blanks of a right-aligned amount keep the field before it whole",
         {{1, QStringLiteral("ABC")}, {4, QStringLiteral("     12,50")}},
         QStringLiteral("ABC     12,50"),
         {QStringLiteral("ABC"), QStringLiteral("     12,50")}},
    };
    printer.setColumns(50);
    printer.setLinesPerPage(2);
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        printer.open();
        for (const PlacedText& t : c.placed)
            printer.print(1, t.column, t.text, t.style);
        const auto pages = CharacterPrinter::openPages();
        printer.discard();
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].lineText(1), c.line);
        QStringList runs;
        // runs lists the texts of a line left to right, as they print, each with its cut length.
        for (const mavren::print::Run& run : pages[0].runs(1))
            runs << run.text;
        EXPECT_EQ(runs, c.runs);
    }
}

// A page's lines keep their own texts whatever order they come in: a text is cut only by the
// next text of its own line, and one placed late on an earlier line goes to that line.
TEST_F(CharacterPrinterTest, TextsPlacedOnLinesInAnyOrderStayOnTheirLines)
{
    printer.setColumns(20);
    printer.setLinesPerPage(6);
    printer.open();
    printer.print(5, 1, QStringLiteral("QUINTA LINHA"));
    printer.print(2, 8, QStringLiteral("B"));
    // Placed after "B" at column 8, this text is cut there and keeps "SEGUNDA".
    printer.print(2, 1, QStringLiteral("SEGUNDA LINHA"));
    // "x" at column 3 cuts "QUINTA LINHA" to "QU".
    printer.print(5, 3, QStringLiteral("x"));
    printer.print(1, 10, QStringLiteral("PRIMEIRA"));
    // This text at the same column as "B" takes its place.
    printer.print(2, 8, QStringLiteral("C"));
    const auto pages = CharacterPrinter::openPages();
    printer.discard();
    ASSERT_EQ(pages.size(), 1);
    const QStringList expected{
        QStringLiteral("         PRIMEIRA"), QStringLiteral("SEGUNDAC"), {}, {}, QStringLiteral("QUx"), {}};
    for (int line = 1; line <= 6; ++line)
        EXPECT_EQ(pages[0].lineText(line), expected[line - 1]) << "line " << line;
    // lastLine is the last line holding text, 5 of the 6.
    EXPECT_EQ(pages[0].lastLine(), 5);
    QStringList runs;
    for (const mavren::print::Run& run : pages[0].runs(2))
        runs << run.text;
    EXPECT_EQ(runs, (QStringList{QStringLiteral("SEGUNDA"), QStringLiteral("C")}));
}

// The cut goes by the width a text prints in: an expanded text takes two columns a character,
// one in 17 characters per inch on a 10-per-inch form fits 17 characters in 10 columns. The
// capture, one character a column, shows what fits in the columns.
TEST_F(CharacterPrinterTest, TheCutFollowsTheWidthOfTheTextsOwnPitch)
{
    printer.setPitch(CharacterPrinter::Pitch10);
    printer.setColumns(40);
    printer.setLinesPerPage(3);
    printer.setOutput({PrintOutput::RawFile, path("out.prn")});
    printer.open();
    // Columns 30 to 40 are 11 columns. At two columns a character, 5 characters fit in 10 of them.
    printer.print(1, 30, QStringLiteral("000123"), mavren::print::Expanded); // 11 columns: 5 characters
    // The text at column 11 leaves 10 columns, and 17 characters at 17 per inch fill 10 columns at
    // 10 per inch. The capture shows only the 10 characters that fit one per column.
    printer.print(2, 1, QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"), mavren::print::Cpi17);
    printer.print(2, 11, QStringLiteral("ao lado"));
    // Columns 38 to 40 leave room for one expanded character.
    printer.print(3, 38, QStringLiteral("XY"), mavren::print::Expanded); // room for one
    // A single column cannot hold a two-column character, so Z prints nowhere.
    printer.print(3, 40, QStringLiteral("Z"), mavren::print::Expanded);  // no room for one
    const auto pages = CharacterPrinter::openPages();
    printer.close();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].lineText(1), QString(29, u' ') + QStringLiteral("00012"));
    EXPECT_EQ(pages[0].lineText(2), QStringLiteral("ABCDEFGHIJao lado"));
    EXPECT_EQ(pages[0].lineText(3), QString(37, u' ') + QStringLiteral("X"));
    ASSERT_EQ(pages[0].runs(2).size(), 2);
    EXPECT_EQ(pages[0].runs(2)[0].text, QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    const QByteArray raw = readFile(path("out.prn"));
    // Expanded printing is switched on before the text and off after it.
    EXPECT_TRUE(raw.contains(QByteArray("\x1bW\x01"
                                        "00012\x1bW\x00",
                                        10)))
        << raw.toHex(' ').toStdString();
    // After the 17-per-inch run, the stream returns to the form's pitch with the bytes the Pitch10
    // header uses.
    EXPECT_TRUE(raw.contains("ABCDEFGHIJKLMNOPQ\x1bP\x12")) << raw.toHex(' ').toStdString();
    EXPECT_TRUE(raw.contains(QByteArray("\x1bW\x01"
                                        "X\x1bW\x00",
                                        6)))
        << raw.toHex(' ').toStdString();
    EXPECT_FALSE(raw.contains("XY"));
    EXPECT_FALSE(raw.contains("Z"));
}

// A 4 000-character text prints as one line as wide as the form, in the capture, the printer's
// byte stream and the PDF alike.
TEST_F(CharacterPrinterTest, NoLineOfAnyOutputIsWiderThanTheForm)
{
    QString observation;
    for (int i = 0; observation.size() < 4000; ++i)
        observation += QStringLiteral("obs %1 ").arg(i);
    observation.truncate(4000);
    QString broken = observation;
    // A newline replaces every 71st character, so the broken text has line breaks inside it.
    for (qsizetype i = 70; i < broken.size(); i += 71)
        broken[i] = u'\n';
    printer.setPitch(CharacterPrinter::Pitch20);
    printer.setColumns(160);
    // At 20 characters per inch on a 160-column form, a text at column 9 has 152 columns.
    printer.setLinesPerPage(4);
    const auto place = [&] {
        printer.open();
        printer.print(1, 9, observation);
        printer.print(3, 9, broken);
        printer.close();
    };
    place();
    const QStringList lines = output().split(u'\n');
    EXPECT_EQ(lines.value(0), QString(8, u' ') + observation.left(152));
    // The newlines inside a text become blanks, so the text stays on its one line.
    EXPECT_EQ(lines.value(2), QString(8, u' ') + QString(broken.left(152)).replace(u'\n', u' '));

    printer.setOutput({PrintOutput::RawFile, path("out.prn")});
    place();
    const QList<QByteArray> rawLines = readFile(path("out.prn")).split('\n');
    ASSERT_GE(rawLines.size(), 3);
    // ESC $ and its two bytes of position, then the characters, then CR.
    EXPECT_EQ(rawLines[0].mid(rawLines[0].indexOf("\x1b$") + 4), observation.left(152).toLatin1() + "\r");
    EXPECT_EQ(rawLines[2].size(), 4 + 152 + 1) << "ESC $ n1 n2, the characters, CR";

    printer.setOutput({PrintOutput::PdfFile, path("out.pdf")});
    place();
    const QStringList pdfLines = mavren::test::pdfText(path("out.pdf"), QStringLiteral("-layout")).split(u'\n');
    ASSERT_FALSE(pdfLines.isEmpty());
    // pdftotext lays out blanks on its own, so the comparison ignores runs of white space.
    EXPECT_EQ(pdfLines[0].simplified(), observation.left(152).simplified());
}

// Characters that would move the print head or turn the line around (controls, format
// characters such as the right-to-left override, line and paragraph separators) print as blanks.
TEST_F(CharacterPrinterTest, ControlAndFormatCharactersOfTheDataPrintAsBlanks)
{
    printer.setOutput({PrintOutput::RawFile, path("out.prn")});
    printer.setColumns(40);
    printer.open();
    // The text holds a right-to-left override, line and paragraph separators, a zero-width space,
    // a byte order mark, a soft hyphen, a left-to-right isolate and a tab. Each prints as one
    // blank.
    printer.print(1, 1, QStringLiteral("A\u202eB\u2028C\u2029D\u200bE\ufeffF\u00adG\u2066H\tI"));
    const auto pages = CharacterPrinter::openPages();
    printer.close();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].lineText(1), QStringLiteral("A B C D E F G H I"));
    EXPECT_TRUE(readFile(path("out.prn")).contains("A B C D E F G H I"));
}

TEST_F(CharacterPrinterTest, EngineMessagesShowInAMessageBoxWithoutAHandler)
{
    printer.setErrorHandler({});
    QString shown;
    ModalHelper answers;
    // Without a handler the AlreadyOpen error is shown in a message box, and pressing OK lets open
    // return.
    answers.next().call([&shown](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    printer.open();
    printer.print(1, 1, QStringLiteral("mantido"));
    // A temporary object's open is refused because printer's report is open, and it leaves that
    // report unchanged.
    CharacterPrinter().open();
    EXPECT_EQ(shown, QStringLiteral("Erro #01 - (ABRIR) Relatório já foi aberto..."));
    printer.close();
    EXPECT_TRUE(output().startsWith(QStringLiteral("mantido\n")));
}

TEST_F(CharacterPrinterTest, SetupDialogOkKeepsTheChosenCopiesAndPages)
{
    printer.setColumns(10);
    printer.setLinesPerPage(1);
    // The dialog opens with the preview checked, and unchecking it makes close print directly.
    printer.setPreview(true);
    ModalHelper answers;
    answers.next().call([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Configurar impressão"));
        auto* printerBox = w->findChild<QComboBox*>(QStringLiteral("impressora"));
        ASSERT_NE(printerBox, nullptr);
        EXPECT_TRUE(printerBox->currentText().startsWith(QStringLiteral("Arquivo de texto: ")));
        auto* preview = w->findChild<QCheckBox*>(QStringLiteral("visualizar"));
        EXPECT_TRUE(preview->isChecked());
        preview->setChecked(false);
        w->findChild<QSpinBox*>(QStringLiteral("copias"))->setValue(2);
        w->findChild<QRadioButton*>(QStringLiteral("intervaloPaginas"))->setChecked(true);
        w->findChild<QSpinBox*>(QStringLiteral("paginaInicial"))->setValue(2);
        w->findChild<QSpinBox*>(QStringLiteral("paginaFinal"))->setValue(3);
        w->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    printer.open();
    for (int page = 1; page <= 4; ++page) {
        printer.print(1, 1, QStringLiteral("p%1").arg(page));
        // Each of the four pages holds one line, since the form has one line a page.
        printer.newPage();
    }
    // setup shows the dialog while the report is open and returns true for OK.
    EXPECT_TRUE(printer.setup());
    EXPECT_FALSE(printer.preview());
    EXPECT_EQ(printer.copies(), 2);
    printer.close();
    // Pages 2 to 3 are printed twice, the whole range each time, in the order p2 p3 p2 p3.
    EXPECT_EQ(output(), QStringLiteral("p2\n\f\np3\n\f\np2\n\f\np3\n\f\n"));
}

TEST_F(CharacterPrinterTest, SetupDialogCancelDiscardsTheOpenReport)
{
    ModalHelper answers;
    answers.next().call([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click(); });
    printer.open();
    printer.print(1, 1, QStringLiteral("descartado"));
    // Cancel returns false and discards the report that was open.
    EXPECT_FALSE(printer.setup());
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    printer.print(2, 1, QStringLiteral("depois"));
    // The print after the discard reports PrintNotOpen. The close after it is silent.
    printer.close(); // after a discarded report: nothing, and no "Erro #02"
    EXPECT_FALSE(QFile::exists(path("out.txt")));
    ASSERT_EQ(errors.entries.size(), 1u);
    EXPECT_EQ(errors.entries[0].first, CharacterPrinter::PrintNotOpen);

    // The next run starts an empty report without "Erro #01".
    errors.entries.clear();
    printer.open();
    printer.print(1, 1, QStringLiteral("novo"));
    printer.close();
    EXPECT_TRUE(errors.entries.empty());
    EXPECT_TRUE(output().startsWith(QStringLiteral("novo\n")));
}

TEST_F(CharacterPrinterTest, PreviewShowsThePagesAndPrintsFromItsButton)
{
    printer.setPreview(true);
    printer.setColumns(10);
    printer.setLinesPerPage(2);
    bool fileBeforePrint = true;
    ModalHelper answers;
    answers.next().call([this, &fileBeforePrint](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Visualização da impressão"));
        auto* label = w->findChild<QLabel*>(QStringLiteral("paginaLabel"));
        EXPECT_EQ(label->text(), QStringLiteral("Página 1 de 2"));
        EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("pagina"))->pixmap().isNull());
        w->findChild<QPushButton*>(QStringLiteral("proximaButton"))->click();
        // The next button moves to page 2 and is disabled on the last page.
        EXPECT_EQ(label->text(), QStringLiteral("Página 2 de 2"));
        EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("proximaButton"))->isEnabled());
        // Nothing is written while only the preview shows. The print button writes.
        fileBeforePrint = QFile::exists(path("out.txt"));
        w->findChild<QPushButton*>(QStringLiteral("imprimirButton"))->click();
        w->findChild<QPushButton*>(QStringLiteral("fecharButton"))->click();
    });
    printer.open();
    printer.print(1, 1, QStringLiteral("um"));
    printer.newPage();
    printer.print(2, 1, QStringLiteral("dois"));
    printer.close();
    EXPECT_EQ(answers.answered(), 1);
    EXPECT_FALSE(fileBeforePrint);
    EXPECT_EQ(output(), QStringLiteral("um\n\n\f\n\ndois\n\f\n"));
}

TEST_F(CharacterPrinterTest, ClosingThePreviewWithoutPrintingOutputsNothing)
{
    printer.setPreview(true);
    ModalHelper answers;
    answers.next().call([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("fecharButton"))->click(); });
    printer.open();
    printer.print(1, 1, QStringLiteral("x"));
    // Closing the preview without a print attempt outputs nothing, closes the report and does not
    // raise.
    printer.close();
    EXPECT_EQ(answers.answered(), 1);
    EXPECT_FALSE(QFile::exists(path("out.txt")));
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
}

// The preview stays open after a failed print so that the user may retry; closed without a
// print that succeeded, the close raises: the pages did not go out, and the run must not mark.
TEST_F(CharacterPrinterTest, APrintFailureInThePreviewIsToldAndThePreviewStaysOpen)
{
    printer.setPreview(true);
    // The folder does not exist, so the print from the preview fails.
    printer.setOutput({PrintOutput::RawFile, path("missing/lp0")});
    QString told;
    bool stillOpen = false;
    ModalHelper answers;
    answers.next().call([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("imprimirButton"))->click(); });
    answers.next().call([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        told = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // The preview is shown again after the failure message, and closing it ends close.
    answers.next().again().call([&](QWidget* w) {
        stillOpen = w->windowTitle() == QStringLiteral("Visualização da impressão");
        w->findChild<QPushButton*>(QStringLiteral("fecharButton"))->click();
    });
    printer.open();
    printer.print(1, 1, QStringLiteral("x"));
    try {
        printer.close();
        ADD_FAILURE() << "the close did not raise";
    } catch (const PrintError& e) {
        // close raises with the same text the message box showed.
        EXPECT_EQ(e.message(), told);
    }
    EXPECT_EQ(told,
              QStringLiteral("Não foi possível gravar em %1: arquivo ou pasta inexistente").arg(path("missing/lp0")));
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
}

TEST_F(CharacterPrinterTest, SetupDialogShowsTheChoicesOfThePreviousRun)
{
    // The copies and model set here are what the dialog starts from.
    printer.setCopies(3);
    printer.setPrinterModel(PrinterModel::PlainText);
    int copies = 0;
    QString model;
    ModalHelper answers;
    answers.next().call([&](QWidget* w) {
        copies = w->findChild<QSpinBox*>(QStringLiteral("copias"))->value();
        model = w->findChild<QComboBox*>(QStringLiteral("modelo"))->currentText();
        EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("todasPaginas"))->isChecked());
        w->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    // Without an open report the dialog still keeps its choices, and Cancel has nothing to discard.
    EXPECT_TRUE(printer.setup());
    EXPECT_EQ(copies, 3);
    EXPECT_EQ(model, QStringLiteral("Genérica (somente texto)"));
    EXPECT_EQ(printer.printerModel(), PrinterModel::PlainText);
}

TEST_F(CharacterPrinterTest, WithoutAnyPrinterTheCloseRaises)
{
    if (!mavren::print::defaultPrintQueue().isEmpty())
        GTEST_SKIP() << "this machine has a default printer";
    // An empty output means the default print queue. The test runs only where no default queue is
    // set.
    printer.setOutput({});
    printer.open();
    printer.print(1, 1, QStringLiteral("x"));
    EXPECT_THROW(printer.close(), PrintError);
    // Even when close raises, the report is left closed.
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
}

TEST_F(CharacterPrinterTest, AnOutputThatCannotBeWrittenRaisesAndLeavesTheEngineClosed)
{
    printer.setOutput({PrintOutput::TextFile, path("missing/folder/out.txt")});
    printer.open();
    printer.print(1, 1, QStringLiteral("x"));
    try {
        printer.close();
        FAIL() << "no error raised";
    } catch (const PrintError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Não foi possível gravar em %1: arquivo ou pasta inexistente")
                      .arg(path("missing/folder/out.txt")));
    }
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    printer.open();
    // A new open succeeds without AlreadyOpen, so the failed close left the engine closed.
    EXPECT_TRUE(errors.entries.empty());
}

TEST_F(CharacterPrinterTest, WithoutRawOutputThePagesGoToThePort)
{
    // With raw output turned off, the pages go to the port set here instead of the text file set
    // in SetUp.
    printer.setRawOutput(false);
    printer.setPort(path("lp0"));
    printer.open();
    printer.print(1, 1, QStringLiteral("porta"));
    printer.close();
    EXPECT_FALSE(QFile::exists(path("out.txt")));
    EXPECT_TRUE(readFile(path("lp0")).contains("porta"));
}

} // namespace
