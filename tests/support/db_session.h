#pragma once

// A session of a test through the platform's own connection, with a database bound to it:
// the host's session (the login, prepared as the host prepares it), the cluster's superuser
// (for rows and checks; it bypasses row-level security), or any connection string.
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "tests/support/sql.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <string>

namespace mavren::test {

// A connection of its own on the test program's database, as the cluster's superuser.
std::unique_ptr<db::Connection> openConnection(const QString& sessionName = QStringLiteral("Default"));

// Closes `database` and leaves it log-on parameters that reach no server, so that the next
// query fails at its log-on whatever the environment's PG* variables say (libpq would
// otherwise fill what is missing from them and reach the test cluster).
void disconnectForGood(db::Database& database);

class DbSession {
public:
    // `alias` names the bound database (the library looks "Data_Base" up by it); empty
    // leaves it unnamed.
    explicit DbSession(const std::string& conninfo, const QString& sessionName = QStringLiteral("Default"),
                       const QString& alias = QString());
    ~DbSession();
    DbSession(const DbSession&) = delete;
    DbSession& operator=(const DbSession&) = delete;

    // The host's session as TestDatabase::loginConninfo() reaches it, prepared.
    static std::unique_ptr<DbSession> host(double empresa = 1);
    // The cluster's superuser on the program's database, in a session of its own.
    static std::unique_ptr<DbSession> superuser();
    // The superuser's connection as the library's "Data_Base" of the default session, where
    // the library's queries find it.
    static std::unique_ptr<DbSession> dataBase();

    // What the host does before DBSync: enable the role with its password, set the NLS
    // parameters and the company, and commit.
    void prepareHostSession(double empresa = 1);

    // The helpers of tests/support/sql.h on this session's database.
    qint64 run(const QString& sql, const SqlValues& values = {}) { return test::run(*m_database, sql, values); }
    QVariant value(const QString& sql, const SqlValues& values = {}) { return test::value(*m_database, sql, values); }
    QStringList rows(const QString& sql, const SqlValues& values = {}) { return test::rows(*m_database, sql, values); }
    void commit() { m_connection->commit(); }
    void rollback() { m_connection->rollback(); }

    db::Connection* connection() const { return m_connection.get(); }
    db::Database& database() const { return *m_database; }

private:
    std::unique_ptr<db::Connection> m_connection;
    std::unique_ptr<db::Database> m_database;
};

} // namespace mavren::test
