#include "platform/print/page_painter.h"

#include "platform/print/output_file.h"
#include "platform/print/print_error.h"

#include <QBuffer>

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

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

// The grid fonts of one painting, by style and size: measuring a font on the device costs far
// more than drawing a run with it, and a long report draws thousands of runs in a few styles.
class GridFonts {
public:
    const QFont& font(QPainter& painter, double advance, int style)
    {
        const auto key = std::make_pair(style, advance);
        auto it = m_fonts.find(key);
        if (it == m_fonts.end())
            it = m_fonts.emplace(key, gridFont(painter, advance, style)).first;
        return it->second;
    }

private:
    std::map<std::pair<int, double>, QFont> m_fonts;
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
    for (int line = 1; line <= page.lastLine(); ++line) {
        const double baseline = margin + (line - 1) * lineHeight + lineHeight * 0.8;
        for (const Run& run : page.runs(line)) {
            const double cpi = format.charactersPerInch(run.style);
            const double advance = dotsPerInch / cpi;
            const double widthFactor = (run.style & Expanded) ? 2.0 : 1.0;
            const double x = margin + (run.textColumn - 1) * dotsPerInch / format.charactersPerInch()
                + run.offset * advance * widthFactor;
            const QFont& font = fonts.font(painter, advance, run.style);
            if (&font != current) {
                painter.setFont(font);
                current = &font;
            }
            if (widthFactor == 1.0) {
                painter.drawText(QPointF(x, baseline), run.text);
            } else {
                painter.save();
                painter.translate(x, baseline);
                painter.scale(widthFactor, 1.0);
                painter.drawText(QPointF(0, 0), run.text);
                painter.restore();
            }
        }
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
