/*
 * Opens one session on the platform's own database layer and runs SQL through it. The constructor
 * opens a Connection under the given session name and hands a raw pointer to a Database, while the
 * client keeps ownership. exec and value each build a Query on that Database and bind each map
 * entry by name. host() opens the login connection and prepares it as the host would. superuser()
 * opens the superuser connection string. writeHandOverRow inserts one marked row into
 * mavren.mavren_session through exec.
 */
#include "tests/boundary/db_client.h"

#include "platform/db/query.h"
#include "tests/support/test_database.h"

namespace mavren::test {

DbClient::DbClient(const std::string& conninfo, const QString& sessionName)
    : m_connection(std::make_unique<mavren::db::Connection>(sessionName)),
      m_database(std::make_unique<mavren::db::Database>())
{
    // Opened before it is adopted; m_connection keeps ownership, and the Database only holds the
    // pointer.
    m_connection->open(QString::fromStdString(conninfo));
    m_database->adoptConnection(m_connection.get());
}

DbClient::~DbClient()
{
    // The database goes first so it never outlives the connection it points to.
    m_database.reset();
    m_connection.reset();
}

std::unique_ptr<DbClient> DbClient::host(double empresa)
{
    auto client = std::make_unique<DbClient>(TestDatabase::loginConninfo());
    // The session name stays "Default", the header's default argument.
    client->prepareHostSession(empresa);
    return client;
}

std::unique_ptr<DbClient> DbClient::superuser()
{
    return std::make_unique<DbClient>(TestDatabase::conninfo(), QStringLiteral("Superusuario"));
}

void DbClient::prepareHostSession(double empresa)
{
    // The password comes from the test settings and is bound as a parameter. The SQL text holds
    // only the placeholder.
    exec(QStringLiteral("SET ROLE MAVREN_USER IDENTIFIED BY :senha"),
         {{QStringLiteral("senha"), QString::fromStdString(TestDatabase::setting("MAVREN_USER_PASSWORD"))}});
    exec(QStringLiteral("BEGIN MAVREN.SET_NLS_PARAMETERS; END;"));
    exec(QStringLiteral("BEGIN MAVREN.PKG_MAVREN.SET_EMPRESA(:empresa); END;"), {{QStringLiteral("empresa"), empresa}});
    // The commit ends the preparation, so the session starts each test with no pending work.
    commit();
}

void DbClient::exec(const QString& sql, const QVariantMap& params)
{
    mavren::db::Query query;
    query.setDatabase(m_database.get());
    query.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.paramByName(it.key()).setValue(it.value());
    query.exec();
}

QVariant DbClient::value(const QString& sql, const QVariantMap& params)
{
    mavren::db::Query query;
    query.setDatabase(m_database.get());
    query.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.paramByName(it.key()).setValue(it.value());
    query.open();
    // An empty result gives an invalid QVariant. A count(*) query always yields a row, so it never
    // comes back empty.
    return query.isEmpty() ? QVariant() : query.field(0).value();
}

void writeHandOverRow(DbClient& host, const QString& name, const QVariant& value, double order)
{
    // The mark check is case-sensitive and only looks at the start. "LANGUAGE" becomes
    // "*BDE*LANGUAGE", "*BDE*X" is kept as given, and "*bde*X" becomes "*BDE**bde*X".
    host.exec(QStringLiteral("INSERT INTO mavren.mavren_session (name, c_value, n_value) VALUES (:name, :c_value, :n_value)"),
              {{QStringLiteral("name"), name.startsWith(QStringLiteral("*BDE*")) ? name : QStringLiteral("*BDE*") + name},
               {QStringLiteral("c_value"), value},
               {QStringLiteral("n_value"), order}});
}

} // namespace mavren::test
