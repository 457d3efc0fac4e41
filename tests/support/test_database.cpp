/*
 * Keeps one PostgreSQL database per test process. A mutex-guarded State holds the program name,
 * which initialize() sets from argv[0], and the database name, empty until the first name() or
 * conninfo call creates it. Creation drops any database of that name and then copies
 * mavren_template, and finish() drops it again. Connection strings are built from serverHost() and
 * serverPort() with every value quoted, and login names come from the installation's settings
 * file.
 */
#include "tests/support/test_database.h"

#include "platform/settings/installation_settings.h"
#include "tests/support/pg_session.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace mavren::test {

namespace {

struct State {
    std::mutex mutex;
    std::string program = "test";
    std::string database; // empty until created
};

State& state()
{
    static State s;
    return s;
}

std::string sourceDir()
{
    return MAVREN_SOURCE_DIR;
}

std::string trim(std::string s)
{
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A value in a libpq connection string: quoted, with quote and backslash escaped.
std::string conninfoValue(const std::string& value)
{
    // For example, a'b becomes 'a\'b', and a backslash is escaped the same way.
    std::string out = "'";
    for (char c : value) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

std::string connectionString(const std::string& database, const std::string& user)
{
    // application_name carries the program name, which appears in the server's list of sessions.
    return "host=" + conninfoValue(TestDatabase::serverHost()) + " port=" + conninfoValue(TestDatabase::serverPort())
        + " dbname=" + conninfoValue(database) + " user=" + conninfoValue(user)
        + " application_name=" + conninfoValue(state().program);
}

// Database names: lower case letters, digits and underscores, at most 63 bytes.
std::string databaseName(const std::string& program)
{
    // For example, program "Grid-Test" with pid 4242 gives base "grid_test" and suffix "_4242".
    // The base is cut to 63-2-5 = 56 bytes, giving "t_grid_test_4242". The pid keeps two
    // concurrent runs of one program apart.
    std::string base;
    for (unsigned char c : program)
        base += std::isalnum(c) ? static_cast<char>(std::tolower(c)) : '_';
    const std::string suffix = "_" + std::to_string(::getpid());
    base = "t_" + base.substr(0, 63 - 2 - suffix.size());
    return base + suffix;
}

// Runs one statement in the maintenance database; a failure carries the server's message.
void runOnServer(const std::string& sql)
{
    // Connects to the maintenance database as "postgres", because a database cannot be dropped
    // from a session connected to it. Connection and statement failures get different messages.
    std::optional<PgSession> server;
    try {
        server.emplace(connectionString("postgres", "postgres"));
    } catch (const SqlError& e) {
        throw std::runtime_error("test database: cannot connect to the cluster at " + TestDatabase::serverHost() + ":"
                                 + TestDatabase::serverPort() + ": " + e.message());
    }
    try {
        server->script(sql);
    } catch (const SqlError& e) {
        throw std::runtime_error(std::string("test database: ") + e.what());
    }
}

std::string ensureDatabase()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.database.empty()) {
        const std::string name = databaseName(s.program);
        try {
            // WITH (FORCE) ends any sessions still open in a database of the same name, such as
            // one left by an earlier run with this pid.
            runOnServer("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
            runOnServer("CREATE DATABASE " + name + " TEMPLATE mavren_template");
        } catch (const std::exception& e) {
            std::cerr << e.what() << std::endl;
            throw;
        }
        // Set only after both statements succeed, so a failed creation is tried again on the next
        // call.
        s.database = name;
    }
    return s.database;
}

} // namespace

std::string TestDatabase::serverHost()
{
    // libpq reads a host that starts with '/' as a Unix socket folder, which the default under
    // .pgdata/run is.
    if (auto host = environment("MAVREN_PGHOST"); !host.empty())
        return host;
    return sourceDir() + "/.pgdata/run";
}

std::string TestDatabase::serverPort()
{
    if (auto port = environment("MAVREN_PGPORT"); !port.empty())
        return port;
    std::ifstream in(sourceDir() + "/.pgdata/port");
    std::string port;
    // Only the first line is read, trimmed of surrounding whitespace; a missing file or a blank
    // line throws.
    if (!std::getline(in, port) || trim(port).empty())
        throw std::runtime_error("test database: no MAVREN_PGPORT and no " + sourceDir()
                                 + "/.pgdata/port; run scripts/db up");
    return trim(port);
}

void TestDatabase::initialize(const char* programPath)
{
    // Only the file name of argv[0] is kept, so "/build/tests/sql_tests" gives "sql_tests"; a null
    // or empty path leaves "test".
    if (programPath && *programPath)
        state().program = std::filesystem::path(programPath).filename().string();
}

void TestDatabase::finish()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.database.empty())
        return;
    // A failed drop is only printed, and the name is cleared either way.
    try {
        runOnServer("DROP DATABASE IF EXISTS " + s.database + " WITH (FORCE)");
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
    }
    s.database.clear();
}

std::string TestDatabase::name()
{
    return ensureDatabase();
}

std::string TestDatabase::conninfo()
{
    return connectionString(ensureDatabase(), "postgres");
}

std::string TestDatabase::loginConninfo()
{
    std::string user = setting("MAVREN_LOGIN_USER");
    return connectionString(ensureDatabase(), user.empty() ? "mavren_app" : user);
}

std::string TestDatabase::loginConninfo(const std::string& user)
{
    return connectionString(ensureDatabase(), user);
}

std::vector<std::string> TestDatabase::userLogins()
{
    std::string first = setting("MAVREN_LOGIN_USER");
    std::vector<std::string> logins{first.empty() ? "mavren_app" : first};
    std::string word;
    // The appended space flushes the last word. Spaces and commas both separate words, and empty
    // or duplicate words are skipped. For example, with MAVREN_LOGIN_USER unset and
    // MAVREN_USER_LOGINS "u1, u2 u1", the result is mavren_app, u1, u2.
    for (char c : setting("MAVREN_USER_LOGINS") + " ") {
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
            if (!word.empty() && std::find(logins.begin(), logins.end(), word) == logins.end())
                logins.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return logins;
}

std::string TestDatabase::otherLogin()
{
    const std::vector<std::string> logins = userLogins();
    // The second entry always differs from the first, because duplicates are skipped.
    if (logins.size() < 2)
        throw std::runtime_error("test database: MAVREN_USER_LOGINS names no second user login");
    return logins[1];
}

std::string TestDatabase::setting(const std::string& key)
{
    return settings::installationSetting(QString::fromStdString(key),
                                         QString::fromStdString(sourceDir() + "/db/settings.conf"))
        .toStdString();
}

} // namespace mavren::test
