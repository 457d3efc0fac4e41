#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <span>

namespace mavren::db {
class Query;
}
namespace mavren::print {
class CharacterPrinter;
}

// The pieces that the full-page forms share: fields placed from tables of positions, item
// lines, observation pieces, the amount in words, instalment slots and the dispatch by company.
// A form is its tables; each rule of rendering lives here once.
namespace mavren::printing {

// How a value is rendered into its field of the form.
enum class FieldFormat {
    AsRead,        // the field's text as the database component renders it
    First40,       // its first 40 characters
    Document,      // through the CPF/CNPJ mask
    Money,         // "###,###,##0.00"
    MoneyPadded,   // "###,###,##0.00" right-aligned by PadLeft to 10
    InvoiceNumber, // "000000"
    Quantity,      // "00#.###"
    Rate,          // "#0.0"
    RateHundredths, // "##0.00"
    Literal,       // not a field: the entry's own text ("XX", "0,00")
};

// One text of a form at a line and column: a field of the query, or a literal.
struct FieldPlacement {
    int line;
    int column;
    const char* field; // the column of the statement; the text itself for a Literal
    FieldFormat format = FieldFormat::AsRead;
    int style = 0;     // print::StyleFlag values
};

// One column of an item line.
struct ItemColumn {
    int column;
    const char* field;
    FieldFormat format = FieldFormat::AsRead;
    bool onlyPositive = false; // left blank for a value of 0 or less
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
};

// The observations of a form, cut from TextoEmLinha at fixed positions.
struct ObservationPieces {
    int gap;    // empty lines between the last item line and the first piece
    int column;
    int width;  // characters per piece; at most three pieces
};

QString fieldText(db::Query& query, const char* field);
double fieldNumber(db::Query& query, const char* field);
// The field (or literal) rendered in `format`.
QString formatted(db::Query& query, const char* field, FieldFormat format);

void setPageGeometry(print::CharacterPrinter& printer, const PageGeometry& geometry);

// Prints the texts of the table from the query's current row.
void placeFields(print::CharacterPrinter& printer, db::Query& query, std::span<const FieldPlacement> fields);

// The item of the query's current row on `line`.
void printItemLine(print::CharacterPrinter& printer, db::Query& items, int line, std::span<const ItemColumn> columns);

// One line per item from `firstLine` downwards; returns the number of lines printed.
int printItemLines(print::CharacterPrinter& printer, db::Query& items, int firstLine,
                   std::span<const ItemColumn> columns);

// The non-empty pieces of the observations, one per line, after the item lines that end on
// `lastItemLine` (the line before the first item line when there are none); returns the
// number of pieces printed, which count with the item lines.
int printObservationPieces(print::CharacterPrinter& printer, const QString& observacoes, int lastItemLine,
                           const ObservationPieces& pieces);

// The item lines from `firstLine` and the observation pieces after them; returns the lines they
// take, which count against the form's item limit.
int printItemsAndObservations(print::CharacterPrinter& printer, db::Query& items, int firstLine,
                              std::span<const ItemColumn> columns, const QString& observacoes,
                              const ObservationPieces& pieces);

// The amount in words in capitals without accents, its first `count` pieces of 80 characters,
// each non-empty piece on its own line from `line`; returns the number of pieces printed.
int printAmountInWords(print::CharacterPrinter& printer, double value, int line, int column, int count);

// The instalments in the order the query returns them, one per slot, each slot's line moved
// down by `lineShift`; those beyond the last slot are read and not printed.
void printInstalmentSlots(print::CharacterPrinter& printer, db::Query& instalments,
                          std::span<const InstalmentSlot> positions, int lineShift = 0);

// A layout routine, as the entry points call it.
using LayoutRoutine = void (*)(QObject* owner, print::CharacterPrinter* printer, double sequencial);

struct CompanyLayout {
    int company;
    LayoutRoutine layout;
};

// For a company that `dispatched` names, prints the invoice in that company's layout and then
// ends with the silent stop; returns for any other company, having printed nothing.
void handOnByCompany(double company, QObject* owner, print::CharacterPrinter* printer, double sequencial,
                     std::span<const CompanyLayout> dispatched);

// Reads the invoice's company with `companySql`. For a company that `dispatched` names, prints
// the invoice in that company's layout and then ends with the silent stop, although the invoice
// was printed and marked; the host gets it as any other silent stop of a print routine.
// Other companies (and a missing invoice, company 0) print in `otherwise`, which returns
// normally. Errors of either layout pass on as they are.
void printByCompany(QObject* owner, print::CharacterPrinter* printer, double sequencial, const QStringList& companySql,
                    std::initializer_list<CompanyLayout> dispatched, LayoutRoutine otherwise);

} // namespace mavren::printing
