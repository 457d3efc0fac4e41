#include "platform/print/page_painter.h"

#include "platform/print/output_file.h"
#include "platform/print/print_error.h"

#include <QBuffer>

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRawFont>

#include <algorithm>
#include <map>
#include <utility>

namespace mavren::print {

namespace {

constexpr int pdfResolution = 1200;

// A monospaced font whose characters are `advance` device units wide on the painter's device.
QFont gridFont(QPainter& painter, double advance, int style)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(style & Bold);
    font.setItalic(style & Italic);
    font.setUnderline(style & Underline);
    font.setPointSizeF(12.0);
    const double measured = QFontMetricsF(font, painter.device()).horizontalAdvance(u'0');
    if (measured > 0)
        font.setPointSizeF(12.0 * advance / measured);
    return font;
}

// A grid font twice over: as a font, for texts that need Qt's shaping and font fallback, and as
// a raw font of the same face sized to the grid, whose glyphs are set straight on the grid.
struct GridFont {
    QFont font;
    QRawFont raw; // invalid when the face has no raw form
};

GridFont gridFontOn(QPainter& painter, double advance, int style)
{
    GridFont grid{gridFont(painter, advance, style), {}};
    QRawFont raw = QRawFont::fromFont(grid.font);
    const QList<quint32> zero = raw.isValid() ? raw.glyphIndexesForString(QStringLiteral("0")) : QList<quint32>();
    if (zero.size() != 1 || zero.first() == 0)
        return grid;
    const QList<QPointF> zeroAdvance = raw.advancesForGlyphIndexes(zero);
    if (zeroAdvance.isEmpty() || zeroAdvance.first().x() <= 0)
        return grid;
    raw.setPixelSize(raw.pixelSize() * advance / zeroAdvance.first().x());
    grid.raw = raw;
    return grid;
}

// The grid fonts of one painting, by style and size: measuring a font on the device costs far
// more than drawing a run with it, and a long report draws thousands of runs in a few styles.
class GridFonts {
public:
    const GridFont& font(QPainter& painter, double advance, int style)
    {
        const auto key = std::make_pair(style, advance);
        auto it = m_fonts.find(key);
        if (it == m_fonts.end())
            it = m_fonts.emplace(key, gridFontOn(painter, advance, style)).first;
        return it->second;
    }

private:
    std::map<std::pair<int, double>, GridFont> m_fonts;
};

// The glyphs of one line in one grid font, set one grid cell apart without shaping: the grid
// is monospaced and every character has a cell of its own, so shaping would only cost time,
// and a line's texts of one font go to the page as one run. Blanks are left out: they draw
// nothing, and the gap they leave is what a reader of the page takes for them.
class LineGlyphs {
public:
    // False when a character needs more than the grid's face has (a surrogate pair, a glyph the
    // face lacks): drawText's font fallback then finds it.
    bool add(const GridFont& grid, QPointF origin, const QString& text, double advance)
    {
        if (!grid.raw.isValid())
            return false;
        for (QChar c : text)
            if (c.isSurrogate())
                return false;
        const QList<quint32> glyphs = grid.raw.glyphIndexesForString(text);
        if (glyphs.size() != text.size())
            return false;
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            if (glyphs.at(i) == 0 && !text.at(i).isSpace())
                return false;
        Pending& pending = m_pending[&grid];
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (text.at(i).isSpace())
                continue;
            pending.glyphs.append(glyphs.at(i));
            pending.positions.append(origin + QPointF(i * advance, 0));
        }
        return true;
    }

