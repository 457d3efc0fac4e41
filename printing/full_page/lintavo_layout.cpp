/*
 * Describes the Lintavo full-page form as one static FullPageForm table and hands it to
 * printFullPageForm, which opens the queries and prints the header, items, observations and
 * totals. Only the instalments have a routine of their own here, passed as the form's instalments
 * callback in place of slots.
 */
#include "printing/layouts.h"

#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/form_boxes.h"
#include "printing/full_page/full_page_form.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

const QString Tag = QStringLiteral("/*PRG#7783*/");
constexpr int InstalmentLine = 18;
constexpr int InstalmentLastColumn = 146;
// Blanks between two instalment entries on the same line.
constexpr int InstalmentGap = 9;

// Raw output is switched on, because setsRawOutput and rawOutput both keep their default of true.
constexpr PageGeometry LintavoGeometry{CharacterPrinter::Pitch20, 160, 66, CharacterPrinter::SixLinesPerInch};

constexpr auto Header = invoiceHeader({at(4, 111), at(4, 128), Omitted, at(9, 1), at(9, 52), at(12, 1), at(12, 96),
                                       at(12, 138), at(14, 1), at(14, 83), at(14, 111), at(14, 138), at(16, 1),
                                       at(16, 68), at(16, 89), at(21, 96), Omitted});

constexpr auto Items = itemLine({1, 9, 93, 97, 108, 127, 145});

constexpr ObservationPieces Observations{.gap = 1, .column = 9, .width = 80};

constexpr auto Totals = totalsBox({at(41, 19), at(41, 50),  at(41, 85),  at(41, 115), at(41, 140), at(43, 19),
                                   at(43, 50), at(43, 85),  at(43, 115), at(43, 140), at(46, 2),   at(46, 73),
                                   at(46, 79), at(46, 105), at(48, 2),   at(48, 70),  at(48, 97),  at(48, 105),
                                   at(50, 11), at(50, 20),  at(50, 105), at(50, 138)});

// The instalments flow along line 18, nine blanks apart; one that would end past column 146
// starts the next line.
void printInstalments(CharacterPrinter& rd, db::Query& instalments)
{
    int line = InstalmentLine;
    int column = 1;
    for (instalments.first(); !instalments.eof(); instalments.next()) {
        const Row row(instalments);
        const QString entry = row.text("NUMERO_TITULO") + QStringLiteral("  ") + row.text("DATA_VENCIMENTO")
            + QStringLiteral("  ") + formatted(row, "VALOR", Money);
        if (column + entry.size() > InstalmentLastColumn) {
            ++line;
            column = 1;
        }
        rd.print(line, column, entry);
        // The next entry starts after this one plus nine blanks, e.g. 1 + 30 + 9 = 40.
        column += int(entry.size()) + InstalmentGap;
    }
}

const FullPageForm& lintavoForm()
{
    // Built once, on the first call. The fields left out keep their defaults, so this form prints
    // no amount in words and draws no invoice number, and it counts its observations with the
    // items against the limit of 13.
    static const FullPageForm form{
        .geometry = LintavoGeometry,
        .master = {.tag = Tag},
        .instalmentSql = instalmentQuerySql(),
        .itemSql = itemQuerySql({.tag = Tag}),
        .markingSql = markingBlockSql({.tag = Tag}),
        .header = Header,
        .instalments = printInstalments,
        .firstItemLine = 22,
        .items = Items,
        .observations = {.pieces = Observations},
        .itemLimit = 13,
        .totals = Totals,
    };
    return form;
}

} // namespace

void printLintavoInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printFullPageForm(lintavoForm(), owner, printer, sequence);
}

} // namespace mavren::printing
