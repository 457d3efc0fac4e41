#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace mavren::db {
class Connection;
class Database;
} // namespace mavren::db

// What the host program does with its own database session before it hands it to the library:
// log on as the installation's login, enable the role, set the NLS parameters, the company
// and the program, commit, then write the hand-over rows.
class HostSession {
public:
    struct Options {
        QString host; // socket folder or host name
        QString port;
        QString database;
        double empresa = 1;
        double programa = 0; // 0: none
        QString idioma = QStringLiteral("1");
    };

    // Options from the environment (MAVREN_PGHOST, MAVREN_PGPORT, MAVREN_PGDATABASE), with the
    // private cluster of scripts/db as the default.
    static Options defaults();

    HostSession();
    ~HostSession();

    // Logs on and prepares the session; the preparation is committed, so that a later rollback
    // of the library's work does not undo it. Errors leave as exceptions.
    void open(const Options& options);
    // The hand-over rows, in n_value order; left uncommitted, in the host's transaction.
    void writeHandOver();

    // Ends the work of a command that ran to its end as a user who closes the program expects:
    // what the session still holds uncommitted (a block or an unblock, which wait for the next
    // save) is committed, as a normal log-off of the Oracle session commits. A host that ends
    // on an error, or is killed, leaves it to the server, which rolls it back.
    void commitPendingWork();

    // The handle DBSync takes.
    mavren::db::Connection* connection() const { return m_connection.get(); }
    mavren::db::Database* database() const { return m_database.get(); }

private:
    void exec(const QString& sql, const QString& param = {}, const QVariant& value = {});

    Options m_options;
    std::unique_ptr<mavren::db::Connection> m_connection;
    std::unique_ptr<mavren::db::Database> m_database;
};
