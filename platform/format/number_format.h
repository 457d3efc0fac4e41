#pragma once

#include "platform/platform_export.h"

#include <QAnyStringView>
#include <QString>

#include <optional>

// Numbers as the system writes and reads them: decimal comma, thousands dot.
namespace mavren::format {

// A number through a pattern, FormatFloat style:
//   0  a digit, always shown        #  a digit, shown when significant
//   .  where the decimal comma goes ,  (anywhere) group thousands with dots
//   "x" or 'x'  literal text          other characters are copied as they stand
//   up to three sections "positive;negative;zero"; a negative value without its own section
//   gets a minus sign. Rounding is half away from zero on the value's 15 significant digits,
//   so 1,005 with "0.00" gives "1,01".
// Examples: "###,###,##0.00" 1234.5 -> "1.234,50"; "00#.###" 5 -> "005", 0.25 -> "000,25";
// "##0.00 %" 12.5 -> "12,50 %"; "###%" 0 -> "%". An empty pattern is floatToStr().
MAVREN_PLATFORM_EXPORT QString formatFloat(QAnyStringView pattern, double value);

// The shortest text of up to 15 significant digits, decimal comma, no grouping:
// 1234.5 -> "1234,5", 0.1 + 0.2 -> "0,3", 1e20 -> "1E20", 1.5e-7 -> "1,5E-7".
MAVREN_PLATFORM_EXPORT QString floatToStr(double value);

// Reads such a text back: blanks around, an optional sign, digits with one decimal comma,
// an optional exponent. ConversionError for anything else (a decimal point included).
MAVREN_PLATFORM_EXPORT double strToFloat(const QString& text);
MAVREN_PLATFORM_EXPORT std::optional<double> tryStrToFloat(const QString& text);
MAVREN_PLATFORM_EXPORT double strToFloatDef(const QString& text, double fallback);

} // namespace mavren::format
