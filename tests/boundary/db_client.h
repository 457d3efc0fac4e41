#pragma once

#include "platform/db/connection.h"
#include "platform/db/database.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <string>

namespace mavren::test {

// A database session of a test, through the platform's own connection: the host's session
// (the login, prepared as the host prepares it) or the superuser's, for rows and checks.
class DbClient {
public:
    explicit DbClient(const std::string& conninfo, const QString& sessionName = QStringLiteral("Default"));
    ~DbClient();

    // The host's session as test_database.h's login reaches it.
    static std::unique_ptr<DbClient> host(double empresa = 1);
    // The cluster's superuser (bypasses row-level security).
    static std::unique_ptr<DbClient> superuser();

    // What the host does before DBSync: enable the role with its password, set the NLS
    // parameters and the company, and commit.
    void prepareHostSession(double empresa = 1);

    void exec(const QString& sql, const QVariantMap& params = {});
    QVariant value(const QString& sql, const QVariantMap& params = {});
    void commit() { m_connection->commit(); }
    void rollback() { m_connection->rollback(); }

    mavren::db::Connection* connection() const { return m_connection.get(); }
    mavren::db::Database& database() const { return *m_database; }

private:
    std::unique_ptr<mavren::db::Connection> m_connection;
    std::unique_ptr<mavren::db::Database> m_database;
};

// The hand-over row the host writes: "*BDE*" + name (the name as given when it already holds
// the mark), its value (Null for an invalid QVariant) and its place.
void writeHandOverRow(DbClient& host, const QString& name, const QVariant& value, double order);

} // namespace mavren::test
