#pragma once

#include "platform/platform_export.h"

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates as the system writes and reads them: "dd/mm/yyyy", times "hh:nn:ss".
namespace mavren::format {

// A date-time through a FormatDateTime pattern (letter case ignored):
//   d dd ddd dddd ddddd (short date) dddddd (long date)   m mm mmm mmmm   yy yyyy
//   h hh   n nn (minutes; m after h is minutes too)   s ss   z zzz   t (hh:nn) tt (hh:nn:ss)
//   am/pm a/p   c (short date, and the time when there is one)   / and : separators
//   "text" or 'text' literal. Day and month names are Portuguese.
// An invalid date-time gives "".
MAVREN_PLATFORM_EXPORT QString formatDateTime(const QString& pattern, const QDateTime& value);

// "dd/mm/yyyy", followed by " hh:nn:ss" only when the time is not midnight.
MAVREN_PLATFORM_EXPORT QString dateTimeToStr(const QDateTime& value);
MAVREN_PLATFORM_EXPORT QString dateToStr(const QDate& value);
MAVREN_PLATFORM_EXPORT QString timeToStr(const QTime& value);

// "dd/mm/yyyy" (also d/m/yy; two-digit years fall within 50 years of now), optionally followed
// by "hh:nn[:ss]". ConversionError otherwise.
MAVREN_PLATFORM_EXPORT QDate strToDate(const QString& text);
MAVREN_PLATFORM_EXPORT QDateTime strToDateTime(const QString& text);

// The day count of the system's date arithmetic: days since 30/12/1899, the time as the
// fraction of a day (0,125 is three hours).
MAVREN_PLATFORM_EXPORT double dateTimeToFloat(const QDateTime& value);
MAVREN_PLATFORM_EXPORT QDateTime floatToDateTime(double days);

} // namespace mavren::format
