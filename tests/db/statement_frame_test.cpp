// The frame around each statement: a failed statement is undone alone, inside a transaction
// and outside one, wherever it falls among the savepoints left open before it; every
// statement costs one round trip; only a statement that runs inside a transaction gets a
// savepoint (a subtransaction of its own).
#include "tests/db/round_trip_counter.h"
#include "tests/support/db_session.h"
#include "tests/support/sql.h"
#include "tests/support/test_database.h"

#include "platform/db/errors.h"
#include "platform/db/session.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <set>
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

    // The ids as a committed list reads them.
    static QString joined(const std::set<int>& ids)
    {
        QStringList texts;
        for (const int id : ids)
            texts << QString::number(id);
        return texts.join(QLatin1Char(','));
    }

    void insert(int id) { run(*db, "INSERT INTO f_item (id, name) VALUES (:id, 'x')", {id}); }
    // A block whose first part writes `id` and whose second part fails: undone whole.
    void failingWrite(int id)
    {
        EXPECT_THROW(prepare(*db,
                             "BEGIN INSERT INTO f_item (id, name) VALUES (:id, 'undone'); "
                             "INSERT INTO f_item (id) VALUES (NULL); END;",
                             {id})
                         ->exec(),
                     NotNullViolation)
            << "id " << id;
    }
    int count() { return value(*db, "SELECT count(*) FROM f_item").toInt(); }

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
    EXPECT_THROW(
        prepare(*db, "BEGIN INSERT INTO f_item VALUES (1, 'a'); INSERT INTO f_item VALUES (1, 'b'); END;")->exec(),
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
        EXPECT_THROW(
            prepare(*db, "BEGIN INSERT INTO f_item VALUES (2, 'x'); INSERT INTO f_item VALUES (1, 'y'); END;")->exec(),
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

// A failure at any place of a long transaction (its first statement, the first of the
// savepoints left open, one nested among them, the one in front of which they are released,
// the one after) undoes that statement alone, the writes of its first part included; the
// transaction keeps every write before and after it.
TEST_F(StatementFrame, FailureAnywhereInALongTransactionIsUndoneAlone)
{
    for (int failing = 0; failing <= 20; ++failing) {
        SCOPED_TRACE(testing::Message() << "failing statement " << failing);
        db->startTransaction();
        std::set<int> kept;
        for (int i = 0; i < 24; ++i) {
            if (i == failing) {
                failingWrite(100 + i);
                continue;
            }
            insert(i);
            kept.insert(i);
        }
        EXPECT_TRUE(db->inTransaction());
        EXPECT_EQ(count(), int(kept.size()));
        EXPECT_EQ(committedIds(), QString()) << "nothing is committed before the commit";
        db->commit();
        EXPECT_EQ(committedIds(), joined(kept));
        run(*db, "DELETE FROM f_item");
        db->commit();
    }
}

// Long runs and every mix of writes, reads, read-only statements, failures and the ends of
// transactions (a commit, a rollback, a COMMIT statement, a block that commits between its
// parts), checked against what the session and another one must see.
TEST_F(StatementFrame, EveryMixOfStatementsKeepsExactlyWhatSucceeded)
{
    // w write, x failing write, r read, e failing read, o read-only read, O read-only write
    // (refused), c commit, b rollback, C a COMMIT statement, k a block that commits between
    // its two writes.
    const char* const sequence = "wrrrrrrrrrrrrrrrrrrrrwxwwwwwwwwwwwwwrwrwrwrxrxreweowowoOwOwxoxoc"
                                 "rrrrrrrrrrrrrrrrrwwwwwwwwwwwwwwwwwwwwwwb"
                                 "wwwwwkwwwwwxwwwwwwwwwrrrrekwwwCwwwwwwwxwwwwwwwwwwwwwwwwwwxc"
                                 "oOooowwwwwwwwwwwwwwwwwwwwwwrrrrrrrrrrrrrrrrrrrwrxroorwwxxxxwwwwwwwwwwc";
    std::set<int> committed;
    std::set<int> visible;
    int next = 1;
    int step = 0;
    for (const char* c = sequence; *c; ++c, ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step << " '" << *c << "'");
        switch (*c) {
        case 'w':
            insert(next);
            visible.insert(next++);
            break;
        case 'x':
            failingWrite(next++);
            break;
        case 'r':
            EXPECT_EQ(count(), int(visible.size()));
            break;
        case 'e':
            EXPECT_THROW(prepare(*db, "SELECT no_such_column FROM f_item")->exec(), DatabaseError);
            break;
        case 'o':
            EXPECT_EQ(readOnly("SELECT count(*) FROM f_item").toInt(), int(visible.size()));
            break;
        case 'O':
            try {
                readOnly("SELECT id FROM f_item FOR UPDATE");
                ADD_FAILURE() << "a write ran read-only";
            } catch (const DatabaseError& e) {
                EXPECT_EQ(e.sqlState(), "25006") << e.what();
            }
            break;
        case 'c':
            db->commit();
            committed = visible;
            break;
        case 'C':
            run(*db, "COMMIT");
            committed = visible;
            break;
        case 'b':
            db->rollback();
            visible = committed;
            break;
        case 'k':
            run(*db,
                "BEGIN INSERT INTO f_item (id, name) VALUES (:a, 'x'); COMMIT; "
                "INSERT INTO f_item (id, name) VALUES (:b, 'x'); END;",
                {{"a", next}, {"b", next + 1}});
            visible.insert(next);
            committed = visible;
            visible.insert(next + 1);
            next += 2;
            break;
        }
        if (::testing::Test::HasFailure())
            return;
        if (*c == 'c' || *c == 'C' || *c == 'b' || *c == 'k') {
            EXPECT_EQ(committedIds(), joined(committed));
        }
    }
    EXPECT_EQ(committedIds(), joined(visible));
    EXPECT_FALSE(connection->pendingWork());
}

// A connection lost in the middle of a transaction, whatever was left open in it: the
// transaction is gone, nothing of it was committed, and the session opened again starts
// afresh, its failures undone alone.
TEST_F(StatementFrame, LostConnectionEndsTheTransactionAndTheNextStartsAfresh)
{
    for (int writes = 1; writes <= 10; ++writes) {
        SCOPED_TRACE(testing::Message() << writes << " writes before the loss");
        db->startTransaction();
        for (int i = 1; i <= writes; ++i)
            insert(i);
        bool rolledBack = false;
        const auto watch = QObject::connect(connection.get(), &Connection::rolledBack, [&] { rolledBack = true; });
        value(*observer, "SELECT pg_terminate_backend(:pid, 5000)", {connection->backendPid()});
        observer->rollback();
        EXPECT_THROW(prepare(*db, "INSERT INTO f_item (id, name) VALUES (100, 'x')")->exec(), ConnectionError);
        QObject::disconnect(watch);
        EXPECT_TRUE(rolledBack);
        EXPECT_FALSE(connection->pendingWork());
        EXPECT_FALSE(db->inTransaction());
        EXPECT_EQ(committedIds(), QString());

        connection->open(QString::fromStdString(TestDatabase::conninfo()));
        std::set<int> kept;
        for (int i = 1; i <= 14; ++i) {
            if (i % 4 == 0) {
                failingWrite(i);
                continue;
            }
            insert(i);
            kept.insert(i);
        }
        EXPECT_EQ(count(), int(kept.size()));
        db->commit();
        EXPECT_EQ(committedIds(), joined(kept));
        run(*db, "DELETE FROM f_item");
        db->commit();
    }
}

} // namespace
