/*
 * Wraps one libpq connection for the tests and turns each statement's result into plain values or
 * a non-fatal gtest failure. The factories choose the connection string, and `application` also
 * enables the role with the configured password. Every query goes through `run`. `rows`, `value`
 * and `affected` treat a failure as a test failure, and `error` treats a success as one. Each
 * failure message carries the SQLSTATE, the server's text and the statement. Connection and
 * results are held by `shared_ptr` with `PQfinish` and `PQclear` as deleters, so copies of a
 * session share one connection, which is closed when the last copy goes.
 */
#include "tests/server_routines/pg_session.h"

#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace mavren::test {

// If the connection fails, the throw comes after `m_conn` is built, so the failed connection is
// still released through `PQfinish`.
PgSession::PgSession(const std::string& conninfo)
    : m_conn(PQconnectdb(conninfo.c_str()), &PQfinish)
{
    if (PQstatus(m_conn.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("connection failed: ") + PQerrorMessage(m_conn.get()));
}

PgSession PgSession::superuser() { return PgSession(TestDatabase::conninfo()); }

PgSession PgSession::login() { return PgSession(TestDatabase::loginConninfo()); }

PgSession PgSession::application() { return application(TestDatabase::setting("MAVREN_LOGIN_USER")); }

// An empty login falls back to the default login connection string. The role is enabled through
// `rows`, so a wrong password shows up as a gtest failure and the caller still gets back a session
// that lacks the role.
PgSession PgSession::application(const std::string& user)
{
    PgSession s(user.empty() ? TestDatabase::loginConninfo() : TestDatabase::loginConninfo(user));
    s.rows("SELECT mavren.set_role_identified('MAVREN_USER', $1)",
           {TestDatabase::setting("MAVREN_USER_PASSWORD")});
    return s;
}

// Parameters are sent as text, and a nullopt becomes a SQL Null pointer. Passing null types,
// lengths and formats lets the server infer each parameter's type. The 0 asks for text results,
// which is why every `Value` is a string.
std::shared_ptr<pg_result> PgSession::run(const std::string& sql, const Params& params)
{
    std::vector<const char*> values;
    for (const auto& p : params)
        values.push_back(p ? p->c_str() : nullptr);
    return std::shared_ptr<pg_result>(
        PQexecParams(m_conn.get(), sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                     nullptr, nullptr, 0),
        &PQclear);
}

namespace {

bool succeeded(PGresult* r)
{
    const auto status = PQresultStatus(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// The output looks like "[42501] <server text>in: <sql>". "-----" stands in when the result has no
// SQLSTATE, for example a client-side failure.
std::string describe(PGresult* r, const std::string& sql)
{
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    return std::string("[") + (state ? state : "-----") + "] " + PQresultErrorMessage(r) + "in: " + sql;
}

} // namespace

// On failure this returns no rows at all, so a caller indexing into the result after a failed
// statement would be out of range.
std::vector<std::vector<PgSession::Value>> PgSession::rows(const std::string& sql, const Params& params)
{
    auto r = run(sql, params);
    std::vector<std::vector<Value>> out;
    if (!succeeded(r.get())) {
        ADD_FAILURE() << describe(r.get(), sql);
        return out;
    }
    for (int row = 0; row < PQntuples(r.get()); ++row) {
        std::vector<Value> line;
        for (int col = 0; col < PQnfields(r.get()); ++col)
            line.push_back(PQgetisnull(r.get(), row, col) ? Value() : Value(PQgetvalue(r.get(), row, col)));
        out.push_back(std::move(line));
    }
    return out;
}

// A SQL Null in the first cell and an empty result both come back as nullopt, so the two cannot be
// told apart here.
PgSession::Value PgSession::value(const std::string& sql, const Params& params)
{
    auto all = rows(sql, params);
    if (all.empty() || all.front().empty())
        return std::nullopt;
    return all.front().front();
}

long PgSession::affected(const std::string& sql, const Params& params)
{
    auto r = run(sql, params);
    if (!succeeded(r.get())) {
        ADD_FAILURE() << describe(r.get(), sql);
        return -1;
    }
    // `PQcmdTuples` yields an empty string for commands that touch no rows, and `atol` turns that
    // into 0. The -1 above is kept for a failed statement.
    return std::atol(PQcmdTuples(r.get()));
}

// On an unexpected success this returns an empty `Error`, so checks of its `sqlState` fail as well
// instead of passing by accident.
PgSession::Error PgSession::error(const std::string& sql, const Params& params)
{
    auto r = run(sql, params);
    if (succeeded(r.get())) {
        ADD_FAILURE() << "expected an error from: " << sql;
        return {};
    }
    const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    return {state ? state : "", PQresultErrorMessage(r.get())};
}

} // namespace mavren::test
