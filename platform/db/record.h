#pragma once

#include "platform/platform_export.h"

#include "platform/db/field.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace mavren::db {

// A copy of one record: its fields' names, types and values, in column order. It stays valid
// after the query moves or closes.
class MAVREN_PLATFORM_EXPORT Record {
public:
    struct Entry {
        QString name;
        Field::Type type = Field::Type::String;
        QVariant value;
    };

    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const Entry& at(int index) const { return m_entries.at(index); }
    const QList<Entry>& entries() const { return m_entries; }
    // Letter case ignored; -1 / Null when there is no such field.
    int indexOf(const QString& name) const;
    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    // The value's text as a field shows it ("" for Null).
    QString text(int index) const;

    void append(const Entry& entry) { m_entries.append(entry); }

private:
    QList<Entry> m_entries;
};

} // namespace mavren::db
