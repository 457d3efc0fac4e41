#pragma once

#include "tests/support/qstring_printer.h"
#include "tests/printing/print_session.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <iterator>
#include <map>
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

// One positions table after another, for pages built from a header's table and a body's.
inline std::vector<Placed> operator+(std::vector<Placed> a, const std::vector<Placed>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The lines of a text capture's first page (up to its form feed).
inline QStringList pageLines(const QString& capture)
{
    return capture.section(u'\f', 0, 0).split(u'\n');
}

// Page `number` (from 1) of a text capture, and how many pages it holds.
inline QString pageOf(const QString& capture, int number)
{
    return capture.split(QStringLiteral("\f\n")).value(number - 1);
}
inline int pageCount(const QString& capture)
{
    return int(capture.count(QStringLiteral("\f\n")));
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

// The characters of a page's line from `column`, `count` of them, blanks past the line's end.
inline QString cells(const QString& capture, int line, int column, int count)
{
    const QStringList lines = pageLines(capture);
    const QString text = line >= 1 && line <= lines.size() ? lines[line - 1] : QString();
    return text.leftJustified(column - 1 + count, u' ').mid(column - 1, count);
}

// Every line that the table names reads as its texts, blanks elsewhere: each text ends where
// the next one of its line begins, whatever the table's order, and a later text at the column of
// an earlier one takes its place, as the engine places them. Texts may be empty, to say that
// nothing stands there.
inline void expectLines(const QString& capture, const std::vector<Placed>& table)
{
    std::map<int, std::map<int, QString>> texts; // line, then column
    for (const Placed& p : table) {
        std::map<int, QString>& line = texts[p.line];
        if (!p.text.isEmpty()) // nothing placed there: it neither shows nor cuts the text before it
            line[p.column] = p.text;
    }
    const QStringList lines = pageLines(capture);
    for (const auto& [number, byColumn] : texts) {
        QString text;
        for (auto it = byColumn.begin(); it != byColumn.end(); ++it) {
            const auto next = std::next(it);
            const QString shown = next == byColumn.end() ? it->second : it->second.left(next->first - it->first);
            if (shown.isEmpty())
                continue;
            text = text.leftJustified(it->first - 1, u' ') + shown;
        }
        while (text.endsWith(u' '))
            text.chop(1);
        const QString actual = number >= 1 && number <= lines.size() ? lines[number - 1] : QString();
        EXPECT_EQ(actual.toStdString(), text.toStdString()) << "line " << number;
    }
}

// A text expected on a page of a report of several pages, the page counted from 1. A text of
// blanks checks that those cells are empty, also past the end of the line.
struct PlacedOnPage {
    int page;
    int line;
    int column;
    QString text;
};

// Each text of the table stands at its page, line and column.
inline void expectPlacedOnPages(const QString& capture, const std::vector<PlacedOnPage>& table)
{
    const int pages = pageCount(capture);
    for (const PlacedOnPage& p : table) {
        if (p.page < 1 || p.page > pages) {
            ADD_FAILURE() << "no page " << p.page << " (" << pages << " printed) for \"" << p.text.toStdString() << '"';
            continue;
        }
        EXPECT_EQ(cells(pageOf(capture, p.page), p.line, p.column, int(p.text.size())).toStdString(),
                  p.text.toStdString())
            << "page " << p.page << ", line " << p.line << ", column " << p.column;
    }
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
