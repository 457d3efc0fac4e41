// Statements that repeat on a connection run prepared: parsed and planned once per session, with
// the same rows as when sent unnamed, also across a lost session, a failed statement inside a
// transaction, a change of the table's columns and a DEALLOCATE of the session's own.
#include "tests/support/db_session.h"
#include "tests/support/sql.h"
#include "tests/support/test_database.h"

#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/oracle_sql/translator.h"

#include <gtest/gtest.h>

#include <QThread>

using namespace mavren::db;
using namespace mavren::test;

namespace {

// Each test works on two sessions of the test database: host, wrapped by hostDb, whose prepared
// statements are counted, and other, wrapped by otherDb, which reads committed rows and ends
// host's backend. SetUp recreates p_item with rows 1 to 5 and commits them. preparedUses and
// ourPrepared read pg_prepared_statements through hostDb, because that view lists only the current
// session's statements. The expected counts assume that a text runs unnamed the first time and
// prepared from its second run. kById, with one parameter, is the text most tests repeat.
const QString kById = QStringLiteral("SELECT id, name FROM p_item WHERE id >= :id ORDER BY id");

class PreparedStatements : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = openConnection();
        hostDb = std::make_unique<Database>(QStringLiteral("Prepared_DB"));
        hostDb->adoptConnection(host.get());
        other = openConnection(QStringLiteral("Other"));
        otherDb = std::make_unique<Database>(QStringLiteral("Other_DB"));
        otherDb->setSession(nullptr);
        otherDb->adoptConnection(other.get());
        run(*hostDb, "DROP TABLE IF EXISTS p_item");
        run(*hostDb, "CREATE TABLE p_item (id numeric PRIMARY KEY, name varchar(40))");
        run(*hostDb, "INSERT INTO p_item SELECT g, 'item ' || g FROM generate_series(1, 5) g");
        hostDb->commit();
    }
    void TearDown() override
    {
        // Both databases are reset here, before either connection they adopted is destroyed; the
        // default reverse order of the members alone would destroy the other connection before
        // hostDb.
        otherDb.reset();
        hostDb.reset();
    }

    // The session's prepared statement of an Oracle text: how many there are, and how often
    // the server ran them (custom and generic plans). Read on the session itself.
    std::pair<int, int> preparedUses(const QString& oracleText)
    {
        // The view stores the PostgreSQL text the server received, so the Oracle text is
        // translated the same way first and only its first statement is matched.
        const std::string text = mavren::sql::translate(oracleText.toStdString())->statements.front().text;
        const QStringList found = rows(*hostDb,
                                       "SELECT count(*), coalesce(sum(generic_plans + custom_plans), 0) "
                                       "FROM pg_prepared_statements WHERE statement = :text",
                                       {QString::fromStdString(text)});
        // As the expected rows in these tests show, rows joins a row's cells with ':', so the
        // single row "count:sum" splits into its two numbers; a missing cell reads as an empty
        // string and so as 0.
        const QStringList cells = found.value(0).split(u':');
        return {cells.value(0).toInt(), cells.value(1).toInt()};
    }
    int ourPrepared()
    {
        // Only names beginning with the 8 characters "mavren_s" are counted, so statements
        // prepared under other names are left out.
        return value(*hostDb, "SELECT count(*) FROM pg_prepared_statements WHERE substr(name, 1, 8) = 'mavren_s'")
            .toInt();
    }

    std::unique_ptr<Connection> host;
    std::unique_ptr<Database> hostDb;
    std::unique_ptr<Connection> other;
    std::unique_ptr<Database> otherDb;
};

TEST_F(PreparedStatements, RepeatedStatementIsParsedOnceAndReadsTheSameRows)
{
    // The first run goes unnamed; from the second the session's one prepared statement serves.
    const struct {
        int from;
        QStringList rows;
    } cases[] = {
        {4, {"4:item 4", "5:item 5"}},
        {5, {"5:item 5"}},
        {1, {"1:item 1", "2:item 2", "3:item 3", "4:item 4", "5:item 5"}},
        {6, {}},
        {4, {"4:item 4", "5:item 5"}},
        {3, {"3:item 3", "4:item 4", "5:item 5"}},
        {5, {"5:item 5"}},
        {2, {"2:item 2", "3:item 3", "4:item 4", "5:item 5"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rows(*hostDb, kById, {c.from}), c.rows) << "from " << c.from;
        // Only after the first case, when the text has been sent exactly once.
        if (&c == cases) {
            EXPECT_EQ(preparedUses(kById).first, 0) << "a text sent once takes no name";
        }
    }
    // 8 runs: the first goes unnamed, the other 7 run the single prepared statement, so one
    // statement with 7 plans.
    EXPECT_EQ(preparedUses(kById), std::make_pair(1, 7));
}

TEST_F(PreparedStatements, LostSessionPreparesAgainOnTheNewOne)
{
    rows(*hostDb, kById, {1});
    rows(*hostDb, kById, {1});
    ASSERT_EQ(preparedUses(kById).first, 1);
    run(*otherDb, "SELECT pg_terminate_backend(:pid)", {host->backendPid()});
    // Gives the server time to end the backend before host is used again.
    QThread::msleep(100);
    // The first statement after the loss fails with ConnectionError rather than reconnecting on
    // its own.
    EXPECT_THROW(prepare(*hostDb, kById, {1})->open(), ConnectionError);
    host->open(QString::fromStdString(TestDatabase::conninfo()));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows(*hostDb, kById, {5}), QStringList{"5:item 5"});
    // On the new session the first of the 3 runs goes unnamed again and the next 2 use a fresh
    // prepared statement: (1, 2).
    EXPECT_EQ(preparedUses(kById), std::make_pair(1, 2));
}

