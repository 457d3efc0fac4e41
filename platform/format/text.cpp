/*
 * Trims by UTF-16 code unit: anything at or below U+0020 counts as blank.
 */
#include "platform/format/text.h"

namespace mavren::format {

namespace {

bool blank(QChar c)
{
    return c.unicode() <= 0x20;
}

} // namespace

QString trimLeft(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && blank(text[i]))
        ++i;
    return text.mid(i);
}

QString trimRight(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && blank(text[n - 1]))
        --n;
    return text.left(n);
}

QString trim(const QString& text)
{
    // Right side first, then left; an all-blank text yields an empty string.
    return trimLeft(trimRight(text));
}

} // namespace mavren::format
