// The session hand-over through the real library, loaded with dlopen as the host loads it.
#include "tests/support/db_session.h"
#include "tests/boundary/library_host.h"

#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/ui/language_dispatcher.h"
#include "platform/ui/library_application.h"
#include "tests/support/test_database.h"

#include <QWidget>

#include <gtest/gtest.h>

using mavren::test::DbSession;
using mavren::test::LibraryHost;

namespace {

// SetUp takes the one LibraryHost of the whole program and opens a fresh, prepared host session
// for every test. Library state, such as its parameters and language, carries over from earlier
// tests.
class HandOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        library = &LibraryHost::instance();
        host = DbSession::host();
    }

    // The parameter list the last DBSync left on the library's database component.
    QStringList params() const { return LibraryHost::libraryDatabase()->params(); }

    qlonglong handOverRowsSeenBy(DbSession& client) const
    {
        // Counts only the rows visible to that session's transaction. Another session does not see
        // inserts or deletes that are not yet committed.
        return client.value(QStringLiteral("select count(*) from mavren.mavren_session where name like '*BDE*%'"))
            .toLongLong();
    }

    LibraryHost* library = nullptr;
    std::unique_ptr<DbSession> host;
};

TEST_F(HandOver, ReadsRowsInNValueOrderAndDeletesThem)
{
    // The rows are written out of order (3, 1, 2) so the expected list proves the sort by n_value.
    mavren::test::writeHandOverRow(*host, QStringLiteral("LANGUAGE"), QStringLiteral("1"), 3);
    mavren::test::writeHandOverRow(*host, QStringLiteral("USER NAME"), QStringLiteral("mavren_app"), 1);
    mavren::test::writeHandOverRow(*host, QStringLiteral("SERVER NAME"), QStringLiteral("mavren"), 2);

    library->DBSync(host->connection());

    // Each row comes out as "name=value" with the mark stripped: USER NAME (1), SERVER NAME (2),
    // LANGUAGE (3).
    EXPECT_EQ(params(),
              (QStringList{QStringLiteral("USER NAME=mavren_app"), QStringLiteral("SERVER NAME=mavren"),
                           QStringLiteral("LANGUAGE=1")}));
    EXPECT_EQ(handOverRowsSeenBy(*host), 0);
    auto* database = LibraryHost::libraryDatabase();
    EXPECT_TRUE(database->isOpen());
    EXPECT_TRUE(database->isAdopted());
    EXPECT_EQ(database->connection(), host->connection());
}

TEST_F(HandOver, RemovesEveryMarkCaseSensitively)
{
    // These names already start with the mark, so they are stored as given. Each uppercase "*BDE*"
    // is then removed, while "*bde*" survives.
    mavren::test::writeHandOverRow(*host, QStringLiteral("*BDE*USER *BDE*NAME"), QStringLiteral("a"), 1);
    mavren::test::writeHandOverRow(*host, QStringLiteral("*BDE*X*bde*Y"), QStringLiteral("b"), 2);

    library->DBSync(host->connection());

    EXPECT_EQ(params(), (QStringList{QStringLiteral("USER NAME=a"), QStringLiteral("X*bde*Y=b")}));
}

TEST_F(HandOver, NullValueGivesAnEmptyValue)
{
    mavren::test::writeHandOverRow(*host, QStringLiteral("PASSWORD"), QVariant(), 1);

    library->DBSync(host->connection());

    // A Null c_value still yields an entry, with nothing after "=".
    EXPECT_EQ(params(), QStringList{QStringLiteral("PASSWORD=")});
}

TEST_F(HandOver, DuplicateNamesStayAndTheSmallerNValueAnswers)
{
    mavren::test::writeHandOverRow(*host, QStringLiteral("USER NAME"), QStringLiteral("segundo"), 2);
    mavren::test::writeHandOverRow(*host, QStringLiteral("USER NAME"), QStringLiteral("primeiro"), 1);

    library->DBSync(host->connection());

    // Both rows with the same name stay in n_value order. The lookup by name answers with the
    // first one, "primeiro".
    EXPECT_EQ(params(), (QStringList{QStringLiteral("USER NAME=primeiro"), QStringLiteral("USER NAME=segundo")}));
    EXPECT_EQ(LibraryHost::libraryDatabase()->param(QStringLiteral("USER NAME")), QStringLiteral("primeiro"));
}

