#pragma once

#include "printing/print_formats.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <span>
#include <utility>

namespace mavren::db {
class Field;
class Query;
} // namespace mavren::db
namespace mavren::print {
class CharacterPrinter;
}

// The placement vocabulary of every layout: a form is its tables of fields, item columns,
// fixed texts and fillers, each rendered through a FieldFormat. Each rule of rendering lives
// here once; a layout's own code holds only what its rule adds.
namespace mavren::printing {

// How a value is rendered into its field of the form: taken as read, as the document mask or
// through a number pattern, then cut to `count` characters from `from`, then right-aligned in
// `width`.
struct FieldFormat {
    enum class Kind : unsigned char {
        AsRead,     // the text the database component renders
        Literal,    // not a field: the entry's own text ("XX", "0,00", asterisks)
        Document,   // the CPF/CNPJ mask
        Number,     // through `pattern` (`nullPattern` for a null value, when given)
        PostalCode, // characters 1 to 5, "-", characters 6 to 8
        LastDigits, // the number whole up to six digits, else its last six
    };
    enum class Align : unsigned char {
        PadLeft,       // PadLeft: the text trimmed after (width - length) blanks
        AlinhaDireita, // AlinhaDireita: the blanks before the untrimmed text
        PadLeftInk,    // PadLeft, placed from its first character: its blanks cover nothing
    };
    Kind kind = Kind::AsRead;
    const char* pattern = nullptr;
    const char* nullPattern = nullptr;
    int from = 0;  // characters before the ones kept
    int count = 0; // characters kept; 0: all
    int width = 0; // right-aligned in this width; 0: as it is
    Align align = Align::PadLeft;
    bool stripsAccents = false;       // StripAccents on the result
    const char* prefix = nullptr;     // joined before the value, before the cut
    const char* hiddenWhen = nullptr; // a value equal to this text places nothing

    constexpr FieldFormat first(int characters) const
    {
        FieldFormat f = *this;
        f.count = characters;
        return f;
    }
    constexpr FieldFormat characters(int start, int length) const
    {
        FieldFormat f = *this;
        f.from = start - 1;
        f.count = length;
        return f;
    }
    constexpr FieldFormat padLeft(int w) const { return aligned(Align::PadLeft, w); }
    constexpr FieldFormat alinhaDireita(int w) const { return aligned(Align::AlinhaDireita, w); }
    constexpr FieldFormat padLeftInk(int w) const { return aligned(Align::PadLeftInk, w); }
    constexpr FieldFormat withoutAccents() const
    {
        FieldFormat f = *this;
        f.stripsAccents = true;
        return f;
    }
    constexpr FieldFormat after(const char* text) const
    {
        FieldFormat f = *this;
        f.prefix = text;
        return f;
    }
    constexpr FieldFormat unless(const char* text) const
    {
        FieldFormat f = *this;
        f.hiddenWhen = text;
        return f;
    }
    constexpr FieldFormat aligned(Align how, int w) const
    {
        FieldFormat f = *this;
        f.width = w;
        f.align = how;
        return f;
    }
};

constexpr FieldFormat number(const char* pattern, const char* nullPattern = nullptr)
{
    return {.kind = FieldFormat::Kind::Number, .pattern = pattern, .nullPattern = nullPattern};
}

inline constexpr FieldFormat AsRead{};
inline constexpr FieldFormat Literal{.kind = FieldFormat::Kind::Literal};
inline constexpr FieldFormat Document{.kind = FieldFormat::Kind::Document};
inline constexpr FieldFormat PostalCode{.kind = FieldFormat::Kind::PostalCode};
inline constexpr FieldFormat LastDigits{.kind = FieldFormat::Kind::LastDigits};
inline constexpr FieldFormat First40 = AsRead.first(40);
inline constexpr FieldFormat Money = number(MoneyPattern);
inline constexpr FieldFormat MoneyPadded = Money.padLeft(AmountWidth);
inline constexpr FieldFormat Quantity = number(QuantityPattern);
inline constexpr FieldFormat Rate = number(RatePattern);
inline constexpr FieldFormat RateHundredths = number(RateHundredthsPattern);
inline constexpr FieldFormat InvoiceNumber = number(InvoiceNumberPattern);

// One text of a form at a line and column: a field of the row, or a literal.
struct FieldPlacement {
    int line;
    int column;
    const char* field; // the column of the statement; the text itself for a Literal
    FieldFormat format = AsRead;
    int style = 0; // print::StyleFlag values
};

// One column of an item line.
struct ItemColumn {
    int column;
    const char* field;
    FieldFormat format = AsRead;
    bool onlyPositive = false; // left blank for a value of 0 or less
    int style = 0;
};

// An instalment's three fields on one line.
struct InstalmentSlot {
    int line;
    int numberColumn; // NUMERO_TITULO
    int dueColumn;    // DATA_VENCIMENTO
    int valueColumn;  // VALOR, "###,###,##0.00" through PadLeft 10
};

// Page properties of a form. Forms that leave the raw output switch as the host set it say so.
struct PageGeometry {
    int pitch;
    int columns;
    int linesPerPage;
    int lineSpacing;
    bool setsRawOutput = true; // sets the raw output switch, to `rawOutput`
    bool rawOutput = true;     // off: the engine writes to the component's port
    bool preview = false;      // the close shows the engine's preview window

    // Columns from `column` to the form's last, both counted.
    constexpr int columnsFrom(int column) const { return columns - column + 1; }
};

// The observations of a full-page form, cut from TextoEmLinha at fixed positions.
struct ObservationPieces {
    int gap; // empty lines between the last item line and the first piece
    int column;
    int width; // characters per piece; at most three pieces
};

// The values a layout places: the current row of a query, and numbers the run drew itself
// (the invoice number a layout gave the invoice) shown in place of the row's own.
class Row {
public:
    Row(db::Query& query) : m_query(&query) {} // NOLINT: a query's row is a row

    QString text(const char* field) const;
    double number(const char* field) const;
    bool isNull(const char* field) const;
    // `field` shows `value` from now on.
    void setNumber(const char* field, double value);
    db::Query& query() const { return *m_query; }

private:
    const std::pair<QString, double>* drawn(const char* field) const;
    // The query's field of that name, looked up once: a page places the same few fields of
    // every row.
    db::Field& field(const char* name) const;

    db::Query* m_query;
    QList<std::pair<QString, double>> m_drawn;
    struct KnownField {
        const char* literal; // where the name was seen; compared, never read
        QByteArray name;
        db::Field* field;
    };
    mutable QList<KnownField> m_fields;
};

QString fieldText(db::Query& query, const char* field);
double fieldNumber(db::Query& query, const char* field);

// The field (or literal) rendered in `format`.
QString formatted(const Row& row, const char* field, const FieldFormat& format);

void setPageGeometry(print::CharacterPrinter& printer, const PageGeometry& geometry);

// One text at its place; a PadLeftInk text from its first character, a hidden one not at all.
void placeText(print::CharacterPrinter& printer, int line, int column, const QString& text,
               const FieldFormat& format = AsRead, int style = 0);

// Prints the texts of the table from the row, in the table's order.
void placeFields(print::CharacterPrinter& printer, const Row& row, std::span<const FieldPlacement> fields);

// The item of the row on `line`.
void printItemLine(print::CharacterPrinter& printer, const Row& item, int line, std::span<const ItemColumn> columns);

// One line per item from `firstLine` downwards; returns the number of lines printed.
int printItemLines(print::CharacterPrinter& printer, db::Query& items, int firstLine,
                   std::span<const ItemColumn> columns);

} // namespace mavren::printing
