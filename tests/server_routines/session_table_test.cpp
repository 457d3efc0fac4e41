// mavren.mavren_session: each session sees and changes only the hand-over rows it wrote.
#include "tests/support/pg_session.h"

#include <gtest/gtest.h>

namespace mavren::test {
namespace {

using Value = PgSession::Value;
using Row = std::vector<Value>;

// The host's write and the library's read and delete of the hand-over.
const char* const kWrite = "INSERT INTO mavren.mavren_session (name, c_value, n_value) VALUES ($1, $2, $3)";
// The read keeps only names with the '*BDE*' prefix and orders by n_value, so host's rows come
// back as user name (1) before password (2), whatever order the inserts ran in.
const char* const kRead = "select name, c_value from mavren.mavren_session where name like '*BDE*%' order by n_value";
// The delete has no session condition of its own; these tests check that it still reaches only the
// caller's rows.
const char* const kDelete = "delete from mavren.mavren_session where name like '*BDE*%'";

TEST(SessionTable, RowsAreInvisibleToAnotherSession)
{
    PgSession host = PgSession::application();
    PgSession other = PgSession::application();
    host.rows(kWrite, {"*BDE*USER NAME", "mavren_app", "1"});
    host.rows(kWrite, {"*BDE*PASSWORD", "segredo", "2"});
    // Other writes a row under the same prefix, so a read that is not kept to one session would
    // give each session three rows instead of its own.
    other.rows(kWrite, {"*BDE*LANGUAGE", "2", "1"});

    EXPECT_EQ(host.rows(kRead), (std::vector<Row>{{"*BDE*USER NAME", "mavren_app"}, {"*BDE*PASSWORD", "segredo"}}));
    EXPECT_EQ(other.rows(kRead), (std::vector<Row>{{"*BDE*LANGUAGE", "2"}}));
    // Counting by value rather than by the kRead filter shows host's password row is hidden from
    // other whatever name it has.
    EXPECT_EQ(other.value("SELECT count(*) FROM mavren.mavren_session WHERE c_value = 'segredo'"), Value("0"));

    // After host deletes, its read is empty while other still has its one row, so host's delete
    // did not reach other's row.
    host.run(kDelete);
    EXPECT_TRUE(host.rows(kRead).empty());
    EXPECT_EQ(other.rows(kRead).size(), 1u);
    // Other removes its own row as well, since host's delete cannot.
    other.run(kDelete);
}

TEST(SessionTable, AnotherSessionCannotDeleteOrChangeTheRows)
{
    PgSession host = PgSession::application();
    PgSession other = PgSession::application();
    host.rows(kWrite, {"*BDE*SERVER NAME", "mavren", "1"});
    // run gives the number of affected rows; zero for the delete and for an update with no WHERE
    // shows other's statements reach none of host's rows, and host's read afterwards finds its
    // value unchanged.
    EXPECT_EQ(other.run(kDelete), 0);
    EXPECT_EQ(other.run("UPDATE mavren.mavren_session SET c_value = 'x'"), 0);
    EXPECT_EQ(host.rows(kRead), (std::vector<Row>{{"*BDE*SERVER NAME", "mavren"}}));
    host.run(kDelete);
}

TEST(SessionTable, ASessionCannotWriteRowsInAnothersName)
{
    PgSession host = PgSession::application();
    PgSession other = PgSession::application();
    // The id must be non-empty and differ from other's, or the insert below would not be writing
    // in another session's name.
    const Value hostId = host.value("SELECT mavren.id_sessao()");
    ASSERT_TRUE(hostId && !hostId->empty());
    EXPECT_NE(other.value("SELECT mavren.id_sessao()"), hostId);
    // Other names host's id explicitly; the expected SQLSTATE 42501 is PostgreSQL's
    // insufficient_privilege, and host's empty read afterwards shows that nothing was written.
    EXPECT_EQ(other
                  .error("INSERT INTO mavren.mavren_session (id_sessao, name, c_value, n_value) "
                         "VALUES ($1, '*BDE*LANGUAGE', '3', 1)",
                         {hostId})
                  .sqlState,
              "42501");
    EXPECT_TRUE(host.rows(kRead).empty());
}

TEST(SessionTable, RowsOfEndedSessionsAreRemovedByTheNextWrite)
{
    {
        // The inner scope ends with gone destroyed, and its row is left behind without a delete.
        PgSession gone = PgSession::application();
        gone.rows(kWrite, {"*BDE*PASSWORD", "esquecida", "1"});
    }
    // A superuser session does the counting, since an application session sees only its own rows.
    PgSession admin = PgSession::superuser();
    // The ended backend may take a moment to leave the activity list.
    for (int i = 0;
         i < 100 && admin.value("SELECT count(*) FROM mavren.mavren_session WHERE c_value = 'esquecida'") != Value("0");
         ++i) {
        // Each try opens a fresh session and writes, because the write is what removes rows of
        // ended sessions; it then deletes its own row so that nothing new stays. Up to 100 tries
        // allow for the ended backend still being listed.
        PgSession next = PgSession::application();
        next.rows(kWrite, {"*BDE*LANGUAGE", "1", "1"});
        next.run(kDelete);
    }
    // If the loop runs out first, this check fails instead of the test hanging.
    EXPECT_EQ(admin.value("SELECT count(*) FROM mavren.mavren_session WHERE c_value = 'esquecida'"), Value("0"));
}

TEST(SessionTable, TheLoginWithoutItsRoleCannotReachTheRows)
{
    PgSession login = PgSession::login();
    // The login without the application role is refused with 42501 instead of being handed an
    // empty result.
    EXPECT_EQ(login.error(kRead).sqlState, "42501");
}

} // namespace
} // namespace mavren::test
