#pragma once

// The webhook client's own database session, kept for the library instance: logged on at the
// first post from the data module's parameters (the role enabled once, at the log-on),
// checked before each post and logged on again when the server lost it, logged off with the
// data module at LibExit. The integration log rows that could not be written when their
// exchange ended wait here until the session is back.

#include "integration/webhook_protocol.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace mavren::db {
class Connection;
class Database;
class Session;
} // namespace mavren::db

namespace mavren::integration {

// One log row of an exchange, as GravaLogIntegracao writes it.
struct LogRow {
    QString service;
    OperationKind kind = OperationKind::Unknown;
    QString messageOverride;
    QString apiName;
    QString replyText;
    QString requestText;
    QString key;
    long code = 0;
    QDateTime loggedAt;         // when the exchange ended: the row's timestamp_log
    std::optional<double> id;   // the row's id, once drawn from the log sequence
    std::uint64_t exchange = 0; // the exchange it belongs to
    bool saveUndone = false;    // its document was accepted inside a save that was undone
};

// Marks a written log row as that of a document delivered inside a save that was undone.
void markLogRowSaveUndone(db::Database& database, double id);

class WebhookConnection : public QObject {
    Q_OBJECT
public:
    // The data module's one, made at the first call and freed with the data module.
    // UsageError when there is no data module.
    static WebhookConnection& instance();
    ~WebhookConnection() override;

    db::Database& database() const { return *m_database; }

    // Logs on when not connected, and again when the server ended the session or the data
    // module's log-on parameters changed. A failed log-on (or role) leaves it logged off and
    // passes the error on.
    void ensureOpen();

    // Log rows waiting for the session to come back, oldest first.
    std::vector<LogRow>& unwritten() { return m_unwritten; }

    // The documents of these exchanges (log rows still waiting) and of these written log
    // rows were accepted inside a save that was then undone: the waiting rows are flagged, the
    // written ones marked now. True when every row is marked or flagged; the rows that could
    // not be marked (the session is not there) are marked before the next rows are written.
    bool markSaveUndone(const std::vector<std::uint64_t>& exchanges, const std::vector<double>& logIds);
    // Marks the written rows still to be marked; on a failure those left keep waiting and
    // the error is passed on.
    void writeUndoneMarks();
    bool undoneMarksWaiting() const { return !m_unmarked.empty(); }

private:
    explicit WebhookConnection(QObject* dataModule);
    static QStringList logOnParams();

    std::unique_ptr<db::Session> m_session;
    db::Database* m_database = nullptr;
    QStringList m_loggedOnWith;
    QPointer<db::Connection> m_ready; // the connection whose log-on, role included, succeeded
    std::vector<LogRow> m_unwritten;
    std::vector<double> m_unmarked;
};

} // namespace mavren::integration
