// mavren_fis.pkg_inconsistencia_contabil: pending accounting inconsistencies of a session are
// recorded and cleared for that session only.
#include "tests/support/pg_session.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

namespace mavren::test {
namespace {

using Value = PgSession::Value;
using Row = std::vector<Value>;

const char* const kNote = "SELECT mavren_fis.pkg_inconsistencia_contabil__adiciona($1, $2, $3, $4, $5, $6)";
const char* const kRecord = "SELECT mavren_fis.pkg_inconsistencia_contabil__grava_inconsistencia()";
// What the error dialog runs once its list is closed.
const char* const kClear = "SELECT mavren_fis.pkg_inconsistencia_contabil__zera_inconsistencia()";
const char* const kDialogDelete = "DELETE FROM mavren_fis.inconsistencia_contabilizacao";
const char* const kList = "SELECT codigo_empresa, data, chave, especie, documento, descricao_erro "
                          "FROM mavren_fis.inconsistencia_contabilizacao ORDER BY data, especie";

class AccountingInconsistency : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PgSession::superuser().rows("INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social) "
                                    "VALUES (31, 'Contábil') ON CONFLICT DO NOTHING");
    }

    static void note(PgSession& s, const char* date, const char* document)
    {
        s.rows(kNote, {"31", date, "7", "NF-e", document, std::string("Conta contábil não encontrada: ") + document});
    }
};

TEST_F(AccountingInconsistency, RecordsOnlyTheCallingSessionsPendingInconsistencies)
{
    PgSession a = PgSession::application();
    PgSession b = PgSession::application();
    note(a, "2024-03-01 10:00:00", "A1");
    // The posting notes its problem and fails: the rollback must not lose the note.
    a.rows("BEGIN");
    note(a, "2024-03-02 11:30:00", "A2");
    a.error("SELECT 1 / 0");
    a.rows("ROLLBACK");
    note(b, "2024-03-03 09:00:00", "B1");

    a.rows(kRecord);
    EXPECT_EQ(
        a.rows(kList),
        (std::vector<Row>{{"31", "2024-03-01 10:00:00", "7", "NF-e", "A1", "Conta contábil não encontrada: A1"},
                          {"31", "2024-03-02 11:30:00", "7", "NF-e", "A2", "Conta contábil não encontrada: A2"}}));
    EXPECT_TRUE(b.rows(kList).empty());

    b.rows(kRecord);
    ASSERT_EQ(b.rows(kList).size(), 1u);
    EXPECT_EQ(b.rows(kList)[0][4], Value("B1"));
    EXPECT_EQ(a.rows(kList).size(), 2u);

    // Recording again adds nothing: the pending ones were taken.
    a.rows(kRecord);
    EXPECT_EQ(a.rows(kList).size(), 2u);

    a.rows(kClear);
    a.run(kDialogDelete);
    EXPECT_TRUE(a.rows(kList).empty());
    ASSERT_EQ(b.rows(kList).size(), 1u);
    EXPECT_EQ(PgSession::superuser().value("SELECT count(*) FROM mavren_fis.inconsistencia_contabilizacao"),
              Value("1"));
    b.rows(kClear);
    EXPECT_TRUE(b.rows(kList).empty());
}

TEST_F(AccountingInconsistency, ClearingAlsoDropsThoseStillPending)
{
    PgSession a = PgSession::application();
    note(a, "2024-04-01 08:00:00", "P1");
    a.rows(kClear);
    a.rows(kRecord);
    EXPECT_TRUE(a.rows(kList).empty());
}

TEST_F(AccountingInconsistency, ASessionCannotDeleteAnothersRecordedRows)
{
    PgSession a = PgSession::application();
    PgSession b = PgSession::application();
    note(a, "2024-05-01 08:00:00", "K1");
    a.rows(kRecord);
    EXPECT_EQ(b.run(kDialogDelete), 0);
    b.rows(kClear);
    EXPECT_EQ(b.run("UPDATE mavren_fis.inconsistencia_contabilizacao SET documento = 'X'"), 0);
    EXPECT_EQ(a.rows(kList).size(), 1u);
    a.rows(kClear);
}

