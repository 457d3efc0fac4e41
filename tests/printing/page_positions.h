#pragma once

#include <QString>

#include <vector>

namespace mavren::test {

// A text a layout places: line and column counted from 1.
struct PagePosition {
    int line;
    int column;
    QString text;
};

// Checks a printed page against a layout's positions: every line that `table` names must read
// as its texts placed in the table's order (where two overlap, the later one covers the cells
// it takes, as the engine places them), blanks elsewhere. Lines the table does not name are
// not looked at.
void expectLines(const QString& page, const std::vector<PagePosition>& table);

// The characters of a page's line from `column`, `count` of them, blanks past the line's end.
QString cells(const QString& page, int line, int column, int count);
// The line of the page, without its trailing blanks; empty past the page's end.
QString pageLine(const QString& page, int line);

} // namespace mavren::test