TEST_F(HandOver, RowsOfOtherNamesAreLeftAlone)
{
    mavren::test::writeHandOverRow(*host, QStringLiteral("LANGUAGE"), QStringLiteral("2"), 1);
    // Inserted directly, because writeHandOverRow would add the mark; an unmarked row is neither
    // read nor deleted.
    host->run(QStringLiteral("INSERT INTO mavren.mavren_session (name, c_value, n_value) VALUES ('OUTRO', 'x', 0)"));

    library->DBSync(host->connection());

    EXPECT_EQ(params(), QStringList{QStringLiteral("LANGUAGE=2")});
    EXPECT_EQ(host->value(QStringLiteral("select count(*) from mavren.mavren_session where name = 'OUTRO'")).toInt(),
              1);
}

// The deletion belongs to the host's transaction: the library commits nothing.
TEST_F(HandOver, DeletesWithoutCommitSoAHostRollbackBringsTheRowsBack)
{
    mavren::test::writeHandOverRow(*host, QStringLiteral("USER NAME"), QStringLiteral("mavren_app"), 1);
    mavren::test::writeHandOverRow(*host, QStringLiteral("LANGUAGE"), QStringLiteral("3"), 2);
    // Committed so the superuser's session can see the two rows before DBSync.
    host->commit();
    auto observer = DbSession::superuser();
    ASSERT_EQ(handOverRowsSeenBy(*observer), 2);

    library->DBSync(host->connection());

    EXPECT_EQ(handOverRowsSeenBy(*host), 0);
    // The delete is pending in the host's transaction, which still has to commit or roll back.
    EXPECT_TRUE(host->connection()->pendingWork());
    observer->rollback(); // a fresh snapshot
    EXPECT_EQ(handOverRowsSeenBy(*observer), 2) << "the deletion must not be committed";

    host->rollback();

    EXPECT_EQ(handOverRowsSeenBy(*host), 2);
    observer->rollback();
    EXPECT_EQ(handOverRowsSeenBy(*observer), 2);
    // The inserts were committed, so after the rollback they would reach later tests; this removes
    // every row and commits.
    host->run(QStringLiteral("delete from mavren.mavren_session"));
    host->commit();
}

// name becomes the test's suffix, row chooses whether a LANGUAGE row is written at all, and
// expected is the dispatcher's active language after DBSync.
struct LanguageCase {
    const char* name;
    QVariant value; // invalid: no LANGUAGE row
    bool row;
    int expected;
};

class HandOverLanguage : public HandOver, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(HandOverLanguage, SetsTheInterfaceLanguage)
{
    const LanguageCase& c = GetParam();
    // Start from another language, so that each case shows a change.
    LibraryHost::languageDispatcher()->setActiveLanguage(c.expected == 3 ? 2 : 3);
    // A USER NAME row comes first at n_value 1, so the LANGUAGE row sits at 2 beside another
    // parameter.
    mavren::test::writeHandOverRow(*host, QStringLiteral("USER NAME"), QStringLiteral("mavren_app"), 1);
    if (c.row)
        mavren::test::writeHandOverRow(*host, QStringLiteral("LANGUAGE"), c.value, 2);

    library->DBSync(host->connection());

    EXPECT_EQ(LibraryHost::language(), c.expected);
}

// Values that are not numbers, empty or Null, and a missing row, all end at 1. "7" is passed on as
// 7 without a range check.
INSTANTIATE_TEST_SUITE_P(Values, HandOverLanguage,
                         ::testing::Values(LanguageCase{"Portuguese", QStringLiteral("1"), true, 1},
                                           LanguageCase{"Spanish", QStringLiteral("2"), true, 2},
                                           LanguageCase{"English", QStringLiteral("3"), true, 3},
                                           LanguageCase{"NotANumber", QStringLiteral("x"), true, 1},
                                           LanguageCase{"Empty", QStringLiteral(""), true, 1},
                                           LanguageCase{"Null", QVariant(), true, 1},
                                           LanguageCase{"Missing", QVariant(), false, 1},
                                           LanguageCase{"OutsideTheRangeIsPassedOn", QStringLiteral("7"), true, 7}),
                         [](const ::testing::TestParamInfo<LanguageCase>& p) { return std::string(p.param.name); });

