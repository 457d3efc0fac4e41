/*
 * Compares a printed page with expected placements: lines count from 1, cells reads a blank-padded
 * window, and expectLines rebuilds each named line from its texts and compares it whole.
 */
#include "tests/printing/page_positions.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace mavren::test {

QString pageLine(const QString& page, int line)
{
    return page.split(u'\n').value(line - 1);
}

QString cells(const QString& page, int line, int column, int count)
{
    return pageLine(page, line).leftJustified(column - 1 + count, u' ').mid(column - 1, count);
}

void expectLines(const QString& page, const std::vector<PagePosition>& table)
{
    std::map<int, QString> expected;
    for (const PagePosition& p : table) {
        QString& line = expected[p.line];
        // Pads with blanks up to the text's end so replace writes at its column; a later text at
        // an overlapping place overwrites the earlier one.
        if (line.size() < p.column - 1 + p.text.size())
            line = line.leftJustified(p.column - 1 + p.text.size(), u' ');
        line.replace(p.column - 1, p.text.size(), p.text);
    }
    for (auto& [number, text] : expected) {
        while (text.endsWith(u' '))
            text.chop(1);
        EXPECT_EQ(pageLine(page, number).toStdString(), text.toStdString()) << "line " << number;
    }
}

} // namespace mavren::test
