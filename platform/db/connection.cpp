#include "platform/db/connection.h"

#include "platform/db/errors.h"
#include "platform/db/result.h"
#include "platform/db/sql_trace.h"
#include "platform/db/value_codec.h"
#include "platform/db/oracle_sql/session_settings.h"
#include "platform/db/oracle_sql/translator.h"

#include <libpq-fe.h>

#include <QHash>

#include <poll.h>

#include <optional>
#include <vector>

namespace mavren::db {

namespace {

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

void ignoreNotice(void*, const char*) {}

// What a failed command reported: the server's SQLSTATE and message, or libpq's own message
// when the server sent none (a lost connection, a failure inside libpq).
struct Failure {
    QString state;
    QString message;
    QString detail;
    bool broken = false; // the connection is gone, and with it the session's transaction
};

QString errorField(const PGresult* r, int code)
{
    const char* v = r ? PQresultErrorField(r, code) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

Failure failureOf(PGconn* conn, const PGresult* r)
{
    Failure f;
    f.broken = PQstatus(conn) != CONNECTION_OK;
    f.state = errorField(r, PG_DIAG_SQLSTATE);
    f.message = errorField(r, PG_DIAG_MESSAGE_PRIMARY);
    f.detail = errorField(r, PG_DIAG_MESSAGE_DETAIL);
    if (f.message.isEmpty())
        f.message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    if (f.state.isEmpty() && f.broken)
        f.state = QStringLiteral("08006");
    return f;
}

// The session is over: the connection broke, or its replies no longer match what was sent.
Failure lostSession(PGconn* conn)
{
    Failure f = failureOf(conn, nullptr);
    f.broken = true;
    if (f.state.isEmpty())
        f.state = QStringLiteral("08006");
    return f;
}

[[noreturn]] void raise(const Failure& f, const QString& statement)
{
    if (f.broken)
        throw ConnectionError(DatabaseError::Kind::Connection, f.message, f.state, statement, f.detail);
    throwDatabaseError(f.state, f.message, statement, f.detail);
}

bool succeeded(const PGresult* r)
{
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// Reads the replies of a pipeline of `commands` commands, then its end: `reply(i, result)`
// sees each command's reply, unless the server skipped the command after an earlier failure
// ("pipeline aborted"). False when the replies stop short (a lost connection) or do not match
// what was sent.
template <class Reply>
bool readPipeline(PGconn* conn, size_t commands, Reply&& reply)
{
    for (size_t i = 0; i < commands; ++i) {
        ResultPtr r(PQgetResult(conn));
        if (!r)
            return false;
        while (PGresult* more = PQgetResult(conn))
            PQclear(more);
        if (PQresultStatus(r.get()) != PGRES_PIPELINE_ABORTED)
            reply(i, std::move(r));
    }
    ResultPtr sync(PQgetResult(conn));
    return sync && PQresultStatus(sync.get()) == PGRES_PIPELINE_SYNC && PQexitPipelineMode(conn) == 1;
}

// One statement's parameter values as sent: text, or NULL.
struct BoundValues {
    std::vector<std::optional<QByteArray>> encoded;
    std::vector<const char*> values;
};

BoundValues bindValues(const sql::TranslatedStatement& statement, const Connection::ValueOf& valueOf)
{
    BoundValues bound;
    bound.encoded.reserve(statement.params.size());
    for (const std::string& name : statement.params)
        bound.encoded.push_back(encodeValue(valueOf(name)));
    for (const auto& e : bound.encoded)
        bound.values.push_back(e ? e->constData() : nullptr);
    return bound;
}

QString shownText(const sql::TranslatedStatement& statement)
{
    return QString::fromStdString(statement.carriesSecret ? statement.redacted : statement.text);
}

// The server may echo a value in its message ("invalid input syntax ...: x"): a statement that
// carries a secret has its parameters, and whatever its redacted text hides, taken out of the
// message and the detail.
void hideSecrets(Failure& failure, const sql::TranslatedStatement& statement, const BoundValues& bound)
{
    if (!statement.carriesSecret)
        return;
    QStringList secrets;
    for (const auto& e : bound.encoded) {
        if (e && !e->isEmpty())
            secrets << QString::fromUtf8(*e);
    }
    const QString full = QString::fromStdString(statement.text);
    const QString shown = shownText(statement);
    qsizetype prefix = 0;
    while (prefix < full.size() && prefix < shown.size() && full[prefix] == shown[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < full.size() - prefix && suffix < shown.size() - prefix
           && full[full.size() - 1 - suffix] == shown[shown.size() - 1 - suffix])
        ++suffix;
    const QString hidden = full.mid(prefix, full.size() - prefix - suffix);
    if (!hidden.isEmpty())
        secrets << hidden;
    for (const QString& secret : std::as_const(secrets)) {
        failure.message.replace(secret, QStringLiteral("***"));
        failure.detail.replace(secret, QStringLiteral("***"));
    }
}

// The commands that frame a statement. Inside a transaction a savepoint marks what a failure
// returns to, and is released with the statement; the first statement of a transaction opens
// it, and a failure then rolls the whole (so far empty) transaction back. A read-only
// statement runs in a read-only scope that is undone right after it. Each connection prepares
// them once at log-on, so that the server does not parse them again with every statement.
struct FrameCommand {
    const char* name;
    const char* text;
};
constexpr FrameCommand kBegin{"mavren_frame_begin", "BEGIN"};
constexpr FrameCommand kSavepoint{"mavren_frame_savepoint", "SAVEPOINT mavren_stmt"};
constexpr FrameCommand kRelease{"mavren_frame_release", "RELEASE SAVEPOINT mavren_stmt"};
constexpr FrameCommand kReadOnly{"mavren_frame_read_only", "SET LOCAL transaction_read_only = on"};
constexpr FrameCommand kRollbackToSavepoint{"mavren_frame_undo", "ROLLBACK TO SAVEPOINT mavren_stmt"};
constexpr FrameCommand kRollbackAll{"mavren_frame_rollback", "ROLLBACK"};
constexpr FrameCommand kFrameCommands[] = {kBegin, kSavepoint, kRelease, kReadOnly, kRollbackToSavepoint, kRollbackAll};
constexpr const char* kUndoToSavepoint = "ROLLBACK TO SAVEPOINT mavren_stmt; RELEASE SAVEPOINT mavren_stmt";

} // namespace

struct Connection::Private {
    PGconn* conn = nullptr;
    QHash<unsigned, char> typeCategories;
};

// One statement on its way: the commands of its frame around its parts, the values bound to
// them, and what came back.
struct Connection::Frame {
    struct Command {
        const FrameCommand* frame; // a command of the frame, or else
        const sql::TranslatedStatement* part;
        size_t index;              // the part's place, for its values
        QString text() const { return frame ? QString::fromLatin1(frame->text) : shownText(*part); }
    };

    bool savepoint = false;             // inside a transaction: the statement has a savepoint
    std::vector<Command> commands;
    std::vector<BoundValues> bound;     // per part
    std::optional<Failure> failure;     // the first command that failed
    QString failedStatement;            // its text as it may be shown
    std::shared_ptr<const Result> last; // the last part's result

    Frame(const sql::TranslatedStatement* parts, size_t count, bool inTransaction, bool readOnly)
        : savepoint(inTransaction)
    {
        commands.push_back({savepoint ? &kSavepoint : &kBegin, nullptr, 0});
        if (readOnly)
            commands.push_back({&kReadOnly, nullptr, 0});
        for (size_t i = 0; i < count; ++i)
            commands.push_back({nullptr, &parts[i], i});
        if (readOnly)
            commands.push_back({savepoint ? &kRollbackToSavepoint : &kRollbackAll, nullptr, 0});
        if (savepoint)
            commands.push_back({&kRelease, nullptr, 0});
    }

    // (1) Every value, before anything is sent.
    void bind(const sql::TranslatedStatement* parts, size_t count, const ValueOf& valueOf)
    {
        bound.reserve(count);
        for (size_t i = 0; i < count; ++i)
            bound.push_back(bindValues(parts[i], valueOf));
    }

    // (2) The whole frame as one pipeline; false when libpq could not send it.
    bool send(PGconn* conn) const
    {
        if (PQenterPipelineMode(conn) != 1)
            return false;
        for (const Command& command : commands) {
            if (command.frame) {
                if (PQsendQueryPrepared(conn, command.frame->name, 0, nullptr, nullptr, nullptr, 0) != 1)
                    return false;
                continue;
            }
            const BoundValues& values = bound[command.index];
            if (PQsendQueryParams(conn, command.part->text.c_str(), int(values.values.size()), nullptr,
                                  values.values.data(), nullptr, nullptr, 0)
                != 1)
                return false;
        }
        return PQpipelineSync(conn) == 1;
    }

    // (3) The replies, in order; false when they stop short or do not match.
    bool collect(PGconn* conn)
    {
        return readPipeline(conn, commands.size(), [&](size_t i, ResultPtr r) {
            const Command& command = commands[i];
            // Traced once the server took it up: a part that an earlier failure skipped never ran.
            if (command.part)
                traceStatement(command.part->carriesSecret ? command.part->redacted : command.part->text);
            if (!succeeded(r.get())) {
                if (!failure) {
                    failure = failureOf(conn, r.get());
                    failedStatement = command.text();
                    if (command.part)
                        hideSecrets(*failure, *command.part, bound[command.index]);
                }
                return;
            }
            if (command.part)
                last = std::make_shared<const Result>(r.release());
        });
    }
};

Connection::Connection(const QString& sessionName, QObject* parent)
    : QObject(parent)
    , m_sessionName(sessionName)
    , d(std::make_unique<Private>())
{
}

Connection::~Connection()
{
    close();
}

bool Connection::isOpen() const
{
    return d->conn && PQstatus(d->conn) == CONNECTION_OK;
}

bool Connection::isAlive() const
{
    if (!isOpen())
        return false;
    pollfd socket{PQsocket(d->conn), POLLIN, 0};
    if (::poll(&socket, 1, 0) <= 0)
        return true;
    // Read what came, so that libpq also sees the connection as lost.
    PQconsumeInput(d->conn);
    return false;
}

int Connection::backendPid() const
{
    return d->conn ? PQbackendPID(d->conn) : 0;
}

char Connection::typeCategory(unsigned oid)
{
    auto it = d->typeCategories.constFind(oid);
    if (it != d->typeCategories.constEnd())
        return *it;
    sql::Translation lookup;
    sql::TranslatedStatement st;
    st.text = "SELECT typcategory FROM pg_catalog.pg_type WHERE oid = $1";
    st.params = {"oid"};
    st.redacted = st.text;
    lookup.statements.push_back(st);
    const auto result = execute(lookup, [oid](const std::string&) { return QVariant(qulonglong(oid)); });
    char category = 'S';
    if (result && result->rowCount() == 1 && !result->isNull(0, 0))
        category = result->value(0, 0)[0];
    d->typeCategories.insert(oid, category);
    return category;
}

void Connection::open(const QString& conninfo)
{
    open({{QStringLiteral("dbname"), conninfo}});
}

void Connection::open(const QList<std::pair<QString, QString>>& options)
{
    if (d->conn)
        close();
    std::vector<QByteArray> keys;
    std::vector<QByteArray> values;
    bool encoding = false;
    for (const auto& [key, value] : options) {
        keys.push_back(key.toUtf8());
        values.push_back(value.toUtf8());
        encoding = encoding || key == u"client_encoding";
    }
    if (!encoding) {
        keys.emplace_back("client_encoding");
        values.emplace_back("UTF8");
    }
    keys.emplace_back("fallback_application_name");
    values.emplace_back("mavren");
    std::vector<const char*> k;
    std::vector<const char*> v;
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    // expand_dbname: a "dbname" that is a conninfo string or URI is taken apart by libpq.
    PGconn* conn = PQconnectdbParams(k.data(), v.data(), 1);
    if (!conn)
        throw ConnectionError(DatabaseError::Kind::Connection,
                              QStringLiteral("out of memory while connecting"));
    if (PQstatus(conn) != CONNECTION_OK) {
        // libpq's message names host, port and user, never the password.
        const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw ConnectionError(DatabaseError::Kind::Connection, message, QStringLiteral("08001"));
    }
    PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
    d->conn = conn;
    d->typeCategories.clear();
    m_serverTransaction = false;
    m_explicitTransaction = false;
    prepareSession();
}

// The session settings, and the frame commands prepared, in one round trip.
void Connection::prepareSession()
{
    PGconn* conn = d->conn;
    const std::vector<std::string> settings = sql::sessionSetupStatements();
    std::vector<QString> texts;
    bool sent = PQenterPipelineMode(conn) == 1;
    for (const std::string& statement : settings) {
        texts.push_back(QString::fromStdString(statement));
        sent = sent && PQsendQueryParams(conn, statement.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    }
    for (const FrameCommand& command : kFrameCommands) {
        texts.push_back(QString::fromLatin1(command.text));
        sent = sent && PQsendPrepare(conn, command.name, command.text, 0, nullptr) == 1;
    }
    sent = sent && PQpipelineSync(conn) == 1;
    std::optional<Failure> failure;
    QString failed;
    sent = sent && readPipeline(conn, texts.size(), [&](size_t i, ResultPtr r) {
        if (!failure && !succeeded(r.get())) {
            failure = failureOf(conn, r.get());
            failed = texts[i];
        }
    });
    if (sent && !failure)
        return;
    if (!failure) {
        failure = lostSession(conn);
        failed = texts.front();
    }
    PQfinish(conn);
    d->conn = nullptr;
    raise(*failure, failed);
}

void Connection::close()
{
    if (!d->conn)
        return;
    emit aboutToClose();
    const bool hadWork = m_serverTransaction;
    // Closing ends the session; what was not committed is rolled back by the server.
    PQfinish(d->conn);
    d->conn = nullptr;
    m_serverTransaction = false;
    m_explicitTransaction = false;
    if (hadWork)
        emit rolledBack();
}

void Connection::startTransaction()
{
    if (m_explicitTransaction)
        throw UsageError(QStringLiteral("A transaction is already active"));
    if (!isOpen())
        throw UsageError(QStringLiteral("The database is not connected"));
    m_explicitTransaction = true;
}

void Connection::commit()
{
    m_explicitTransaction = false;
    if (m_serverTransaction && d->conn) {
        m_serverTransaction = false;
        traceStatement("COMMIT");
        ResultPtr r(PQexec(d->conn, "COMMIT"));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
            // A commit that fails (a deferred constraint, a serialization failure, a lost
            // connection) leaves nothing committed.
            Failure failure = failureOf(d->conn, r.get());
            if (failure.state.isEmpty())
                failure.state = QStringLiteral("08006");
            emit rolledBack();
            throwDatabaseError(failure.state, failure.message, QStringLiteral("COMMIT"), failure.detail);
        }
    }
    emit committed();
}

void Connection::rollback()
{
    m_explicitTransaction = false;
    if (m_serverTransaction && d->conn) {
        m_serverTransaction = false;
        traceStatement("ROLLBACK");
        ResultPtr r(PQexec(d->conn, "ROLLBACK"));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK && PQstatus(d->conn) != CONNECTION_OK) {
            const Failure failure = failureOf(d->conn, r.get());
            emit rolledBack();
            throw ConnectionError(DatabaseError::Kind::Connection, failure.message,
                                  QStringLiteral("08006"), QStringLiteral("ROLLBACK"));
        }
    }
    emit rolledBack();
}

// The connection is gone: so is its transaction.
void Connection::lose()
{
    const bool hadWork = m_serverTransaction;
    m_serverTransaction = false;
    m_explicitTransaction = false;
    if (hadWork)
        emit rolledBack();
}

std::shared_ptr<const Result> Connection::execute(const sql::Translation& translation,
                                                  const ValueOf& valueOf, Access access)
{
    using Kind = sql::TranslatedStatement::Kind;
    const bool readOnly = access == Access::ReadOnly;
    const std::vector<sql::TranslatedStatement>& statements = translation.statements;
    if (readOnly) {
        for (const sql::TranslatedStatement& st : statements)
            if (st.kind != Kind::Sql)
                throw UsageError(QStringLiteral("A read-only statement cannot commit or roll back"));
    }
    if (!isOpen())
        throw ConnectionError(DatabaseError::Kind::Connection,
                              d->conn ? QString::fromUtf8(PQerrorMessage(d->conn)).trimmed()
                                      : QStringLiteral("The database is not connected"),
                              QStringLiteral("08003"));
    // Before anything is sent: a value refused leaves the session as it was.
    for (const sql::TranslatedStatement& st : statements)
        for (const std::string& name : st.params)
            requireSendable(name, valueOf(name));
    // A block is one statement, as in Oracle: its parts run in one statement frame, and a
    // COMMIT or ROLLBACK inside it starts a new one.
    std::shared_ptr<const Result> last;
    for (size_t i = 0; i < statements.size();) {
        switch (statements[i].kind) {
        case Kind::Commit:
            commit();
            ++i;
            continue;
        case Kind::Rollback:
            rollback();
            ++i;
            continue;
        case Kind::Sql:
            break;
        }
        size_t end = i;
        while (end < statements.size() && statements[end].kind == Kind::Sql)
            ++end;
        last = runStatement(statements.data() + i, end - i, valueOf, readOnly);
        i = end;
    }
    return last;
}

// One statement in one round trip: its frame and its parts go out as one pipeline, and the
// replies are read in order.
std::shared_ptr<const Result> Connection::runStatement(const sql::TranslatedStatement* parts, size_t count,
                                                       const ValueOf& valueOf, bool readOnly)
{
    Frame frame(parts, count, m_serverTransaction, readOnly);
    frame.bind(parts, count, valueOf);
    if (!frame.send(d->conn) || !frame.collect(d->conn)) {
        // The connection broke, or its replies no longer match what was sent: either way the
        // session is over.
        if (!frame.failure)
            frame.failure = lostSession(d->conn);
        frame.failure->broken = true;
    }
    // (4) Settle: a failure undoes the statement alone; a success leaves its work in the
    // session's transaction (a read-only statement leaves nothing).
    if (frame.failure)
        failStatement(frame);
    if (!readOnly)
        m_serverTransaction = true;
    return std::move(frame.last);
}

// Undoes the failed statement alone, as Oracle does, and raises its error.
void Connection::failStatement(const Frame& frame)
{
    const Failure& failure = *frame.failure;
    if (failure.broken) {
        if (PQstatus(d->conn) == CONNECTION_OK) {
            // Out of step with the server: end the session rather than guess.
            PQfinish(d->conn);
            d->conn = nullptr;
        }
        lose();
        raise(failure, frame.failedStatement);
    }
    ResultPtr r(PQexec(d->conn, frame.savepoint ? kUndoToSavepoint : kRollbackAll.text));
    if (!succeeded(r.get())) {
        // Without the savepoint the transaction cannot go on: end it rather than leave it
        // refusing every statement.
        ResultPtr end(PQexec(d->conn, kRollbackAll.text));
        lose();
    }
    raise(failure, frame.failedStatement);
}

} // namespace mavren::db
