/*
 * Opens the tests' database sessions through the platform's own connection type, each either bare
 * or paired with a database that adopts it. DbSession owns both objects, opens the connection in
 * its constructor and releases the database first on destruction. The static factories differ only
 * in connection string, session name and alias; host() also runs the host's preparation, which
 * sets the role, then the NLS parameters and company, then commits.
 */
#include "tests/support/db_session.h"

#include "tests/support/test_database.h"

namespace mavren::test {

std::unique_ptr<db::Connection> openConnection(const QString& sessionName)
{
    auto connection = std::make_unique<db::Connection>(sessionName);
    connection->open(QString::fromStdString(TestDatabase::conninfo()));
    return connection;
}

void disconnectForGood(db::Database& database)
{
    database.close();
    // A socket folder that does not exist: the log-on fails at once, with nothing to wait for.
    database.setParams({QStringLiteral("SERVER NAME=host=/nonexistent/mavren-no-server port=1")});
}

// The connection is opened before the database adopts it; an empty alias picks the unnamed
// Database constructor.
DbSession::DbSession(const std::string& conninfo, const QString& sessionName, const QString& alias)
    : m_connection(std::make_unique<db::Connection>(sessionName)),
      m_database(alias.isEmpty() ? std::make_unique<db::Database>() : std::make_unique<db::Database>(alias))
{
    m_connection->open(QString::fromStdString(conninfo));
    m_database->adoptConnection(m_connection.get());
}

DbSession::~DbSession()
{
    // The database lets go of the connection before the connection ends.
    m_database.reset();
    m_connection.reset();
}

// Uses the default session name and no alias, so this database is not the library's "Data_Base".
std::unique_ptr<DbSession> DbSession::host(double empresa)
{
    auto session = std::make_unique<DbSession>(TestDatabase::loginConninfo());
    session->prepareHostSession(empresa);
    return session;
}

std::unique_ptr<DbSession> DbSession::superuser()
{
    return std::make_unique<DbSession>(TestDatabase::conninfo(), QStringLiteral("Superusuario"));
}

std::unique_ptr<DbSession> DbSession::dataBase()
{
    return std::make_unique<DbSession>(TestDatabase::conninfo(), QStringLiteral("Default"),
                                       QStringLiteral("Data_Base"));
}

// The role is set first so the two package calls that follow run under it.
void DbSession::prepareHostSession(double empresa)
{
    run(QStringLiteral("SET ROLE MAVREN_USER IDENTIFIED BY :senha"),
        QVariantMap{{QStringLiteral("senha"), QString::fromStdString(TestDatabase::setting("MAVREN_USER_PASSWORD"))}});
    run(QStringLiteral("BEGIN MAVREN.SET_NLS_PARAMETERS; END;"));
    run(QStringLiteral("BEGIN MAVREN.PKG_MAVREN.SET_EMPRESA(:empresa); END;"),
        QVariantMap{{QStringLiteral("empresa"), empresa}});
    commit();
}

} // namespace mavren::test
