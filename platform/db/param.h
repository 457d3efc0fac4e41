#pragma once

#include "platform/platform_export.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace mavren::db {

// A named parameter of a statement (":CODIGO", ":1"). A name used in several places of the
// text is one parameter, bound at every place. Parameters go to the server untyped: the type
// only says how the value was given.
class MAVREN_PLATFORM_EXPORT Param {
public:
    enum class Type { Unknown, String, Float, Integer, DateTime, Boolean, Blob };

    explicit Param(const QString& name = {}) : m_name(name) {}

    QString name() const { return m_name; }
    Type type() const { return m_type; }
    void setType(Type type) { m_type = type; }

    QVariant value() const { return m_value; }
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }
    void setValue(const QVariant& value);
    void clear() { m_value = QVariant(); }

    void setAsString(const QString& value);
    void setAsFloat(double value);
    void setAsInteger(int value);
    void setAsDateTime(const QDateTime& value);
    void setAsBoolean(bool value);

    QString asString() const;
    double asFloat() const;
    int asInteger() const;
    QDateTime asDateTime() const;

private:
    QString m_name;
    Type m_type = Type::Unknown;
    QVariant m_value;
};

} // namespace mavren::db
