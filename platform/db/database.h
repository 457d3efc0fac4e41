#pragma once

#include "platform/platform_export.h"

#include "platform/db/connection.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace mavren::db {

class Query;
class Session;

// A database component: reached by its alias in a session, connected either from its own
// parameters (a log-on of its own, then the after-connect hook) or by adopting a connection
// that someone else opened (the host's: no log-on, no hook). Closing an adopted database
// detaches it; the host's connection stays open.
//
// Transactions belong to the connection, so every database adopting one connection sees the
// same transaction: a commit through any of them commits the whole session's work.
class MAVREN_PLATFORM_EXPORT Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QObject* parent = nullptr);
    explicit Database(const QString& databaseName, QObject* parent = nullptr);
    ~Database() override; // closes its datasets and detaches; never closes an adopted connection

    // Registers the alias in the session; UsageError when another database of the session
    // already has it.
    void setDatabaseName(const QString& databaseName);
    QString databaseName() const { return m_databaseName; }
    Session* session() const { return m_session; }
    // Moves the database to another session (the default session otherwise).
    void setSession(Session* session);

    // The parameter list, one "NAME=value" line each, duplicates kept in order.
    QStringList params() const { return m_params; }
    void setParams(const QStringList& lines);
    // The value of the first line named `name` (letter case ignored); empty when missing.
    QString param(const QString& name) const;
    bool hasParam(const QString& name) const;
    // Replaces the first line named `name`, or appends one.
    void setParam(const QString& name, const QString& value);

    // Runs after each log-on of this database's own (open()), never after adoptConnection().
    // Its work is committed when it returns, also when it throws; the error then leaves open()
    // with the connection still open.
    using AfterConnect = std::function<void(Database&)>;
    void setAfterConnect(AfterConnect handler) { m_afterConnect = std::move(handler); }

    // Logs on from "SERVER NAME" (a libpq conninfo, a URI, or host[:port][/database]),
    // "USER NAME" and "PASSWORD", waiting at most "CONNECT TIMEOUT" seconds for the server
    // when that is given, then runs the after-connect hook. Nothing when connected.
    void open();
    // Binds the database to a connection opened elsewhere, in its session.
    void adoptConnection(Connection* connection);
    // Closes the datasets attached; an own connection is logged off, an adopted one released.
    void close();
    bool isOpen() const;
    bool isAdopted() const { return m_adopted; }
    Connection* connection() const { return m_connection.data(); }

    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();

    // The datasets that name this database and are attached to it.
    QList<Query*> datasets() const { return m_datasets; }

signals:
    void opened();
    void closed();

private:
    friend class Session;
    friend class Query;
    void attach(Query* query);
    void detach(Query* query);
    Connection& activeConnection();

    QString m_databaseName;
    Session* m_session = nullptr;
    QStringList m_params;
    AfterConnect m_afterConnect;
    QPointer<Connection> m_connection;
    std::unique_ptr<Connection> m_ownConnection;
    bool m_adopted = false;
    QList<Query*> m_datasets;
};

} // namespace mavren::db
