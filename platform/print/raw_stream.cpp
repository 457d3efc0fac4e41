/*
 * Turns pages into the bytes a printer takes. PlainText output is each line's text; ESC/P output
 * starts with a reset, line spacing, form length and default pitch. After that, every run is
 * placed at its own position and wrapped in its style's on/off commands. Both end each line from 1
 * to the page's last used line with CR LF, and each page with a form feed.
 */
#include "platform/print/raw_stream.h"

#include <algorithm>
#include <cmath>

namespace mavren::print {

namespace {

constexpr char ESC = 0x1b;
constexpr char SI = 0x0f;  // condensed on
constexpr char DC2 = 0x12; // condensed off
constexpr char FF = 0x0c;

// Maps a text to one byte per character. Latin-1 characters pass unchanged ('é', U+00E9, becomes
// one byte), control characters become a blank, and anything above U+00FF becomes '?'.
QByteArray encoded(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Page::place has blanked control characters already; this keeps the stream clean
        // whatever reaches it.
        if (u < 0x20 || (u >= 0x7f && u < 0xa0))
            out += ' ';
        else if (u <= 0xff)
            out += char(u);
        else
            out += '?';
    }
    return out;
}

QByteArray pitchCommand(double cpi)
{
    // Picks the nearest of the four pitches by threshold. For example, 15 characters per inch is ≥
    // 11.5 and < 16.5, so it gets the 12-cpi command.
    if (cpi >= 19.5)
        return QByteArray() + ESC + 'M' + SI;
    if (cpi >= 16.5)
        return QByteArray() + ESC + 'P' + SI;
    if (cpi >= 11.5)
        return QByteArray() + ESC + 'M' + DC2;
    return QByteArray() + ESC + 'P' + DC2;
}

QByteArray formLength(int lines, double linesPerInch)
{
    // Up to 127 lines the length is given in lines. Otherwise it is given in whole inches, rounded
    // up and kept within 1 to 22: 132 lines at 6 lines per inch gives 22.
    if (lines >= 1 && lines <= 127)
        return QByteArray() + ESC + 'C' + char(lines);
    const int inches = std::max(1, std::min(22, int(std::ceil(lines / linesPerInch))));
    return QByteArray() + ESC + 'C' + char(0) + char(inches);
}

QByteArray escpRun(const Run& run, const PageFormat& format)
{
    const double cpi = format.charactersPerInch(run.style);
    const double width = (run.style & Expanded) ? 2.0 : 1.0;
    // The run's column is placed at the default pitch, and its offset within the text at the run's
    // own pitch. With column 11 at 10 cpi and offset 0, this is 1 inch, so position 60.
    const double inches = (run.textColumn - 1) / format.charactersPerInch() + run.offset * width / cpi;
    const int position = int(std::lround(inches * 60.0));

    QByteArray on, off;
    if (cpi != format.charactersPerInch()) {
        on += pitchCommand(cpi);
        off += pitchCommand(format.charactersPerInch());
    }
    if (run.style & Expanded) {
        on += QByteArray() + ESC + 'W' + char(1);
        // Off commands are prepended so styles close in the reverse order they opened, and the
        // pitch reset comes last.
        off.prepend(QByteArray() + ESC + 'W' + char(0));
    }
    if (run.style & Bold) {
        on += QByteArray() + ESC + 'E';
        off.prepend(QByteArray() + ESC + 'F');
    }
    if (run.style & Italic) {
        on += QByteArray() + ESC + '4';
        off.prepend(QByteArray() + ESC + '5');
    }
    if (run.style & Underline) {
        on += QByteArray() + ESC + '-' + char(1);
        off.prepend(QByteArray() + ESC + '-' + char(0));
    }
    QByteArray out;
    out += ESC;
    out += '$';
    // ESC $ takes the position as low byte, then high byte: 300 goes out as 44, 1.
    out += char(position % 256);
    out += char(position / 256);
    out += on;
    out += encoded(run.text);
    out += off;
    return out;
}

} // namespace

QByteArray rawStream(const QList<Page>& pages, const PageFormat& format, PrinterModel model)
{
    QByteArray out;
    if (model == PrinterModel::EscP) {
        out += QByteArray() + ESC + '@';
        // A line spacing of 1 selects ESC 0; any other value selects ESC 2.
        out += QByteArray() + ESC + (format.lineSpacing == 1 ? '0' : '2');
        out += formLength(format.linesPerPage, format.linesPerInch());
        out += pitchCommand(format.charactersPerInch());
    }
    for (const Page& page : pages) {
        for (int line = 1; line <= page.lastLine(); ++line) {
            if (model == PrinterModel::EscP) {
                for (const Run& run : page.runs(line))
                    out += escpRun(run, format);
            } else {
                out += encoded(page.lineText(line));
            }
            out += "\r\n";
        }
        out += FF;
    }
    return out;
}

} // namespace mavren::print
