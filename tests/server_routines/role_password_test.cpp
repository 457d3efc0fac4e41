// mavren.set_role_identified: the server side of "SET ROLE MAVREN_USER IDENTIFIED BY ...".
#include "tests/support/pg_session.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(s.error("SELECT mavren.set_role_identified('postgres', $1)",
                      {TestDatabase::setting("MAVREN_USER_PASSWORD")})
                  .sqlState,
              "28P01");
    EXPECT_EQ(s.value("SELECT current_user"), Value(TestDatabase::setting("MAVREN_LOGIN_USER")));
}

TEST(RolePassword, TheStoredHashesAreNotReadable)
{
    PgSession s = PgSession::application();
    EXPECT_EQ(s.error("SELECT senha_hash FROM mavren.senha_role").sqlState, "42501");
}

} // namespace
} // namespace mavren::test
