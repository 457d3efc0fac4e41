/*
 * Converts between libpq's text format and QVariant. Column OIDs or type categories choose a
 * Field::Type, and decodeValue parses server text by that type. encodeValue writes a QVariant as
 * parameter text, or nullopt for Null. coerceValue converts a user-supplied value to a field's
 * type. Dates and times are held as wall-clock values tagged UTC, which toUserValue turns back
 * into local times.
 */
#include "platform/db/value_codec.h"

#include "platform/db/errors.h"

#include "platform/format/conversion_error.h"
#include "platform/format/date_format.h"
#include "platform/format/number_format.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace mavren::db {

namespace {

// OIDs of pg_type that never change between servers.
enum : unsigned {
    BoolOid = 16,
    ByteaOid = 17,
    CharOid = 18,
    NameOid = 19,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    UnknownOid = 705,
    BpcharOid = 1042,
    VarcharOid = 1043,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestamptzOid = 1184,
    NumericOid = 1700,
};

// The caller must pass exactly n decimal digits, because characters are not checked.
int digits(const char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

// ISO text as the session's DateStyle (ISO) writes it: "2024-05-31", "2024-05-31 10:20:30",
// with an optional fraction and, for timestamptz, an offset.
QDateTime parseTimestamp(const char* text, int length)
{
    if (length < 10)
        return {};
    const QDate date(digits(text, 4), digits(text + 5, 2), digits(text + 8, 2));
    QTime time(0, 0);
    int pos = 10;
    // The time is read only when the text reaches the seconds; a bare date gets midnight.
    if (length >= 19 && text[10] == ' ') {
        int msec = 0;
        pos = 19;
        if (pos < length && text[pos] == '.') {
            // The fraction's digits count as tenths, hundredths and thousandths, and later digits
            // add nothing once scale reaches 0. For example, '.123456' gives 100+20+3 = 123 ms.
            int scale = 100;
            for (++pos; pos < length && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
                msec += (text[pos] - '0') * scale;
                scale /= 10;
            }
        }
        time = QTime(digits(text + 11, 2), digits(text + 14, 2), digits(text + 17, 2), msec);
    }
    // An offset such as '+05:30' or '-03' fixes the instant, which is converted to local time;
    // that local date and time are then tagged UTC as the wall clock.
    if (pos < length && (text[pos] == '+' || text[pos] == '-')) {
        const int sign = text[pos] == '-' ? -1 : 1;
        int seconds = digits(text + pos + 1, 2) * 3600;
        if (pos + 5 < length && text[pos + 3] == ':')
            seconds += digits(text + pos + 4, 2) * 60;
        const QDateTime local = QDateTime(date, time, QTimeZone(sign * seconds)).toLocalTime();
        return QDateTime(local.date(), local.time(), Qt::UTC);
    }
    // With no offset, the text is already wall-clock time and is only tagged UTC.
    return QDateTime(date, time, Qt::UTC);
}

// The shortest text that reads back as `v`, in plain notation where Oracle's implicit
// conversion to text would write it so (100000, not 1e+05: a number bound into a text column
// must read as the number the user sees), in exponent notation only for very large or small
// magnitudes.
QString doubleText(double v)
{
    char buffer[64];
    const double magnitude = std::fabs(v);
    // For example, 100000 is written '100000' and 1e20 in exponent form. Without a precision,
    // to_chars writes the shortest digits that read back exactly.
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e15);
    const auto r = plain ? std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed)
                         : std::to_chars(buffer, buffer + sizeof buffer, v);
    return QString::fromLatin1(buffer, int(r.ptr - buffer));
}

} // namespace

// True for each OID in the enum above and for no other.
bool isKnownOid(unsigned oid)
{
    switch (oid) {
    case BoolOid:
    case ByteaOid:
    case CharOid:
    case NameOid:
    case Int8Oid:
    case Int2Oid:
    case Int4Oid:
    case TextOid:
    case OidOid:
    case Float4Oid:
    case Float8Oid:
    case UnknownOid:
    case BpcharOid:
    case VarcharOid:
    case DateOid:
    case TimeOid:
    case TimestampOid:
    case TimestamptzOid:
    case NumericOid:
        return true;
    default:
        return false;
    }
}

