#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A raw libpq session for the invoice-data tests: the statements run as they stand, with text
// parameters, and come back as text (Null kept apart from the empty text).
namespace mavren::test {

using Value = std::optional<std::string>;

class Rows {
public:
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> data;

    int size() const { return static_cast<int>(data.size()); }
    // Column by name, ignoring case; throws when the statement has no such column.
    const Value& at(int row, const std::string& column) const;
    double number(int row, const std::string& column) const;  // Null reads as 0
    std::string text(int row, const std::string& column) const;  // Null reads as ""
};

// A failed statement: the server's message, its SQLSTATE and the statement.
class PgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PgSession {
public:
    explicit PgSession(const std::string& conninfo);
    ~PgSession();
    PgSession(const PgSession&) = delete;
    PgSession& operator=(const PgSession&) = delete;

    // Any number of statements without parameters (a script).
    void exec(const std::string& sql);
    Rows query(const std::string& sql, const std::vector<Value>& params = {});

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace mavren::test
