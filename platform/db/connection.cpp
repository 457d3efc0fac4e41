#include "platform/db/connection.h"

#include "platform/db/errors.h"
#include "platform/db/result.h"
#include "platform/db/sql_trace.h"
#include "platform/db/value_codec.h"
#include "platform/db/oracle_sql/session_settings.h"
#include "platform/db/oracle_sql/translator.h"

#include <libpq-fe.h>

#include <QHash>

#include <vector>

namespace mavren::db {

namespace {

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

QString field(const PGresult* r, int code)
{
    const char* v = PQresultErrorField(r, code);
    return v ? QString::fromUtf8(v) : QString();
}

void ignoreNotice(void*, const char*) {}

} // namespace

struct Connection::Private {
    PGconn* conn = nullptr;
    QHash<unsigned, char> typeCategories;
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
    m_savepoint = false;
    for (const std::string& statement : sql::sessionSetupStatements()) {
        ResultPtr r(PQexec(conn, statement.c_str()));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK
            && PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
            const QString state = field(r.get(), PG_DIAG_SQLSTATE);
            const QString message = field(r.get(), PG_DIAG_MESSAGE_PRIMARY);
            PQfinish(conn);
            d->conn = nullptr;
            throwDatabaseError(state, message, QString::fromStdString(statement));
        }
    }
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
    m_savepoint = false;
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
        m_savepoint = false;
        traceStatement("COMMIT");
        ResultPtr r(PQexec(d->conn, "COMMIT"));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
            // A commit that fails (a deferred constraint, a serialization failure, a lost
            // connection) leaves nothing committed.
            const QString state = field(r.get(), PG_DIAG_SQLSTATE);
            const QString message = r ? field(r.get(), PG_DIAG_MESSAGE_PRIMARY)
                                      : QString::fromUtf8(PQerrorMessage(d->conn)).trimmed();
            emit rolledBack();
            throwDatabaseError(state.isEmpty() ? QStringLiteral("08006") : state, message,
                               QStringLiteral("COMMIT"));
        }
    }
    emit committed();
}

void Connection::rollback()
{
    m_explicitTransaction = false;
    if (m_serverTransaction && d->conn) {
        m_serverTransaction = false;
        m_savepoint = false;
        traceStatement("ROLLBACK");
        ResultPtr r(PQexec(d->conn, "ROLLBACK"));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK && PQstatus(d->conn) != CONNECTION_OK) {
            const QString message = QString::fromUtf8(PQerrorMessage(d->conn)).trimmed();
            emit rolledBack();
            throw ConnectionError(DatabaseError::Kind::Connection, message,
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
    m_savepoint = false;
    if (hadWork)
        emit rolledBack();
}

// Opens the implicit transaction when none is open and marks the point that a failure of the
// coming statement returns to. One round trip: the previous statement's savepoint is released
// and a new one set in the same message.
void Connection::beginStatement()
{
    const char* command;
    if (!m_serverTransaction)
        command = "BEGIN; SAVEPOINT mavren_stmt";
    else if (m_savepoint)
        command = "RELEASE SAVEPOINT mavren_stmt; SAVEPOINT mavren_stmt";
    else
        command = "SAVEPOINT mavren_stmt";
    ResultPtr r(PQexec(d->conn, command));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        const QString state = field(r.get(), PG_DIAG_SQLSTATE);
        const QString message = r && !field(r.get(), PG_DIAG_MESSAGE_PRIMARY).isEmpty()
            ? field(r.get(), PG_DIAG_MESSAGE_PRIMARY)
            : QString::fromUtf8(PQerrorMessage(d->conn)).trimmed();
        if (PQstatus(d->conn) != CONNECTION_OK) {
            lose();
            throw ConnectionError(DatabaseError::Kind::Connection, message,
                                  state.isEmpty() ? QStringLiteral("08006") : state);
        }
        throwDatabaseError(state, message, QString::fromLatin1(command));
    }
    m_serverTransaction = true;
    m_savepoint = true;
}

// Undoes the failed statement alone, as Oracle does.
void Connection::failStatement()
{
    if (PQstatus(d->conn) != CONNECTION_OK) {
        lose();
        return;
    }
    ResultPtr r(PQexec(d->conn, "ROLLBACK TO SAVEPOINT mavren_stmt"));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        // Without the savepoint the transaction cannot go on: end it rather than leave it
        // refusing every statement.
        ResultPtr end(PQexec(d->conn, "ROLLBACK"));
        lose();
    }
}

// Leaves the read-only scope of a statement that succeeded: back to its savepoint, which is
// all it can have changed.
void Connection::endReadOnly()
{
    ResultPtr r(PQexec(d->conn, "ROLLBACK TO SAVEPOINT mavren_stmt"));
    if (PQresultStatus(r.get()) == PGRES_COMMAND_OK)
        return;
    const QString message = PQstatus(d->conn) == CONNECTION_OK && r
        ? field(r.get(), PG_DIAG_MESSAGE_PRIMARY)
        : QString::fromUtf8(PQerrorMessage(d->conn)).trimmed();
    // The session must not go on read-only: end the transaction instead.
    ResultPtr end(PQexec(d->conn, "ROLLBACK"));
    lose();
    throw ConnectionError(DatabaseError::Kind::Connection, message, QStringLiteral("08006"),
                          QStringLiteral("ROLLBACK TO SAVEPOINT mavren_stmt"));
}

