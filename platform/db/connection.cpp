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

#include <algorithm>
#include <atomic>
#include <cctype>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mavren::db {

namespace {

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

void ignoreNotice(void*, const char*) {}

std::atomic<int> g_lockTimeout{10000};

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
template <class Reply> bool readPipeline(PGconn* conn, size_t commands, Reply&& reply)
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

// The commands that frame a statement. The first statement of a transaction opens it, and a
// failure then rolls the whole (so far empty) transaction back. Inside a transaction every
// statement gets a savepoint of its own, made with it, that a failure returns to. A statement
// is closed by its savepoint's release only where it must be: a read-only statement runs in a
// read-only scope that is rolled back and released right after it, and a statement that is
// itself a savepoint command keeps its savepoint to itself. The others leave their savepoint
// open, nested in the one before, and the release of the oldest one, sent in front of a later
// statement, releases them all at once: one command less per statement. Writes nest under
// writes only (a run of reads is released in front of the next write): a savepoint that writes
// takes a subtransaction id, and so does every open savepoint it is nested in. Each connection
// prepares these once at log-on, so that the server does not parse them again with every
// statement.
struct FrameCommand {
    const char* name;
    const char* text;
};
constexpr FrameCommand kBegin{"mavren_frame_begin", "BEGIN"};
constexpr FrameCommand kSavepoint{"mavren_frame_savepoint", "SAVEPOINT mavren_stmt"};
constexpr FrameCommand kRelease{"mavren_frame_release", "RELEASE SAVEPOINT mavren_stmt"};
constexpr FrameCommand kOpenWrites{"mavren_frame_open_writes", "SAVEPOINT mavren_writes"};
constexpr FrameCommand kReleaseWrites{"mavren_frame_release_writes", "RELEASE SAVEPOINT mavren_writes"};
constexpr FrameCommand kOpenReads{"mavren_frame_open_reads", "SAVEPOINT mavren_reads"};
constexpr FrameCommand kReleaseReads{"mavren_frame_release_reads", "RELEASE SAVEPOINT mavren_reads"};
constexpr FrameCommand kReadOnly{"mavren_frame_read_only", "SET LOCAL transaction_read_only = on"};
constexpr FrameCommand kRollbackToSavepoint{"mavren_frame_undo", "ROLLBACK TO SAVEPOINT mavren_stmt"};
constexpr FrameCommand kRollbackAll{"mavren_frame_rollback", "ROLLBACK"};
constexpr FrameCommand kFrameCommands[] = {kBegin,     kSavepoint,    kRelease,  kOpenWrites,          kReleaseWrites,
                                           kOpenReads, kReleaseReads, kReadOnly, kRollbackToSavepoint, kRollbackAll};
// What undoes a failed statement, by the savepoint it made (always the newest of its name).
constexpr const char* kUndoStatement = "ROLLBACK TO SAVEPOINT mavren_stmt; RELEASE SAVEPOINT mavren_stmt";
constexpr const char* kUndoFirstWrite = "ROLLBACK TO SAVEPOINT mavren_writes; RELEASE SAVEPOINT mavren_writes";
constexpr const char* kUndoFirstRead = "ROLLBACK TO SAVEPOINT mavren_reads; RELEASE SAVEPOINT mavren_reads";

// At most this many statement savepoints stay open before they are released together. Each
// level costs the server a little memory, and another session that looks up one of these
// subtransactions in pg_subtrans (once the writer has more than 64) walks up one parent per
// level: eight saves nearly all the releases, sixteen made such lookups twice as slow.
constexpr int kMaxOpenSavepoints = 8;

// The first word of a statement's text, upper-cased.
std::string firstWord(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '('))
        ++i;
    std::string word;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
        word += char(std::toupper(static_cast<unsigned char>(text[i++])));
    return word;
}

// The statement savepoints left open in the session's transaction: those of writes, with a
// run of reads' on top.
struct OpenSavepoints {
    int writes = 0;
    int reads = 0;
};

