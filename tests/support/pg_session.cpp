/*
 * Wraps a libpq connection for tests. Statements with parameters go through PQexecParams, while
 * scripts go through PQexec. Results come back as optional strings, and any failure is raised as
 * SqlError built from the result's SQLSTATE and message. The factory functions open sessions as
 * the superuser, as the login, or with the application role, using TestDatabase settings. Copies
 * share one connection through a shared_ptr that closes it with PQfinish. terminateBackend opens
 * its own superuser session to end another backend and then polls until it is gone.
 */
#include "tests/support/pg_session.h"

#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

namespace mavren::test {

namespace {

// Column names are stored in lower case and Rows::at lowers its argument too, so "Total" and
// "TOTAL" both find "total".
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

bool succeeded(const PGresult* r)
{
    const auto status = PQresultStatus(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::string sqlStateOf(const PGresult* r)
{
    // A null result, or one without a SQLSTATE, gives an empty string, which SqlError shows as
    // "-----".
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return state ? state : std::string();
}

std::string messageOf(const PGresult* r, PGconn* conn)
{
    // When no result was returned at all, the message comes from the connection instead.
    return r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
}

// Untyped parameters: the server infers each type from its place, as the driver sends them.
Result execute(PGconn* conn, const std::string& sql, const PgSession::Params& params)
{
    // nullopt becomes a null pointer, which libpq sends as SQL NULL.
    std::vector<const char*> values;
    for (const auto& p : params)
        values.push_back(p ? p->c_str() : nullptr);
    return Result(
        PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0),
        &PQclear);
}

Result checked(Result r, PGconn* conn, const std::string& sql)
{
    // PQexecParams can return no result at all; that case is reported as an error too.
    if (!r || !succeeded(r.get()))
        throw SqlError(sqlStateOf(r.get()), messageOf(r.get(), conn), sql);
    return r;
}

} // namespace

SqlError::SqlError(std::string sqlState, std::string message, std::string statement)
    : std::runtime_error("[" + (sqlState.empty() ? std::string("-----") : sqlState) + "] " + message
                         + "\n  in: " + statement),
      m_sqlState(std::move(sqlState)), m_message(std::move(message)), m_statement(std::move(statement))
{}

PgSession::PgSession(const std::string& conninfo) : m_conn(PQconnectdb(conninfo.c_str()), &PQfinish)
{
    if (PQstatus(m_conn.get()) != CONNECTION_OK)
        // Only libpq's text: the connection string is not repeated.
        throw SqlError({}, PQerrorMessage(m_conn.get()), "(connecting)");
}

PgSession PgSession::superuser()
{
    return PgSession(TestDatabase::conninfo());
}

PgSession PgSession::login()
{
    return PgSession(TestDatabase::loginConninfo());
}

PgSession PgSession::application()
{
    return application(TestDatabase::setting("MAVREN_LOGIN_USER"));
}

PgSession PgSession::application(const std::string& user)
{
    // An empty user falls back to the default login connection string.
    PgSession s(user.empty() ? TestDatabase::loginConninfo() : TestDatabase::loginConninfo(user));
    // The password travels as a parameter rather than inside the SQL text; the returned rows are
    // discarded.
    s.rows("SELECT mavren.set_role_identified('MAVREN_USER', $1)", {TestDatabase::setting("MAVREN_USER_PASSWORD")});
    return s;
}

void PgSession::script(const std::string& sql)
{
    // PQexec runs statements separated by semicolons and returns the last result. An error stops
    // the script, and that error's result is what gets checked.
    checked(Result(PQexec(m_conn.get(), sql.c_str()), &PQclear), m_conn.get(), sql);
}

Rows PgSession::query(const std::string& sql, const Params& params)
{
    const Result r = checked(execute(m_conn.get(), sql, params), m_conn.get(), sql);
    Rows rows;
    for (int c = 0; c < PQnfields(r.get()); ++c)
        rows.columns.emplace_back(lower(PQfname(r.get(), c)));
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        std::vector<Value> row;
        for (int c = 0; c < PQnfields(r.get()); ++c)
            row.push_back(PQgetisnull(r.get(), i, c) ? Value{} : Value{PQgetvalue(r.get(), i, c)});
        rows.data.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::vector<Value>> PgSession::rows(const std::string& sql, const Params& params)
{
    return query(sql, params).data;
}

Value PgSession::value(const std::string& sql, const Params& params)
{
    const Rows all = query(sql, params);
    if (all.data.empty() || all.data.front().empty())
        return std::nullopt;
    return all.data.front().front();
}

long PgSession::run(const std::string& sql, const Params& params)
{
    const Result r = checked(execute(m_conn.get(), sql, params), m_conn.get(), sql);
    // PQcmdTuples returns the count as text, and returns "" for statements without a count, which
    // atol reads as 0.
    return std::atol(PQcmdTuples(r.get()));
}

PgSession::Error PgSession::error(const std::string& sql, const Params& params)
{
    // Not passed through checked(), because here a failure is the expected outcome.
    const Result r = execute(m_conn.get(), sql, params);
    if (r && succeeded(r.get())) {
        ADD_FAILURE() << "expected an error from: " << sql;
        return {};
    }
    return {sqlStateOf(r.get()), messageOf(r.get(), m_conn.get())};
}

const Value& Rows::at(int row, const std::string& column) const
{
    const auto it = std::find(columns.begin(), columns.end(), lower(column));
    if (it == columns.end())
        throw std::out_of_range("no column " + column);
    // data.at throws std::out_of_range for a row index outside the result.
    return data.at(static_cast<size_t>(row)).at(static_cast<size_t>(it - columns.begin()));
}

double Rows::number(int row, const std::string& column) const
{
    const Value& v = at(row, column);
    // stod parses the server's text form, for example "12.50" becomes 12.5.
    return v ? std::stod(*v) : 0.0;
}

std::string Rows::text(int row, const std::string& column) const
{
    const Value& v = at(row, column);
    return v ? *v : std::string();
}

void terminateBackend(int pid)
{
    PgSession superuser = PgSession::superuser();
    const std::string backend = std::to_string(pid);
    superuser.value("SELECT pg_terminate_backend($1)", {backend});
    // Polls up to 100 × 50 ms = 5 s, comparing the count as text with "0". If the backend is still
    // listed after that, it returns without an error.
    for (int i = 0;
         i < 100 && superuser.value("SELECT count(*) FROM pg_stat_activity WHERE pid = $1", {backend}) != "0"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

} // namespace mavren::test
