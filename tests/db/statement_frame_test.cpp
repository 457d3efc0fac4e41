// The frame around each statement: a failed statement is undone alone, inside a transaction
// and outside one; every statement costs one round trip; only a statement that runs inside a
// transaction gets a savepoint (a subtransaction of its own).
#include "tests/db/round_trip_counter.h"
#include "tests/support/db_session.h"
#include "tests/support/sql.h"
#include "tests/support/test_database.h"

#include "platform/db/errors.h"
#include "platform/db/session.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace mavren::db;
using namespace mavren::db::test;
using namespace mavren::test;

namespace {

class StatementFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection = std::make_unique<Connection>();
        connection->open(QString::fromStdString(relay.conninfo(TestDatabase::name())));
        db = std::make_unique<Database>(QStringLiteral("Frame_DB"));
        db->adoptConnection(connection.get());
        observerConnection = openConnection(QStringLiteral("Observer"));
        observer = std::make_unique<Database>(QStringLiteral("Observer_DB"));
        observer->setSession(nullptr);
        observer->adoptConnection(observerConnection.get());
        run(*db, "DROP TABLE IF EXISTS f_item");
        run(*db, "CREATE TABLE f_item (id numeric PRIMARY KEY, name varchar(40))");
        db->commit();
    }
    void TearDown() override
    {
        observer.reset();
        db.reset();
    }

    // The ids committed, as another session sees them.
    QString committedIds()
    {
        const QString ids = value(*observer, "SELECT string_agg(to_char(id), ',' ORDER BY id) FROM f_item").toString();
        observer->rollback();
        return ids;
    }

    QVariant readOnly(const QString& sql)
    {
        Query q;
        q.setDatabase(db.get());
        q.setReadOnly(true);
        q.setSql(sql);
        q.open();
        return q.isEmpty() ? QVariant() : q.field(0).value();
    }

    RoundTripCounter relay;
    std::unique_ptr<Connection> connection;
    std::unique_ptr<Database> db;
    std::unique_ptr<Connection> observerConnection;
    std::unique_ptr<Database> observer;
};

TEST_F(StatementFrame, FailedFirstStatementLeavesNothingOpenAndTheSessionGoesOn)
{
    EXPECT_THROW(prepare(*db, "INSERT INTO f_item (id, name) VALUES (NULL, 'x')")->exec(), NotNullViolation);
    EXPECT_FALSE(connection->pendingWork());
    EXPECT_THROW(prepare(*db, "BEGIN INSERT INTO f_item VALUES (1, 'a'); INSERT INTO f_item VALUES (1, 'b'); END;")->exec(),
                 UniqueViolation);
    EXPECT_FALSE(connection->pendingWork());
    run(*db, "INSERT INTO f_item (id, name) VALUES (2, 'b')");
    db->commit();
    EXPECT_EQ(committedIds().toStdString(), "2");
}

// Explicit or implicit, the transaction goes on after a failed statement or block, with the
// work before it and after it.
TEST_F(StatementFrame, FailedStatementInsideATransactionIsUndoneAlone)
{
    for (const bool explicitTransaction : {true, false}) {
        SCOPED_TRACE(explicitTransaction ? "explicit transaction" : "implicit transaction");
        run(*db, "DELETE FROM f_item");
        db->commit();
        if (explicitTransaction)
            db->startTransaction();
        run(*db, "INSERT INTO f_item (id, name) VALUES (1, 'first')");
        EXPECT_THROW(prepare(*db, "INSERT INTO f_item (id, name) VALUES (1, 'duplicate')")->exec(), UniqueViolation);
        EXPECT_THROW(prepare(*db, "BEGIN INSERT INTO f_item VALUES (2, 'x'); INSERT INTO f_item VALUES (1, 'y'); END;")->exec(),
                     UniqueViolation);
        EXPECT_THROW(prepare(*db, "SELECT no_such_column FROM f_item")->exec(), DatabaseError);
        run(*db, "INSERT INTO f_item (id, name) VALUES (3, 'after')");
        EXPECT_EQ(db->inTransaction(), explicitTransaction);
        EXPECT_EQ(value(*db, "SELECT count(*) FROM f_item").toInt(), 2);
        db->commit();
        EXPECT_EQ(committedIds().toStdString(), "1,3");
    }
}