// Another session (another user's, or another of the same login) knows the noting session's
// identity, yet can neither read, take nor add to its pending notes, not even through the
// pipes or the connection the package itself uses.
TEST_F(AccountingInconsistency, ASecondSessionCanNeitherReadTakeNorInjectPendingNotes)
{
    PgSession a = PgSession::application();
    a.rows("BEGIN");
    note(a, "2024-08-01 08:00:00", "S1");
    a.error("SELECT 1 / 0");
    a.rows("ROLLBACK");
    const Value id = a.value("SELECT mavren.id_sessao()");
    ASSERT_TRUE(id);
    const std::string pipe = "mavren_ctb$" + *id;

    for (PgSession other : {PgSession::application(TestDatabase::otherLogin()), PgSession::application()}) {
        EXPECT_EQ(other.error("SELECT * FROM mavren_fis.inconsistencia_pendente").sqlState, "42501");
        EXPECT_EQ(other.error("SELECT * FROM mavren_fis.inconsistencia_pendente WHERE id_sessao = $1", {id}).sqlState,
                  "42501");
        EXPECT_EQ(other.error("DELETE FROM mavren_fis.inconsistencia_pendente").sqlState, "42501");
        EXPECT_EQ(other
                      .error("INSERT INTO mavren_fis.inconsistencia_pendente (id_sessao, codigo_empresa, documento) "
                             "VALUES ($1, 31, 'FALSA')",
                             {id})
                      .sqlState,
                  "42501");
        EXPECT_EQ(other.error("SELECT name FROM dbms_pipe.db_pipes").sqlState, "42501");
        EXPECT_EQ(other.error("SELECT dbms_pipe.receive_message($1, 0)", {pipe}).sqlState, "42501");
        EXPECT_EQ(other.error("SELECT dbms_pipe.pack_message('falsa')").sqlState, "42501");
        EXPECT_EQ(other
                      .error("SELECT mavren_dblink.dblink_exec('dbname=' || current_database(), "
                             "'DELETE FROM mavren_fis.inconsistencia_pendente')")
                      .sqlState,
                  "42501");
        // What it notes and records is its own.
        note(other, "2024-08-02 08:00:00", "OUTRA");
        other.rows(kRecord);
        ASSERT_EQ(other.rows(kList).size(), 1u);
        EXPECT_EQ(other.rows(kList)[0][4], Value("OUTRA"));
        other.rows(kClear);
    }

    a.rows(kRecord);
    EXPECT_EQ(
        a.rows(kList),
        (std::vector<Row>{{"31", "2024-08-01 08:00:00", "7", "NF-e", "S1", "Conta contábil não encontrada: S1"}}));
    a.rows(kClear);
}

// A read-only statement (the frame a user's criterion runs in) cannot note one either.
TEST_F(AccountingInconsistency, AReadOnlyStatementCannotNoteOne)
{
    PgSession a = PgSession::application();
    a.rows("BEGIN READ ONLY");
    EXPECT_EQ(a.error(kNote, {"31", "2024-08-03 08:00:00", "7", "NF-e", "RO", "x"}).sqlState, "25006");
    a.rows("ROLLBACK");
    a.rows(kRecord);
    EXPECT_TRUE(a.rows(kList).empty());
}

// Sessions in turn, each noting, recording and clearing: nothing of one is left to the next.
TEST_F(AccountingInconsistency, ManySessionsInTurnEachFindOnlyTheirOwn)
{
    for (int i = 0; i < 40; ++i) {
        PgSession s = PgSession::application();
        note(s, "2024-07-01 08:00:00", "M1");
        s.rows(kRecord);
        ASSERT_EQ(s.rows(kList).size(), 1u) << "session " << i;
        s.rows(kClear);
    }
}

TEST_F(AccountingInconsistency, RowsOfEndedSessionsAreRemovedByTheNextRecording)
{
    {
        PgSession gone = PgSession::application();
        note(gone, "2024-06-01 08:00:00", "G1");
        gone.rows(kRecord);
    }
    PgSession admin = PgSession::superuser();
    const char* const left = "SELECT count(*) FROM mavren_fis.inconsistencia_contabilizacao WHERE documento = 'G1'";
    // The ended backend may take a moment to leave the activity list.
    for (int i = 0; i < 100 && admin.value(left) != Value("0"); ++i)
        PgSession::application().rows(kRecord);
    EXPECT_EQ(admin.value(left), Value("0"));
}

// A session whose transaction stays open after it recorded (its user reads the list) does not
// hold up another session's recording over the rows of an ended session they both remove.
TEST_F(AccountingInconsistency, RecordingDoesNotWaitForAnotherSessionsCleaning)
{
    Value goneId;
    {
        PgSession gone = PgSession::application();
        note(gone, "2024-09-01 08:00:00", "E1");
        goneId = gone.value("SELECT mavren.id_sessao()");
    }
    PgSession admin = PgSession::superuser();
    // The ended backend may take a moment to leave the activity list.
    for (int i = 0;
         i < 200 && admin.value("SELECT count(*) FROM mavren.sessoes_ativas() s WHERE s = $1", {goneId}) != Value("0");
         ++i)
        admin.rows("SELECT pg_sleep(0.05)");
    const char* const left = "SELECT count(*) FROM mavren_fis.inconsistencia_pendente WHERE documento = 'E1'";
    const char* const free = "SELECT count(*) FROM (SELECT 1 FROM mavren_fis.inconsistencia_pendente "
                             "WHERE documento = 'E1' FOR UPDATE SKIP LOCKED) f";
    PgSession x = PgSession::application();
    PgSession y = PgSession::application(TestDatabase::otherLogin());
    y.rows("SET statement_timeout = 10000");
    x.rows("BEGIN");
    x.rows(kRecord);
    ASSERT_EQ(admin.value(left), Value("1"));
    ASSERT_EQ(admin.value(free), Value("0")) << "x holds the ended session's row";
    note(y, "2024-09-02 08:00:00", "Y1");
    y.rows(kRecord);
    EXPECT_EQ(y.rows(kList).size(), 1u);
    x.rows("COMMIT");
    EXPECT_EQ(admin.value(left), Value("0"));
    y.rows(kClear);
}

} // namespace
} // namespace mavren::test
