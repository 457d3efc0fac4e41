// The translated statements run on the private cluster, over small fixtures, and return the rows
// Oracle would: tests/fixtures/oracle_sql/database/*.txt. Statements are sent as the driver sends
// them: untyped parameters, '' bound as NULL, the session set up by sessionSetupStatements(),
// a block's statements one after another in one transaction, COMMIT ending it.

#include "platform/db/oracle_sql/session_settings.h"
#include "platform/db/oracle_sql/translator.h"
#include "tests/oracle_sql/case_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/pg_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using mavren::test::PgSession;
using mavren::test::TranslatorCase;

// A statement's rows as the case files write them: columns joined by '|', Null as NULL.
std::vector<std::string> caseRows(const mavren::test::Rows& rows)
{
    std::vector<std::string> out;
    for (const auto& row : rows.data) {
        std::string line;
        for (std::size_t col = 0; col < row.size(); ++col) {
            if (col > 0)
                line += '|';
            line += row[col] ? *row[col] : "NULL";
        }
        out.push_back(line);
    }
    return out;
}

// The test database comes from the template, which has the schemas and our compatibility
// objects; a bare database gets them here.
void prepareDatabase(PgSession& db)
{
    const std::vector<std::string> base = {
        "SET client_min_messages = warning",      "CREATE EXTENSION IF NOT EXISTS orafce",
        "CREATE SCHEMA IF NOT EXISTS mavren",     "CREATE SCHEMA IF NOT EXISTS mavren_mat",
        "CREATE SCHEMA IF NOT EXISTS mavren_ven", "CREATE SCHEMA IF NOT EXISTS mavren_fis",
        "CREATE SCHEMA IF NOT EXISTS mavren_fin", "CREATE SCHEMA IF NOT EXISTS mavren_pec",
        "CREATE SCHEMA IF NOT EXISTS mavren_coop"};
    for (const std::string& sql : base)
        db.script(sql);
    if (db.query("SELECT 1 FROM pg_namespace WHERE nspname = 'mavren_compat'").size() == 0)
        db.script(mavren::test::readFile(QStringLiteral(MAVREN_SOURCE_DIR "/db/routines/00_oracle_compat.sql"))
                      .toStdString());
    for (const std::string& sql : mavren::sql::sessionSetupStatements())
        db.script(sql);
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
    PgSession db = PgSession::superuser();
    prepareDatabase(db);
    if (!c.setup.empty())
        db.script(c.setup);
    mavren::sql::Translation t;
    try {
        t = mavren::sql::translateUncached(c.oracle);
    } catch (const mavren::sql::TranslationError& e) {
        FAIL() << e.what();
    }
    db.script("BEGIN");
    std::vector<std::string> last;
    for (const auto& st : t.statements) {
        using Kind = mavren::sql::TranslatedStatement::Kind;
        if (st.kind != Kind::Sql) {
            db.script(st.kind == Kind::Commit ? "COMMIT" : "ROLLBACK");
            db.script("BEGIN");
            continue;
        }
        PgSession::Params values;
        for (const std::string& name : st.params) {
            const auto it = std::find_if(c.binds.begin(), c.binds.end(),
                                         [&](const auto& b) { return b.first == name; });
            ASSERT_NE(it, c.binds.end()) << "no value for the bind " << name;
            // The driver binds '' as NULL.
            values.push_back(it->second.empty() ? PgSession::Value() : PgSession::Value(it->second));
        }
        last = caseRows(db.query(st.text, values));
    }
    db.script("COMMIT");
    if (!c.check.empty())
        last = caseRows(db.query(c.check));
    if (c.count >= 0) {
        EXPECT_EQ(static_cast<int>(last.size()), c.count);
    }
    if (c.hasRows) {
        std::vector<std::string> want = c.rows, got = last;
        if (c.unordered) {
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
        }
        EXPECT_EQ(got, want);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, TranslatorDatabaseTest, ::testing::ValuesIn(databaseCases()),
                         [](const auto& p) { return mavren::test::caseTestName(p.param, p.index); });

} // namespace