// The statement texts that repeat on a connection, kept prepared under a name of their own so
// that the server parses and plans them once (a statement is planned anew each time it is sent
// unnamed; the list's statement spends most of a page in planning). A text is prepared the
// second time it is sent, so that texts sent once (a filter's criteria written into the text)
// never take a name. Parameters go untyped as always: the server infers their types from the
// text alone, so the text is all that tells two plans apart. Names live as long as the session
// and are never reused in it; a text that fell out of the cache is deallocated once no
// transaction is open (a DEALLOCATE that failed inside one would abort it).
class StatementCache {
public:
    static constexpr size_t kMostTexts = 256;   // texts remembered, prepared or seen once
    static constexpr size_t kMostWaiting = 256; // names evicted but not yet deallocated

    // The name to execute `text` under and whether it must be parsed first; no name (send it
    // unnamed) for a text seen for the first time.
    struct Use {
        std::string name;
        bool parse = false;
    };
    Use use(const std::string& text)
    {
        auto it = m_entries.find(text);
        if (it == m_entries.end()) {
            m_lru.push_front(text);
            m_entries.emplace(text, Entry{{}, m_lru.begin()});
            trim();
            return {};
        }
        m_lru.splice(m_lru.begin(), m_lru, it->second.lru);
        if (!it->second.name.empty())
            return {it->second.name, false};
        if (m_waiting.size() >= kMostWaiting)
            return {};
        return {"mavren_s" + std::to_string(++m_serial), true};
    }
    // The server parsed `text` as `name`.
    void parsed(const std::string& text, const std::string& name)
    {
        auto it = m_entries.find(text);
        if (it == m_entries.end()) {
            m_waiting.push_back(name); // evicted meanwhile
            return;
        }
        if (!it->second.name.empty())
            m_waiting.push_back(it->second.name);
        it->second.name = name;
    }
    // `text` must be parsed again (its result columns changed): its name goes.
    void drop(const std::string& text)
    {
        auto it = m_entries.find(text);
        if (it == m_entries.end())
            return;
        if (!it->second.name.empty())
            m_waiting.push_back(it->second.name);
        m_lru.erase(it->second.lru);
        m_entries.erase(it);
    }
    // The session has none of them any more (a new log-on, DEALLOCATE ALL).
    void forget()
    {
        m_entries.clear();
        m_lru.clear();
        m_waiting.clear();
    }
    std::vector<std::string> takeWaiting() { return std::exchange(m_waiting, {}); }
    bool hasWaiting() const { return !m_waiting.empty(); }

private:
    void trim()
    {
        while (m_entries.size() > kMostTexts) {
            auto it = m_entries.find(m_lru.back());
            if (!it->second.name.empty())
                m_waiting.push_back(it->second.name);
            m_entries.erase(it);
            m_lru.pop_back();
        }
    }
    struct Entry {
        std::string name; // empty while the text was seen once
        std::list<std::string>::iterator lru;
    };
    std::unordered_map<std::string, Entry> m_entries;
    std::list<std::string> m_lru; // most recently used first
    std::vector<std::string> m_waiting;
    unsigned long long m_serial = 0;
};

} // namespace

struct Connection::Private {
    PGconn* conn = nullptr;
    QHash<unsigned, char> typeCategories;
    // Meaningful while a transaction is open: the statement that opens one leaves none.
    OpenSavepoints savepoints;
    StatementCache statements;
};

namespace {

// Whether a statement can take the session's prepared statements away.
bool deallocates(const sql::TranslatedStatement& statement)
{
    const std::string word = firstWord(statement.text);
    return word == "DEALLOCATE" || word == "DISCARD";
}

} // namespace

// One statement on its way: the commands of its frame around its parts, the values bound to
// them, and what came back.
struct Connection::Frame {
    struct Command {
        const FrameCommand* frame; // a command of the frame, or else
        const sql::TranslatedStatement* part;
        size_t index;           // the part's place, for its values
        std::string name;       // the part's prepared statement; none: sent unnamed
        bool parse = false;     // parses the part as `name` (its execution comes next)
        bool fromCache = false; // executes a statement parsed by an earlier frame
        QString text() const { return frame ? QString::fromLatin1(frame->text) : shownText(*part); }
    };
    // How a statement is framed inside a transaction (see the frame commands).
    enum class Nesting { Write, Read, Closed };

