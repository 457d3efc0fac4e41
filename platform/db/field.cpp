/*
 * Implements Field, a view of one column of its Query's current record, and the free conversions
 * that other code shares with it. value, isNull, asString and asFloat ask the query for the
 * current row by column index. asDateTime, asBoolean and asBytes convert what value() returns.
 * oldValue and isModified read the query's state, rows, current position and modified flags
 * directly. Written values and display formats are stored by the query, and formats are keyed by
 * field name, so they outlast a reopen.
 */
#include "platform/db/field.h"

#include "platform/db/query.h"
#include "platform/db/value_codec.h"
#include "platform/format/date_format.h"
#include "platform/format/number_format.h"

#include <cmath>

namespace mavren::db {

namespace {

bool isNullValue(const QVariant& v)
{
    // Both an invalid QVariant and a valid one holding a typed null count as Null.
    return !v.isValid() || v.isNull();
}

} // namespace

// Null gives "". Doubles go through floatToStr, booleans become "1" or "0", and byte arrays are
// decoded as UTF-8.
QString valueToString(const QVariant& value)
{
    if (isNullValue(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
        return format::floatToStr(value.toDouble());
    case QMetaType::QDateTime:
        return format::dateTimeToStr(value.toDateTime());
    case QMetaType::QDate:
        return format::dateToStr(value.toDate());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

// Null reads as 0. Strings are parsed with strToFloat, and date-times become a number through
// dateTimeToFloat.
double valueToFloat(const QVariant& value)
{
    if (isNullValue(value))
        return 0;
    switch (value.typeId()) {
    case QMetaType::QString:
        return format::strToFloat(value.toString());
    case QMetaType::QDateTime:
        return format::dateTimeToFloat(value.toDateTime());
    default:
        return value.toDouble();
    }
}

QString valueToDisplayText(const QVariant& value, const QString& displayFormat)
{
    if (isNullValue(value))
        return {};
    // A format is applied only to Double and QDateTime values. A QDate, or an empty format, falls
    // through to valueToString.
    if (!displayFormat.isEmpty()) {
        if (value.typeId() == QMetaType::Double)
            return format::formatFloat(displayFormat, value.toDouble());
        if (value.typeId() == QMetaType::QDateTime)
            return format::formatDateTime(displayFormat, value.toDateTime());
    }
    return valueToString(value);
}

Field::Field(Query* query, int index, const QString& name, Type type)
    : m_query(query), m_index(index), m_name(name), m_type(type)
{}

QVariant Field::value() const
{
    return toUserValue(m_query->currentValue(m_index));
}

bool Field::isNull() const
{
    return m_query->currentIsNull(m_index);
}

QString Field::asString() const
{
    return m_query->currentText(m_index);
}

double Field::asFloat() const
{
    return m_query->currentNumber(m_index);
}

int Field::asInteger() const
{
    // std::llround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    return int(std::llround(asFloat()));
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QString:
        return format::strToDateTime(v.toString());
    case QMetaType::Double:
        return format::floatToDateTime(v.toDouble());
    default:
        return v.toDateTime();
    }
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        // Trimmed and uppercased first, so " s " and "true" read as true, and any other text, such
        // as "N", reads as false.
        const QString t = v.toString().trimmed().toUpper();
        return t == u"1" || t == u"S" || t == u"T" || t == u"TRUE";
    }
    return v.toBool();
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

QVariant Field::oldValue() const
{
    // Null for a column missing from the open statement (index -1), for a row being inserted, or
    // when there is no current row.
    if (m_index < 0 || m_query->m_state == Query::State::Insert || m_query->m_current < 0
        || m_query->m_current >= int(m_query->m_rows.size()))
        return {};
    const QVariantList original = m_query->originalValues(m_query->m_rows[size_t(m_query->m_current)]);
    return m_index < original.size() ? toUserValue(original[m_index]) : QVariant();
}

void Field::setValue(const QVariant& value)
{
    m_query->setFieldValue(m_index, value);
}

bool Field::isModified() const
{
    // For index -1, size_t(m_index) wraps to the largest value and fails the bound check, so the
    // result is false.
    return m_query->isEditing() && size_t(m_index) < m_query->m_modified.size() && m_query->m_modified[size_t(m_index)];
}

QString Field::displayFormat() const
{
    return m_query->displayFormat(m_name);
}

void Field::setDisplayFormat(const QString& format)
{
    m_query->setDisplayFormat(m_name, format);
}

QString Field::displayText() const
{
    // Formats the raw current value, not the one value() returns through toUserValue.
    return valueToDisplayText(m_query->currentValue(m_index), displayFormat());
}

} // namespace mavren::db
