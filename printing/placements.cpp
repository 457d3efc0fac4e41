/*
 * Renders the values of a form's fields and item columns onto the character printer. Row reads a
 * query's current row, caches each field lookup, and lets numbers given to setNumber stand in for
 * the row's own. formatted turns a field into text in two steps: value picks the source text by
 * the format's kind, then finished applies prefix, cut, width and accent stripping, in that order.
 * placeText places the result, skipping hidden values and a PadLeftInk text's blanks. placeFields
 * and the item-line functions build on placeText, and setPageGeometry applies a PageGeometry to
 * the printer.
 */
#include "printing/placements.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "platform/print/character_printer.h"
#include "printing/fixed_width_text.h"
#include "printing/self_numbering.h"

#include <cstring>

namespace mavren::printing {

const std::pair<QString, double>* Row::drawn(const char* field) const
{
    // The first pair matching the name, ignoring case, wins, so a field given setNumber twice
    // keeps its first value.
    for (const auto& d : m_drawn) {
        if (d.first.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            return &d;
    }
    return nullptr;
}

db::Field& Row::field(const char* name) const
{
    // The layouts name fields with their tables' literals: a name is first looked for at the
    // address it was seen at, which spares comparing it with every other name.
    for (const KnownField& known : m_fields) {
        // The address match is confirmed with strcmp, so a different name later stored at the same
        // address is not taken for the cached one.
        if (known.literal == name && std::strcmp(known.name.constData(), name) == 0)
            return *known.field;
    }
    // A name passed from another address still matches by content, and adds no second entry.
    for (const KnownField& known : m_fields) {
        if (qstrcmp(known.name.constData(), name) == 0)
            return *known.field;
    }
    db::Field& f = m_query->fieldByName(QLatin1String(name));
    m_fields.append({name, QByteArray(name), &f});
    return f;
}

QString Row::text(const char* name) const
{
    // A drawn number overrides the row even when text is asked for, and is rendered through
    // floatToStr.
    if (const auto* d = drawn(name))
        return format::floatToStr(d->second);
    return field(name).asString();
}

double Row::number(const char* name) const
{
    if (const auto* d = drawn(name))
        return d->second;
    return field(name).asFloat();
}

bool Row::isNull(const char* name) const
{
    // A drawn number is never null, whatever the row holds.
    return !drawn(name) && field(name).isNull();
}

void Row::setNumber(const char* field, double value)
{
    m_drawn.append({QLatin1String(field), value});
}

// Reads the query directly, with no cached lookup and no drawn numbers.
QString fieldText(db::Query& query, const char* field)
{
    return query.fieldByName(QLatin1String(field)).asString();
}

double fieldNumber(db::Query& query, const char* field)
{
    return query.fieldByName(QLatin1String(field)).asFloat();
}

namespace {

QString value(const Row& row, const char* field, const FieldFormat& f)
{
    using Kind = FieldFormat::Kind;
    switch (f.kind) {
    case Kind::AsRead:
        return row.text(field);
    case Kind::Literal:
        // For a Literal, the field argument is the text itself.
        return QString::fromUtf8(field);
    case Kind::Document:
        return documentMask(row.text(field));
    case Kind::Number:
        // The null pattern is used only when one is given and the field is null; the value is
        // still read as a number.
        return formattedNumber(f.nullPattern && row.isNull(field) ? f.nullPattern : f.pattern, row.number(field));
    case Kind::PostalCode: {
        const QString code = row.text(field);
        // Example: 12345678 gives 12345-678. A shorter code keeps what it has, so 123 gives 123-.
        return code.mid(0, 5) + u'-' + code.mid(5, 3);
    }
    case Kind::LastDigits:
        return shownInvoiceNumber(row.number(field));
    }
    return {};
}

// A field's text as its format finishes it: prefix, cut, width and accents.
QString finished(QString text, const FieldFormat& f)
{
    // The prefix is joined before the cut, so from and count include its characters.
    if (f.prefix)
        text.prepend(QString::fromUtf8(f.prefix));
    if (f.from > 0 || f.count > 0)
        text = text.mid(f.from, f.count > 0 ? f.count : -1);
    if (f.width > 0)
        text = f.align == FieldFormat::Align::AlinhaDireita ? AlinhaDireita(text, f.width) : PadLeft(text, f.width);
    if (f.stripsAccents)
        text = StripAccents(text);
    return text;
}

} // namespace

QString formatted(const Row& row, const char* field, const FieldFormat& f)
{
    return finished(value(row, field, f), f);
}

void setPageGeometry(print::CharacterPrinter& printer, const PageGeometry& geometry)
{
    printer.setPitch(geometry.pitch);
    printer.setColumns(geometry.columns);
    printer.setLinesPerPage(geometry.linesPerPage);
    printer.setLineSpacing(geometry.lineSpacing);
    // Raw output stays as the host set it unless the geometry sets it. Preview is only switched on
    // here, never off.
    if (geometry.setsRawOutput)
        printer.setRawOutput(geometry.rawOutput);
    if (geometry.preview)
        printer.setPreview(true);
}

void placeText(print::CharacterPrinter& printer, int line, int column, const QString& text, const FieldFormat& format,
               int style)
{
    // The hidden text is compared with the finished text, after prefix, cut and width.
    if (format.hiddenWhen && text == QLatin1String(format.hiddenWhen))
        return;
    if (format.align == FieldFormat::Align::PadLeftInk && format.width > 0) {
        // Its padding would blank the end of the column before it where the form's columns
        // overlap.
        qsizetype blanks = 0;
        // Example: a text with three leading blanks at column 40 prints 12,50 at column 43, so the
        // blanks do not overwrite what is already there.
        while (blanks < text.size() && text.at(blanks) == u' ')
            ++blanks;
        printer.print(line, column + int(blanks), text.mid(blanks), style);
        return;
    }
    printer.print(line, column, text, style);
}

void placeFields(print::CharacterPrinter& printer, const Row& row, std::span<const FieldPlacement> fields)
{
    for (const FieldPlacement& f : fields)
        placeText(printer, f.line, f.column, formatted(row, f.field, f.format), f.format, f.style);
}

void printItemLine(print::CharacterPrinter& printer, const Row& item, int line, std::span<const ItemColumn> columns)
{
    for (const ItemColumn& c : columns) {
        if (!c.onlyPositive) {
            placeText(printer, line, c.column, formatted(item, c.field, c.format), c.format, c.style);
            continue;
        }
        // The value that decides is the one printed: a number is read once an item.
        const double number = item.number(c.field);
        // NaN fails this test too, as do zero and negatives, leaving the column blank.
        if (!(number > 0))
            continue;
        // A Number column is rendered from the value just read, and its null pattern goes unused.
        // Other kinds read the field again through formatted.
        const QString text = c.format.kind == FieldFormat::Kind::Number
            ? finished(formattedNumber(c.format.pattern, number), c.format)
            : formatted(item, c.field, c.format);
        placeText(printer, line, c.column, text, c.format, c.style);
    }
}

int printItemLines(print::CharacterPrinter& printer, db::Query& items, int firstLine,
                   std::span<const ItemColumn> columns)
{
    int line = firstLine;
    // One Row serves every item, so each field is looked up once for the whole query.
    const Row item(items);
    for (items.first(); !items.eof(); items.next())
        printItemLine(printer, item, line++, columns);
    // The query is left at its end.
    return line - firstLine;
}

} // namespace mavren::printing
