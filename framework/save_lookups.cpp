/*
 * Scopes nest as a stack linked through m_outer and must end in the reverse order of their
 * creation. value() caches only in the innermost scope, so an inner scope reads again any key its
 * outer scope already holds.
 */
#include "framework/save_lookups.h"

namespace mavren::framework {

SaveLookups::SaveLookups() : m_outer(s_current)
{
    s_current = this;
}

SaveLookups::~SaveLookups()
{
    s_current = m_outer;
}

QVariant SaveLookups::value(const QString& key, const std::function<QVariant()>& read)
{
    if (!s_current)
        return read();
    const auto it = s_current->m_values.constFind(key);
    if (it != s_current->m_values.constEnd())
        return *it;
    const QVariant value = read();
    s_current->m_values.insert(key, value);
    return value;
}

} // namespace mavren::framework
