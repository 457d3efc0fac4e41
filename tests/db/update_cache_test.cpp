// The cached-update state machine on its own: which statement each change needs, and what a
// commit or a rollback of the session's transaction leaves.
#include "platform/db/update_cache.h"

#include <gtest/gtest.h>

using namespace mavren::db;

namespace {

// Three two-field rows that differ only in their text, so each assertion can tell which stage's
// values a step carries.
const QVariantList Read{1.0, QString("read")};
const QVariantList Now{1.0, QString("now")};
const QVariantList Later{1.0, QString("later")};

// Returns the kind of the single pending step and records a non-fatal failure when the count is
// not one. On an empty list it returns Modify instead of reading front(), so the caller's own
// check still runs.
UpdateKind onlyStep(const UpdateCache& cache)
{
    const auto steps = cache.pending();
    EXPECT_EQ(steps.size(), 1u);
    return steps.empty() ? UpdateKind::Modify : steps.front().kind;
}

// One change of each kind on the distinct rows 1, 2 and 3. The checks index the steps in the order
// the rows were recorded, so they expect pending() to keep that order.
TEST(UpdateCacheTest, EachNetChangeHasItsStatement)
{
    UpdateCache cache;
    cache.recordInsert(1, Now);
    cache.recordUpdate(2, Read, Now);
    cache.recordDelete(3, Read, Read);
    const auto steps = cache.pending();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, UpdateKind::Insert);
    EXPECT_EQ(steps[0].newValues, Now);
    EXPECT_EQ(steps[1].kind, UpdateKind::Modify);
    EXPECT_EQ(steps[1].oldValues, Read);
    EXPECT_EQ(steps[1].newValues, Now);
    EXPECT_EQ(steps[2].kind, UpdateKind::Delete);
    EXPECT_EQ(steps[2].oldValues, Read);
}

TEST(UpdateCacheTest, EditingAnInsertedRowKeepsItAnInsert)
{
    UpdateCache cache;
    cache.recordInsert(1, Now);
    // The old values are empty because the row was only inserted and never read. The test expects
    // the step to stay an Insert that now carries Later.
    cache.recordUpdate(1, {}, Later);
    EXPECT_EQ(onlyStep(cache), UpdateKind::Insert);
    EXPECT_EQ(cache.pending().front().newValues, Later);
}

TEST(UpdateCacheTest, SecondEditKeepsTheValuesFirstRead)
{
    UpdateCache cache;
    cache.recordUpdate(1, Read, Now);
    // The second edit reports Now as its old values, but the step is expected to keep Read, the
    // values from before the first edit.
    cache.recordUpdate(1, Now, Later);
    EXPECT_EQ(cache.pending().front().oldValues, Read);
}

TEST(UpdateCacheTest, DeletingAnUnwrittenInsertLeavesNothing)
{
    UpdateCache cache;
    cache.recordInsert(1, Now);
    // An insert deleted before any write nets to no statement at all, so nothing is left in the
    // cache.
    cache.recordDelete(1, {}, Now);
    EXPECT_TRUE(cache.isEmpty());
}

TEST(UpdateCacheTest, WrittenChangeIsNotPending)
{
    UpdateCache cache;
    cache.recordUpdate(1, Read, Now);
    // markWritten takes the change out of pending() while find() still returns it, with
    // submitted() set.
    cache.markWritten(1);
    EXPECT_FALSE(cache.hasPending());
    EXPECT_TRUE(cache.find(1)->submitted());
}

TEST(UpdateCacheTest, RollbackMakesWrittenChangesPendingWithTheirNetStatement)
{
    UpdateCache cache;
    cache.recordInsert(1, Now);
    cache.recordUpdate(2, Read, Now);
    cache.recordDelete(3, Read, Read);
    for (quint64 row : {1, 2, 3})
        cache.markWritten(row);
    // After release nothing is pending, yet the rollback below still brings all three back, so the
    // written changes must outlive release().
    cache.release(); // the cache was committed inside the transaction
    EXPECT_FALSE(cache.hasPending());
    // Each written change is expected to come back with the same net statement it had before it
    // was written: Insert, Modify from Read, and Delete.
    cache.transactionRolledBack();
    const auto steps = cache.pending();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, UpdateKind::Insert);
    EXPECT_EQ(steps[1].kind, UpdateKind::Modify);
    EXPECT_EQ(steps[1].oldValues, Read);
    EXPECT_EQ(steps[2].kind, UpdateKind::Delete);
}