    bool inTransaction = false;
    bool withoutSavepoint = false; // inside a transaction, with no savepoint of its own
    std::vector<Command> commands;
    size_t ownSavepoint = 0;        // the command that opens the transaction or makes the statement's savepoint
    const char* undo = nullptr;     // what undoes the statement once that command ran
    OpenSavepoints done;            // the savepoints left open once the statement succeeded
    OpenSavepoints undone;          // once it failed and was undone
    std::vector<BoundValues> bound; // per part
    std::optional<Failure> failure; // the first command that failed
    size_t failedCommand = 0;
    QString failedStatement;                                 // its text as it may be shown
    std::shared_ptr<const Result> last;                      // the last part's result
    std::vector<std::pair<std::string, std::string>> parsed; // (text, name) the server parsed

    static Nesting nestingOf(const sql::TranslatedStatement* parts, size_t count, bool readOnly)
    {
        if (readOnly)
            return Nesting::Closed;
        bool reads = true;
        for (size_t i = 0; i < count; ++i) {
            const std::string word = firstWord(parts[i].text);
            if (word == "SAVEPOINT" || word == "RELEASE")
                return Nesting::Closed;
            reads = reads && word == "SELECT";
        }
        return reads ? Nesting::Read : Nesting::Write;
    }

    // `open`: the savepoints open in the session's transaction; none when there is no transaction.
    // Without `statementRollback` a statement inside a transaction goes without a savepoint, and
    // its failure ends the transaction.
    Frame(const sql::TranslatedStatement* parts, size_t count, std::optional<OpenSavepoints> open, bool readOnly,
          bool statementRollback)
        : inTransaction(open.has_value())
    {
        const auto add = [this](const FrameCommand& command) { commands.push_back({&command, nullptr, 0, {}}); };
        const Nesting nesting = nestingOf(parts, count, readOnly);
        if (!open) {
            add(kBegin);
            undo = kRollbackAll.text;
        } else if (!statementRollback && !readOnly) {
            withoutSavepoint = true;
            undo = kRollbackAll.text;
            done = undone = *open;
            for (size_t i = 0; i < count; ++i)
                commands.push_back({nullptr, &parts[i], i, {}});
            return;
        } else if (nesting == Nesting::Closed) {
            add(kSavepoint);
            undo = kUndoStatement;
            done = undone = *open;
        } else {
            OpenSavepoints now = *open;
            if (now.writes + now.reads >= kMaxOpenSavepoints) {
                add(now.writes > 0 ? kReleaseWrites : kReleaseReads);
                now = {};
            } else if (nesting == Nesting::Write && now.reads > 0) {
                // A write nested in reads would give their savepoints subtransaction ids too.
                add(kReleaseReads);
                now.reads = 0;
            }
            undone = done = now;
            if (nesting == Nesting::Write) {
                add(now.writes == 0 ? kOpenWrites : kSavepoint);
                undo = now.writes == 0 ? kUndoFirstWrite : kUndoStatement;
                ++done.writes;
            } else {
                add(now.reads == 0 ? kOpenReads : kSavepoint);
                undo = now.reads == 0 ? kUndoFirstRead : kUndoStatement;
                ++done.reads;
            }
        }
        ownSavepoint = commands.size() - 1;
        if (readOnly)
            add(kReadOnly);
        for (size_t i = 0; i < count; ++i)
            commands.push_back({nullptr, &parts[i], i, {}});
        if (readOnly)
            add(open ? kRollbackToSavepoint : kRollbackAll);
        if (open && nesting == Nesting::Closed)
            add(kRelease);
    }

