#pragma once

#include "platform/print/character_printer.h"

#include <QString>

namespace mavren::test {

// The engine's sample report, whose pages are tests/fixtures/print/sample_report.txt and .escp:
// two pages with every style, a text running into the next one, control and format characters,
// a text running past the last column and one starting past it; the two trailing empty pages
// are not output.
inline void printSampleReport(print::CharacterPrinter& p)
{
    using print::CharacterPrinter;
    p.setPitch(CharacterPrinter::Pitch12);
    p.setColumns(40);
    p.setLinesPerPage(10);
    p.setLineSpacing(CharacterPrinter::SixLinesPerInch);
    p.open();
    p.print(1, 1, QStringLiteral("NOTA FISCAL"));
    p.print(1, 30, QStringLiteral("000123"), print::Expanded);
    p.print(3, 5, QStringLiteral("Ação Ç ü €\u202e!"));
    p.print(5, 1, QStringLiteral("Obs:\nlinha\x1b@2\r\f"));
    p.print(6, 10, QStringLiteral("     12,50"));
    p.print(6, 22, QStringLiteral("BOLD12"), 33);
    p.print(8, 1, QStringLiteral("ABCDEFGHIJ"));
    p.print(8, 5, QStringLiteral("xyz"));
    p.print(9, 38, QStringLiteral("LONGTEXT"));
    p.print(1, 41, QStringLiteral("fora"));
    p.newPage();
    p.print(2, 3, QStringLiteral("Página 2"), print::Italic + print::Underline);
    p.print(4, 1, QStringLiteral("17cpi"), print::Cpi17);
    p.print(4, 20, QStringLiteral("20cpi"), print::Cpi20 + print::Bold);
    p.newPage();
    p.newPage();
    p.close();
}

} // namespace mavren::test
