#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace mavren::test {

// A raw database session for the server-routine tests: every call states the server's
// message, SQLSTATE and statement when it fails, so that a test failure says what the server said.
class PgSession {
public:
    using Value = std::optional<std::string>; // nullopt is SQL Null
    using Params = std::vector<Value>;

    struct Error {
        std::string sqlState;
        std::string message; // the server's whole error text
    };

    explicit PgSession(const std::string& conninfo);

    // The application's session: the installation's login with mavren_user enabled.
    static PgSession application();
    // Another ERP user's session: that user's own login with mavren_user enabled.
    static PgSession application(const std::string& login);
    // The login before it enables any role.
    static PgSession login();
    // The cluster's superuser, for setting up rows.
    static PgSession superuser();

    // Runs a statement that must succeed (a gtest failure otherwise); returns its rows.
    std::vector<std::vector<Value>> rows(const std::string& sql, const Params& params = {});
    // The first column of the first row; nullopt also when there is no row.
    Value value(const std::string& sql, const Params& params = {});
    // Runs a statement and returns the number of rows it touched.
    long affected(const std::string& sql, const Params& params = {});
    // Runs a statement that must fail and returns the error.
    Error error(const std::string& sql, const Params& params = {});

private:
    std::shared_ptr<pg_result> run(const std::string& sql, const Params& params);
    std::shared_ptr<pg_conn> m_conn;
};

} // namespace mavren::test
