/*
 * Opens and prepares the host's database session and writes its hand-over rows. defaults() gathers
 * the server options from environment variables, the private cluster's port file and build
 * defaults. open() logs on with the installation's login, wraps the connection in the "Host_Base"
 * database, enables the role, runs the session set-up calls and commits. writeHandOver() then
 * inserts its rows in a new, uncommitted transaction. The destructor drops the database before the
 * connection it was given.
 */
#include "host/host_session.h"

#include "default_pgport.h"

#include "platform/settings/installation_settings.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/format/number_format.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>
#include <utility>

using mavren::settings::installationSetting;

namespace {

QString conninfoValue(const QString& value)
{
    // Quotes a value for a libpq connection string: it is wrapped in single quotes, and each quote
    // or backslash is escaped with a backslash, so a b'c becomes 'a b\'c'.
    QString out = QStringLiteral("'");
    for (QChar c : value) {
        if (c == u'\'' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'\'';
}

QString firstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Only the first line is taken, trimmed, so a trailing newline never reaches the port. A
    // missing or unreadable file gives empty text, which lets defaults() fall through to the next
    // source.
    return QString::fromUtf8(file.readLine()).trimmed();
}

} // namespace

HostSession::Options HostSession::defaults()
{
    Options options;
    const QString pgdata = QStringLiteral(MAVREN_DEFAULT_PGDATA);
    options.host = qEnvironmentVariable("MAVREN_PGHOST", pgdata + QStringLiteral("/run"));
    options.port = qEnvironmentVariable("MAVREN_PGPORT");
    // The port comes from MAVREN_PGPORT, then the data folder's port file, then the build default.
    // An empty value at any step moves on to the next.
    if (options.port.isEmpty())
        options.port = firstLine(pgdata + QStringLiteral("/port"));
    if (options.port.isEmpty())
        options.port = QStringLiteral(MAVREN_DEFAULT_PGPORT);
    options.database = qEnvironmentVariable("MAVREN_PGDATABASE", QStringLiteral("mavren"));
    return options;
}

HostSession::HostSession() = default;

HostSession::~HostSession()
{
    // The database was given a raw pointer to the connection, so it is dropped while that
    // connection still exists.
    m_database.reset();
    m_connection.reset(); // what was not committed is rolled back
}

void HostSession::exec(const QString& sql, const QString& param, const QVariant& value)
{
    mavren::db::Query query;
    query.setDatabase(m_database.get());
    query.setSql(sql);
    if (!param.isEmpty())
        query.paramByName(param).setValue(value);
    query.exec();
}

void HostSession::open(const Options& options)
{
    m_options = options;
    mavren::db::Connection::setLockTimeout(mavren::settings::lockTimeoutMilliseconds());
    m_connection = std::make_unique<mavren::db::Connection>(QStringLiteral("Default"));
    QList<std::pair<QString, QString>> logon = {
        {QStringLiteral("host"), options.host},
        {QStringLiteral("port"), options.port},
        {QStringLiteral("dbname"), options.database},
        {QStringLiteral("user"), installationSetting(QStringLiteral("MAVREN_LOGIN_USER"))},
        {QStringLiteral("application_name"), QStringLiteral("mavren-host")},
        {QStringLiteral("connect_timeout"), QString::number(mavren::settings::connectTimeoutSeconds())},
    };
    const QString password = installationSetting(QStringLiteral("MAVREN_LOGIN_PASSWORD"));
    // An empty password is left out of the log-on, so no password key is sent at all.
    if (!password.isEmpty())
        logon.append({QStringLiteral("password"), password});
    try {
        m_connection->open(logon);
    } catch (const mavren::db::ConnectionError& e) {
        // libpq says what failed in its own words, in English; the lead says it in the users'.
        const bool privateClusterDown = options.host == QStringLiteral(MAVREN_DEFAULT_PGDATA "/run")
            && !QFileInfo::exists(options.host + QStringLiteral("/.s.PGSQL.") + options.port);
        throw std::runtime_error(QStringLiteral("não foi possível conectar ao banco %1%2: %3")
                                     .arg(options.database,
                                          privateClusterDown
                                              ? QStringLiteral(" (o cluster privado não está no ar: scripts/db up)")
                                              : QString(),
                                          e.message())
                                     .toStdString());
    }

    // The host's own database component, beside the library's "Data_Base".
    m_database = std::make_unique<mavren::db::Database>(QStringLiteral("Host_Base"));
    m_database->adoptConnection(m_connection.get());

    mavren::settings::enableInstallationRole(*m_database);
    exec(QStringLiteral("BEGIN MAVREN.SET_NLS_PARAMETERS; END;"));
    exec(QStringLiteral("BEGIN MAVREN.PKG_MAVREN.SET_EMPRESA(:empresa); END;"), QStringLiteral("empresa"),
         options.empresa);
    // No program call is made when programa is 0 or below.
    if (options.programa > 0)
        exec(QStringLiteral("BEGIN MAVREN.PKG_MAVREN.SET_PROGRAMA(:programa); END;"), QStringLiteral("programa"),
             options.programa);
    // Session settings made in a transaction are undone by its rollback: keep them.
    m_connection->commit();
}

void HostSession::commitPendingWork()
{
    // Commits only on an open connection that has pending work or an open transaction. When open()
    // failed before the connection was made, nothing is done.
    if (m_connection && m_connection->isOpen() && (m_connection->pendingWork() || m_connection->inTransaction()))
        m_connection->commit();
}

void HostSession::writeHandOver()
{
    // The server line uses libpq's key=value form, with each value quoted by conninfoValue.
    const QString server = QStringLiteral("host=%1 port=%2 dbname=%3")
                               .arg(conninfoValue(m_options.host), conninfoValue(m_options.port),
                                    conninfoValue(m_options.database));
    const QList<std::pair<QString, QString>> rows = {
        {QStringLiteral("SERVER NAME"), server},
        {QStringLiteral("USER NAME"), installationSetting(QStringLiteral("MAVREN_LOGIN_USER"))},
        {QStringLiteral("PASSWORD"), installationSetting(QStringLiteral("MAVREN_LOGIN_PASSWORD"))},
        {QStringLiteral("DEFAULT COMPANY"), mavren::format::floatToStr(m_options.empresa)},
        {QStringLiteral("LANGUAGE"), m_options.idioma},
    };
    mavren::db::Query insert;
    insert.setDatabase(m_database.get());
    insert.setSql(QStringLiteral(
        "INSERT INTO mavren.mavren_session (name, c_value, n_value) VALUES (:name, :c_value, :n_value)"));
    // n_value numbers the rows 1 to 5 in list order, and each name gets the "*BDE*" prefix, as in
    // "*BDE*SERVER NAME".
    int order = 0;
    for (const auto& [name, value] : rows) {
        insert.paramByName(QStringLiteral("name")).setAsString(QStringLiteral("*BDE*") + name);
        insert.paramByName(QStringLiteral("c_value")).setAsString(value);
        insert.paramByName(QStringLiteral("n_value")).setAsFloat(++order);
        insert.exec();
    }
}