// Every numeric OID, integers included, maps to Float. Char, name, text, time and unknown OIDs
// fall through to String.
Field::Type fieldTypeForOid(unsigned oid)
{
    switch (oid) {
    case Int8Oid:
    case Int2Oid:
    case Int4Oid:
    case OidOid:
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        return Field::Type::Float;
    case DateOid:
        return Field::Type::Date;
    case TimestampOid:
    case TimestamptzOid:
        return Field::Type::DateTime;
    case BoolOid:
        return Field::Type::Boolean;
    case ByteaOid:
        return Field::Type::Blob;
    default:
        return Field::Type::String;
    }
}

// category is a pg_type category letter. Numeric, date/time and boolean get their types, and every
// other letter gets String; 'D' always gives DateTime, never Date.
Field::Type fieldTypeForCategory(char category)
{
    switch (category) {
    case 'N':
        return Field::Type::Float;
    case 'D':
        return Field::Type::DateTime;
    case 'B':
        return Field::Type::Boolean;
    default:
        return Field::Type::String;
    }
}

namespace {

// A plain decimal of 15 digits or fewer ("-1234.50"): its digits as a whole number and its
// power of ten are both exact in a double, so one division, correctly rounded, gives the
// value a full parse would. Anything else (an exponent, NaN, more digits) is not taken.
std::optional<double> plainDecimal(const char* text, int length)
{
    constexpr int MaxDigits = 15;
    constexpr double powers[MaxDigits + 1] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text;
    const char* const end = text + length;
    // Only '-' is taken as a sign; a leading '+' is rejected here.
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    long long digits = 0;
    int count = 0;
    int decimals = -1; // digits after the point; -1 before it
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            // Leading zeros count as digits, so '0.0000000000000001' has 17 digits and is
            // rejected.
            if (++count > MaxDigits)
                return std::nullopt;
            digits = digits * 10 + (*p - '0');
            if (decimals >= 0)
                ++decimals;
        } else if (*p == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    // Text such as '-' or '.' has no digits and is rejected.
    if (count == 0)
        return std::nullopt;
    // For example, '-1234.50' gives digits 123450 and decimals 2, so 123450 / 100 = 1234.5, which
    // is then negated.
    const double value = double(digits) / powers[std::max(decimals, 0)];
    return negative ? -value : value;
}

} // namespace

double decodeFloat(const char* text, int length)
{
    if (const std::optional<double> plain = plainDecimal(text, length))
        return *plain;
    double v = 0;
    const auto r = std::from_chars(text, text + length, v);
    // Text that from_chars cannot parse gives NaN, and from_chars takes no leading '+'. A readable
    // prefix is accepted even if other characters follow it.
    return r.ec == std::errc() ? v : std::nan("");
}

QVariant decodeValue(Field::Type type, const char* text, int length)
{
    switch (type) {
    case Field::Type::Float:
        return QVariant(decodeFloat(text, length));
    case Field::Type::DateTime:
    case Field::Type::Date:
        return QVariant(parseTimestamp(text, length));
    case Field::Type::Boolean:
        // Booleans arrive as 't' or 'f'; any text not starting with 't' is false.
        return QVariant(length > 0 && text[0] == 't');
    case Field::Type::Blob: {
        // bytea_output is hex: "\x0102..."
        if (length >= 2 && text[0] == '\\' && text[1] == 'x')
            return QVariant(QByteArray::fromHex(QByteArray::fromRawData(text + 2, length - 2)));
        return QVariant(QByteArray(text, length));
    }
    case Field::Type::String:
        break;
    }
    return QVariant(QString::fromUtf8(text, length));
}

// Brings a time to the UTC-tagged wall-clock form that decodeValue produces. A UTC value is kept
// as it is. Any other value is converted to local time, whose date and time are then relabelled
// UTC, so 10:00 local becomes 10:00 UTC.
QDateTime wallClock(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    if (value.timeSpec() == Qt::UTC)
        return value;
    const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

QVariant toUserValue(const QVariant& value)
{
    // Undoes that tagging: a UTC-tagged time becomes the same date and time as a local time, and
    // every other value passes through unchanged.
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        if (dt.isValid() && dt.timeSpec() == Qt::UTC)
            return QDateTime(dt.date(), dt.time());
    }
    return value;
}

