#pragma once

#include "tests/print/qstring_printer.h"
#include "tests/printing/print_session.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace mavren::test {

// A text expected at a line and column of a printed page, both counted from 1, as a layout's
// description places it.
struct Placed {
    int line;
    int column;
    QString text;
};

// The lines of a text capture's first page (up to its form feed).
inline QStringList pageLines(const QString& capture)
{
    return capture.section(u'\f', 0, 0).split(u'\n');
}

// Each text of the table stands at its line and column of the page.
inline void expectPlaced(const QString& capture, const std::vector<Placed>& table)
{
    const QStringList lines = pageLines(capture);
    for (const Placed& p : table) {
        const QString line = p.line >= 1 && p.line <= lines.size() ? lines[p.line - 1] : QString();
        EXPECT_EQ(line.mid(p.column - 1, p.text.size()), p.text)
            << "at line " << p.line << ", column " << p.column << "; the line is \"" << line.toStdString() << '"';
    }
}

// Nothing stands on the line from `column` on (the line may end before it).
inline void expectBlankFrom(const QString& capture, int line, int column)
{
    const QStringList lines = pageLines(capture);
    const QString text = line >= 1 && line <= lines.size() ? lines[line - 1] : QString();
    EXPECT_TRUE(text.mid(column - 1).trimmed().isEmpty())
        << "line " << line << " from column " << column << " holds \"" << text.mid(column - 1).toStdString() << '"';
}

// Lines that must hold nothing from a column on: (line, column).
using BlankFrom = std::vector<std::pair<int, int>>;

// The page holds the table's texts at their places and nothing on the `blank` lines from their
// columns on, and it is the golden page tests/fixtures/printing/`golden`.
inline void expectPage(const QString& capture, const std::vector<Placed>& table, const BlankFrom& blank,
                       const QString& golden)
{
    expectPlaced(capture, table);
    for (const auto& [line, column] : blank)
        expectBlankFrom(capture, line, column);
    expectGolden(QStringLiteral("printing/") + golden, capture.toUtf8());
}

} // namespace mavren::test
