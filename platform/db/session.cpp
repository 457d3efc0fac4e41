/*
 * Keeps a named session's list of databases. It is changed only through add() and remove(), which
 * Database, as a friend, calls. Lookups compare aliases case-insensitively, and add() refuses a
 * second database under an alias that is already taken.
 */
#include "platform/db/session.h"

#include "platform/db/database.h"
#include "platform/db/errors.h"

namespace mavren::db {

Session::Session(const QString& name, QObject* parent) : QObject(parent), m_name(name) {}

Session::~Session()
{
    // Detaches each registered database, so that none keeps a pointer to the destroyed session.
    for (Database* database : m_databases)
        database->m_session = nullptr;
}

Session* Session::defaultSession()
{
    // Created on first use and never deleted.
    static Session* session = new Session(QStringLiteral("Default"));
    return session;
}

Database* Session::findDatabase(const QString& databaseName) const
{
    if (databaseName.isEmpty())
        return nullptr;
    for (Database* database : m_databases) {
        if (database->databaseName().compare(databaseName, Qt::CaseInsensitive) == 0)
            return database;
    }
    return nullptr;
}

void Session::add(Database* database)
{
    Database* other = findDatabase(database->databaseName());
    // Adding the same database again is allowed and changes nothing; only a different database
    // under the same alias is refused.
    if (other && other != database)
        throw UsageError(
            QStringLiteral("Duplicate database name '%1' in session '%2'").arg(database->databaseName(), m_name));
    if (!m_databases.contains(database))
        m_databases.append(database);
}

void Session::remove(Database* database)
{
    m_databases.removeAll(database);
}

} // namespace mavren::db
