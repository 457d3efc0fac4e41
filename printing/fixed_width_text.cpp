#include "printing/fixed_width_text.h"

#include <algorithm>
#include <array>

namespace mavren::printing {

namespace {

constexpr QChar blank(u' ');

// Every character of a group takes the group's replacement. Œ gives R and œ gives S on purpose:
// the forms printed so far carry those letters, and reprints must match them.
struct Replacement {
    char16_t to;
    const char16_t* from;
};

constexpr std::array<Replacement, 26> replacements{{
    {u' ',
     u"\u0022\u0027\u00A3\u00A4\u00A9\u00AC\u00B1\u00B6\u00BC\u00BD\u00BE\u00BF\u00DE\u00F7"
     u"\u00FE\u201D\u2020\u2021"},
    {u'A', u"\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6"},
    {u'C', u"\u00C7"},
    {u'D', u"\u00D0"},
    {u'E', u"\u00C8\u00C9\u00CA\u00CB"},
    {u'I', u"\u00A1\u00CC\u00CD\u00CE\u00CF"},
    {u'N', u"\u00D1"},
    {u'O', u"\u00D2\u00D3\u00D4\u00D5\u00D6\u00D8"},
    {u'R', u"\u0152"},
    {u'S', u"\u0153\u0160"},
    {u'U', u"\u00D9\u00DA\u00DB"},
    {u'Y', u"\u00DD\u0178"},
    {u'Z', u"\u017D"},
    {u'a', u"\u00A6\u00AA\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6"},
    {u'b', u"\u00DF"},
    {u'c', u"\u00A2\u00E7"},
    {u'e', u"\u00E8\u00E9\u00EA\u00EB"},
    {u'f', u"\u0192"},
    {u'i', u"\u00EC\u00ED\u00EE\u00EF"},
    {u'n', u"\u00F1"},
    {u'o', u"\u00A7\u00B0\u00BA\u00F2\u00F3\u00F4\u00F5\u00F6\u00F8"},
    {u'u', u"\u00B5\u00F9\u00FA\u00FB"},
    {u'y', u"\u00A5\u00FD\u00FF"},
    {u'z', u"\u017E"},
    {u'2', u"\u00B2"},
    {u'3', u"\u00B3"},
}};

QChar replacementOf(QChar c)
{
    for (const Replacement& r : replacements) {
        for (const char16_t* p = r.from; *p; ++p) {
            if (c.unicode() == *p)
                return QChar(r.to);
        }
    }
    return c;
}

} // namespace

QString RepeatChar(QChar character, int count)
{
    return count > 0 ? QString(count, character) : QString();
}

QString TrimRightBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == blank)
        --end;
    return text.left(end);
}

QString TrimLeftBlanks(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == blank)
        ++start;
    return text.mid(start);
}

namespace {

QStringView trimmedBlanks(QStringView text)
{
    while (!text.isEmpty() && text.back() == blank)
        text.chop(1);
    while (!text.isEmpty() && text.front() == blank)
        text = text.sliced(1);
    return text;
}

// `blanks` blanks (none when 0 or less), then `text`, in one allocation.
QString afterBlanks(qsizetype blanks, QStringView text)
{
    blanks = std::max<qsizetype>(0, blanks);
    QString out(blanks + text.size(), blank);
    std::copy(text.begin(), text.end(), out.begin() + blanks);
    return out;
}

} // namespace

QString AllTrim(const QString& text)
{
    const QStringView trimmed = trimmedBlanks(text);
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

QString PadLeft(const QString& text, int width)
{
    // The blank count follows the text as passed; callers hand over formatted numbers
    // without blanks, for which that is the same as the trimmed length.
    return afterBlanks(width - text.size(), trimmedBlanks(text));
}

QString AlinhaDireita(const QString& text, int width)
{
    return afterBlanks(width - text.size(), text);
}

QString StripAccents(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(replacementOf(c));
    return out;
}

} // namespace mavren::printing
