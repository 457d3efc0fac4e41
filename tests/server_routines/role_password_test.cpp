// mavren.set_role_identified: the server side of "SET ROLE MAVREN_USER IDENTIFIED BY ...", and
// the user logins that are not members of the role.
#include "tests/support/pg_session.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace mavren::test {
namespace {

using Value = PgSession::Value;

TEST(RolePassword, TheRightPasswordEnablesTheRole)
{
    PgSession s = PgSession::login();
    EXPECT_EQ(s.value("SELECT current_user"), Value(TestDatabase::setting("MAVREN_LOGIN_USER")));
    s.rows("SELECT mavren.set_role_identified('MAVREN_USER', $1)", {TestDatabase::setting("MAVREN_USER_PASSWORD")});
    EXPECT_EQ(s.value("SELECT current_user"), Value("mavren_user"));
    EXPECT_EQ(s.value("SELECT session_user"), Value(TestDatabase::setting("MAVREN_LOGIN_USER")));
    EXPECT_EQ(s.value("SELECT count(*) FROM mavren.mavren_session"), Value("0"));
}

TEST(RolePassword, AWrongPasswordIsRefusedWithoutNamingIt)
{
    const std::string right = TestDatabase::setting("MAVREN_USER_PASSWORD");
    ASSERT_FALSE(right.empty());
    for (const std::string& wrong : {std::string("Errada#2024"), right + "x", std::string()}) {
        PgSession s = PgSession::login();
        const PgSession::Error e = s.error("SELECT mavren.set_role_identified('MAVREN_USER', $1)", {wrong});
        EXPECT_EQ(e.sqlState, "28P01");
        EXPECT_NE(e.message.find("MAVREN_USER"), std::string::npos) << e.message;
        if (!wrong.empty()) {
            EXPECT_EQ(e.message.find(wrong), std::string::npos) << e.message;
        }
        EXPECT_EQ(e.message.find(right), std::string::npos) << e.message;
        EXPECT_EQ(s.value("SELECT current_user"), Value(TestDatabase::setting("MAVREN_LOGIN_USER")));
    }
}

TEST(RolePassword, ANullPasswordOrAnUnknownRoleIsRefused)
{
    PgSession s = PgSession::login();
    EXPECT_EQ(s.error("SELECT mavren.set_role_identified('MAVREN_USER', $1)", {std::nullopt}).sqlState, "28P01");
    EXPECT_EQ(
        s.error("SELECT mavren.set_role_identified('postgres', $1)", {TestDatabase::setting("MAVREN_USER_PASSWORD")})
            .sqlState,
        "28P01");
    EXPECT_EQ(s.value("SELECT current_user"), Value(TestDatabase::setting("MAVREN_LOGIN_USER")));
}

// Each ERP user has a login of its own, and none is a member of the role: without the password
// a plain SET ROLE gets nothing.
TEST(RolePassword, NoUserLoginIsAMemberOrCanSetTheRoleWithoutThePassword)
{
    const std::vector<std::string> logins = TestDatabase::userLogins();
    ASSERT_GE(logins.size(), 2u);
    PgSession admin = PgSession::superuser();
    for (const std::string& login : logins) {
        EXPECT_EQ(admin.value("SELECT count(*) FROM pg_auth_members m JOIN pg_roles r ON r.oid = m.member "
                              "WHERE m.roleid = 'mavren_user'::regrole AND r.rolname = $1",
                              {login}),
                  Value("0"))
            << login;
        PgSession s(TestDatabase::loginConninfo(login));
        EXPECT_EQ(s.value("SELECT session_user"), Value(login));
        EXPECT_EQ(s.error("SET ROLE mavren_user").sqlState, "42501") << login;
        EXPECT_EQ(s.error("SELECT set_config('role', 'mavren_user', false)").sqlState, "42501") << login;
        EXPECT_EQ(s.value("SELECT current_user"), Value(login));
    }
}

// The membership the password gives exists only inside the enabling statement's own
// transaction: another session of the same login never sees it, and nothing of it is left.
TEST(RolePassword, TheMembershipNeverReachesAnotherSessionOrOutlivesTheStatement)
{
    const std::string password = TestDatabase::setting("MAVREN_USER_PASSWORD");
    PgSession a = PgSession::login();
    PgSession b = PgSession::login();
    // A wait on a's uncommitted catalog rows would show as a cancelled statement, not a hang.
    b.rows("SET statement_timeout = 10000");
    a.rows("BEGIN");
    a.rows("SELECT mavren.set_role_identified('MAVREN_USER', $1)", {password});
    EXPECT_EQ(a.value("SELECT current_user"), Value("mavren_user"));
    EXPECT_EQ(b.error("SET ROLE mavren_user").sqlState, "42501");
    // Enabling in b while a's transaction is still open does not wait for it.
    b.rows("SELECT mavren.set_role_identified('MAVREN_USER', $1)", {password});
    EXPECT_EQ(b.value("SELECT current_user"), Value("mavren_user"));
    a.rows("COMMIT");

    EXPECT_EQ(a.value("SELECT current_user"), Value("mavren_user"));
    EXPECT_EQ(PgSession::superuser().value("SELECT count(*) FROM pg_roles WHERE rolname LIKE 'mavren\\_sessao\\_%'"),
              Value("0"));
    // Once dropped, the role does not come back without the password.
    a.rows("RESET ROLE");
    EXPECT_EQ(a.error("SET ROLE mavren_user").sqlState, "42501");
}

// A client that has the password and calls the granting routine on its own, leaving out the
// end, still leaves no membership once its transaction ends.
TEST(RolePassword, ACallerThatSkipsTheEndIsLeftWithoutMembershipAtCommit)
{
    PgSession s = PgSession::login();
    s.rows("SELECT mavren.concede_papel('MAVREN_USER', $1)", {TestDatabase::setting("MAVREN_USER_PASSWORD")});
    EXPECT_EQ(s.error("SET ROLE mavren_user").sqlState, "42501");
    EXPECT_EQ(PgSession::superuser().value("SELECT count(*) FROM pg_roles WHERE rolname LIKE 'mavren\\_sessao\\_%'"),
              Value("0"));
    EXPECT_EQ(s.error("SELECT mavren.concede_papel('MAVREN_USER', 'errada')").sqlState, "28P01");
}

// The enabled role is the session's: a statement that drops back to the login inside its own
// savepoint gets the role back when the savepoint is undone, as the read-only frame does.
TEST(RolePassword, TheRoleComesBackWhenASavepointThatDroppedItIsUndone)
{
    PgSession s = PgSession::application();
    s.rows("BEGIN");
    s.rows("SAVEPOINT x");
    s.rows("SELECT set_config('role', 'none', true)");
    EXPECT_EQ(s.value("SELECT current_user"), Value(TestDatabase::setting("MAVREN_LOGIN_USER")));
    s.rows("ROLLBACK TO SAVEPOINT x");
    EXPECT_EQ(s.value("SELECT current_user"), Value("mavren_user"));
    s.rows("COMMIT");
    EXPECT_EQ(s.value("SELECT count(*) FROM mavren.mavren_session"), Value("0"));
}

TEST(RolePassword, TheStoredHashesAreNotReadable)
{
    PgSession s = PgSession::application();
    EXPECT_EQ(s.error("SELECT senha_hash FROM mavren.senha_role").sqlState, "42501");
}

// The comparison itself answers nobody but the routines that enable the role: a login that
// could call it would have a yes/no oracle for the password, without any pause.
TEST(RolePassword, TheComparisonIsRefusedToEveryLoginAndToTheRole)
{
    const std::string right = TestDatabase::setting("MAVREN_USER_PASSWORD");
    std::vector<PgSession> sessions;
    sessions.push_back(PgSession::login());
    sessions.push_back(PgSession::application());
    for (PgSession& s : sessions) {
        EXPECT_EQ(s.error("SELECT mavren.confere_senha_role('MAVREN_USER', $1)", {right}).sqlState, "42501");
        EXPECT_EQ(s.error("SELECT mavren.check_role_password('MAVREN_USER', $1)", {right}).sqlState, "42501");
    }
}

// A wrong password costs a second, and the attempts of one login wait for each other: two
// sessions trying at once take two seconds between them, however many sessions there are.
// The right password is not held back by an earlier failure.
TEST(RolePassword, WrongPasswordsArePacedAcrossTheSessionsOfALogin)
{
    using Clock = std::chrono::steady_clock;
    const auto attempt = [](std::string* state) {
        PgSession s = PgSession::login();
        *state = s.error("SELECT mavren.set_role_identified('MAVREN_USER', 'Errada#2024')").sqlState;
    };
    {
        std::string state;
        const Clock::time_point start = Clock::now();
        attempt(&state);
        EXPECT_EQ(state, "28P01");
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1000));
    }
    std::string first;
    std::string second;
    const Clock::time_point start = Clock::now();
    std::thread a(attempt, &first);
    std::thread b(attempt, &second);
    a.join();
    b.join();
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(2000)) << "the two attempts ran side by side";
    EXPECT_EQ(first, "28P01");
    EXPECT_EQ(second, "28P01");

    // Nothing of the pause is left: the right password is taken at once.
    PgSession s = PgSession::login();
    const Clock::time_point right = Clock::now();
    s.rows("SELECT mavren.set_role_identified('MAVREN_USER', $1)", {TestDatabase::setting("MAVREN_USER_PASSWORD")});
    EXPECT_LT(Clock::now() - right, std::chrono::milliseconds(1000));
    EXPECT_EQ(s.value("SELECT current_user"), Value("mavren_user"));
}

} // namespace
} // namespace mavren::test
