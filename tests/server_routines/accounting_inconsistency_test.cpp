// mavren_fis.pkg_inconsistencia_contabil: pending accounting inconsistencies of a session are
// recorded and cleared for that session only.
#include "tests/support/pg_session.h"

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
    EXPECT_EQ(a.rows(kList),
              (std::vector<Row>{
                  {"31", "2024-03-01 10:00:00", "7", "NF-e", "A1", "Conta contábil não encontrada: A1"},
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

// The pipe memory holds 30 pipes for the whole cluster: each session must give its pipe back.
TEST_F(AccountingInconsistency, ManySessionsInTurnNeverRunOutOfPipes)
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

} // namespace
} // namespace mavren::test
