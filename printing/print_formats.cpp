#include "printing/print_formats.h"

#include "platform/format/number_format.h"
#include "platform/format/text.h"
#include "platform/words/extenso.h"
#include "printing/fixed_width_text.h"

namespace mavren::printing {

QString formattedNumber(const char* pattern, double value)
{
    return format::formatFloat(QLatin1String(pattern), value);
}

QString documentMask(const QString& document)
{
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

QStringList observationLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QString trimmedPiece(const QString& text)
{
    return format::trim(text);
}

QStringList amountInWords(double value, int count)
{
    QStringList pieces = cutIntoPieces(TExtenso(value).upperText(), 80, count);
    for (QString& piece : pieces)
        piece = StripAccents(piece);
    return pieces;
}

} // namespace mavren::printing
