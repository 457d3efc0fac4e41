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

QString printable(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (takesABlank(c))
            c = u' ';
    }
    return out;
}

} // namespace

void Page::place(int line, int column, const QString& text, int style)
{
    if (text.isEmpty() || line < 1 || column < 1)
        return;
    if (m_lines.size() < size_t(line))
        m_lines.resize(size_t(line));
    Line& texts = m_lines[size_t(line - 1)];
    // Layouts place a line's texts mostly from left to right: the place is found from the end.
    size_t at = texts.size();
    while (at > 0 && texts[at - 1].column > column)
        --at;
    Placed placed{column, style, printable(text)};
    if (at > 0 && texts[at - 1].column == column)
        texts[at - 1] = std::move(placed);
    else
        texts.insert(texts.begin() + qsizetype(at), std::move(placed));
    ++m_placed;
}

int Page::room(const Line& texts, size_t index) const
{
    const int formEnd = m_format.columns + 1;
    const int next = index + 1 < texts.size() ? std::min(texts[index + 1].column, formEnd) : formEnd;
    return std::max(0, next - texts[index].column);
}

int Page::charactersThatFit(const Placed& placed, int columns) const
{
    const double width = (placed.style & Expanded) ? 2.0 : 1.0;
    const double characters = columns * m_format.charactersPerInch(placed.style)
        / (m_format.charactersPerInch() * width);
    // A hair over, so that a whole number of characters computed in floating point is not lost.
    return int(characters + 1e-9);
}

int Page::lastLine() const
{
    for (size_t line = m_lines.size(); line > 0; --line) {
        if (!m_lines[line - 1].empty())
            return int(line);
    }
    return 0;
}

QString Page::lineText(int line) const
{
    if (line < 1 || size_t(line) > m_lines.size())
        return {};
    const Line& texts = m_lines[size_t(line - 1)];
    QString out;
    for (size_t i = 0; i < texts.size(); ++i) {
        const Placed& placed = texts[i];
        const int cells = room(texts, i);
        const qsizetype shown = std::min<qsizetype>({placed.text.size(), cells, charactersThatFit(placed, cells)});
        if (shown <= 0)
            continue;
        if (out.size() < placed.column - 1)
            out.append(QString(placed.column - 1 - out.size(), u' '));
        out.append(QStringView(placed.text).first(shown));
    }
    while (!out.isEmpty() && out.back() == u' ')
        out.chop(1);
    return out;
}

QList<Run> Page::runs(int line) const
{
    QList<Run> out;
    if (line < 1 || size_t(line) > m_lines.size())
        return out;
    const Line& texts = m_lines[size_t(line - 1)];
    for (size_t i = 0; i < texts.size(); ++i) {
        const Placed& placed = texts[i];
        const qsizetype shown = std::min<qsizetype>(placed.text.size(), charactersThatFit(placed, room(texts, i)));
        if (shown <= 0)
            continue;
        out.append({placed.column, placed.column, 0, placed.text.first(shown), placed.style});
    }
    return out;
}

QList<Page> pagesToOutput(const QList<Page>& pages)
{
    qsizetype count = pages.size();
    while (count > 0 && pages.at(count - 1).isEmpty())
        --count;
    return pages.first(count);
}

} // namespace mavren::print
