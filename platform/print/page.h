#pragma once

#include "platform/platform_export.h"

#include <QList>
#include <QString>

#include <map>

namespace mavren::print {

// Style flags of a placed text; they combine by addition (33 = bold at 12 characters per inch).
enum StyleFlag : int {
    Plain = 0,
    Bold = 1,
    Italic = 2,
    Underline = 4,
    Expanded = 8, // double-width characters
    Cpi10 = 16,
    Cpi12 = 32,
    Cpi17 = 64,
    Cpi20 = 128,
};

// Geometry of a report, fixed when it opens.
struct MAVREN_PLATFORM_EXPORT PageFormat {
    int pitch = 1;        // default pitch code: 1 = 10, 2 = 12, 3 = 17, 4 = 20 characters per inch
    int columns = 80;     // a text may start at columns 1 to this
    int linesPerPage = 66;
    int lineSpacing = 0;  // 0 = 6 lines per inch, 1 = 8 lines per inch

    double charactersPerInch() const;
    double linesPerInch() const;
    // The characters per inch a style prints in: its pitch flag, or the default pitch. With
    // several pitch flags the lowest one counts.
    double charactersPerInch(int style) const;
};

// Characters per inch of a pitch code; an unknown code counts as 10.
MAVREN_PLATFORM_EXPORT double charactersPerInchOfPitch(int pitchCode);

// A piece of one line printed in one style: consecutive characters of one placed text.
struct MAVREN_PLATFORM_EXPORT Run {
    int column = 1;        // first cell of the run
    int textColumn = 1;    // column at which its text was placed
    int offset = 0;        // characters of that text before the run
    QString text;
    int style = Plain;
};

// One page of a report as a character grid: one cell per character, lines and columns counted
// from 1. A text may run past the page's columns and lines; only its start is checked, by the
// engine. Where texts overlap, the later one shows on the cells it covers and the earlier one
// keeps the rest, as a buffered page overwritten in print order.
class MAVREN_PLATFORM_EXPORT Page {
public:
    // Control characters (line breaks, ESC, ...) take their cell as a blank, so that stored
    // texts can never move the print head or reach a printer as commands.
    void place(int line, int column, const QString& text, int style);

    // True until a text of at least one character has been placed.
    bool isEmpty() const { return m_lines.empty(); }
    // The highest line holding a character; 0 for an empty page.
    int lastLine() const;
    // The characters of a line, blanks where nothing was placed, without trailing blanks.
    QString lineText(int line) const;
    QList<Run> runs(int line) const;

private:
    struct Cell {
        QChar ch = u' ';
        int text = -1;   // index into m_texts; -1 for a cell nothing was placed on
        int offset = 0;  // position of the character in its text
    };
    struct Placed {
        int column;
        int style;
    };
    std::map<int, QList<Cell>> m_lines;
    QList<Placed> m_texts;
};

// The pages a report outputs: the pages after the last one holding text are left out.
MAVREN_PLATFORM_EXPORT QList<Page> pagesToOutput(const QList<Page>& pages);

} // namespace mavren::print
