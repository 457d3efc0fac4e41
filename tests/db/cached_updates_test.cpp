// Cached updates through an update object, on the real database: apply inside a
// transaction, commit, roll back and apply again, cancel, and the save frames of the forms.
#include "tests/support/db_session.h"
#include "tests/support/sql.h"
#include "tests/support/test_database.h"

#include "platform/db/errors.h"

#include <gtest/gtest.h>

#include "platform/db/abort.h"
#include "platform/db/update_sql.h"

using namespace mavren::db;
using namespace mavren::test;

namespace {

// Two connections: the tests write through `db`, and `observerDb` sees only committed rows. c_item
// is recreated with rows 1 and 2 and committed before every test.
class CachedUpdatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection = openConnection();
        observer = openConnection(QStringLiteral("Observer"));
        db = std::make_unique<Database>(QStringLiteral("Data_Base"));
        db->adoptConnection(connection.get());
        observerDb = std::make_unique<Database>(QStringLiteral("Observer_DB"));
        observerDb->adoptConnection(observer.get());
        run(*db, "DROP TABLE IF EXISTS c_item");
        run(*db, "CREATE TABLE c_item (codigo numeric PRIMARY KEY, nome varchar(40) NOT NULL, peso numeric)");
        run(*db, "INSERT INTO c_item VALUES (1, 'Um', 1.5), (2, 'Dois', NULL)");
        db->commit();

        upd.setObjectName("Upd_Item");
        upd.setInsertSql(QStringList{"insert into c_item (codigo, nome, peso)", "values (:CODIGO, :NOME, :PESO)"});
        // The modify statement finds its row by OLD_CODIGO, so a change of key still reaches the
        // row as it was read.
        upd.setModifySql(QStringList{"update c_item set codigo = :CODIGO, nome = :NOME, peso = :PESO",
                                     "where codigo = :OLD_CODIGO"});
        upd.setDeleteSql(QStringList{"delete from c_item", "where", "  codigo = :OLD_CODIGO"});
        q.setObjectName("Q_Item");
        q.setDatabaseName("Data_Base");
        // Cached updates and the update object are set before the query is opened, so posts go to
        // the cache instead of the server.
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        q.setSql("SELECT * FROM c_item ORDER BY codigo");
        q.open();
        // Ends the transaction of the open. After this, pendingWork reflects only what the test
        // itself sends.
        db->commit(); // so that a test sees what it sends itself
    }

    // What another session sees: committed rows only.
    QStringList committedRows()
    {
        Query rows;
        rows.setDatabase(observerDb.get());
        rows.setSql("SELECT codigo, nome, peso FROM c_item ORDER BY codigo");
        rows.open();
        QStringList out;
        for (; !rows.eof(); rows.next())
            out << rows.field(0).asString() + ":" + rows.field(1).asString() + ":" + rows.field(2).asString();
        return out;
    }

    void insertRow(double codigo, const QString& nome)
    {
        // PESO is left unset, so the inserted row reads with an empty peso, as in "3:Três:".
        q.append();
        q.fieldByName("CODIGO").setAsFloat(codigo);
        q.fieldByName("NOME").setAsString(nome);
        q.post();
    }

    std::unique_ptr<Connection> connection;
    std::unique_ptr<Connection> observer;
    std::unique_ptr<Database> db;
    std::unique_ptr<Database> observerDb;
    UpdateSql upd;
    Query q;
};

TEST_F(CachedUpdatesTest, PostOnlyFillsTheCache)
{
    insertRow(3, "Três");
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_FALSE(connection->pendingWork()) << "nothing was sent";
}

TEST_F(CachedUpdatesTest, InsertEditDeleteAppliedInATransaction)
{
    db->startTransaction();
    insertRow(3, "Três");
    q.first();
    q.edit();
    q.fieldByName("NOME").setAsString("Um alterado");
    // The value is given with a decimal comma and committed as 2,25.
    q.fieldByName("PESO").setAsString("2,25");
    q.post();
    q.next();
    ASSERT_EQ(q.fieldByName("CODIGO").asInteger(), 2);
    q.deleteRecord();
    q.applyUpdates();
    EXPECT_FALSE(q.updatesPending());
    // After applyUpdates the statements are in the open transaction, and the other session still
    // sees the old rows.
    EXPECT_EQ(committedRows(), QStringList({"1:Um:1,5", "2:Dois:"})) << "not committed yet";
    db->commit();
    // commitUpdates after the database commit empties the update cache.
    q.commitUpdates();
    EXPECT_EQ(committedRows(), QStringList({"1:Um alterado:2,25", "3:Três:"}));
    EXPECT_TRUE(q.updateCache().isEmpty());
}