TEST_F(StatementFrame, FailedFirstStatementOfAnExplicitTransactionKeepsItOpen)
{
    db->startTransaction();
    EXPECT_THROW(prepare(*db, "INSERT INTO f_item (id) VALUES (NULL)")->exec(), NotNullViolation);
    EXPECT_TRUE(db->inTransaction());
    run(*db, "INSERT INTO f_item (id, name) VALUES (1, 'a')");
    db->rollback();
    EXPECT_EQ(committedIds().toStdString(), "");
}

// A read-only statement leaves the session's work exactly as it found it: none outside a
// transaction, the pending work inside one.
TEST_F(StatementFrame, ReadOnlyStatementLeavesThePendingWorkAsItWas)
{
    EXPECT_EQ(readOnly("SELECT count(*) FROM f_item").toInt(), 0);
    EXPECT_FALSE(connection->pendingWork());

    run(*db, "INSERT INTO f_item (id, name) VALUES (1, 'pending')");
    EXPECT_EQ(readOnly("SELECT count(*) FROM f_item").toInt(), 1);
    try {
        readOnly("SELECT id FROM f_item FOR UPDATE");
        ADD_FAILURE() << "a write ran read-only";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.sqlState(), "25006") << e.what();
    }
    EXPECT_TRUE(connection->pendingWork());
    run(*db, "INSERT INTO f_item (id, name) VALUES (2, 'writable again')");
    db->commit();
    EXPECT_EQ(committedIds().toStdString(), "1,2");
}

// Counted at the wire: a statement is sent with its frame (the transaction's start, or a
// savepoint and its release) and waited for once.
TEST_F(StatementFrame, EveryStatementIsOneRoundTrip)
{
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Case> cases = {
        {"first write, opening the transaction", [&] { run(*db, "INSERT INTO f_item VALUES (1, 'a')"); }},
        {"write inside the transaction", [&] { run(*db, "UPDATE f_item SET name = 'b' WHERE id = 1"); }},
        {"read inside the transaction", [&] { value(*db, "SELECT name FROM f_item WHERE id = :id", {1}); }},
        {"read-only read inside the transaction", [&] { readOnly("SELECT count(*) FROM f_item"); }},
        {"block inside the transaction",
         [&] { run(*db, "BEGIN UPDATE f_item SET name = 'c'; UPDATE f_item SET name = 'd'; END;"); }},
        {"commit", [&] { db->commit(); }},
        {"read-only read outside a transaction", [&] { readOnly("SELECT count(*) FROM f_item"); }},
        {"read opening the transaction", [&] { value(*db, "SELECT count(*) FROM f_item"); }},
    };
    for (const Case& c : cases) {
        const int before = relay.roundTrips();
        c.run();
        EXPECT_EQ(relay.roundTrips() - before, 1) << c.name;
    }
}

// A statement's rows carry the id of the (sub)transaction that wrote them: the statement that
// opens a transaction writes in the transaction itself; the next one in a savepoint of its own.
TEST_F(StatementFrame, OnlyAStatementInsideATransactionTakesASavepoint)
{
    run(*db, "INSERT INTO f_item (id, name) VALUES (1, 'first')");
    run(*db, "INSERT INTO f_item (id, name) VALUES (2, 'second')");
    const QString written = "SELECT CASE WHEN xmin = CAST(pg_current_xact_id() AS xid) THEN 'transaction' ELSE "
                            "'savepoint' END FROM f_item WHERE id = :id";
    EXPECT_EQ(value(*db, written, {1}).toString().toStdString(), "transaction");
    EXPECT_EQ(value(*db, written, {2}).toString().toStdString(), "savepoint");
    db->rollback();
}

} // namespace
