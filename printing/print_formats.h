#pragma once

#include <QString>
#include <QStringList>

// How the print layouts render values into the fixed fields of a pre-printed form.
namespace mavren::printing {

// Number patterns of the forms (decimal comma, thousands dot).
inline const QString MoneyFormat = QStringLiteral("###,###,##0.00"); // money, weights, instalments
inline const QString QuantityFormat = QStringLiteral("00#.###");     // quantities
inline const QString RateFormat = QStringLiteral("#0.0");            // tax rates
inline const QString InvoiceNumberFormat = QStringLiteral("000000"); // the invoice number

// A CPF or CNPJ through the form's mask, by fixed character positions: more than 11
// characters take 99.999.999/9999-99, others 999.999.999-99; a position past the end of the
// text gives nothing, so an empty text prints "..-".
QString documentMask(const QString& document);

// `text` cut at fixed positions into at most `count` pieces of `width` characters
// (1-80, 81-160, ...); the pieces past the end of the text are empty.
QStringList cutIntoPieces(const QString& text, int width, int count);

// The amount in currency words as the forms print it: capitals without accents, in pieces
// of 80 characters (at most `count`).
QStringList amountInWords(double value, int count);

} // namespace mavren::printing
