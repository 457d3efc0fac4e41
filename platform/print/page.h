#pragma once

#include "platform/platform_export.h"

#include <QList>
#include <QString>

#include <span>
#include <vector>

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
    int pitch = 1;    // default pitch code: 1 = 10, 2 = 12, 3 = 17, 4 = 20 characters per inch
    int columns = 80; // a text may start at columns 1 to this
    int linesPerPage = 66;
    int lineSpacing = 0; // 0 = 6 lines per inch, 1 = 8 lines per inch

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
    int column = 1;     // first cell of the run
    int textColumn = 1; // column at which its text was placed
    int offset = 0;     // characters of that text before the run
    QString text;
    int style = Plain;
};

// One page of a report: the texts placed on each line, lines and columns counted from 1.
// A text never runs past the form: it is cut at the form's last column and where the next text
// of its line begins, so that the texts of a line never print over each other, whatever order
// they were placed in. A text placed at the column of an earlier one takes its place. The start
// position is checked by the engine, not here.
class MAVREN_PLATFORM_EXPORT Page {
public:
    Page() = default;
    explicit Page(const PageFormat& format) : m_format(format) {}

    // Control, format and line or paragraph separator characters (line breaks, ESC, the
    // right-to-left override, ...) take their place as a blank, so that stored texts can never
    // move the print head, reach a printer as commands or turn a line around.
    void place(int line, int column, const QString& text, int style);

    // True until a text of at least one character has been placed.
    bool isEmpty() const { return m_placed == 0; }
    // The highest line holding a character; 0 for an empty page.
    int lastLine() const;
    // The line as a grid of one character per column, blanks where nothing was placed, without
    // trailing blanks. A text in a narrower pitch than the report's keeps only the characters
    // that fit in the grid's columns up to the next text.
    QString lineText(int line) const;
    // The same, appended to `out`: a long report's text is built in one buffer.
    void appendLineText(int line, QString& out) const;
    // The texts of a line as they print, from left to right: each cut where it would pass the
    // form's right edge or reach the next text, at its own pitch and width.
    QList<Run> runs(int line) const;

private:
    // A placed text: its characters are in the page's buffer, so that a page of thousands of
    // texts holds them in one allocation.
    struct Placed {
        int line;
        int column;
        int style;
        qsizetype offset;
        qsizetype length;
    };
    using Line = std::span<const Placed>; // one line's texts, by column

    QStringView textOf(const Placed& placed) const
    {
        return QStringView(m_characters).sliced(placed.offset, placed.length);
    }
    Line textsOf(int line) const;

    // Columns at the report's default pitch from `index`'s column to where its line lets it end.
    int room(Line texts, size_t index) const;
    // Characters of `placed` that fit in `columns` default-pitch columns, at its pitch and width.
    int charactersThatFit(const Placed& placed, int columns) const;

    PageFormat m_format;
    std::vector<Placed> m_texts; // by line, then column; one text a column
    QString m_characters;        // every placed text, one after the other
    int m_placed = 0;
};

// The pages a report outputs: the pages after the last one holding text are left out.
MAVREN_PLATFORM_EXPORT QList<Page> pagesToOutput(QList<Page> pages);

} // namespace mavren::print
