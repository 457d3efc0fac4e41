/*
 * Turns a database component's parameter lines into libpq log-on options and either logs on with a
 * Connection it owns or adopts one opened elsewhere. It also keeps its entry in a Session and its
 * list of attached Queries in step. open builds the options, logs on, then runs the after-connect
 * hook and commits the hook's work. activeConnection opens lazily when parameters exist, and the
 * transaction calls forward to the connection. close closes the attached queries before the
 * connection is released.
 */
#include "platform/db/database.h"

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

namespace mavren::db {

namespace {

// The text before the first '='; a line without one is all name, so "PASSWORD" alone counts as
// present with an empty value.
QString lineName(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? line : line.left(eq);
}

// "host", "host:port", "host/db", "host:port/db" in the Easy Connect manner of Oracle (a host
// may be a socket folder, "/run/pg:5432/mavren"); a string with "=" or a URI goes to libpq as
// it stands.
QList<std::pair<QString, QString>> serverOptions(const QString& server)
{
    // libpq takes a conninfo string or URI given as dbname as a whole connection string.
    if (server.contains(u'=') || server.contains(QStringLiteral("://")))
        return {{QStringLiteral("dbname"), server}};
    QList<std::pair<QString, QString>> options;
    QString rest = server.trimmed();
    QString database;
    // A socket folder begins with '/', so the database follows the last slash:
    // "/run/pg:5432/mavren" gives database "mavren", then port "5432" and host "/run/pg";
    // "db1:5433/sales" splits at its first slash into host "db1", port "5433", database "sales".
    // An empty server gives no options.
    const qsizetype slash = rest.startsWith(u'/') ? rest.lastIndexOf(u'/') : rest.indexOf(u'/');
    if (slash >= 0) {
        database = rest.mid(slash + 1);
        rest = rest.left(slash);
    }
    const qsizetype colon = rest.lastIndexOf(u':');
    if (colon >= 0) {
        options.append({QStringLiteral("port"), rest.mid(colon + 1)});
        rest = rest.left(colon);
    }
    if (!rest.isEmpty())
        options.append({QStringLiteral("host"), rest});
    if (!database.isEmpty())
        options.append({QStringLiteral("dbname"), database});
    return options;
}

} // namespace

Database::Database(QObject* parent) : QObject(parent)
{
    setSession(Session::defaultSession());
}

Database::Database(const QString& databaseName, QObject* parent) : QObject(parent)
{
    m_databaseName = databaseName;
    setSession(Session::defaultSession());
}

// Queries that outlive the database lose their pointer to it, so they never reach a destroyed
// object.
Database::~Database()
{
    close();
    for (Query* query : m_datasets)
        query->m_database = nullptr;
    if (m_session)
        m_session->remove(this);
}

void Database::setSession(Session* session)
{
    if (session == m_session)
        return;
    if (m_session)
        m_session->remove(this);
    // Cleared before adding, so if add throws, the database points at no session rather than one
    // that does not list it.
    m_session = nullptr;
    if (session) {
        session->add(this);
        m_session = session;
    }
}

void Database::setDatabaseName(const QString& databaseName)
{
    if (m_session) {
        Database* other = m_session->findDatabase(databaseName);
        // Finding itself is allowed, so setting the current name again is no error.
        if (other && other != this)
            throw UsageError(
                QStringLiteral("Duplicate database name '%1' in session '%2'").arg(databaseName, m_session->name()));
    }
    m_databaseName = databaseName;
}

void Database::setParams(const QStringList& lines)
{
    m_params = lines;
}

QString Database::param(const QString& name) const
{
    for (const QString& line : m_params) {
        // The first matching line wins; "Password=x" answers a lookup of "PASSWORD".
        if (lineName(line).compare(name, Qt::CaseInsensitive) == 0) {
            const qsizetype eq = line.indexOf(u'=');
            return eq < 0 ? QString() : line.mid(eq + 1);
        }
    }
    return {};
}

bool Database::hasParam(const QString& name) const
{
    for (const QString& line : m_params) {
        if (lineName(line).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void Database::setParam(const QString& name, const QString& value)
{
    for (QString& line : m_params) {
        if (lineName(line).compare(name, Qt::CaseInsensitive) == 0) {
            // The replacement keeps the caller's spelling of the name.
            line = name + u'=' + value;
            return;
        }
    }
    m_params.append(name + u'=' + value);
}

void Database::open()
{
    if (isOpen())
        return;
    // The connection stays in a local owner until open succeeds, so a failed log-on leaves the
    // database unconnected and the Connection destroyed.
    auto connection = std::make_unique<Connection>(m_session ? m_session->name() : QStringLiteral("Default"));
    QList<std::pair<QString, QString>> options = serverOptions(param(QStringLiteral("SERVER NAME")));
    if (hasParam(QStringLiteral("USER NAME")))
        options.append({QStringLiteral("user"), param(QStringLiteral("USER NAME"))});
    if (hasParam(QStringLiteral("PASSWORD")))
        options.append({QStringLiteral("password"), param(QStringLiteral("PASSWORD"))});
    if (hasParam(QStringLiteral("CONNECT TIMEOUT")))
        options.append({QStringLiteral("connect_timeout"), param(QStringLiteral("CONNECT TIMEOUT"))});
    connection->open(options);
    m_ownConnection = std::move(connection);
    m_connection = m_ownConnection.get();
    m_adopted = false;
    emit opened();
    if (!m_afterConnect)
        return;
    // The hook sets the session up (role, NLS, company). In Oracle that state outlives any
    // rollback; here it would be undone with the transaction it ran in, so it is committed at
    // once: a new connection has no other work pending. What ran before a failure stays too.
    try {
        m_afterConnect(*this);
    } catch (...) {
        // The hook may have lost the connection, so commit is tried only on an open one.
        if (m_connection && m_connection->isOpen() && m_connection->pendingWork())
            m_connection->commit();
        throw;
    }
    if (m_connection && m_connection->pendingWork())
        m_connection->commit();
}

void Database::adoptConnection(Connection* connection)
{
    if (!connection)
        throw UsageError(QStringLiteral("adoptConnection: no connection given"));
    if (m_connection == connection)
        return;
    // The previous connection is released first: its queries close and an own one logs off.
    close();
    m_connection = connection;
    m_adopted = true;
    emit opened();
}

void Database::close()
{
    const bool wasOpen = m_connection != nullptr;
    // Iterates a copy, so a query that detaches while closing does not disturb the loop.
    const QList<Query*> datasets = m_datasets;
    for (Query* query : datasets)
        query->close();
    m_connection = nullptr;
    m_adopted = false;
    m_ownConnection.reset(); // logs off an own connection; an adopted one is left alone
    if (wasOpen)
        emit closed();
}

bool Database::isOpen() const
{
    // The guarded pointer turns null when the connection is destroyed elsewhere.
    return m_connection && m_connection->isOpen();
}

Connection& Database::activeConnection()
{
    if (!m_connection) {
        // An adopted database whose connection has gone is not reopened from its parameters.
        if (m_adopted || m_params.isEmpty())
            throw UsageError(QStringLiteral("Database '%1' is not connected").arg(m_databaseName));
        open();
    }
    return *m_connection;
}

bool Database::inTransaction() const
{
    return m_connection && m_connection->inTransaction();
}

void Database::startTransaction()
{
    activeConnection().startTransaction();
}

void Database::commit()
{
    activeConnection().commit();
}

void Database::rollback()
{
    activeConnection().rollback();
}

void Database::attach(Query* query)
{
    // Attaching the same query twice keeps one entry.
    if (!m_datasets.contains(query))
        m_datasets.append(query);
}

void Database::detach(Query* query)
{
    m_datasets.removeAll(query);
}

} // namespace mavren::db