TEST_F(CachedUpdatesTest, ChangingTheKeyUsesTheOldValueToFindTheRow)
{
    q.edit();
    q.fieldByName("CODIGO").setAsFloat(10);
    q.post();
    EXPECT_EQ(q.fieldByName("CODIGO").oldValue().toDouble(), 1);
    q.applyUpdates();
    db->commit();
    EXPECT_EQ(committedRows(), QStringList({"2:Dois:", "10:Um:1,5"}));
}

TEST_F(CachedUpdatesTest, RolledBackInsertIsPendingAgainAndReappliedAsInsert)
{
    db->startTransaction();
    insertRow(3, "Três");
    q.applyUpdates();
    EXPECT_FALSE(q.updatesPending());
    // A rollback returns applied changes to the cache as pending. The row went in as an insert, so
    // it stays an insert.
    db->rollback();
    EXPECT_TRUE(q.updatesPending()) << "the rolled-back row must be written again";
    ASSERT_EQ(q.updateCache().pending().size(), 1u);
    EXPECT_EQ(q.updateCache().pending().front().kind, UpdateKind::Insert);
    db->startTransaction();
    q.applyUpdates(); // an UPDATE here would find no row and fail
    db->commit();
    q.commitUpdates();
    EXPECT_EQ(committedRows(), QStringList({"1:Um:1,5", "2:Dois:", "3:Três:"}));
}

// The supplies list writes its row at once in AfterPost (apply, then commit the cache); the
// save then fails in its commit hook and rolls back. The next save must insert the row again.
TEST_F(CachedUpdatesTest, RowWrittenInAfterPostAndRolledBackIsInsertedByTheNextSave)
{
    // Writes each posted row at once: apply, then clear the cache, inside whatever transaction is
    // open.
    q.setHandler(Query::Event::AfterPost, [](Query& d) {
        d.applyUpdates();
        d.commitUpdates();
    });
    bool hookFails = true;
    // The save frame: start a transaction unless one is open, post, apply, run the hook, commit,
    // clear the cache. On any failure it rolls back, puts the row back in Edit and rethrows, so
    // the next save can post it again.
    const auto save = [&] {
        if (!db->inTransaction())
            db->startTransaction();
        try {
            q.post();
            q.applyUpdates();
            if (hookFails)
                throw std::runtime_error("webhook refused");
            db->commit();
            q.commitUpdates();
        } catch (...) {
            if (db->inTransaction())
                db->rollback();
            q.edit();
            throw;
        }
    };
    q.append();
    q.fieldByName("CODIGO").setAsFloat(3);
    q.fieldByName("NOME").setAsString("Três");
    EXPECT_THROW(save(), std::runtime_error);
    EXPECT_EQ(q.state(), Query::State::Edit);
    EXPECT_EQ(committedRows(), QStringList({"1:Um:1,5", "2:Dois:"}));
    hookFails = false;
    q.fieldByName("NOME").setAsString("Três corrigido");
    save();
    EXPECT_EQ(committedRows(), QStringList({"1:Um:1,5", "2:Dois:", "3:Três corrigido:"}));
    EXPECT_FALSE(q.updatesPending());
}

TEST_F(CachedUpdatesTest, RowChangedAgainAfterBeingWrittenIsModifiedFromTheWrittenValues)
{
    db->startTransaction();
    insertRow(3, "Três");
    q.applyUpdates();
    q.edit();
    q.fieldByName("CODIGO").setAsFloat(4);
    q.post();
    ASSERT_EQ(q.updateCache().pending().size(), 1u);
    // The row was already applied inside the open transaction, so a later edit is cached as a
    // modify of the written values, not as a new insert.
    EXPECT_EQ(q.updateCache().pending().front().kind, UpdateKind::Modify);
    q.applyUpdates();
    db->commit();
    q.commitUpdates();
    EXPECT_EQ(committedRows(), QStringList({"1:Um:1,5", "2:Dois:", "4:Três:"}));
}