std::shared_ptr<const Result> Connection::execute(const sql::Translation& translation,
                                                  const ValueOf& valueOf, Access access)
{
    const bool readOnly = access == Access::ReadOnly;
    if (readOnly) {
        for (const sql::TranslatedStatement& st : translation.statements)
            if (st.kind != sql::TranslatedStatement::Kind::Sql)
                throw UsageError(QStringLiteral("A read-only statement cannot commit or roll back"));
    }
    if (!isOpen())
        throw ConnectionError(DatabaseError::Kind::Connection,
                              d->conn ? QString::fromUtf8(PQerrorMessage(d->conn)).trimmed()
                                      : QStringLiteral("The database is not connected"),
                              QStringLiteral("08003"));
    // Before anything is sent: a value refused leaves the session as it was.
    for (const sql::TranslatedStatement& st : translation.statements)
        for (const std::string& name : st.params)
            requireSendable(name, valueOf(name));
    std::shared_ptr<const Result> last;
    bool marked = false;
    std::vector<std::optional<QByteArray>> encoded;
    std::vector<const char*> values;
    for (const sql::TranslatedStatement& st : translation.statements) {
        switch (st.kind) {
        case sql::TranslatedStatement::Kind::Commit:
            commit();
            marked = false;
            continue;
        case sql::TranslatedStatement::Kind::Rollback:
            rollback();
            marked = false;
            continue;
        case sql::TranslatedStatement::Kind::Sql:
            break;
        }
        // A block is one statement, as in Oracle: one savepoint before its first part (and
        // again after a COMMIT inside it).
        if (!marked) {
            beginStatement();
            marked = true;
            if (readOnly) {
                ResultPtr r(PQexec(d->conn, "SET LOCAL transaction_read_only = on"));
                if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
                    const QString state = field(r.get(), PG_DIAG_SQLSTATE);
                    const QString message = r ? field(r.get(), PG_DIAG_MESSAGE_PRIMARY)
                                              : QString::fromUtf8(PQerrorMessage(d->conn)).trimmed();
                    const bool broken = PQstatus(d->conn) != CONNECTION_OK;
                    failStatement();
                    if (broken)
                        throw ConnectionError(DatabaseError::Kind::Connection, message,
                                              QStringLiteral("08006"));
                    throwDatabaseError(state, message, QStringLiteral("SET LOCAL transaction_read_only = on"));
                }
            }
        }
        encoded.clear();
        values.clear();
        for (const std::string& name : st.params)
            encoded.push_back(encodeValue(valueOf(name)));
        for (const auto& e : encoded)
            values.push_back(e ? e->constData() : nullptr);
        traceStatement(st.carriesSecret ? st.redacted : st.text);
        PGresult* raw = PQexecParams(d->conn, st.text.c_str(), int(values.size()), nullptr,
                                     values.data(), nullptr, nullptr, 0);
        const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
            last = std::make_shared<const Result>(raw);
            continue;
        }
        ResultPtr r(raw);
        QString state = field(raw, PG_DIAG_SQLSTATE);
        QString message = field(raw, PG_DIAG_MESSAGE_PRIMARY);
        QString detail = field(raw, PG_DIAG_MESSAGE_DETAIL);
        if (message.isEmpty())
            message = QString::fromUtf8(PQerrorMessage(d->conn)).trimmed();
        QString statement = QString::fromStdString(st.carriesSecret ? st.redacted : st.text);
        if (st.carriesSecret) {
            // The server may echo a value in its message ("invalid input syntax ...: x"): the
            // parameters, and whatever the redacted text hides of the statement.
            QStringList secrets;
            for (const auto& e : encoded) {
                if (e && !e->isEmpty())
                    secrets << QString::fromUtf8(*e);
            }
            const QString full = QString::fromStdString(st.text);
            qsizetype prefix = 0;
            while (prefix < full.size() && prefix < statement.size() && full[prefix] == statement[prefix])
                ++prefix;
            qsizetype suffix = 0;
            while (suffix < full.size() - prefix && suffix < statement.size() - prefix
                   && full[full.size() - 1 - suffix] == statement[statement.size() - 1 - suffix])
                ++suffix;
            const QString hidden = full.mid(prefix, full.size() - prefix - suffix);
            if (!hidden.isEmpty())
                secrets << hidden;
            for (const QString& secret : std::as_const(secrets)) {
                message.replace(secret, QStringLiteral("***"));
                detail.replace(secret, QStringLiteral("***"));
            }
        }
        const bool broken = PQstatus(d->conn) != CONNECTION_OK;
        failStatement();
        if (broken)
            throw ConnectionError(DatabaseError::Kind::Connection, message,
                                  state.isEmpty() ? QStringLiteral("08006") : state, statement,
                                  detail);
        throwDatabaseError(state, message, statement, detail);
    }
    if (readOnly && marked)
        endReadOnly();
    return last;
}

} // namespace mavren::db
