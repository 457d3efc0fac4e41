#pragma once

// Internal to platform/db: values between PostgreSQL's text format and QVariant.

#include "platform/db/field.h"

#include <QByteArray>
#include <QVariant>

#include <optional>
#include <string>

namespace mavren::db {

// Keys, codes, money and quantities are Oracle NUMBER: every numeric type reads as a double.
Field::Type fieldTypeForOid(unsigned oid);
// The category letter of pg_type (N numeric, D date/time, B boolean, ...) for types the
// table of fieldTypeForOid does not know, such as domains and extension types.
Field::Type fieldTypeForCategory(char category);
bool isKnownOid(unsigned oid);

QVariant decodeValue(Field::Type type, const char* text, int length);
// A number's text from the server; NaN for a text that is none.
double decodeFloat(const char* text, int length);

// Date-times are held as wall-clock values (date and time as the database has them, marked
// UTC so that Qt never consults the time zone files for them); callers get local date-times
// with the same date and time.
QDateTime wallClock(const QDateTime& value);
QVariant toUserValue(const QVariant& value);

// The text sent for a parameter; nullopt is NULL. An empty text is NULL, as in Oracle.
std::optional<QByteArray> encodeValue(const QVariant& value);

// libpq takes each parameter as a C string: a text holding a NUL character would reach the
// server cut short there, without a word. Such a value is refused with a DatabaseError that
// names the parameter (SQLSTATE 22021, the server's own for a NUL in text).
void requireSendable(const std::string& name, const QVariant& value);

// A value converted to the field's type (a text "12,5" into 12.5 for a Float field, ...).
// ConversionError when it does not convert.
QVariant coerceValue(Field::Type type, const QVariant& value);

} // namespace mavren::db