TEST_F(HandOver, SecondDBSyncWithoutNewRowsEmptiesTheParametersAndResetsTheLanguage)
{
    mavren::test::writeHandOverRow(*host, QStringLiteral("USER NAME"), QStringLiteral("mavren_app"), 1);
    mavren::test::writeHandOverRow(*host, QStringLiteral("LANGUAGE"), QStringLiteral("3"), 2);
    library->DBSync(host->connection());
    ASSERT_EQ(LibraryHost::language(), 3);

    // The first call deleted the rows, so this call reads none. The list empties and the language
    // falls back to 1, as in the Missing case.
    library->DBSync(host->connection());

    EXPECT_TRUE(params().isEmpty());
    EXPECT_EQ(LibraryHost::language(), 1);
    EXPECT_TRUE(LibraryHost::libraryDatabase()->isOpen());
}

TEST_F(HandOver, LaterRowsReplaceTheWholeList)
{
    mavren::test::writeHandOverRow(*host, QStringLiteral("USER NAME"), QStringLiteral("a"), 1);
    mavren::test::writeHandOverRow(*host, QStringLiteral("PASSWORD"), QStringLiteral("b"), 2);
    library->DBSync(host->connection());
    mavren::test::writeHandOverRow(*host, QStringLiteral("LANGUAGE"), QStringLiteral("2"), 1);

    library->DBSync(host->connection());

    // n_value 1 is reused without a clash. The rows of the first call were deleted, so only the
    // new one remains.
    EXPECT_EQ(params(), QStringList{QStringLiteral("LANGUAGE=2")});
}

// The library's queries run in the host's session: its company, its transaction.
TEST_F(HandOver, QueriesRunInTheHostsSession)
{
    // A second prepared session whose company is 2 and whose backend differs from the fixture's
    // host.
    auto other = DbSession::host(2);
    library->DBSync(other->connection());

    auto* database = LibraryHost::libraryDatabase();
    // The same backend pid shows the library works on the session it was handed, not on a
    // connection of its own.
    EXPECT_EQ(database->connection()->backendPid(), other->connection()->backendPid());
    EXPECT_EQ(other->value(QStringLiteral("select MAVREN.PKG_MAVREN.Get_Empresa EMPRESA from dual")).toInt(), 2);
}

TEST_F(HandOver, HandleOfAnotherSessionFailsAndLeavesTheDatabaseClosed)
{
    mavren::test::writeHandOverRow(*host, QStringLiteral("LANGUAGE"), QStringLiteral("2"), 1);
    library->DBSync(host->connection());
    ASSERT_EQ(LibraryHost::language(), 2);
    const QStringList before = params();

    // A separately opened session with its own connection, named "Outra", prepared like the host.
    DbSession foreign(mavren::test::TestDatabase::loginConninfo(), QStringLiteral("Outra"));
    foreign.prepareHostSession();
    mavren::test::writeHandOverRow(foreign, QStringLiteral("LANGUAGE"), QStringLiteral("3"), 1);

    try {
        library->DBSync(foreign.connection());
        FAIL() << "DBSync accepted a handle of another session";
    } catch (const mavren::db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "Database handle owned by a different session");
    }

    auto* database = LibraryHost::libraryDatabase();
    EXPECT_FALSE(database->isOpen());
    EXPECT_EQ(database->connection(), nullptr);
    // The failed call closes and unbinds the database, but the list and language of the earlier
    // call stay.
    EXPECT_EQ(params(), before);
    EXPECT_EQ(LibraryHost::language(), 2);
    EXPECT_TRUE(LibraryHost::application()->handleAllocated());
    EXPECT_TRUE(LibraryHost::application()->hasExceptionHandler());
    // The foreign session sees its own uncommitted row, so the count stays 1.
    EXPECT_EQ(handOverRowsSeenBy(foreign), 1) << "nothing was read or deleted";
}

// A session table the host's session cannot read (no role enabled): the error reaches the
// host, the database stays bound with its previous parameters, the language stays.
TEST_F(HandOver, UnreadableSessionTableLeavesTheDatabaseBoundWithItsPreviousParameters)
{
    mavren::test::writeHandOverRow(*host, QStringLiteral("LANGUAGE"), QStringLiteral("3"), 1);
    library->DBSync(host->connection());
    const QStringList before = params();
    // Opened on the login connection but never prepared, so no role is enabled.
    DbSession withoutRole(mavren::test::TestDatabase::loginConninfo());

    EXPECT_THROW(library->DBSync(withoutRole.connection()), mavren::db::DatabaseError);

    auto* database = LibraryHost::libraryDatabase();
    EXPECT_TRUE(database->isOpen());
    // Unlike a foreign handle, this failure leaves the database open and bound to the new
    // connection.
    EXPECT_EQ(database->connection(), withoutRole.connection());
    EXPECT_EQ(params(), before);
    EXPECT_EQ(LibraryHost::language(), 3);
}

