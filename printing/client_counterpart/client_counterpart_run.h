#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace mavren::print {
class CharacterPrinter;
}

// The run of the full-page layouts whose counterpart is the client that the host's invoice
// form names: the form's current row gives the client's code and, for an invoice without a
// carrier of its own, the carrier's. Each layout gives its page and its positions; the
// statements, the order of the run, the item limit and the marking after the close (which
// shows the engine's preview) are the same for all of them.
namespace mavren::printing {

// How a header or foot value is rendered.
enum class FieldFormat {
    AsRead,        // the text the database returns (dates as "dd/mm/yyyy", with the time when there is one)
    FixedText,     // `field` is the text itself
    InvoiceNumber, // "000000"
    Document,      // the CPF/CNPJ mask
    Money,         // "###,###,##0.00"
    PaddedMoney,   // "###,###,##0.00", PadLeft to 10
};

struct FieldPosition {
    FieldPosition(int line_, int column_, const char* field_, FieldFormat format_ = FieldFormat::AsRead,
                  int firstCharacters_ = 0, int style_ = 0)
        : line(line_), column(column_), field(field_), format(format_), firstCharacters(firstCharacters_), style(style_)
    {
    }
    int line;
    int column;
    const char* field; // a column of the master statement, or the text of a FixedText
    FieldFormat format;
    int firstCharacters; // cut to this many characters; 0: whole
    int style;           // 0: plain
};

// Columns of an item line (the code right-aligned to 5, the description cut to 28, the
// classification to 4, the quantity, unit value and total right-aligned to 10, 7 and 10, the
// rate without decimals; the four values only when greater than 0), all in one style.
struct ItemColumns {
    int code;
    int description;
    int classification;
    int taxSituation;
    int unit;
    int quantity;
    int unitValue;
    int total;
    int rate;
    int style; // 0: plain
};

struct ClientCounterpartLayout {
    int linesPerPage;
    int columns;
    int pitch;
    int lineSpacing;
    int firstItemLine;
    int itemLimit; // items; one more stops the run
    int observationColumn;
    QList<FieldPosition> header;
    ItemColumns items;
    QList<FieldPosition> foot;
};

// Prints the invoice in `layout` and marks it once the report is closed (after the user
// closes the preview). OwnerFormError, before anything is read, when `owner` is not the host's
// invoice form standing on the invoice.
void printClientCounterpartInvoice(QObject* owner, print::CharacterPrinter* printer, double sequencial,
                                   const ClientCounterpartLayout& layout);

// The statements, with the layouts' program tag.
QStringList clientCounterpartMasterSql();
QStringList clientCounterpartItemSql();

// The text's lines as the observations print them: split at CR, LF or CR LF, each kept as it
// is; a break at the very end starts no further line.
QStringList observationLines(const QString& text);

} // namespace mavren::printing
