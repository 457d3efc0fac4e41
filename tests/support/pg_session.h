#pragma once

// A raw libpq session of a test: the statements run as they stand (no translation), with
// untyped text parameters, and come back as text, Null kept apart from the empty text. For
// the server's own work (routines, grants, row-level security) and for setting rows up
// beside the platform's layer. Every call that fails throws SqlError, which names the
// SQLSTATE, the server's message and the statement.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct pg_conn;

namespace mavren::test {

using Value = std::optional<std::string>; // nullopt is SQL Null

// The rows of a statement with its column names (in lower case).
class Rows {
public:
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> data;

    int size() const { return static_cast<int>(data.size()); }
    // Column by name, ignoring case; throws when the statement has no such column.
    const Value& at(int row, const std::string& column) const;
    double number(int row, const std::string& column) const;    // Null reads as 0
    std::string text(int row, const std::string& column) const; // Null reads as ""
};

class SqlError : public std::runtime_error {
public:
    SqlError(std::string sqlState, std::string message, std::string statement);
    const std::string& sqlState() const { return m_sqlState; }
    const std::string& message() const { return m_message; }
    const std::string& statement() const { return m_statement; }

private:
    std::string m_sqlState, m_message, m_statement;
};

class PgSession {
public:
    using Value = test::Value;
    using Params = std::vector<Value>;

    // What a statement that had to fail said.
    struct Error {
        std::string sqlState;
        std::string message; // the server's whole error text
    };

    // Copies share the one connection.
    explicit PgSession(const std::string& conninfo);

    // The cluster's superuser on the program's database, for setting up rows.
    static PgSession superuser();
    // The installation's login before it enables any role.
    static PgSession login();
    // The application's session: the login with mavren_user enabled.
    static PgSession application();
    // Another ERP user's session: that user's own login with mavren_user enabled.
    static PgSession application(const std::string& login);

    // Any number of statements without parameters (a script, function bodies).
    void script(const std::string& sql);
    // One statement: its rows with their column names.
    Rows query(const std::string& sql, const Params& params = {});
    std::vector<std::vector<Value>> rows(const std::string& sql, const Params& params = {});
    // The first column of the first row; nullopt also when there is no row.
    Value value(const std::string& sql, const Params& params = {});
    // The number of rows the statement touched.
    long run(const std::string& sql, const Params& params = {});
    // Runs a statement that must fail (a test failure otherwise) and returns what it said.
    Error error(const std::string& sql, const Params& params = {});

private:
    std::shared_ptr<pg_conn> m_conn;
};

// Ends a server backend as the cluster's superuser, in a session of its own (any thread may
// call it), and waits until the server has let it go.
void terminateBackend(int pid);

} // namespace mavren::test
