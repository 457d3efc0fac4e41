#include "printing/full_page/full_page_form.h"

#include "framework/U_Global_Routines.h"
#include "platform/db/query.h"
#include "platform/print/character_printer.h"

#include <algorithm>

namespace mavren::printing {

namespace {

constexpr int ObservationPieceCount = 3;

// The amount in words in capitals without accents, its first `count` pieces of 80 characters,
// each non-empty piece on its own line from `line`; returns the number of pieces printed.
int printAmountInWords(print::CharacterPrinter& rd, double value, const WordsPlacement& words)
{
    int printed = 0;
    for (const QString& piece : amountInWords(value, std::min(words.pieces, ObservationPieceCount))) {
        if (piece.isEmpty())
            continue;
        rd.print(words.line + printed, words.column, piece);
        ++printed;
    }
    return printed;
}

// The instalments in the order the query returns them, one per slot, each slot's line moved
// down by `lineShift`; those beyond the last slot are read and not printed.
void printInstalmentSlots(print::CharacterPrinter& rd, db::Query& instalments,
                          std::span<const InstalmentSlot> positions, int lineShift)
{
    size_t slot = 0;
    for (instalments.first(); !instalments.eof(); instalments.next(), ++slot) {
        if (slot >= positions.size())
            continue;
        const InstalmentSlot& s = positions[slot];
        const Row row(instalments);
        rd.print(s.line + lineShift, s.numberColumn, row.text("NUMERO_TITULO"));
        rd.print(s.line + lineShift, s.dueColumn, row.text("DATA_VENCIMENTO"));
        rd.print(s.line + lineShift, s.valueColumn, formatted(row, "VALOR", MoneyPadded));
    }
}

void printWordsAndInstalments(print::CharacterPrinter& rd, const FullPageForm& form, db::Query& master,
                              db::Query* instalments)
{
    int slotShift = 0;
    if (form.words.line > 0) {
        const int pieces = printAmountInWords(rd, fieldNumber(master, "VALOR_TOTAL"), form.words);
        if (form.words.slotsFollow)
            slotShift = std::max(pieces - 1, 0);
    }
    if (!instalments)
        return;
    if (form.instalments)
        form.instalments(rd, *instalments);
    else
        printInstalmentSlots(rd, *instalments, form.instalmentSlots, slotShift);
}

// The non-empty pieces of the observations, one per line, after the item lines that end on
// `lastItemLine`; returns the lines they take, the gap included.
int printCountedPieces(print::CharacterPrinter& rd, const QString& observations, int lastItemLine,
                       const ObservationPieces& pieces)
{
    int line = lastItemLine + 1 + pieces.gap;
    int printed = 0;
    for (const QString& piece : cutIntoPieces(TextoEmLinha(observations), pieces.width, ObservationPieceCount)) {
        if (piece.isEmpty())
            continue;
        rd.print(line++, pieces.column, piece);
        ++printed;
    }
    return printed;
}

// Three pieces at fixed lines, printed whatever their length; the rest is not printed.
void printFixedPieces(print::CharacterPrinter& rd, const QString& observations, const FormObservations& form)
{
    const QStringList pieces = cutIntoPieces(form.asStored ? observations : TextoEmLinha(observations),
                                             form.pieces.width, ObservationPieceCount);
    rd.print(form.line, form.pieces.column, pieces[0]);
    rd.print(form.line + 1, form.pieces.column, pieces[1]);
    rd.print(form.line + 2, form.pieces.column, trimmedPiece(pieces[2]));
}

// The items and the observations counted with them, refused by the item limit, and by the box
// below them when the form's limit lets them reach it.
void printItemsAndObservations(print::CharacterPrinter& rd, const FullPageForm& form, db::Query& master,
                               db::Query& items)
{
    const int itemLines = printItemLines(rd, items, form.firstItemLine, form.items);
    const QString observations = fieldText(master, "OBSERVACOES");
    if (form.observations.line > 0) {
        checkItemLimit(itemLines, form.itemLimit);
        printFixedPieces(rd, observations, form.observations);
        return;
    }
    const int lastItemLine = form.firstItemLine + itemLines - 1;
    const int pieces = printCountedPieces(rd, observations, lastItemLine, form.observations.pieces);
    checkItemLimit(itemLines + pieces, form.itemLimit);
    if (form.lastItemAreaLine > 0) {
        const int taken = itemLines + (pieces > 0 ? form.observations.pieces.gap + pieces : 0);
        checkLinesFit(taken, form.lastItemAreaLine - form.firstItemLine + 1);
    }
}

PlacedInvoice printInvoice(print::CharacterPrinter& rd, const FullPageForm& form, QObject* owner, double sequence,
                           db::Query& master, std::unique_ptr<db::Query>& instalments)
{
    Row row(master);
    if (form.beforeHeader)
        form.beforeHeader(rd, master, owner);
    placeFields(rd, row, form.header);
    printWordsAndInstalments(rd, form, master, instalments.get());
    instalments.reset();

    auto items = openInvoiceQuery(owner, form.itemSql, sequence);
    printItemsAndObservations(rd, form, master, *items);
    placeFields(rd, row, form.totals);
    if (form.reprintLine > 0)
        printItemLines(rd, *items, form.reprintLine, form.reprint);
    if (!form.number)
        return {};
    const PlacedInvoice placed = form.number(row);
    placeFields(rd, row, form.numberFields);
    return placed;
}

} // namespace

void printFullPageForm(const FullPageForm& form, QObject* owner, print::CharacterPrinter* printer, double sequence)
{
    print::CharacterPrinter& rd = printComponent(printer);
    std::unique_ptr<db::Query> instalments;
    runLayout(printer, sequence,
              {
                  .geometry = form.geometry,
                  .setup = form.setup,
                  .closing = Closing::PerInvoice,
                  .marking = Marking::AfterClose,
                  .markingSql = form.markingSql,
                  .openMaster =
                      [&] {
                          auto master = openInvoiceQuery(owner, masterQuerySql(form.master), sequence);
                          if (!form.instalmentSql.isEmpty())
                              instalments = openInvoiceQuery(owner, form.instalmentSql, sequence);
                          master->first();
                          return master;
                      },
                  .printInvoice =
                      [&](db::Query& master) { return printInvoice(rd, form, owner, sequence, master, instalments); },
              });
}

} // namespace mavren::printing
