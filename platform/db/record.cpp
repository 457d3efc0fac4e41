/*
 * Looks up a Record's entries by name, the first case-insensitive match in column order winning,
 * or by position; a name or index that matches nothing gives Null, and text() passes the
 * positional value to valueToString.
 */
#include "platform/db/record.h"

namespace mavren::db {

int Record::indexOf(const QString& name) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Record::value(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? QVariant() : m_entries[i].value;
}

QVariant Record::value(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries[index].value : QVariant();
}

QString Record::text(int index) const
{
    return valueToString(value(index));
}

} // namespace mavren::db
