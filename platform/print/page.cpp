#include "platform/print/page.h"

#include <algorithm>

namespace mavren::print {

double charactersPerInchOfPitch(int pitchCode)
{
    switch (pitchCode) {
    case 2:
        return 12.0;
    case 3:
        return 17.0;
    case 4:
        return 20.0;
    default:
        return 10.0;
    }
}

double PageFormat::charactersPerInch() const
{
    return charactersPerInchOfPitch(pitch);
}

double PageFormat::linesPerInch() const
{
    return lineSpacing == 1 ? 8.0 : 6.0;
}

double PageFormat::charactersPerInch(int style) const
{
    if (style & Cpi10)
        return 10.0;
    if (style & Cpi12)
        return 12.0;
    if (style & Cpi17)
        return 17.0;
    if (style & Cpi20)
        return 20.0;
    return charactersPerInch();
}

namespace {

// What a stored text may hold that must not reach the form as it stands: controls, the
// invisible format characters (bidirectional overrides, zero-width joiners, ...) and the
// Unicode line and paragraph separators.
bool takesABlank(QChar c)
{
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
        return false;
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

void Page::place(int line, int column, const QString& text, int style)
{
    if (text.isEmpty() || line < 1 || column < 1)
        return;
    // Layouts place texts mostly in reading order: the place is found from the end.
    const auto before = [line, column](const Placed& p) {
        return p.line < line || (p.line == line && p.column < column);
    };
    auto at = m_texts.end();
    while (at != m_texts.begin() && !before(at[-1]))
        --at;
    const Placed placed{line, column, style, m_characters.size(), text.size()};
    m_characters += text;
    QChar* const characters = m_characters.data() + placed.offset;
    for (qsizetype i = 0; i < placed.length; ++i) {
        if (takesABlank(characters[i]))
            characters[i] = u' ';
    }
    if (at != m_texts.end() && at->line == line && at->column == column)
        *at = placed;
    else
        m_texts.insert(at, placed);
    ++m_placed;
}

Page::Line Page::textsOf(int line) const
{
    const auto first = std::partition_point(m_texts.begin(), m_texts.end(),
                                            [line](const Placed& p) { return p.line < line; });
    const auto last = std::partition_point(first, m_texts.end(), [line](const Placed& p) { return p.line == line; });
    return {first, last};
}

int Page::room(Line texts, size_t index) const
{
    const int formEnd = m_format.columns + 1;
    const int next = index + 1 < texts.size() ? std::min(texts[index + 1].column, formEnd) : formEnd;
    return std::max(0, next - texts[index].column);
}

int Page::charactersThatFit(const Placed& placed, int columns) const
{
    constexpr int pitches = Cpi10 | Cpi12 | Cpi17 | Cpi20;
    if ((placed.style & (pitches | Expanded)) == 0)
        return columns; // the report's own pitch: a character a column

    const double width = (placed.style & Expanded) ? 2.0 : 1.0;
    const double characters = columns * m_format.charactersPerInch(placed.style)
        / (m_format.charactersPerInch() * width);
    // A hair over, so that a whole number of characters computed in floating point is not lost.
    return int(characters + 1e-9);
}

int Page::lastLine() const
{
    return m_texts.empty() ? 0 : m_texts.back().line;
}

QString Page::lineText(int line) const
{
    QString out;
    appendLineText(line, out);
    return out;
}

void Page::appendLineText(int line, QString& out) const
{
    const Line texts = textsOf(line);
    const auto shownOf = [&](size_t i) {
        const int cells = room(texts, i);
        return std::min<qsizetype>({texts[i].length, cells, charactersThatFit(texts[i], cells)});
    };
    // The line is blanks up to the end of its last text, with each text copied into its cells.
    qsizetype width = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (const qsizetype shown = shownOf(i); shown > 0)
            width = std::max(width, texts[i].column - 1 + shown);
    }
    const qsizetype start = out.size();
    out.resize(start + width, u' ');
    QChar* const cells = out.data() + start;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (const qsizetype shown = shownOf(i); shown > 0) {
            const QStringView text = textOf(texts[i]).first(shown);
            std::copy(text.begin(), text.end(), cells + texts[i].column - 1);
        }
    }
    qsizetype end = out.size();
    while (end > start && out.at(end - 1) == u' ')
        --end;
    out.truncate(end);
}

QList<Run> Page::runs(int line) const
{
    QList<Run> out;
    const Line texts = textsOf(line);
    for (size_t i = 0; i < texts.size(); ++i) {
        const Placed& placed = texts[i];
        const qsizetype shown = std::min<qsizetype>(placed.length, charactersThatFit(placed, room(texts, i)));
        if (shown <= 0)
            continue;
        out.append({placed.column, placed.column, 0, textOf(placed).first(shown).toString(), placed.style});
    }
    return out;
}

QList<Page> pagesToOutput(QList<Page> pages)
{
    qsizetype count = pages.size();
    while (count > 0 && pages.at(count - 1).isEmpty())
        --count;
    // Resizing a list that another shares copies every page: only when pages are left out.
    if (count < pages.size())
        pages.resize(count);
    return pages;
}

} // namespace mavren::print