// The hand-over rows are read, then their delete fails: the error reaches the host and the
// rows read are not applied.
TEST_F(HandOver, AFailingDeleteOfTheRowsReachesTheHostAndAppliesNothing)
{
    // Found unqualified through argument-dependent lookup, since DbSession lives in mavren::test.
    writeHandOverRow(*host, QStringLiteral("LANGUAGE"), QStringLiteral("3"), 1);
    // This call deletes the first row without committing; the commit below makes that delete
    // permanent.
    library->DBSync(host->connection());
    host->commit(); // the trigger waits for no open transaction on the table
    const QStringList before = params();
    auto observer = DbSession::superuser();
    observer->run(QStringLiteral("CREATE FUNCTION teste_recusa_exclusao() RETURNS trigger LANGUAGE plpgsql AS "
                                 "'BEGIN RAISE EXCEPTION ''exclusão recusada''; END'"));
    observer->run(
        QStringLiteral("CREATE TRIGGER teste_recusa_exclusao BEFORE DELETE ON mavren.mavren_session "
                       "FOR EACH ROW WHEN (OLD.name = '*BDE*RECUSA') EXECUTE FUNCTION teste_recusa_exclusao()"));
    observer->commit();
    writeHandOverRow(*host, QStringLiteral("LANGUAGE"), QStringLiteral("2"), 1);
    writeHandOverRow(*host, QStringLiteral("RECUSA"), QStringLiteral("x"), 2);

    try {
        library->DBSync(host->connection());
        ADD_FAILURE() << "DBSync hid the failed delete";
    } catch (const mavren::db::DatabaseError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("exclusão recusada"))) << e.what();
    }

    auto* database = LibraryHost::libraryDatabase();
    EXPECT_TRUE(database->isOpen());
    EXPECT_EQ(database->connection(), host->connection());
    EXPECT_EQ(params(), before);
    EXPECT_EQ(LibraryHost::language(), 3);
    // Both rows written after the commit are still there.
    EXPECT_EQ(handOverRowsSeenBy(*host), 2) << "the failed delete took nothing away";

    // Removes the two rows, then the trigger and function are dropped and committed so later tests
    // delete normally.
    host->rollback();
    observer->run(QStringLiteral("DROP TRIGGER teste_recusa_exclusao ON mavren.mavren_session"));
    observer->run(QStringLiteral("DROP FUNCTION teste_recusa_exclusao()"));
    observer->commit();
}

// Every DBSync closes the datasets that library forms hold open on "Data_Base", then rebinds.
TEST_F(HandOver, ALaterDBSyncClosesTheDatasetsOfOpenForms)
{
    library->DBSync(host->connection());
    QWidget form;
    // Parented to the form, so the form's destruction frees it. It names the database by alias,
    // not by pointer.
    auto* query = new mavren::db::Query(&form);
    query->setDatabaseName(QStringLiteral("Data_Base"));
    query->setSql(QStringLiteral("SELECT MAVREN.PKG_MAVREN.Get_Empresa EMPRESA FROM DUAL"));
    query->open();
    ASSERT_TRUE(query->isActive());
    form.show();

    auto other = DbSession::host(2);
    // A session whose company is 2, so a reopened query can show which session it runs in.
    library->DBSync(other->connection());

    EXPECT_FALSE(query->isActive());
    query->open();
    // After reopening, the query runs in the new session and reads company 2.
    EXPECT_EQ(query->fieldByName(QStringLiteral("EMPRESA")).asInteger(), 2) << "reopened in the new session";
    query->close();
}

TEST_F(HandOver, NullHandleFails)
{
    EXPECT_THROW(library->DBSync(nullptr), mavren::db::DatabaseError);
    // A null handle throws, and the database is left closed.
    EXPECT_FALSE(LibraryHost::libraryDatabase()->isOpen());
}

} // namespace
