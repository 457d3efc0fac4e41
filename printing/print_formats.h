#pragma once

#include <QString>
#include <QStringList>

// How the print layouts render values into the fixed fields of a pre-printed form: the number
// patterns of the forms (decimal comma, thousands dot), each named once, and the text rules
// that cut, split and mask.
namespace mavren::printing {

inline constexpr char MoneyPattern[] = "###,###,##0.00";       // money, weights, instalments
inline constexpr char CarriedTotalPattern[] = "##,###,##0.00"; // the total a page carries out
inline constexpr char QuantityPattern[] = "00#.###";           // quantities
inline constexpr char GroupedQuantityPattern[] = "#,##0.00";   // quantities of the narrow forms
inline constexpr char FineQuantityPattern[] = "##0.000#";      // quantities to the thousandth
inline constexpr char RatePattern[] = "#0.0";                  // tax rates
inline constexpr char RateHundredthsPattern[] = "##0.00";      // tax rates to the hundredth
inline constexpr char WholeRatePattern[] = "#0";               // tax rates without decimals
inline constexpr char PercentPattern[] = "0%";                 // a rate with its sign
inline constexpr char NullPercentPattern[] = "###%";           // a null rate: the sign alone
inline constexpr char ShortNullPercentPattern[] = "#0%";       // a null rate on the Sapdorin form
inline constexpr char InvoiceNumberPattern[] = "000000";       // the invoice number
inline constexpr char WeightPattern[] = "#,##0.000";           // weights to the gram
inline constexpr char MaterialCodePattern[] = "######";        // a material code without grouping
inline constexpr char TaxValuePattern[] = "###,##0.00";        // an item's IPI value
inline constexpr char UnitValuePattern[] = ",##0.0000";        // unit values to four decimals
inline constexpr char ItemTotalPattern[] = ",##0.00";          // item totals, grouped

// The width amounts are right-aligned in on most forms.
inline constexpr int AmountWidth = 10;

// `value` through one of the patterns above.
QString formattedNumber(const char* pattern, double value);

// A CPF or CNPJ through the form's mask, by fixed character positions: more than 11
// characters take 99.999.999/9999-99, others 999.999.999-99; a position past the end of the
// text gives nothing, so an empty text prints "..-".
QString documentMask(const QString& document);

// `text` cut at fixed positions into at most `count` pieces of `width` characters
// (1-80, 81-160, ...); the pieces past the end of the text are empty.
QStringList cutIntoPieces(const QString& text, int width, int count);

// The text's lines as the observations print them: split at CR, LF or CR LF, each kept as it
// is; a break at the very end starts no further line. A line longer than `width`, the room from
// the observations' column to the form's last, goes on over further lines, broken after its last
// blank within the width (or at the width when it has none), so that none of it is cut off.
QStringList observationLines(const QString& text, int width);

// The text without leading and trailing blanks and control characters, as the forms trim the
// last piece of their observations.
QString trimmedPiece(const QString& text);

// The amount in currency words as the forms print it: capitals without accents, in pieces
// of 80 characters (at most `count`).
QStringList amountInWords(double value, int count);

} // namespace mavren::printing
