#pragma once

#include "platform/platform_export.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace mavren::sql {
struct Translation;
struct TranslatedStatement;
} // namespace mavren::sql

namespace mavren::db {

class Result;

// One server session: the owner of a libpq connection, and the Oracle session rules on top of
// it. The host opens one and hands a pointer to it over; every Database that adopts it shares
// the session, its transaction included.
//
// Session rules (what a PostgreSQL connection does here so that it behaves as an Oracle one):
// - No autocommit: the first statement opens a transaction that stays open until someone in
//   the session commits or rolls back. inTransaction() is only true between an explicit
//   startTransaction() and its end; pendingWork() tells whether anything is open at all.
// - Statement-level rollback: a failed statement (or BEGIN ... END; block) undoes only itself;
//   the earlier work of the transaction stays. Inside a transaction each statement runs in a
//   savepoint sent with it (one round trip); the first statement of a transaction needs none,
//   since undoing it is rolling the transaction back.
// - Parameters go out untyped, as text; an empty text goes as NULL.
// - Every connection gets the session settings orafce needs (search_path, DateStyle) at log-on.
// - A statement waits for a lock that another session holds at most the lock time-out given at
//   log-on (setLockTimeout), then fails with LockNotAvailable: a user never waits without end
//   for another. It is the session's default, so no rollback undoes it.
class MAVREN_PLATFORM_EXPORT Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(const QString& sessionName = QStringLiteral("Default"), QObject* parent = nullptr);
    ~Connection() override; // closes; pending work is rolled back

    // The session this connection belongs to ("Default" for the host's).
    QString sessionName() const { return m_sessionName; }

    // Logs on with libpq keywords (host, port, dbname, user, password, ...) or a conninfo
    // string / URI. Throws ConnectionError; its text never holds the password.
    void open(const QList<std::pair<QString, QString>>& options);
    void open(const QString& conninfo);
    // Ends the session; work not committed is rolled back.
    void close();
    bool isOpen() const;
    // Whether the server still holds the session, told without a round trip: between
    // statements the server speaks only to end the session (a terminated backend, a shutdown),
    // so anything waiting on the socket means it is gone. Otherwise a lost connection shows
    // only at the next statement.
    bool isAlive() const;

    bool inTransaction() const { return m_explicitTransaction; }
    bool pendingWork() const { return m_serverTransaction; }
    // Marks the start of an explicit transaction; work already pending joins it.
    // UsageError when one is already active.
    void startTransaction();
    // End the session's transaction, whoever started it; committed() / rolledBack() follow.
    void commit();
    void rollback();

    // Runs every statement of a translation under the session rules and returns the result of
    // the last one (rows or a command status). valueOf gives the value for a bind name.
    using ValueOf = std::function<QVariant(const std::string& name)>;
    // ReadOnly runs the translation in a read-only scope inside its statement's savepoint,
    // which is rolled back afterwards: nothing it does (a write, a sequence, a setting)
    // outlives it, and the session's pending work stays as it was. A COMMIT or ROLLBACK in
    // it is refused (UsageError) before anything is sent.
    enum class Access { ReadWrite, ReadOnly };
    std::shared_ptr<const Result> execute(const sql::Translation& translation, const ValueOf& valueOf,
                                          Access access = Access::ReadWrite);

    // The lock time-out of the connections opened from now on, in milliseconds (0: no limit;
    // 10 000 until set). One value for the process: host and library read the same setting.
    static void setLockTimeout(int milliseconds);
    static int lockTimeout();
    // Statement-level rollback (on by default). A session whose every failure ends its
    // transaction anyway (its owner rolls back whatever failed) may go without it: its
    // statements then take no savepoint, and a failed one rolls the whole transaction back
    // (rolledBack() follows).
    void setStatementRollback(bool on) { m_statementRollback = on; }
    bool statementRollback() const { return m_statementRollback; }

    // The server process id (for tests and diagnostics).
    int backendPid() const;

    // pg_type's category letter of a type that the driver's own table does not know (a domain
    // or an extension's type), cached per connection.
    char typeCategory(unsigned oid);

signals:
    void committed();
    void rolledBack();
    void aboutToClose();

private:
    struct Private;
    struct Frame;
    void prepareSession();
    std::shared_ptr<const Result> runStatement(const sql::TranslatedStatement* parts, size_t count,
                                               const ValueOf& valueOf, bool readOnly);
    bool undoStatement(const Frame& frame);
    void resyncPrepared();
    void deallocateWaiting();
    void lose();
    QString m_sessionName;
    std::unique_ptr<Private> d;
    bool m_explicitTransaction = false;
    bool m_serverTransaction = false;
    bool m_statementRollback = true;
};

} // namespace mavren::db
