#pragma once

#include "platform/platform_export.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace mavren::db {

class Query;

// One column of a query's current record. Fields belong to their query and live as long as
// it does; after a reopen a field stands for the column of its name again.
//
// Values are QVariant: Null is an invalid QVariant; NUMBER reads as double, text as QString,
// dates as QDateTime. The texts are the system's: decimal comma, "dd/mm/yyyy".
class MAVREN_PLATFORM_EXPORT Field {
public:
    // Date: a date without a time of day (a PostgreSQL date); it reads as a date-time at
    // midnight, as DateTime does.
    enum class Type { String, Float, DateTime, Date, Boolean, Blob };

    Field(Query* query, int index, const QString& name, Type type);

    QString name() const { return m_name; }
    Type type() const { return m_type; }
    int index() const { return m_index; } // -1 while the open statement has no such column
    Query* dataSet() const { return m_query; }
    bool isBlob() const { return m_type == Type::Blob; }

    QVariant value() const;
    bool isNull() const;
    // Null reads as "", 0, an invalid date-time and false.
    QString asString() const; // numbers as FloatToStr ("1234,5"), dates "dd/mm/yyyy[ hh:nn:ss]"
    double asFloat() const;   // ConversionError for a text that is no number
    int asInteger() const;    // rounded
    QDateTime asDateTime() const;
    bool asBoolean() const;
    QByteArray asBytes() const;

    // The value the row had when it was read (before any change held in the update cache);
    // Null for a new row.
    QVariant oldValue() const;

    // Writing needs the query in edit or insert state (UsageError otherwise). The value is
    // converted to the field's type; "" is Null, as in Oracle.
    void setValue(const QVariant& value);
    void setAsString(const QString& value) { setValue(value); }
    void setAsFloat(double value) { setValue(value); }
    void setAsInteger(int value) { setValue(double(value)); }
    void setAsDateTime(const QDateTime& value) { setValue(value); }
    void setAsBoolean(bool value) { setValue(value); }
    void clear() { setValue(QVariant()); }
    // Written since the current edit or insert began.
    bool isModified() const;

    // A FormatFloat pattern for numbers ("###,###,##0.00") or a FormatDateTime one for dates;
    // kept by the query for this field name across reopens.
    QString displayFormat() const;
    void setDisplayFormat(const QString& format);
    // The value as a control shows it: through the display format when there is one.
    QString displayText() const;

private:
    friend class Query;
    Query* m_query;
    int m_index;
    QString m_name;
    Type m_type;
};

// Shared conversions of a value of a given type, for Field, Param and the grid model.
MAVREN_PLATFORM_EXPORT QString valueToString(const QVariant& value);
MAVREN_PLATFORM_EXPORT double valueToFloat(const QVariant& value);
MAVREN_PLATFORM_EXPORT QString valueToDisplayText(const QVariant& value, const QString& format);

} // namespace mavren::db
