#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <stdexcept>

namespace mavren::db {
class Database;
class Query;
} // namespace mavren::db

// The numbering of the layouts that print an invoice the company issues on its own form: the
// invoice takes the next number of its company's counter (MAVREN_MAT.NOTA_SAIDA_SEQUENCIA),
// and the counter, the invoice with its print mark and the stock ledger are written and
// committed under an exclusive lock of that table before any line of its pages is placed.
namespace mavren::printing {

class HostInvoiceForm;

// The numbering refused the invoice (its company has no counter): nothing was numbered or
// marked, and the transaction was rolled back.
class NumberingError : public std::runtime_error {
public:
    explicit NumberingError(const QString& message);
};

// What differs between the self-numbering layouts.
struct SelfNumbering {
    // The layout's program tag in the next-number statement and the counter update; empty
    // for none.
    QString tag;
    // The rural property the host form chose for the invoice, recorded on it with the number
    // (the Holdrave layouts, when the property was found).
    std::optional<double> ruralProperty;
};

// The number the invoice of `master`'s current row prints with. An invoice whose Uso_Interno
// is set keeps its stored nota_entrada: no transaction, no lock, the form's query untouched.
// Otherwise, in the transaction of the database of the form's Q_Nota_Entrada (started unless
// one is open; its commit also ends one the host had open): the table lock, then the mark read
// again (another host may have numbered the invoice while this one waited: its number is
// taken), the next number with the six-zero rule, the number posted into Q_Nota_Entrada and the
// numbering block; then the commit, and the form's cache committed. On any error the
// transaction is rolled back and every cached change of Q_Nota_Entrada is cancelled (the form
// shows the invoice as the database holds it again) before the error goes on.
//
// `master` needs Uso_Interno, nota_entrada, Codigo_Empresa and sequencial_nota_entrada.
double selfNumberedInvoice(const HostInvoiceForm& form, db::Query& master, const SelfNumbering& numbering);

// The frame every layout that draws an invoice number runs it in: the lock of the numbering
// table, the mark read again under it (another host may have numbered the invoice while this
// one waited: its number is taken), the number drawn, stored and committed, which ends the
// lock. On any error the transaction is rolled back before the error goes on; a host form's
// invoice query gets the number posted and its cache committed, or cancelled on an error.
struct NumberingFrame {
    // The transaction's database: the host form's (started unless one is open, committed at
    // the end), or, when none, the library's, whose store commits itself.
    db::Database* database = nullptr;
    db::Query* formQuery = nullptr;
    // The next number, under the lock; the company's counter or series.
    std::function<double()> draw;
    // Writes the number and the print mark.
    std::function<void(double number)> store;
};

struct DrawnNumber {
    double number;
    bool isNew; // drawn now; false: another host numbered the invoice meanwhile
};

// Runs the frame for the invoice of `sequence`.
DrawnNumber drawInvoiceNumber(double sequence, const NumberingFrame& frame);

// The next number as the invoice takes it: a number of more than six digits whose last six
// are all zero is raised by 1 (1000000 -> 1000001); any other stays.
double applySixZeroRule(double next);

// The invoice number as its pages show it: whole up to six digits, else its last six
// (1000001 -> "000001").
QString shownInvoiceNumber(double number);

// The statements, for the layouts' tests.
QStringList numberingLockSql();
QStringList nextNumberSql(const QString& tag);
QStringList numberingBlockSql(const QString& tag, bool recordsRuralProperty);

} // namespace mavren::printing
