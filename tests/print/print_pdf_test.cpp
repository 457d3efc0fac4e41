#include "platform/print/character_printer.h"
#include "platform/print/page_painter.h"
#include "platform/print/text_capture.h"
#include "tests/support/pdf_text.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using mavren::print::CharacterPrinter;
using mavren::print::PrintOutput;

namespace {

using Word = mavren::test::PdfWord;

std::vector<Word> wordsOf(const QString& pdf)
{
    return mavren::test::pdfWords(pdf);
}

// Lines with text, blanks runs folded: what a PDF reader and the text page must agree on.
QStringList foldedLines(const QString& text)
{
    QStringList out;
    for (QString line : text.split(u'\n')) {
        line = line.simplified();
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

class PrintPdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath(QStringLiteral("page.pdf"));
        printer.setOutput({PrintOutput::PdfFile, pdf});
        printer.setPitch(CharacterPrinter::Pitch20);
        printer.setColumns(160);
        printer.setLinesPerPage(66);
        printer.setLineSpacing(CharacterPrinter::SixLinesPerInch);
        printer.open();
        printer.print(4, 111, QStringLiteral("XX"));
        printer.print(4, 128, QStringLiteral("000123"), mavren::print::Expanded);
        printer.print(12, 1, QStringLiteral("00001234 - FORNECEDOR DE AÇÃO LTDA"));
        printer.print(12, 96, QStringLiteral("12.345.678/0001-90"));
        printer.print(46, 79, QStringLiteral("ABC1234"), mavren::print::Cpi12);
        printer.print(50, 105, QStringLiteral("  1.234,50"));
        printer.newPage();
        printer.print(1, 1, QStringLiteral("SEGUNDA"), mavren::print::Bold + mavren::print::Cpi12);
        pages = CharacterPrinter::openPages();
        printer.close();
    }

    QTemporaryDir dir;
    QString pdf;
    CharacterPrinter printer;
    QList<mavren::print::Page> pages;
};

TEST_F(PrintPdfTest, PdfTextMatchesTheTextPage)
{
    const QStringList expected = foldedLines(textCapture(pages, printer.pageFormat()));
    const QStringList actual = foldedLines(mavren::test::pdfText(pdf));
    EXPECT_EQ(actual.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

TEST_F(PrintPdfTest, EachTextStandsAtItsColumnAndLineAtThePagePitch)
{
    // Points from the page's top left: a 0.25 inch margin, 20 characters per inch, 6 lines per inch.
    const double margin = mavren::print::pageMarginInches * 72;
    auto columnX = [margin](int column) { return margin + (column - 1) * 72.0 / 20.0; };
    auto lineTop = [margin](int line) { return margin + (line - 1) * 12.0; };

    struct Expected {
        QString word;
        int line, column;
        double width; // points
    };
    const std::vector<Expected> expected{
        {QStringLiteral("XX"), 4, 111, 2 * 3.6},
        {QStringLiteral("000123"), 4, 128, 6 * 7.2}, // expanded: twice the width
        {QStringLiteral("00001234"), 12, 1, 8 * 3.6},
        {QStringLiteral("AÇÃO"), 12, 26, 4 * 3.6},
        {QStringLiteral("12.345.678/0001-90"), 12, 96, 18 * 3.6},
        {QStringLiteral("ABC1234"), 46, 79, 7 * 6.0}, // 12 characters per inch
        {QStringLiteral("1.234,50"), 50, 107, 8 * 3.6},
    };
    const auto words = wordsOf(pdf);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.word.toStdString());
        const auto it = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == e.word; });
        ASSERT_NE(it, words.end());
        EXPECT_NEAR(it->xMin, columnX(e.column), 0.5);
        EXPECT_NEAR(it->xMax - it->xMin, e.width, 0.5);
        EXPECT_GE(it->yMin, lineTop(e.line) - 3);
        EXPECT_LE(it->yMax, lineTop(e.line + 1) + 3);
    }
}

