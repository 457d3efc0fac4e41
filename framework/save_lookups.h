#pragma once

// A save reads some settings several times over: the configuration row (the code-range switch
// and the NCM rule, each a statement of its own), and whether the integration resource is
// configured and its service (the commit hook's switch, then the poster's). Within one save
// they cannot change in a way the save should see halfway, so while a SaveLookups lives each
// is read once, at its first use, in the session that reads it; outside a scope every read goes
// to the server as before. A read that fails is not kept.

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

namespace mavren::framework {

class SaveLookups {
public:
    SaveLookups();
    ~SaveLookups();
    SaveLookups(const SaveLookups&) = delete;
    SaveLookups& operator=(const SaveLookups&) = delete;

    // `read()`, or, inside a scope, the value it gave the first time under `key`.
    static QVariant value(const QString& key, const std::function<QVariant()>& read);
    static bool active() { return s_current != nullptr; }

private:
    SaveLookups* m_outer;
    QHash<QString, QVariant> m_values;
    static inline SaveLookups* s_current = nullptr;
};

} // namespace mavren::framework