TEST(UpdateCacheTest, CommitMakesWrittenChangesDurable)
{
    UpdateCache cache;
    cache.recordInsert(1, Now);
    cache.markWritten(1);
    cache.recordUpdate(2, Read, Now); // not written
    // The commit drops only row 1, the written one; row 2 was never written and stays, so the
    // later rollback leaves it as it was.
    cache.transactionCommitted();
    ASSERT_EQ(cache.changes().size(), 1u);
    EXPECT_EQ(cache.changes().front().row, 2u);
    cache.transactionRolledBack();
    EXPECT_EQ(onlyStep(cache), UpdateKind::Modify) << "an unwritten change is untouched";
}

TEST(UpdateCacheTest, ChangeAfterWritingIsAModifyFromTheWrittenValues)
{
    UpdateCache cache;
    cache.recordInsert(1, Now);
    cache.markWritten(1);
    // The insert already reached the database, so the follow-up edit becomes a Modify whose old
    // values are the written Now.
    cache.recordUpdate(1, {}, Later);
    EXPECT_EQ(onlyStep(cache), UpdateKind::Modify);
    EXPECT_EQ(cache.pending().front().oldValues, Now);
    // Rolled back, the row is again only an insert, of the newest values.
    cache.transactionRolledBack();
    EXPECT_EQ(onlyStep(cache), UpdateKind::Insert);
    EXPECT_EQ(cache.pending().front().newValues, Later);
}

TEST(UpdateCacheTest, CommitOfAChangedWrittenRowLeavesAModifyOfTheCommittedValues)
{
    UpdateCache cache;
    cache.recordInsert(1, Now);
    cache.markWritten(1);
    cache.recordUpdate(1, {}, Later);
    // The commit makes the written insert durable, which leaves only the Modify from Now to Later
    // pending.
    cache.transactionCommitted();
    EXPECT_EQ(onlyStep(cache), UpdateKind::Modify);
    EXPECT_EQ(cache.pending().front().oldValues, Now);
}

TEST(UpdateCacheTest, DeletingAWrittenInsertDeletesItAndARollbackForgetsIt)
{
    UpdateCache cache;
    cache.recordInsert(1, Now);
    cache.markWritten(1);
    // Deleting a row whose insert was written needs a real Delete of Now. A rollback undoes the
    // insert itself, so nothing remains.
    cache.recordDelete(1, {}, Now);
    EXPECT_EQ(onlyStep(cache), UpdateKind::Delete);
    EXPECT_EQ(cache.pending().front().oldValues, Now);
    cache.transactionRolledBack();
    EXPECT_TRUE(cache.isEmpty());
}

TEST(UpdateCacheTest, ReleaseDropsUnwrittenChanges)
{
    UpdateCache cache;
    cache.recordUpdate(1, Read, Now);
    // The unwritten update is dropped outright, and the rollback below is expected not to restore
    // it.
    cache.release();
    EXPECT_TRUE(cache.isEmpty());
    cache.transactionRolledBack();
    EXPECT_TRUE(cache.isEmpty()) << "a cleared change does not come back";
}

TEST(UpdateCacheTest, CancelReturnsEverythingAndEmpties)
{
    UpdateCache cache;
    cache.recordInsert(1, Now);
    cache.recordUpdate(2, Read, Now);
    // cancel() hands back both changes, the unwritten insert and update, and leaves the cache
    // empty.
    const auto dropped = cache.cancel();
    EXPECT_EQ(dropped.size(), 2);
    EXPECT_TRUE(cache.isEmpty());
}

} // namespace
