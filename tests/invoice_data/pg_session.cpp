/*
 * Wraps a libpq connection for the tests. The constructor connects, exec runs a script without
 * parameters, and query sends one statement with text parameters. query turns the result into
 * Rows: column names are lowercased, and each cell keeps Null apart from the empty text. Every
 * PGresult is held by ResultOwner, so it is cleared on each path, including when fail throws
 * PgError carrying the server's message, the SQLSTATE and the statement. Rows then finds cells by
 * case-insensitive name and reads them as number or text.
 */
#include "tests/invoice_data/pg_session.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>

namespace mavren::test {

namespace {

std::string lower(std::string s)
{
    // The cast to unsigned char keeps bytes above 127, such as those of accented UTF-8 letters,
    // out of tolower's undefined range; in the default C locale they come back unchanged.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

struct ResultOwner {
    PGresult* r;
    ~ResultOwner() { PQclear(r); }
};

[[noreturn]] void fail(PGresult* r, PGconn* c, const std::string& sql)
{
    // r is null when libpq could not build a result, so the connection's message is all that is
    // left, and the SQLSTATE then reads "?". The text is copied into the exception before
    // ResultOwner clears r during unwinding.
    std::string msg = r ? PQresultErrorMessage(r) : PQerrorMessage(c);
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    throw PgError(msg + " [SQLSTATE " + (state ? state : "?") + "]\n" + sql);
}

} // namespace

struct PgSession::Impl {
    PGconn* conn = nullptr;
};

PgSession::PgSession(const std::string& conninfo) : m_impl(std::make_unique<Impl>())
{
    m_impl->conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(m_impl->conn) != CONNECTION_OK)
        throw PgError(std::string("connection failed: ") + PQerrorMessage(m_impl->conn));
}

PgSession::~PgSession()
{
    PQfinish(m_impl->conn);
}

void PgSession::exec(const std::string& sql)
{
    // PQexec runs the statements of the script in turn and stops at the first error, whose result
    // is the one checked here.
    ResultOwner r{PQexec(m_impl->conn, sql.c_str())};
    const auto status = PQresultStatus(r.r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(r.r, m_impl->conn, sql);
}

Rows PgSession::query(const std::string& sql, const std::vector<Value>& params)
{
    std::vector<const char*> values;
    // A disengaged Value goes as a null pointer, which libpq sends as SQL Null. The pointers point
    // into params, which outlives the call.
    for (const auto& p : params)
        values.push_back(p ? p->c_str() : nullptr);
    // Untyped parameters: the server infers each type from its place, as the driver sends them.
    ResultOwner r{PQexecParams(m_impl->conn, sql.c_str(), static_cast<int>(values.size()), nullptr,
                               values.data(), nullptr, nullptr, 0)};
    const auto status = PQresultStatus(r.r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(r.r, m_impl->conn, sql);
    Rows rows;
    // Names are stored lowercased, so Rows::at, which lowercases its argument too, finds
    // "VALOR_TOTAL" and "valor_total" alike.
    for (int c = 0; c < PQnfields(r.r); ++c)
        rows.columns.emplace_back(lower(PQfname(r.r, c)));
    for (int i = 0; i < PQntuples(r.r); ++i) {
        std::vector<Value> row;
        for (int c = 0; c < PQnfields(r.r); ++c)
            row.push_back(PQgetisnull(r.r, i, c) ? Value{} : Value{PQgetvalue(r.r, i, c)});
        rows.data.push_back(std::move(row));
    }
    return rows;
}

const Value& Rows::at(int row, const std::string& column) const
{
    // With duplicate names, the first matching column wins. A row index out of range throws
    // std::out_of_range from data.at.
    const auto it = std::find(columns.begin(), columns.end(), lower(column));
    if (it == columns.end())
        throw std::out_of_range("no column " + column);
    return data.at(static_cast<size_t>(row)).at(static_cast<size_t>(it - columns.begin()));
}

double Rows::number(int row, const std::string& column) const
{
    const Value& v = at(row, column);
    // std::stod throws on text that does not begin with a number, so this reads only numeric
    // columns; Null and 0 give the same answer.
    return v ? std::stod(*v) : 0.0;
}

std::string Rows::text(int row, const std::string& column) const
{
    const Value& v = at(row, column);
    return v ? *v : std::string();
}

} // namespace mavren::test
