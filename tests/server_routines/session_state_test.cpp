// Company, program, rights and national-language settings as state of the database session.
#include "tests/support/pg_session.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

namespace mavren::test {
namespace {

using Value = PgSession::Value;

// All tests run against shared rows that the whole suite inserts once: two companies, four
// programs, the login's denials and one company link for the login.
class SessionState : public ::testing::Test {
protected:
    // ON CONFLICT DO NOTHING lets reruns and fixtures derived from this one skip rows that are
    // already there. As a side effect, rows left with different values by an earlier run are not
    // overwritten.
    static void SetUpTestSuite()
    {
        PgSession admin = PgSession::superuser();
        admin.rows("INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social) VALUES (11, 'Norte'), (12, 'Sul') "
                   "ON CONFLICT DO NOTHING");
        admin.rows("INSERT INTO mavren.programa (codigo_programa, nome) VALUES (501, 'Negado'), (502, 'Livre'), "
                   "(503, 'Sem valor'), (504, 'Sem linha') ON CONFLICT DO NOTHING");
        // Denials of the login: 501 all denied, 502 all allowed, 503 Null; 504 has no row.
        // Another user's denial of 502 must not reach the login.
        admin.rows("INSERT INTO mavren.restricao_programa (usuario, codigo_programa, no_insert, no_update, no_delete) "
                   "VALUES ($1, 501, 1, 1, 1), ($1, 502, 0, 0, 0), ($1, 503, NULL, NULL, NULL), "
                   "('outro_usuario', 502, 1, 1, 1) ON CONFLICT DO NOTHING",
                   {TestDatabase::setting("MAVREN_LOGIN_USER")});
        // The login is linked to company 11 only. Company 12 exists but is not the login's, which
        // is the difference the permission test checks.
        admin.rows(
            "INSERT INTO mavren.usuario_empresa (usuario, codigo_empresa) VALUES ($1, 11) ON CONFLICT DO NOTHING",
            {TestDatabase::setting("MAVREN_LOGIN_USER")});
    }
};

// The company is kept per database session. Two sessions of the same login keep separate values,
// and changing one never moves the other.
TEST_F(SessionState, CompanyIsKeptPerSessionForTwoSessionsAtOnce)
{
    PgSession a = PgSession::application();
    PgSession b = PgSession::application();
    a.rows("SELECT mavren.pkg_mavren__set_empresa($1)", {"11"});
    b.rows("SELECT mavren.pkg_mavren__set_empresa($1)", {"12"});
    EXPECT_EQ(a.value("SELECT mavren.pkg_mavren__get_empresa()"), Value("11"));
    EXPECT_EQ(b.value("SELECT mavren.pkg_mavren__get_empresa()"), Value("12"));

    // After `a` switches to 12 both sessions read 12, and `b` switching back to 11 still leaves
    // `a` at 12.
    a.rows("SELECT mavren.pkg_mavren__set_empresa($1)", {"12"});
    EXPECT_EQ(a.value("SELECT mavren.pkg_mavren__get_empresa()"), Value("12"));
    EXPECT_EQ(b.value("SELECT mavren.pkg_mavren__get_empresa()"), Value("12"));
    b.rows("SELECT mavren.pkg_mavren__set_empresa($1)", {"11"});
    EXPECT_EQ(a.value("SELECT mavren.pkg_mavren__get_empresa()"), Value("12"));
}

// There is no default company before the first set. A value set inside an explicit transaction
// outlives its COMMIT, so it is session state and not transaction-local.
TEST_F(SessionState, CompanyIsNullUntilSetAndSurvivesTheCommit)
{
    PgSession s = PgSession::application();
    EXPECT_EQ(s.value("SELECT mavren.pkg_mavren__get_empresa()"), std::nullopt);
    s.rows("BEGIN");
    s.rows("SELECT mavren.pkg_mavren__set_empresa($1)", {"11"});
    s.rows("COMMIT");
    EXPECT_EQ(s.value("SELECT mavren.pkg_mavren__get_empresa()"), Value("11"));
}

// One program setting and the value that all three denial getters must return for it.
struct RightsCase {
    const char* program; // nullptr: the host set no program
    Value expected;      // of each of get_no_insert / get_no_update / get_no_delete
};

// Derives from `SessionState` so that the suite's setup rows are in place for the parameterised
// cases too.
class Rights : public SessionState, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(Rights, AreTheDenialsOfTheLoginInTheCurrentProgram)
{
    const RightsCase& c = GetParam();
    PgSession s = PgSession::application();
    // With a null `program`, set_programa is never called, so the session has no current program.
    if (c.program)
        s.rows("SELECT mavren.pkg_mavren__set_programa($1)", {c.program});
    const auto row = s.rows("SELECT mavren.pkg_mavren__get_no_insert(), mavren.pkg_mavren__get_no_update(), "
                            "mavren.pkg_mavren__get_no_delete()");
    ASSERT_EQ(row.size(), 1u);
    // The three getters are read in a single statement. With the setup's rows, each program has
    // the same value in all three columns.
    EXPECT_EQ(row[0], (std::vector<Value>{c.expected, c.expected, c.expected}));
}

// Program 501 gives "1" and 502 gives "0", even though another user denies 502. A Null column
// (503), a missing row (504) and no program at all each give Null, not "0".
INSTANTIATE_TEST_SUITE_P(Programs, Rights,
                         ::testing::Values(RightsCase{"501", Value("1")}, RightsCase{"502", Value("0")},
                                           RightsCase{"503", std::nullopt}, RightsCase{"504", std::nullopt},
                                           RightsCase{nullptr, std::nullopt}));

// The denials follow the last `set_programa` call of the session, so switching from 501 to 502
// turns `no_delete` from 1 to 0.
TEST_F(SessionState, RightsFollowTheProgramTheHostSetsLast)
{
    PgSession s = PgSession::application();
    s.rows("SELECT mavren.pkg_mavren__set_programa($1)", {"501"});
    EXPECT_EQ(s.value("SELECT mavren.pkg_mavren__get_no_delete()"), Value("1"));
    s.rows("SELECT mavren.pkg_mavren__set_programa($1)", {"502"});
    EXPECT_EQ(s.value("SELECT mavren.pkg_mavren__get_no_delete()"), Value("0"));
}

// The role may not read or remove its own denials. It also may not link itself to company 12,
// which would widen `permissao_empresa`.
TEST_F(SessionState, TheApplicationCannotReadOrChangeItsOwnDenials)
{
    PgSession s = PgSession::application();
    EXPECT_EQ(s.error("SELECT * FROM mavren.restricao_programa").sqlState, "42501");
    EXPECT_EQ(s.error("DELETE FROM mavren.restricao_programa").sqlState, "42501");
    EXPECT_EQ(
        s.error("INSERT INTO mavren.usuario_empresa (usuario, codigo_empresa) VALUES (session_user, 12)").sqlState,
        "42501");
}

// The answer is "1" only for a company linked to the login. An existing but unlinked company (12)
// and a company that does not exist (999) both give "0".
TEST_F(SessionState, CompanyPermissionIsOneOnlyForTheLoginsCompanies)
{
    PgSession s = PgSession::application();
    EXPECT_EQ(s.value("SELECT mavren.permissao_empresa($1)", {"11"}), Value("1"));
    EXPECT_EQ(s.value("SELECT mavren.permissao_empresa($1)", {"12"}), Value("0"));
    EXPECT_EQ(s.value("SELECT mavren.permissao_empresa($1)", {"999"}), Value("0"));
}

// After `set_nls_parameters` the session holds the custom settings, and a day-first literal such
// as '25/12/2024' reads as 25 December. The timestamp still comes back in ISO form.
TEST_F(SessionState, NlsParametersAreSetForTheSession)
{
    PgSession s = PgSession::application();
    PgSession other = PgSession::application();
    s.rows("SELECT mavren.set_nls_parameters()");
    EXPECT_EQ(s.value("SELECT current_setting('mavren.nls_numeric_characters')"), Value(",."));
    EXPECT_EQ(s.value("SELECT current_setting('mavren.nls_date_format')"), Value("DD/MM/YYYY"));
    EXPECT_EQ(s.value("SELECT '25/12/2024'::timestamp(0)"), Value("2024-12-25 00:00:00"));
    // With missing_ok set to true, `current_setting` returns Null for a setting that was never
    // defined. So a session that did not make the call has no NLS setting at all, not an inherited
    // one.
    EXPECT_EQ(other.value("SELECT current_setting('mavren.nls_date_format', true)"), std::nullopt);
}

} // namespace
} // namespace mavren::test
