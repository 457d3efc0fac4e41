// The translated statements run on the private cluster, over small fixtures, and return the rows
// Oracle would: tests/fixtures/oracle_sql/database/*.txt. Statements are sent as the driver sends
// them: untyped parameters, '' bound as NULL, the session set up by sessionSetupStatements(),
// a block's statements one after another in one transaction, COMMIT ending it.

#include "platform/db/oracle_sql/session_settings.h"
#include "platform/db/oracle_sql/translator.h"
#include "tests/oracle_sql/case_file.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using mavren::test::TranslatorCase;

struct Result {
    bool ok = false;
    std::string error;
    std::vector<std::string> rows;
};

class Connection {
public:
    Connection()
        : m_conn(PQconnectdb(mavren::test::TestDatabase::conninfo().c_str()), &PQfinish)
    {
    }
    bool ok() const { return PQstatus(m_conn.get()) == CONNECTION_OK; }
    std::string message() const { return PQerrorMessage(m_conn.get()); }

    Result run(const std::string& sql, const std::vector<std::string>& values = {},
               const std::vector<bool>& nulls = {})
    {
        std::vector<const char*> params;
        for (std::size_t i = 0; i < values.size(); ++i)
            params.push_back(nulls[i] ? nullptr : values[i].c_str());
        std::unique_ptr<PGresult, decltype(&PQclear)> res(
            params.empty() ? PQexec(m_conn.get(), sql.c_str())
                           : PQexecParams(m_conn.get(), sql.c_str(), static_cast<int>(params.size()), nullptr,
                                          params.data(), nullptr, nullptr, 0),
            &PQclear);
        Result r;
        const auto status = PQresultStatus(res.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const char* state = PQresultErrorField(res.get(), PG_DIAG_SQLSTATE);
            r.error = std::string(PQresultErrorMessage(res.get())) + " (SQLSTATE " + (state ? state : "?") + ")\n" + sql;
            return r;
        }
        r.ok = true;
        for (int row = 0; row < PQntuples(res.get()); ++row) {
            std::string line;
            for (int col = 0; col < PQnfields(res.get()); ++col) {
                if (col > 0)
                    line += '|';
                line += PQgetisnull(res.get(), row, col) ? "NULL" : PQgetvalue(res.get(), row, col);
            }
            r.rows.push_back(line);
        }
        return r;
    }

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> m_conn;
};

std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The test database comes from the template, which has the schemas and our compatibility
// objects; a bare database gets them here.
void prepareDatabase(Connection& db)
{
    const std::vector<std::string> base = {
        "SET client_min_messages = warning", "CREATE EXTENSION IF NOT EXISTS orafce",
        "CREATE SCHEMA IF NOT EXISTS mavren", "CREATE SCHEMA IF NOT EXISTS mavren_mat",
        "CREATE SCHEMA IF NOT EXISTS mavren_ven", "CREATE SCHEMA IF NOT EXISTS mavren_fis",
        "CREATE SCHEMA IF NOT EXISTS mavren_fin", "CREATE SCHEMA IF NOT EXISTS mavren_pec",
        "CREATE SCHEMA IF NOT EXISTS mavren_coop"};
    for (const std::string& sql : base) {
        const Result r = db.run(sql);
        ASSERT_TRUE(r.ok) << r.error;
    }
    const Result has = db.run("SELECT 1 FROM pg_namespace WHERE nspname = 'mavren_compat'");
    ASSERT_TRUE(has.ok) << has.error;
    if (has.rows.empty()) {
        const Result r = db.run(readFile(std::filesystem::path(MAVREN_SOURCE_DIR) / "db/routines/00_oracle_compat.sql"));
        ASSERT_TRUE(r.ok) << r.error;
    }
    for (const std::string& sql : mavren::sql::sessionSetupStatements()) {
        const Result r = db.run(sql);
        ASSERT_TRUE(r.ok) << r.error;
    }
}

std::vector<TranslatorCase> databaseCases()
{
    return mavren::test::readCases(std::filesystem::path(MAVREN_FIXTURES_DIR) / "oracle_sql" / "database");
}

class TranslatorDatabaseTest : public ::testing::TestWithParam<TranslatorCase> {};

TEST_P(TranslatorDatabaseTest, ReturnsOraclesRows)
{
    const TranslatorCase& c = GetParam();
    SCOPED_TRACE(c.file + ": " + c.name);
    Connection db;
    ASSERT_TRUE(db.ok()) << db.message();
    prepareDatabase(db);
    if (!c.setup.empty()) {
        const Result r = db.run(c.setup);
        ASSERT_TRUE(r.ok) << r.error;
    }
    mavren::sql::Translation t;
    try {
        t = mavren::sql::translateUncached(c.oracle);
    } catch (const mavren::sql::TranslationError& e) {
        FAIL() << e.what();
    }
    ASSERT_TRUE(db.run("BEGIN").ok);
    Result last;
    for (const auto& st : t.statements) {
        using Kind = mavren::sql::TranslatedStatement::Kind;
        if (st.kind != Kind::Sql) {
            ASSERT_TRUE(db.run(st.kind == Kind::Commit ? "COMMIT" : "ROLLBACK").ok);
            ASSERT_TRUE(db.run("BEGIN").ok);
            continue;
        }
        std::vector<std::string> values;
        std::vector<bool> nulls;
        for (const std::string& name : st.params) {
            const auto it = std::find_if(c.binds.begin(), c.binds.end(), [&](const auto& b) { return b.first == name; });
            ASSERT_NE(it, c.binds.end()) << "no value for the bind " << name;
            values.push_back(it->second);
            nulls.push_back(it->second.empty()); // the driver binds '' as NULL
        }
        last = db.run(st.text, values, nulls);
        ASSERT_TRUE(last.ok) << last.error;
    }
    ASSERT_TRUE(db.run("COMMIT").ok);
    if (!c.check.empty()) {
        last = db.run(c.check);
        ASSERT_TRUE(last.ok) << last.error;
    }
    if (c.count >= 0) {
        EXPECT_EQ(static_cast<int>(last.rows.size()), c.count);
    }
    if (c.hasRows) {
        std::vector<std::string> want = c.rows, got = last.rows;
        if (c.unordered) {
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
        }
        EXPECT_EQ(got, want);
    }
}

std::string caseName(const ::testing::TestParamInfo<TranslatorCase>& info)
{
    std::string name = info.param.file + "_" + info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Files, TranslatorDatabaseTest, ::testing::ValuesIn(databaseCases()), caseName);

} // namespace