std::optional<QByteArray> encodeValue(const QVariant& value)
{
    // Invalid and Null values give nullopt, as do non-finite doubles, invalid dates, and empty
    // byte arrays or text further down.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        if (!std::isfinite(v))
            return std::nullopt;
        return doubleText(v).toLatin1();
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        // Integers use their decimal text, for example 42 gives '42'.
        return value.toString().toLatin1();
    case QMetaType::Bool:
        // Oracle has no booleans: flags are the numbers 1 and 0.
        return QByteArray(value.toBool() ? "1" : "0");
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return std::nullopt;
        // Milliseconds are written only when nonzero, so 10:20:30.5 gives '10:20:30.500'. The time
        // is formatted in its own spec, so a UTC-tagged wall clock is sent as its own date and
        // time.
        const QString format = dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                : QStringLiteral("yyyy-MM-dd HH:mm:ss");
        return dt.toString(format).toLatin1();
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        if (!d.isValid())
            return std::nullopt;
        return d.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        if (bytes.isEmpty())
            return std::nullopt;
        // For example, the bytes 01 FF give '\x01ff', bytea's hex input form.
        return "\\x" + bytes.toHex();
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        if (text.isEmpty())
            return std::nullopt;
        return text;
    }
    }
}

void requireSendable(const std::string& name, const QVariant& value)
{
    // The types encodeValue writes itself hold no NUL (byte arrays go as hexadecimal bytea);
    // everything else goes as its text.
    switch (value.typeId()) {
    // UnknownType is an invalid QVariant, which encodeValue turns into nullopt.
    case QMetaType::UnknownType:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Bool:
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QByteArray:
        return;
    default:
        break;
    }
    // Only text holding U+0000 is refused. It throws a DatabaseError with code 22021 before any
    // value is sent.
    if (!value.toString().contains(QChar(0)))
        return;
    throw DatabaseError(DatabaseError::Kind::Other,
                        QStringLiteral("O valor do parâmetro %1 contém o caractere NUL (0x00), que um texto não pode "
                                       "conter; nada foi enviado ao banco de dados.")
                            .arg(QString::fromStdString(name)),
                        QStringLiteral("22021"));
}

QVariant coerceValue(Field::Type type, const QVariant& value)
{
    // Null, invalid and empty text all coerce to Null, whatever the field type.
    if (!value.isValid() || value.isNull())
        return {};
    const bool isText = value.typeId() == QMetaType::QString;
    if (isText && value.toString().isEmpty())
        return {};
    switch (type) {
    case Field::Type::Float:
        if (isText)
            return format::strToFloat(value.toString());
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? 1.0 : 0.0;
        {
            bool ok = false;
            const double v = value.toDouble(&ok);
            if (!ok)
                throw format::ConversionError(
                    QStringLiteral("'%1' não é um valor numérico válido").arg(value.toString()));
            return v;
        }
    case Field::Type::DateTime:
    case Field::Type::Date:
        // Text is parsed by format::strToDateTime and a QDate becomes midnight tagged UTC. A
        // QDateTime is brought to wall-clock form, and any other type throws.
        if (isText)
            return wallClock(format::strToDateTime(value.toString()));
        if (value.typeId() == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
        if (value.typeId() == QMetaType::QDateTime)
            return wallClock(value.toDateTime());
        throw format::ConversionError(QStringLiteral("'%1' não é uma data válida").arg(value.toString()));
    case Field::Type::Boolean:
        if (isText) {
            const QString t = value.toString().trimmed().toUpper();
            // Text is true only for 1, S, T or TRUE after trimming, case ignored, so ' yes ' is
            // false. Non-text values use QVariant::toBool.
            return t == u"1" || t == u"S" || t == u"T" || t == u"TRUE";
        }
        return value.toBool();
    case Field::Type::Blob:
        return value.toByteArray();
    case Field::Type::String:
        break;
    }
    // For a String field, doubles and date-times use the format library's text. Other values use
    // toString, and text that comes out empty gives Null.
    if (value.typeId() == QMetaType::Double)
        return format::floatToStr(value.toDouble());
    if (value.typeId() == QMetaType::QDateTime)
        return format::dateTimeToStr(value.toDateTime());
    const QString text = value.toString();
    if (text.isEmpty())
        return {};
    return text;
}

} // namespace mavren::db