    void drawAndClear(QPainter& painter)
    {
        for (auto& [grid, pending] : m_pending) {
            if (pending.glyphs.isEmpty())
                continue;
            QGlyphRun run;
            run.setRawFont(grid->raw);
            run.setGlyphIndexes(pending.glyphs);
            run.setPositions(pending.positions);
            painter.drawGlyphRun(QPointF(0, 0), run);
        }
        m_pending.clear();
    }

private:
    struct Pending {
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    std::map<const GridFont*, Pending> m_pending;
};

void paintPageWith(QPainter& painter, const Page& page, const PageFormat& format, double dotsPerInch, GridFonts& fonts)
{
    const double lineHeight = dotsPerInch / format.linesPerInch();
    const double margin = pageMarginInches * dotsPerInch;
    painter.save();
    painter.setPen(Qt::black);
    // Setting a font makes the painter resolve it again at the next text: a page sets each
    // of its few fonts only when the run before it had another.
    const QFont* current = nullptr;
    const auto drawText = [&](const GridFont& grid, QPointF origin, const QString& text) {
        if (&grid.font != current) {
            painter.setFont(grid.font);
            current = &grid.font;
        }
        painter.drawText(origin, text);
    };
    // A text that the grid's face cannot set: each character in its own cell, so that a
    // character from a fallback face, as wide as that face makes it, moves none after it.
    const auto drawInCells = [&](const GridFont& grid, QPointF origin, const QString& text, double advance) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            if (!text.at(i).isSpace())
                drawText(grid, origin + QPointF(i * advance, 0), text.mid(i, length));
            i += length - 1;
        }
    };
    LineGlyphs glyphs;
    for (int line = 1; line <= page.lastLine(); ++line) {
        const double baseline = margin + (line - 1) * lineHeight + lineHeight * 0.8;
        for (const Run& run : page.runs(line)) {
            const double cpi = format.charactersPerInch(run.style);
            const double advance = dotsPerInch / cpi;
            const double widthFactor = (run.style & Expanded) ? 2.0 : 1.0;
            const double x = margin + (run.textColumn - 1) * dotsPerInch / format.charactersPerInch()
                + run.offset * advance * widthFactor;
            const GridFont& grid = fonts.font(painter, advance, run.style);
            if (widthFactor == 1.0) {
                // Underlined texts keep drawText, which draws the line under their blanks too.
                if (grid.font.underline())
                    drawText(grid, QPointF(x, baseline), run.text);
                else if (!glyphs.add(grid, QPointF(x, baseline), run.text, advance))
                    drawInCells(grid, QPointF(x, baseline), run.text, advance);
            } else {
                painter.save();
                painter.translate(x, baseline);
                painter.scale(widthFactor, 1.0);
                drawText(grid, QPointF(0, 0), run.text);
                painter.restore();
            }
        }
        glyphs.drawAndClear(painter);
    }
    painter.restore();
}

QPageLayout layoutOf(const Page& page, const PageFormat& format)
{
    const QSizeF size = pageSizeInches(page, format);
    const QPageSize::Unit unit = QPageSize::Inch;
    const auto orientation = QPageLayout::Portrait;
    return QPageLayout(QPageSize(size, unit, QString(), QPageSize::ExactMatch), orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Inch);
}

} // namespace

QSizeF pageSizeInches(const Page& page, const PageFormat& format)
{
    const int lines = std::max(format.linesPerPage, page.lastLine());
    return {format.columns / format.charactersPerInch() + 2 * pageMarginInches,
            lines / format.linesPerInch() + 2 * pageMarginInches};
}

void paintPage(QPainter& painter, const Page& page, const PageFormat& format, double dotsPerInch)
{
    GridFonts fonts;
    paintPageWith(painter, page, format, dotsPerInch, fonts);
}

QByteArray pdfDocument(const QList<Page>& pages, const PageFormat& format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(pdfResolution);
        writer.setCreator(QStringLiteral("mavren"));
        if (!pages.isEmpty())
            writer.setPageLayout(layoutOf(pages.first(), format));
        QPainter painter;
        if (!painter.begin(&writer))
            throw PrintError(QStringLiteral("Não foi possível montar o PDF."));
        GridFonts fonts;
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(layoutOf(pages.at(i), format));
                writer.newPage();
            }
            paintPageWith(painter, pages.at(i), format, writer.resolution(), fonts);
        }
        if (!painter.end())
            throw PrintError(QStringLiteral("Não foi possível montar o PDF."));
    }
    return buffer.data();
}

void writePdf(const QString& path, const QList<Page>& pages, const PageFormat& format)
{
    // Built in memory first: QPdfWriter reports no write error of its own, so the file is
    // written by writeOutputFile(), which checks every byte.
    writeOutputFile(path, pdfDocument(pages, format));
}

void printOnSystemPrinter(const QString& printerName, const QList<Page>& pages, const PageFormat& format)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        throw PrintError(QStringLiteral("A impressora %1 não foi encontrada.").arg(printerName));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("mavren"));
    if (!pages.isEmpty())
        printer.setPageLayout(layoutOf(pages.first(), format));
    QPainter painter;
    if (!painter.begin(&printer))
        throw PrintError(QStringLiteral("A impressora %1 recusou a impressão.").arg(printerName));
    GridFonts fonts;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            printer.setPageLayout(layoutOf(pages.at(i), format));
            printer.newPage();
        }
        paintPageWith(painter, pages.at(i), format, printer.resolution(), fonts);
    }
    if (!painter.end())
        throw PrintError(QStringLiteral("A impressora %1 recusou a impressão.").arg(printerName));
}

} // namespace mavren::print
