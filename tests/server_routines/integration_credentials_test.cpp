// The integration API's credentials: kept from every application session, the role's
// included; only the holder of the role's password gets them, through the server's routine.
#include "tests/support/pg_session.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

namespace mavren::test {
namespace {

using Value = PgSession::Value;

// Each test starts from exactly one API row, whose password is the string the tests then search
// for in every error text.
class IntegrationCredentials : public ::testing::Test {
protected:
    // The log and resource rows are removed before the API rows, and all three tables are left
    // with only the row inserted below.
    void SetUp() override
    {
        PgSession admin = PgSession::superuser();
        admin.rows("DELETE FROM mavren_mat.integracao_log");
        admin.rows("DELETE FROM mavren_mat.integracao_recurso");
        admin.rows("DELETE FROM mavren_mat.integracao_api");
        admin.rows("INSERT INTO mavren_mat.integracao_api VALUES (1, 'ZelmarWebhooks', 'http://127.0.0.1:1', "
                   "'zelmar', 's3gr3d0-da-api')");
    }
};

// Each statement names a secret column: selecting it directly, through `*`, through a LIKE
// predicate that would answer yes or no about the password, or through UPDATE ... RETURNING. All
// must be refused as 42501, with no part of the secret in the message.
TEST_F(IntegrationCredentials, AreNotSelectableAsTheLoginWithTheRoleEntered)
{
    PgSession s = PgSession::application();
    ASSERT_EQ(s.value("SELECT current_user"), Value("mavren_user"));
    for (const char* sql : {"SELECT senha FROM mavren_mat.integracao_api",
                            "SELECT usuario FROM mavren_mat.integracao_api", "SELECT * FROM mavren_mat.integracao_api",
                            "SELECT count(*) FROM mavren_mat.integracao_api WHERE senha LIKE 's%'",
                            "UPDATE mavren_mat.integracao_api SET url = url RETURNING senha"}) {
        const PgSession::Error e = s.error(sql);
        EXPECT_EQ(e.sqlState, "42501") << sql;
        EXPECT_EQ(e.message.find("s3gr3d0"), std::string::npos) << e.message;
    }
    // What the list of APIs and the switch read stays readable.
    EXPECT_EQ(s.value("SELECT nome || ' ' || url FROM mavren_mat.integracao_api"),
              Value("ZelmarWebhooks http://127.0.0.1:1"));
}

// The API name is passed in capitals while the stored name is mixed case, so the lookup must
// ignore case. A wrong password and a Null are both refused as 28P01, the invalid-password state,
// without the secret in the message.
TEST_F(IntegrationCredentials, TheRoutineWantsTheRolesPassword)
{
    PgSession s = PgSession::application();
    for (const Value& wrong : {Value("Errada#2024"), Value(std::nullopt)}) {
        const PgSession::Error e = s.error(
            "SELECT senha FROM mavren_mat.integration_api_credentials('ZELMARWEBHOOKS', $1)", {wrong});
        EXPECT_EQ(e.sqlState, "28P01");
        EXPECT_EQ(e.message.find("s3gr3d0"), std::string::npos) << e.message;
    }
    EXPECT_EQ(
        s.value("SELECT usuario || ':' || senha FROM mavren_mat.integration_api_credentials('ZELMARWEBHOOKS', $1)",
                {TestDatabase::setting("MAVREN_USER_PASSWORD")}),
        Value("zelmar:s3gr3d0-da-api"));
    // A login without the role may not call it at all.
    PgSession login = PgSession::login();
    // The plain login, before the role is enabled, is refused by privilege (42501) even with the
    // right password, so the password check is never reached.
    EXPECT_EQ(login
                  .error("SELECT * FROM mavren_mat.integration_api_credentials('ZELMARWEBHOOKS', $1)",
                         {TestDatabase::setting("MAVREN_USER_PASSWORD")})
                  .sqlState,
              "42501");
}

} // namespace
} // namespace mavren::test