    // The parts whose text repeats run as prepared statements (none that carries a secret: a
    // prepared statement's text stays on view in the session).
    void usePrepared(StatementCache& cache)
    {
        std::vector<Command> planned;
        planned.reserve(commands.size() + 2);
        for (Command& command : commands) {
            if (command.part && !command.part->carriesSecret) {
                StatementCache::Use use = cache.use(command.part->text);
                command.name = std::move(use.name);
                command.fromCache = !command.name.empty() && !use.parse;
                if (use.parse) {
                    Command parse = command;
                    parse.parse = true;
                    planned.push_back(std::move(parse));
                }
            }
            planned.push_back(std::move(command));
        }
        commands = std::move(planned);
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
            const int n = int(values.values.size());
            int sent = 0;
            if (command.parse)
                sent = PQsendPrepare(conn, command.name.c_str(), command.part->text.c_str(), n, nullptr);
            else if (!command.name.empty())
                sent = PQsendQueryPrepared(conn, command.name.c_str(), n, values.values.data(), nullptr, nullptr, 0);
            else
                sent = PQsendQueryParams(conn, command.part->text.c_str(), n, nullptr, values.values.data(), nullptr,
                                         nullptr, 0);
            if (sent != 1)
                return false;
        }
        return PQpipelineSync(conn) == 1;
    }

    // (3) The replies, in order; false when they stop short or do not match.
    bool collect(PGconn* conn)
    {
        return readPipeline(conn, commands.size(), [&](size_t i, ResultPtr r) {
            const Command& command = commands[i];
            const bool ok = succeeded(r.get());
            // Traced once the server took it up: a part that an earlier failure skipped never ran
            // (nor did one whose text the server refused to parse).
            if (command.frame)
                traceFrameCommand(command.frame->text);
            else if (!command.parse || !ok)
                traceStatement(command.part->carriesSecret ? command.part->redacted : command.part->text);
            if (ok && command.parse) {
                parsed.emplace_back(command.part->text, command.name);
                return;
            }
            if (!ok) {
                if (!failure) {
                    failure = failureOf(conn, r.get());
                    failedCommand = i;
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
    : QObject(parent), m_sessionName(sessionName), d(std::make_unique<Private>())
{}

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

void Connection::setLockTimeout(int milliseconds)
{
    g_lockTimeout.store(std::max(milliseconds, 0));
}

int Connection::lockTimeout()
{
    return g_lockTimeout.load();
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
    // The lock time-out goes with the log-on, as the session's own default: a SET would be
    // undone by the rollback of the transaction it ran in, and a statement that lifts the
    // time-out for itself returns to it with SET LOCAL ... TO DEFAULT.
    QByteArray serverOptions = "-c lock_timeout=" + QByteArray::number(lockTimeout());
    for (const auto& [key, value] : options) {
        if (key == u"options") {
            serverOptions = value.toUtf8() + ' ' + serverOptions;
            continue;
        }
        keys.push_back(key.toUtf8());
        values.push_back(value.toUtf8());
        encoding = encoding || key == u"client_encoding";
    }
    if (!encoding) {
        keys.emplace_back("client_encoding");
        values.emplace_back("UTF8");
    }
    keys.emplace_back("options");
    values.push_back(serverOptions);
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
        throw ConnectionError(DatabaseError::Kind::Connection, QStringLiteral("out of memory while connecting"));
    if (PQstatus(conn) != CONNECTION_OK) {
        // libpq's message names host, port and user, never the password.
        const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw ConnectionError(DatabaseError::Kind::Connection, message, QStringLiteral("08001"));
    }
    PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
    d->conn = conn;
    d->typeCategories.clear();
    d->statements.forget(); // the names died with the session before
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
            throw ConnectionError(DatabaseError::Kind::Connection, failure.message, QStringLiteral("08006"),
                                  QStringLiteral("ROLLBACK"));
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

std::shared_ptr<const Result> Connection::execute(const sql::Translation& translation, const ValueOf& valueOf,
                                                  Access access)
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
    if (!m_serverTransaction && d->statements.hasWaiting())
        deallocateWaiting();
    for (bool retried = false;; retried = true) {
        Frame frame(parts, count, m_serverTransaction ? std::optional(d->savepoints) : std::nullopt, readOnly,
                    m_statementRollback);
        frame.bind(parts, count, valueOf);
        frame.usePrepared(d->statements);
        if (!frame.send(d->conn) || !frame.collect(d->conn)) {
            // The connection broke, or its replies no longer match what was sent: either way the
            // session is over.
            if (!frame.failure)
                frame.failure = lostSession(d->conn);
            frame.failure->broken = true;
        }
        for (const auto& [text, name] : frame.parsed)
            d->statements.parsed(text, name);
        // (4) Settle: a failure undoes the statement alone; a success leaves its work in the
        // session's transaction (a read-only statement leaves nothing).
        if (frame.failure) {
            const Failure& failure = *frame.failure;
            const Frame::Command& failed = frame.commands[std::min(frame.failedCommand, frame.commands.size() - 1)];
            // A prepared statement that the server no longer has, or whose result columns
            // changed with the tables under it, is parsed again, and the statement run once more.
            const bool gone = failure.state == u"26000";
            const bool stale = gone
                || (failure.state == u"0A000"
                    && failure.message.contains(QLatin1String("cached plan must not change result type")));
            const bool again = !retried && !failure.broken && failed.fromCache && stale;
            if (undoStatement(frame) && again) {
                if (gone)
                    resyncPrepared();
                else
                    d->statements.drop(failed.part->text);
                continue;
            }
            raise(failure, frame.failedStatement);
        }
        if (!readOnly)
            m_serverTransaction = true;
        if (m_serverTransaction)
            d->savepoints = frame.done;
        if (std::any_of(parts, parts + count, deallocates))
            resyncPrepared();
        return std::move(frame.last);
    }
}

// Undoes the failed statement alone, as Oracle does; false when that could not be done and the
// session's transaction (or the session) ended instead.
bool Connection::undoStatement(const Frame& frame)
{
    const Failure& failure = *frame.failure;
    if (failure.broken) {
        if (PQstatus(d->conn) == CONNECTION_OK) {
            // Out of step with the server: end the session rather than guess.
            PQfinish(d->conn);
            d->conn = nullptr;
        }
        lose();
        return false;
    }
    // A frame command that failed before the statement's savepoint was made (the release in
    // front of it) leaves no savepoint that is the statement's alone to return to.
    bool undone = false;
    if (!frame.withoutSavepoint && (frame.failedCommand > frame.ownSavepoint || !frame.inTransaction)) {
        traceFrameCommand(frame.undo);
        ResultPtr r(PQexec(d->conn, frame.undo));
        undone = succeeded(r.get());
    }
    if (!undone) {
        // Without the savepoint the transaction cannot go on: end it rather than leave it
        // refusing every statement.
        traceFrameCommand(kRollbackAll.text);
        ResultPtr end(PQexec(d->conn, kRollbackAll.text));
        lose();
    }
    d->savepoints = frame.undone;
    return undone;
}

// The session's prepared statements were deallocated by a statement of its own (or the server
// lost one): all of them go, and the frame's commands are prepared again. Neither can fail
// inside a transaction.
void Connection::resyncPrepared()
{
    d->statements.forget();
    traceFrameCommand("DEALLOCATE ALL");
    bool sent = PQenterPipelineMode(d->conn) == 1
        && PQsendQueryParams(d->conn, "DEALLOCATE ALL", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    for (const FrameCommand& command : kFrameCommands)
        sent = sent && PQsendPrepare(d->conn, command.name, command.text, 0, nullptr) == 1;
    sent = sent && PQpipelineSync(d->conn) == 1;
    bool ok = true;
    sent = sent && readPipeline(d->conn, std::size(kFrameCommands) + 1, [&](size_t, ResultPtr r) {
               ok = ok && succeeded(r.get());
           });
    if (sent && ok)
        return;
    // The session cannot go on without its frame.
    PQfinish(d->conn);
    d->conn = nullptr;
    lose();
}

// The statements that fell out of the cache, deallocated while no transaction is open (one that
// failed there fails alone). A name the server does not have is then simply forgotten.
void Connection::deallocateWaiting()
{
    std::string text;
    for (const std::string& name : d->statements.takeWaiting()) {
        traceFrameCommand("DEALLOCATE " + name);
        text += "DEALLOCATE " + name + ";";
    }
    ResultPtr r(PQexec(d->conn, text.c_str()));
}

} // namespace mavren::db