TEST_F(PreparedStatements, FailedPreparedStatementInsideATransactionIsUndoneAlone)
{
    const QString insert = QStringLiteral("INSERT INTO p_item (id, name) VALUES (:id, :name)");
    hostDb->startTransaction();
    run(*hostDb, insert, {10, "ten"});
    run(*hostDb, insert, {11, "eleven"}); // parsed here
    // The duplicate key fails only this statement: rows 10 and 11 stay in the transaction and the
    // later insert of 12 still runs, as the committed rows read on otherDb show.
    EXPECT_THROW(prepare(*hostDb, insert, {10, "again"})->exec(), UniqueViolation);
    // 200 characters overflow varchar(40); this failure is not counted, so the plans are those of
    // 11, the duplicate 10 and 12: 3 in all.
    EXPECT_THROW(prepare(*hostDb, insert, {12, QString(200, u'x')})->exec(), DatabaseError);
    run(*hostDb, insert, {12, "twelve"});
    hostDb->commit();
    EXPECT_EQ(rows(*otherDb, "SELECT id, name FROM p_item WHERE id >= 10 ORDER BY id"),
              (QStringList{"10:ten", "11:eleven", "12:twelve"}));
    // A value too long for its column fails while the server plans it, before a plan is counted.
    EXPECT_EQ(preparedUses(insert), std::make_pair(1, 3));
}

TEST_F(PreparedStatements, ChangedColumnsAreReadAfterTheTableChanged)
{
    const QString all = QStringLiteral("SELECT * FROM p_item WHERE id = :id");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(rows(*hostDb, all, {2}), QStringList{"2:item 2"});
    // The new column changes what SELECT * returns for a text already prepared on the session.
    run(*hostDb, "ALTER TABLE p_item ADD COLUMN note varchar(10) DEFAULT 'n'");
    hostDb->startTransaction();
    run(*hostDb, "INSERT INTO p_item (id, name) VALUES (20, 'kept')");
    // The read runs inside a transaction that already holds an insert; row 20 must still be there
    // at commit, which otherDb checks.
    EXPECT_EQ(rows(*hostDb, all, {2}), QStringList{"2:item 2:n"});
    EXPECT_EQ(rows(*hostDb, all, {20}), QStringList{"20:kept:n"});
    hostDb->commit();
    EXPECT_EQ(value(*otherDb, "SELECT name FROM p_item WHERE id = 20").toString(), "kept");
    // After the change the text still has a single prepared statement on the session.
    EXPECT_EQ(preparedUses(all).first, 1);
}

TEST_F(PreparedStatements, DeallocateOfTheSessionsOwnLeavesStatementsAndFrameWorking)
{
    for (int i = 0; i < 2; ++i)
        rows(*hostDb, kById, {5});
    hostDb->startTransaction();
    run(*hostDb, "INSERT INTO p_item (id, name) VALUES (30, 'before')");
    // Drops the session's prepared statements on the server while a transaction with an
    // uncommitted insert is open.
    run(*hostDb, "DEALLOCATE ALL");
    // The repeated text still runs after its server statement is gone, and sees the uncommitted
    // row 30 of the same transaction.
    EXPECT_EQ(rows(*hostDb, kById, {5}), (QStringList{"5:item 5", "30:before"}));
    EXPECT_THROW(prepare(*hostDb, "INSERT INTO p_item (id, name) VALUES (30, 'twice')")->exec(), UniqueViolation);
    // After the duplicate-key failure the transaction still accepts work, and both 30 and 31 are
    // committed.
    run(*hostDb, "INSERT INTO p_item (id, name) VALUES (31, 'after')");
    hostDb->commit();
    EXPECT_EQ(rows(*otherDb, "SELECT id FROM p_item WHERE id >= 30 ORDER BY id"), (QStringList{"30", "31"}));
    rows(*hostDb, kById, {5});
    EXPECT_EQ(preparedUses(kById).first, 1);
}

TEST_F(PreparedStatements, SessionKeepsABoundedNumberOfStatements)
{
    // Many texts that repeat: the oldest are deallocated once no transaction is open.
    for (int n = 0; n < 300; ++n)
        for (int i = 0; i < 2; ++i)
            value(*hostDb, QStringLiteral("SELECT %1 FROM p_item WHERE id = :id").arg(n), {1});
    // Ends the open transaction; the test's own comment ties dropping the oldest statements to no
    // transaction being open.
    hostDb->commit();
    EXPECT_EQ(value(*hostDb, "SELECT 299 FROM p_item WHERE id = :id", {1}).toInt(), 299);
    const int kept = ourPrepared();
    // 300 texts each ran twice; afterwards between 201 and 256 of them are kept, so some of the
    // oldest have been dropped.
    EXPECT_GT(kept, 200);
    EXPECT_LE(kept, 256);
    // Text 0, among the oldest, still gives its value.
    EXPECT_EQ(value(*hostDb, "SELECT 0 FROM p_item WHERE id = :id", {1}).toInt(), 0);
}

} // namespace