TEST_F(PrintPdfTest, EveryPageOfTheReportIsAPageOfThePdf)
{
    const QString info = [this] {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    // 160 columns at 20 per inch and 66 lines at 6 per inch, with the margins: 8.5 x 11.5 inches.
    EXPECT_TRUE(info.contains(QStringLiteral("612 x 828 pts"))) << info.toStdString();
}

// A character that the grid's face lacks (U+2230 is in DejaVu Sans, not in its monospaced
// face) still prints, in its own cell, and so do the texts of its line; blanks inside a text
// keep their cells, as a reader of the page sees them.
TEST(PrintPdfText, ACharacterTheGridFaceLacksAndInnerBlanksKeepTheirCells)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("c.pdf"));
    CharacterPrinter printer;
    printer.setOutput({PrintOutput::PdfFile, pdf});
    printer.setPitch(CharacterPrinter::Pitch10);
    printer.setColumns(80);
    printer.setLinesPerPage(66);
    printer.open();
    printer.print(3, 10, QStringLiteral("SOMA \u2230 12"));
    printer.print(3, 40, QStringLiteral("A   B"));
    printer.print(3, 60, QStringLiteral("TOTAL"), mavren::print::Bold);
    printer.close();

    const double margin = mavren::print::pageMarginInches * 72;
    const auto columnX = [margin](int column) { return margin + (column - 1) * 7.2; };
    const auto words = wordsOf(pdf);
    // The wide glyph of the fallback face meets the "12" after it, which a reader then takes
    // for one word; what counts is that the "12" still ends where its cells end.
    struct Placed {
        QString word;
        int column, endColumn; // the word's first cell, and the cell after its last
    };
    for (const Placed& p : {Placed{QStringLiteral("SOMA"), 10, 14}, Placed{QStringLiteral("\u223012"), 15, 19},
                            Placed{QStringLiteral("A"), 40, 41}, Placed{QStringLiteral("B"), 44, 45},
                            Placed{QStringLiteral("TOTAL"), 60, 65}}) {
        SCOPED_TRACE(p.word.toStdString());
        const auto it = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == p.word; });
        ASSERT_NE(it, words.end()) << mavren::test::pdfText(pdf, QStringLiteral("-bbox")).toStdString();
        EXPECT_NEAR(it->xMin, columnX(p.column), 0.8);
        EXPECT_NEAR(it->xMax, columnX(p.endColumn), 0.8);
        EXPECT_GE(it->yMin, margin + 2 * 12.0 - 3);
        EXPECT_LE(it->yMax, margin + 3 * 12.0 + 3);
    }
}

struct GeometryCase {
    int pitch;
    int spacing;
    int columns, lines;
    double cpi, lpi;
};

// The geometries of the other forms: 10 and 17 characters per inch, 8 lines per inch. Each text
// starts where its column lies at the pitch and stands within its line; the page is as large as
// its columns and lines at that pitch and spacing.
TEST(PrintPdfGeometry, PitchAndLineSpacingPlaceTheTextsAndSizeThePage)
{
    const std::vector<GeometryCase> cases{
        {CharacterPrinter::Pitch10, CharacterPrinter::SixLinesPerInch, 83, 72, 10, 6},
        {CharacterPrinter::Pitch17, CharacterPrinter::EightLinesPerInch, 137, 68, 17, 8},
        {CharacterPrinter::Pitch20, CharacterPrinter::EightLinesPerInch, 165, 88, 20, 8},
        {CharacterPrinter::Pitch12, CharacterPrinter::EightLinesPerInch, 166, 88, 12, 8},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cpi << " cpi, " << c.lpi << " lpi");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("g.pdf"));
        CharacterPrinter printer;
        printer.setOutput({PrintOutput::PdfFile, pdf});
        printer.setPitch(c.pitch);
        printer.setLineSpacing(c.spacing);
        printer.setColumns(c.columns);
        printer.setLinesPerPage(c.lines);
        printer.open();
        printer.print(1, 1, QStringLiteral("INICIO"));
        printer.print(30, 41, QStringLiteral("MEIO"));
        printer.print(c.lines, c.columns - 4, QStringLiteral("FIM"));
        printer.close();

        const double margin = mavren::print::pageMarginInches * 72;
        const double charWidth = 72.0 / c.cpi, lineHeight = 72.0 / c.lpi;
        struct Placed {
            QString word;
            int line, column;
        };
        const auto words = wordsOf(pdf);
        for (const Placed& p : {Placed{QStringLiteral("INICIO"), 1, 1}, Placed{QStringLiteral("MEIO"), 30, 41},
                                Placed{QStringLiteral("FIM"), c.lines, c.columns - 4}}) {
            SCOPED_TRACE(p.word.toStdString());
            const auto it = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == p.word; });
            ASSERT_NE(it, words.end());
            EXPECT_NEAR(it->xMin, margin + (p.column - 1) * charWidth, 0.5);
            EXPECT_NEAR(it->xMax - it->xMin, p.word.size() * charWidth, 0.5);
            EXPECT_GE(it->yMin, margin + (p.line - 1) * lineHeight - 3);
            EXPECT_LE(it->yMax, margin + p.line * lineHeight + 3);
        }
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(info.waitForFinished(30000));
        static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
        const auto m = size.match(QString::fromUtf8(info.readAllStandardOutput()));
        ASSERT_TRUE(m.hasMatch());
        EXPECT_NEAR(m.captured(1).toDouble(), c.columns * charWidth + 2 * margin, 0.5);
        EXPECT_NEAR(m.captured(2).toDouble(), c.lines * lineHeight + 2 * margin, 0.5);
    }
}

} // namespace
