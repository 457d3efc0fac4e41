// How long a statement waits for another session's lock: at most the lock time-out of its
// session's log-on, whatever becomes of its transactions, except a statement that waits as long
// as it takes. Two sessions really at once: another session holds the row.
#include "tests/support/db_session.h"
#include "tests/support/pg_session.h"
#include "tests/support/sql.h"
#include "tests/support/test_database.h"
#include "tests/support/time_scale.h"

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

using namespace mavren::db;
using namespace mavren::test;

namespace {

constexpr int LockTimeout = 400;

class LockWaitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PgSession::superuser().script("DROP TABLE IF EXISTS lw_item;"
                                      "CREATE TABLE lw_item (id numeric PRIMARY KEY, name varchar(40));"
                                      "INSERT INTO lw_item VALUES (1, 'um'), (2, 'dois');");
    }
    void SetUp() override
    {
        Connection::setLockTimeout(LockTimeout);
        session = std::make_unique<DbSession>(TestDatabase::conninfo(), QStringLiteral("Default"));
        holder.script("BEGIN; UPDATE lw_item SET name = 'do outro' WHERE id = 1");
    }
    void TearDown() override
    {
        holder.script("ROLLBACK");
        session.reset();
        Connection::setLockTimeout(10000);
    }

    // Runs `sql` on the session and says how long it took, in milliseconds.
    qint64 timed(Query& query)
    {
        QElapsedTimer clock;
        clock.start();
        query.exec();
        return clock.elapsed();
    }

    std::unique_ptr<DbSession> session;
    PgSession holder = PgSession::superuser(); // the other user, who holds row 1
};

// The statement gives up after the time-out with LockNotAvailable, undoing itself alone; after a
// rollback of the whole transaction the time-out still holds.
TEST_F(LockWaitTest, AStatementWaitsForAnotherSessionsLockAtMostTheLockTimeOut)
{
    run(session->database(), "UPDATE lw_item SET name = 'minha' WHERE id = 2");
    for (int round = 0; round < 2; ++round) {
        auto update = prepare(session->database(), "UPDATE lw_item SET name = 'minha' WHERE id = 1");
        QElapsedTimer clock;
        clock.start();
        EXPECT_THROW(update->exec(), LockNotAvailable) << "round " << round;
        EXPECT_GE(clock.elapsed(), LockTimeout - 50) << "round " << round;
        EXPECT_LT(clock.elapsed(), scaledMilliseconds(5000)) << "round " << round;
        if (round == 0) {
            EXPECT_EQ(rows(session->database(), "SELECT name FROM lw_item WHERE id = 2"), QStringList{"minha"})
                << "the earlier work of the transaction stays";
            session->rollback();
        }
    }
    EXPECT_EQ(value(session->database(), "SELECT current_setting('lock_timeout') FROM DUAL").toString(),
              QStringLiteral("400ms"));
}

// A statement that waits without limit outlasts the time-out and runs once the other session
// lets go; the next statement is bounded again.
TEST_F(LockWaitTest, AnUnlimitedLockWaitOutlastsTheTimeOutAndTheTimeOutHoldsAgainAfterIt)
{
    const int pid = session->connection()->backendPid();
    std::thread letGo([this, pid] {
        PgSession observer = PgSession::superuser();
        const std::string waiting = "SELECT count(*) FROM pg_locks WHERE NOT granted AND pid = " + std::to_string(pid);
        QElapsedTimer clock;
        clock.start();
        while (observer.value(waiting).value_or("0") == "0" && clock.elapsed() < scaledMilliseconds(30000))
            QThread::msleep(20);
        QThread::msleep(3 * LockTimeout);
        holder.script("ROLLBACK");
    });
    auto waits = prepare(session->database(), "UPDATE lw_item SET name = 'minha' WHERE id = 1");
    waits->setUnlimitedLockWait(true);
    qint64 waited = 0;
    EXPECT_NO_THROW(waited = timed(*waits));
    letGo.join();
    EXPECT_GE(waited, 3 * LockTimeout);
    EXPECT_EQ(value(session->database(), "SELECT current_setting('lock_timeout') FROM DUAL").toString(),
              QStringLiteral("400ms"))
        << "the time-out holds again in the same transaction";

    PgSession other = PgSession::superuser();
    other.script("BEGIN; UPDATE lw_item SET name = 'de outro ainda' WHERE id = 2");
    auto bounded = prepare(session->database(), "UPDATE lw_item SET name = 'minha' WHERE id = 2");
    EXPECT_THROW(bounded->exec(), LockNotAvailable);
    other.script("ROLLBACK");
    holder.script("BEGIN"); // TearDown's rollback ends it
}

} // namespace
