/*
 * Renders invoice forms from position tables: formatted turns a query field or a literal into text
 * by FieldFormat, and placeFields and the item helpers print that text at fixed lines and columns.
 * The item, observation and amount-in-words helpers return how many lines they used, so a caller
 * can check them against its limits. Queries are walked from first to eof, so each of these
 * helpers leaves its query's cursor past the last row. printByCompany reads the company and hands
 * off through handOnByCompany, whose thrown Abort keeps the fallback layout from running after a
 * dispatched one.
 */
#include "printing/full_page/form_fields.h"

#include "framework/U_Global_Routines.h"
#include "platform/db/abort.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "platform/print/character_printer.h"
#include "printing/fixed_width_text.h"
#include "printing/print_formats.h"
#include "printing/print_run.h"

#include <algorithm>

namespace mavren::printing {

namespace {

const QString RateHundredthsFormat = QStringLiteral("##0.00");
constexpr int AmountWidth = 10;
// Upper bound on the observation pieces cut from the text; anything past the third piece is never
// printed.
constexpr int ObservationPieceCount = 3;
// Caps the caller's count in printAmountInWords, so a count of 5 yields at most 3 pieces.
constexpr int WordsPieceCount = 3;

QString money(double value)
{
    return format::formatFloat(MoneyFormat, value);
}

} // namespace

QString fieldText(db::Query& query, const char* field)
{
    return query.fieldByName(QLatin1String(field)).asString();
}

double fieldNumber(db::Query& query, const char* field)
{
    return query.fieldByName(QLatin1String(field)).asFloat();
}

QString formatted(db::Query& query, const char* field, FieldFormat format)
{
    // Every enumerator returns from inside the switch; the empty string after it is reached only
    // for a value outside the enumeration.
    switch (format) {
    case FieldFormat::AsRead:
        return fieldText(query, field);
    case FieldFormat::First40:
        return fieldText(query, field).left(40);
    case FieldFormat::Document:
        return documentMask(fieldText(query, field));
    case FieldFormat::Money:
        return money(fieldNumber(query, field));
    case FieldFormat::MoneyPadded:
        return PadLeft(money(fieldNumber(query, field)), AmountWidth);
    case FieldFormat::InvoiceNumber:
        return format::formatFloat(InvoiceNumberFormat, fieldNumber(query, field));
    case FieldFormat::Quantity:
        return format::formatFloat(QuantityFormat, fieldNumber(query, field));
    case FieldFormat::Rate:
        return format::formatFloat(RateFormat, fieldNumber(query, field));
    case FieldFormat::RateHundredths:
        return format::formatFloat(RateHundredthsFormat, fieldNumber(query, field));
    case FieldFormat::Literal:
        return QString::fromUtf8(field);
    }
    return {};
}

void setPageGeometry(print::CharacterPrinter& printer, const PageGeometry& geometry)
{
    printer.setPitch(geometry.pitch);
    printer.setColumns(geometry.columns);
    printer.setLinesPerPage(geometry.linesPerPage);
    printer.setLineSpacing(geometry.lineSpacing);
    // Only forms with setsRawOutput touch the switch; the others keep whatever the host set
    // before.
    if (geometry.setsRawOutput)
        printer.setRawOutput(geometry.rawOutput);
}

void placeFields(print::CharacterPrinter& printer, db::Query& query, std::span<const FieldPlacement> fields)
{
    for (const FieldPlacement& f : fields)
        printer.print(f.line, f.column, formatted(query, f.field, f.format), f.style);
}

void printItemLine(print::CharacterPrinter& printer, db::Query& items, int line, std::span<const ItemColumn> columns)
{
    for (const ItemColumn& c : columns) {
        // With onlyPositive, a value of 0 or below leaves the column blank: a quantity of 0 prints
        // nothing, while the code and description columns of that line still print.
        if (!c.onlyPositive || fieldNumber(items, c.field) > 0)
            printer.print(line, c.column, formatted(items, c.field, c.format));
    }
}

int printItemLines(print::CharacterPrinter& printer, db::Query& items, int firstLine,
                   std::span<const ItemColumn> columns)
{
    int line = firstLine;
    // Rewinds the query first, so every row prints whatever the cursor's position was; the cursor
    // ends at eof.
    for (items.first(); !items.eof(); items.next())
        printItemLine(printer, items, line++, columns);
    return line - firstLine;
}

int printObservationPieces(print::CharacterPrinter& printer, const QString& observacoes, int lastItemLine,
                           const ObservationPieces& pieces)
{
    int line = lastItemLine + 1 + pieces.gap;
    int printed = 0;
    for (const QString& piece : cutIntoPieces(TextoEmLinha(observacoes), pieces.width, ObservationPieceCount)) {
        // An empty piece is skipped without advancing the line, so the printed pieces stay on
        // consecutive lines.
        if (piece.isEmpty())
            continue;
        printer.print(line++, pieces.column, piece);
        ++printed;
    }
    return printed;
}

int printItemsAndObservations(print::CharacterPrinter& printer, db::Query& items, int firstLine,
                              std::span<const ItemColumn> columns, const QString& observacoes,
                              const ObservationPieces& pieces)
{
    const int itemLines = printItemLines(printer, items, firstLine, columns);
    // The piece count adds to the item lines but the gap lines do not: 3 items and 2 pieces return
    // 5.
    return itemLines + printObservationPieces(printer, observacoes, firstLine + itemLines - 1, pieces);
}

int printAmountInWords(print::CharacterPrinter& printer, double value, int line, int column, int count)
{
    int printed = 0;
    for (const QString& piece : amountInWords(value, std::min(count, WordsPieceCount))) {
        if (piece.isEmpty())
            continue;
        // Lines follow the count of pieces printed, not the piece's index, so a skipped empty
        // piece leaves no blank line.
        printer.print(line + printed, column, piece);
        ++printed;
    }
    return printed;
}

void printInstalmentSlots(print::CharacterPrinter& printer, db::Query& instalments,
                          std::span<const InstalmentSlot> positions, int lineShift)
{
    size_t slot = 0;
    for (instalments.first(); !instalments.eof(); instalments.next(), ++slot) {
        // The increment in the loop header still runs on continue, so extra rows are read through
        // to eof without printing.
        if (slot >= positions.size())
            continue;
        const InstalmentSlot& s = positions[slot];
        printer.print(s.line + lineShift, s.numberColumn, fieldText(instalments, "NUMERO_TITULO"));
        printer.print(s.line + lineShift, s.dueColumn, fieldText(instalments, "DATA_VENCIMENTO"));
        printer.print(s.line + lineShift, s.valueColumn, formatted(instalments, "VALOR", FieldFormat::MoneyPadded));
    }
}

void printByCompany(QObject* owner, print::CharacterPrinter* printer, double sequencial, const QStringList& companySql,
                    std::initializer_list<CompanyLayout> dispatched, LayoutRoutine otherwise)
{
    // A dispatched company never returns here, because handOnByCompany throws Abort after its
    // layout.
    handOnByCompany(invoiceCompany(owner, sequencial, companySql), owner, printer, sequencial,
                    std::span(dispatched.begin(), dispatched.size()));
    // Reached only when no entry in dispatched matched the company.
    otherwise(owner, printer, sequencial);
}

void handOnByCompany(double company, QObject* owner, print::CharacterPrinter* printer, double sequencial,
                     std::span<const CompanyLayout> dispatched)
{
    for (const CompanyLayout& c : dispatched) {
        // The company, read as a double, is compared with each int entry; the first match wins, so
        // a later duplicate entry is never used.
        if (c.company == company) {
            c.layout(owner, printer, sequencial);
            // Throwing after a completed layout ends the whole run silently, so the caller's
            // fallback layout is skipped.
            throw Abort();
        }
    }
}

} // namespace mavren::printing
