#include "platform/print/page.h"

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

void Page::place(int line, int column, const QString& text, int style)
{
    if (text.isEmpty() || line < 1 || column < 1)
        return;
    const int id = int(m_texts.size());
    m_texts.append({column, style});
    QList<Cell>& cells = m_lines[line];
    const qsizetype end = column - 1 + text.size();
    if (cells.size() < end)
        cells.resize(end);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        Cell& cell = cells[column - 1 + i];
        cell.ch = c.category() == QChar::Other_Control ? QChar(u' ') : c;
        cell.text = id;
        cell.offset = int(i);
    }
}

int Page::lastLine() const
{
    return m_lines.empty() ? 0 : m_lines.rbegin()->first;
}

QString Page::lineText(int line) const
{
    const auto it = m_lines.find(line);
    if (it == m_lines.end())
        return {};
    QString out;
    out.reserve(it->second.size());
    for (const Cell& cell : it->second)
        out.append(cell.ch);
    while (!out.isEmpty() && out.back() == u' ')
        out.chop(1);
    return out;
}

QList<Run> Page::runs(int line) const
{
    QList<Run> out;
    const auto it = m_lines.find(line);
    if (it == m_lines.end())
        return out;
    const QList<Cell>& cells = it->second;
    for (qsizetype i = 0; i < cells.size();) {
        const Cell& first = cells.at(i);
        if (first.text < 0) {
            ++i;
            continue;
        }
        Run run;
        run.column = int(i) + 1;
        run.textColumn = m_texts.at(first.text).column;
        run.offset = first.offset;
        run.style = m_texts.at(first.text).style;
        qsizetype j = i;
        while (j < cells.size() && cells.at(j).text == first.text
               && cells.at(j).offset == first.offset + (j - i)) {
            run.text.append(cells.at(j).ch);
            ++j;
        }
        out.append(run);
        i = j;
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
