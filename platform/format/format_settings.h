#pragma once

#include <QChar>
#include <QString>

// The system's number and date conventions (Brazilian Portuguese), in one place.
namespace mavren::format {

inline constexpr QChar DecimalSeparator = u',';
inline constexpr QChar ThousandSeparator = u'.';
inline constexpr QChar DateSeparator = u'/';
inline constexpr QChar TimeSeparator = u':';
inline const QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
inline const QString LongTimeFormat = QStringLiteral("hh:nn:ss");
inline const QString ShortTimeFormat = QStringLiteral("hh:nn");

} // namespace mavren::format