TEST_F(CachedUpdatesTest, CancelPutsTheRowsBackAsRead)
{
    insertRow(3, "Três");
    q.first();
    q.edit();
    q.fieldByName("NOME").setAsString("changed");
    q.post();
    q.last();
    q.prior();
    ASSERT_EQ(q.fieldByName("CODIGO").asInteger(), 2);
    q.deleteRecord();
    // Drops the insert, the edit and the delete, and puts back the two rows as they were read.
    q.cancelUpdates();
    EXPECT_FALSE(q.updatesPending());
    QStringList rows;
    for (q.first(); !q.eof(); q.next())
        rows << q.fieldByName("CODIGO").asString() + ":" + q.fieldByName("NOME").asString();
    EXPECT_EQ(rows, QStringList({"1:Um", "2:Dois"}));
    q.applyUpdates();
    // With nothing pending, applyUpdates sends nothing to the server.
    EXPECT_FALSE(connection->pendingWork()) << "nothing left to write";
}

TEST_F(CachedUpdatesTest, FailedApplyLeavesTheChangePendingAndTheEarlierOnesWritten)
{
    db->startTransaction();
    insertRow(3, "Três");
    q.append();
    q.fieldByName("CODIGO").setAsFloat(1); // the key of an existing row
    q.fieldByName("NOME").setAsString("Duplicado");
    q.post();
    // The duplicate key fails on the second insert. Only that change stays pending, while the
    // first insert remains written in the open transaction.
    EXPECT_THROW(q.applyUpdates(), UniqueViolation);
    ASSERT_EQ(q.updateCache().pending().size(), 1u);
    EXPECT_EQ(value(*db, "SELECT count(*) FROM c_item WHERE codigo = 3").toInt(), 1)
        << "the first insert stays in the transaction";
    db->rollback();
    // After the rollback, the first insert is pending again, next to the failed one, which makes
    // two.
    EXPECT_EQ(q.updateCache().pending().size(), 2u);
}

TEST_F(CachedUpdatesTest, ModifyThatFindsNoRowIsAnError)
{
    // The other session deletes row 1 and commits. The cached modify then matches no row and fails
    // with UpdateFailed, and the change stays pending.
    run(*observerDb, "DELETE FROM c_item WHERE codigo = 1");
    observerDb->commit();
    q.edit();
    q.fieldByName("NOME").setAsString("lost?");
    q.post();
    EXPECT_THROW(q.applyUpdates(), UpdateFailed);
    EXPECT_TRUE(q.updatesPending());
}

TEST_F(CachedUpdatesTest, CommitUpdatesOfAChangeWrittenByOtherMeansClearsItWithoutWriting)
{
    // As the self-numbering print run does: post the number into the cache, write it with a
    // block of its own, commit, then clear the cache.
    q.edit();
    q.fieldByName("PESO").setAsFloat(7);
    q.post();
    // The change is written with a statement of its own. commitUpdates then only clears the cache
    // and sends nothing.
    run(*db, "UPDATE c_item SET peso = 7 WHERE codigo = 1");
    db->commit();
    q.commitUpdates();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(q.fieldByName("PESO").asFloat(), 7);
    EXPECT_EQ(committedRows(), QStringList({"1:Um:7", "2:Dois:"}));
}

TEST_F(CachedUpdatesTest, WithoutCachedUpdatesPostWritesAtOnce)
{
    // Cached updates are switched off between close and open, and after that each post writes
    // straight away in an open transaction.
    q.close();
    q.setCachedUpdates(false);
    q.open();
    q.edit();
    q.fieldByName("NOME").setAsString("direto");
    q.post();
    EXPECT_TRUE(connection->pendingWork());
    db->commit();
    EXPECT_EQ(committedRows(), QStringList({"1:direto:1,5", "2:Dois:"}));
}

TEST_F(CachedUpdatesTest, ClosingDiscardsTheCache)
{
    insertRow(3, "Três");
    // Closing drops the pending insert. Reopening reads the two committed rows only.
    q.close();
    q.open();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(q.recordCount(), 2);
}

} // namespace
