/*
 * Holds one statement parameter's value together with the type it was given as. setValue infers
 * that type from the variant only while it is still Unknown, each setAs setter forces its own
 * type, and the readers convert through the shared value helpers.
 */
#include "platform/db/param.h"

#include "platform/db/field.h"
#include "platform/format/date_format.h"

#include <cmath>

namespace mavren::db {

void Param::setValue(const QVariant& value)
{
    m_value = value;
    // A type already set, by setType or an earlier setter, is kept whatever the new value holds;
    // an invalid value leaves the type Unknown.
    if (m_type != Type::Unknown || !value.isValid())
        return;
    switch (value.typeId()) {
    case QMetaType::Double:
        m_type = Type::Float;
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        m_type = Type::Integer;
        break;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        m_type = Type::DateTime;
        break;
    case QMetaType::Bool:
        m_type = Type::Boolean;
        break;
    case QMetaType::QByteArray:
        m_type = Type::Blob;
        break;
    default:
        m_type = Type::String;
        break;
    }
}

void Param::setAsString(const QString& value)
{
    m_type = Type::String;
    m_value = value;
}

void Param::setAsFloat(double value)
{
    m_type = Type::Float;
    m_value = value;
}

void Param::setAsInteger(int value)
{
    m_type = Type::Integer;
    m_value = value;
}

void Param::setAsDateTime(const QDateTime& value)
{
    m_type = Type::DateTime;
    // An invalid date-time is stored as an invalid variant, so isNull reports the parameter as
    // null.
    m_value = value.isValid() ? QVariant(value) : QVariant();
}

void Param::setAsBoolean(bool value)
{
    m_type = Type::Boolean;
    m_value = value;
}

QString Param::asString() const
{
    return valueToString(m_value);
}

double Param::asFloat() const
{
    return valueToFloat(m_value);
}

int Param::asInteger() const
{
    // Rounds to the nearest integer with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(std::llround(asFloat()));
}

QDateTime Param::asDateTime() const
{
    if (isNull())
        return {};
    if (m_value.typeId() == QMetaType::QString)
        return format::strToDateTime(m_value.toString());
    return m_value.toDateTime();
}

} // namespace mavren::db
