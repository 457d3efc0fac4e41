/*
 * Turns numbers and texts into the fixed-width pieces the pre-printed forms expect. Numbers go
 * through the platform's pattern formatter. Documents are masked by fixed positions, and long
 * texts are cut at fixed widths or wrapped at blanks. Amounts are spelled out in words and
 * stripped of accents. None of these functions keeps state.
 */
#include "printing/print_formats.h"

#include "platform/format/number_format.h"
#include "platform/format/text.h"
#include "platform/words/extenso.h"
#include "printing/fixed_width_text.h"

#include <algorithm>

namespace mavren::printing {

QString formattedNumber(const char* pattern, double value)
{
    return format::formatFloat(QLatin1StringView(pattern), value);
}

QString documentMask(const QString& document)
{
    // Positions are 1-based like the mask; mid() past the end yields empty text. For example,
    // "12345678000199" gives "12.345.678/0001-99" and "12345678901" gives "123.456.789-01".
    const auto part = [&document](int position, int length) { return document.mid(position - 1, length); };
    if (document.size() > 11)
        return part(1, 2) + u'.' + part(3, 3) + u'.' + part(6, 3) + u'/' + part(9, 4) + u'-' + part(13, 2);
    return part(1, 3) + u'.' + part(4, 3) + u'.' + part(7, 3) + u'-' + part(10, 2);
}

QStringList cutIntoPieces(const QString& text, int width, int count)
{
    QStringList pieces;
    for (int i = 0; i < count; ++i)
        pieces.append(text.mid(i * width, width));
    return pieces;
}

namespace {

// `line` in pieces of at most `width`: each broken after the last blank that fits, else at the
// width.
void appendWrapped(QStringList& lines, QString line, int width)
{
    while (line.size() > width) {
        // The search runs backward from index `width`, so a blank just past the room still counts;
        // the blank used for the break is dropped.
        const qsizetype blank = line.lastIndexOf(u' ', width);
        // A blank at index 0 would give an empty piece, so such a line is cut at the width
        // instead.
        if (blank > 0) {
            lines << line.left(blank);
            line = line.mid(blank + 1);
        } else {
            lines << line.left(width);
            line = line.mid(width);
        }
    }
    lines << line;
}

} // namespace

QStringList observationLines(const QString& text, int width)
{
    // A width of at least 1 makes each pass of appendWrapped shorten the line, so the loop ends.
    width = std::max(width, 1);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        appendWrapped(lines, text.mid(start, i - start), width);
        // CR LF is one break, not two: the LF is skipped so it opens no empty line.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // Text ending in a break adds nothing more; empty text yields no lines at all.
    if (start < text.size())
        appendWrapped(lines, text.mid(start), width);
    return lines;
}

QString trimmedPiece(const QString& text)
{
    return format::trim(text);
}

QStringList amountInWords(double value, int count)
{
    // The cut is made on the accented text, before StripAccents runs on each piece.
    QStringList pieces = cutIntoPieces(TExtenso(value).upperText(), 80, count);
    for (QString& piece : pieces)
        piece = StripAccents(piece);
    return pieces;
}

} // namespace mavren::printing
