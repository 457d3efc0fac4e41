// Blocking and unblocking an item of the supplies list with a reason: the reasons offered and
// accepted by kind, the required reason, Cancel, the row after a block, and the history row
// that waits for the session's next commit.
#include "tests/supplies/supplies_fixture.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/controls/NumEdit.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_grid.h"
#include "supplies/U_Motivo_Bloqueio.h"

#include "tests/support/db_session.h"
#include "tests/support/pg_session.h"
#include "tests/support/sql.h"
#include "tests/support/time_scale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <atomic>
#include <thread>

using namespace mavren::test;
using namespace mavren::test::supplies;

namespace {

const QString NotFound = QStringLiteral("Atenção! Motivo não localizado. Por favor verifique!");
const QString Required = QStringLiteral("Atenção! É obrigatório informar o motivo. Por favor verifique!");

class BlockTest : public SuppliesTest {
protected:
    void SetUp() override
    {
        SuppliesTest::SetUp();
        observer.exec("DELETE FROM mavren_mat.motivo_bloqueio_material");
        observer.exec("INSERT INTO mavren_mat.motivo_bloqueio_material VALUES (1, 'Fora de linha', 'B', 1), "
                      "(2, 'Qualidade', 'B', 1), (3, 'Bloqueio antigo', 'B', 0), (5, 'Retorno de linha', 'D', 1), "
                      "(6, 'Desbloqueio antigo', 'D', 0)");
        insertMaterials(observer, 1000, 4);
        // 1002 is blocked.
        observer.exec("INSERT INTO mavren_mat.historico_bloqueio_material VALUES "
                      "(nextval('mavren_mat.sq_historico_bloqueio_material'), 1002, timestamp '2024-05-01 10:00:00', "
                      "'Fora de linha', 'B', 'ADMIN', 1)");
        if (!F_PesquisaGlobal5)
            F_PesquisaGlobal5 = app.adopt(new TF_PesquisaGlobal5(&app));
        showList();
    }

    void goTo(double codigo) { ASSERT_TRUE(list->Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), codigo)); }

    // Blocks or unblocks the item through "Bloquear", with `reason` in the reason dialog.
    void blockWithReason(double codigo, const QString& reason)
    {
        goTo(codigo);
        ModalHelper modals;
        modals.next().is<TF_Motivo_Bloqueio>().type(QStringLiteral("edtMotivo"), reason).click(QStringLiteral("B_OK"));
        list->b_bloquear->click();
        EXPECT_TRUE(modals.waitUntilDone());
    }

    QStringList history()
    {
        return observer.rows("SELECT codigo_material, motivo, tipo, usuario, id_motivo_bloqueio_material "
                             "FROM mavren_mat.historico_bloqueio_material ORDER BY 1, data, 5");
    }

    QColor textColour()
    {
        mavren::ui::DataGrid* grid = list->grdMaterial;
        return grid->cellStyle(grid->currentIndex().siblingAtColumn(2), false).text;
    }

    static TF_Motivo_Bloqueio* dialogOf(QWidget* w) { return qobject_cast<TF_Motivo_Bloqueio*>(w); }
};

struct KindCase {
    double codigo;
    const char* tipo;
    QStringList offered;
};

class ReasonKindTest : public BlockTest, public ::testing::WithParamInterface<KindCase> {};

// The search lists only the active reasons of the kind the row asks for; choosing one shows
// its description, and Cancel afterwards writes nothing.
TEST_P(ReasonKindTest, SearchOffersOnlyActiveReasonsOfTheRowsKind)
{
    const KindCase c = GetParam();
    goTo(c.codigo);
    const QString caption = list->b_bloquear->text();
    QStringList offered;
    ModalHelper modals;
    modals.next()
        .is<TF_Motivo_Bloqueio>()
        .check([&](QWidget* w) {
            return dialogOf(w)->tipoMotivo == QLatin1String(c.tipo) ? QString() : QStringLiteral("wrong kind");
        })
        .call([](QWidget* w) { dialogOf(w)->btnMotivo->click(); });
    modals.next().is<TF_PesquisaGlobal5>().call([&](QWidget*) {
        QTest::keyClick(F_PesquisaGlobal5->Word_Search, Qt::Key_F3);
        mavren::db::Query* q = F_PesquisaGlobal5->Query;
        for (q->first(); !q->eof(); q->next())
            offered << q->field(0).asString();
        q->first();
        F_PesquisaGlobal5->B_OK->click();
    });
    modals.next()
        .is<TF_Motivo_Bloqueio>()
        .again()
        .check([&](QWidget* w) {
            const QString expected = c.offered.first() == QLatin1String("1") ? QStringLiteral("Fora de linha")
                                                                             : QStringLiteral("Retorno de linha");
            return dialogOf(w)->txtMotivo->text() == expected ? QString() : dialogOf(w)->txtMotivo->text();
        })
        .click(QStringLiteral("B_Cancela"));
    list->b_bloquear->click();
    EXPECT_TRUE(modals.waitUntilDone());
    offered.sort();
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(history().size(), 1) << "Cancel writes nothing";
    EXPECT_EQ(list->b_bloquear->text(), caption);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(ByRow, ReasonKindTest,
                         ::testing::Values(KindCase{1001, "B", {"1", "2"}}, KindCase{1002, "D", {"5"}}));

// On a blocked row: a blocking reason or an inactive one is not found, and OK without a
// reason asks for one; the dialog stays open each time.
TEST_F(BlockTest, WrongKindAndMissingReasonKeepTheDialogOpen)
{
    goTo(1002);
    ModalHelper modals;
    modals.next()
        .is<TF_Motivo_Bloqueio>()
        .type(QStringLiteral("edtMotivo"), QStringLiteral("1"))
        .click(QStringLiteral("B_OK"));
    modals.messageBox(NotFound);
    modals.next().is<TF_Motivo_Bloqueio>().again().call([](QWidget* w) {
        dialogOf(w)->edtMotivo->setValue(0);
        dialogOf(w)->B_OK->click();
    });
    modals.messageBox(Required);
    modals.next().is<TF_Motivo_Bloqueio>().again().call([](QWidget* w) {
        dialogOf(w)->edtMotivo->setValue(6);
        dialogOf(w)->B_OK->click();
    });
    modals.messageBox(NotFound);
    modals.next()
        .is<TF_Motivo_Bloqueio>()
        .again()
        .check([](QWidget* w) {
            return dialogOf(w)->txtMotivo->text().isEmpty() ? QString() : QStringLiteral("description not cleared");
        })
        .click(QStringLiteral("B_Cancela"));
    list->b_bloquear->click();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(history().size(), 1);
    EXPECT_EQ(list->b_bloquear->text(), QStringLiteral("Des&bloquear"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Ctrl+B and a reason: the history row is the session's, uncommitted; the row stays current,
// turns red and offers the unblock. Another connection sees the row once the session commits.
TEST_F(BlockTest, BlockShowsAtOnceAndBecomesPermanentWithTheSessionsNextCommit)
{
    goTo(1001);
    EXPECT_EQ(textColour(), QColor(Qt::black));
    ModalHelper modals;
    modals.next()
        .is<TF_Motivo_Bloqueio>()
        .type(QStringLiteral("edtMotivo"), QStringLiteral("2"))
        .click(QStringLiteral("B_OK"));
    list->grdMaterial->setFocus();
    QTest::keyClick(list->grdMaterial, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(modals.waitUntilDone());

    EXPECT_EQ(list->Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat(), 1001);
    EXPECT_EQ(list->Q_Material->fieldByName(QStringLiteral("TIPO")).asString(), QStringLiteral("B"));
    EXPECT_EQ(list->b_bloquear->text(), QStringLiteral("Des&bloquear"));
    EXPECT_EQ(textColour(), QColor(255, 0, 0));
    EXPECT_EQ(history().size(), 1) << "not committed: another connection does not see it yet";
    EXPECT_EQ(observer.rows("SELECT situacao FROM mavren_mat.v_material WHERE codigo_material = 1001"),
              QStringList{"D"});

    host.db().commit();
    EXPECT_EQ(history(),
              (QStringList{QStringLiteral("1001:Qualidade:B:") + loginUser() + ":2",
                           QStringLiteral("1002:Fora de linha:B:ADMIN:1")}));
    EXPECT_EQ(observer.rows("SELECT situacao FROM mavren_mat.v_material WHERE codigo_material = 1001"),
              QStringList{"B"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// An unblock the host rolls back is gone, and the item is blocked again: the list reopens its
// rows by itself and tells the user that the pending unblock was undone.
TEST_F(BlockTest, RolledBackUnblockLeavesNoHistoryRow)
{
    goTo(1002);
    ModalHelper modals;
    modals.next()
        .is<TF_Motivo_Bloqueio>()
        .type(QStringLiteral("edtMotivo"), QStringLiteral("5"))
        .click(QStringLiteral("B_OK"));
    list->b_bloquear->click();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(list->Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat(), 1002);
    EXPECT_EQ(list->b_bloquear->text(), QStringLiteral("&Bloquear"));
    EXPECT_EQ(textColour(), QColor(Qt::black));

    modals.next()
        .is<QMessageBox>()
        .title(QStringLiteral(".:: Advertência ::."))
        .text(QStringLiteral("Atenção! O desbloqueio do item 1002 ainda não estava gravado e foi desfeito com a "
                             "transação cancelada. A lista foi atualizada; repita a operação se necessário."))
        .click(QStringLiteral("OK"));
    host.db().rollback();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(history(), QStringList{"1002:Fora de linha:B:ADMIN:1"});
    EXPECT_EQ(list->Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat(), 1002);
    EXPECT_EQ(list->Q_Material->fieldByName(QStringLiteral("TIPO")).asString(), QStringLiteral("B"));
    EXPECT_EQ(list->b_bloquear->text(), QStringLiteral("Des&bloquear"));
    EXPECT_EQ(textColour(), QColor(255, 0, 0));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A block the session commits is not undone by a later rollback: nothing is said.
TEST_F(BlockTest, ACommittedBlockIsNotToldUndoneByALaterRollback)
{
    blockWithReason(1001, QStringLiteral("2"));
    host.db().commit();
    host.db().rollback();
    QTest::qWait(500);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(list->Q_Material->fieldByName(QStringLiteral("TIPO")).asString(), QStringLiteral("B"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// With ranges on, a blocked material outside the material range is not unblocked.
TEST_F(BlockTest, UnblockOutsideTheRangeIsRefused)
{
    Config config;
    config.faixaAtivar = 1;
    config.suprimentoIni = 1000;
    config.suprimentoFim = 1001;
    setConfig(observer, config);
    goTo(1002);
    ModalHelper modals;
    modals.next()
        .is<TF_Motivo_Bloqueio>()
        .type(QStringLiteral("edtMotivo"), QStringLiteral("5"))
        .click(QStringLiteral("B_OK"));
    modals.messageBox(QStringLiteral("Atenção: Não é permitido desbloquear este Material! O Código: 1002 está fora da "
                                     "faixa permitida 1000 a 1001. Verifique nos Parâmetros de Suprimentos."));
    list->b_bloquear->click();
    EXPECT_TRUE(modals.waitUntilDone());
    host.db().commit();
    EXPECT_EQ(history().size(), 1);
    EXPECT_EQ(list->b_bloquear->text(), QStringLiteral("Des&bloquear"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Two users at once on the same item, each on a connection of their own, with a lock time-out
// of one second: a block waits in the session for its next commit, yet another user saves the
// item at once; another user's block of the item is refused within the time-out, with the
// message that the record is in use.
class BlockConcurrencyTest : public BlockTest {
protected:
    static void SetUpTestSuite()
    {
        BlockTest::SetUpTestSuite();
        qputenv("MAVREN_LOCK_TIMEOUT", "1");
    }
    static void TearDownTestSuite() { qunsetenv("MAVREN_LOCK_TIMEOUT"); }

    QString userText(const QString& error)
    {
        return rows(host.db(), QStringLiteral("SELECT mavren.pkg_erro.mensagem_erro(:1) FROM DUAL"), {error}).value(0);
    }
    QStringList situation(double codigo)
    {
        return observer.rows(
            QStringLiteral("SELECT nome, situacao FROM mavren_mat.v_material WHERE codigo_material = %1").arg(codigo));
    }
};

TEST_F(BlockConcurrencyTest, AnotherUserSavesAnItemJustBlockedWithoutWaiting)
{
    blockWithReason(1001, QStringLiteral("2"));
    ASSERT_EQ(list->Q_Material->fieldByName(QStringLiteral("TIPO")).asString(), QStringLiteral("B"));

    DbSession other(TestDatabase::loginConninfo(TestDatabase::otherLogin()), QStringLiteral("Outro"));
    other.prepareHostSession();
    QElapsedTimer clock;
    clock.start();
    other.run("update /*PRG# 1731*/ MAVREN_MAT.Material set NOME = 'RENOMEADO' where CODIGO_MATERIAL = 1001");
    other.commit();
    EXPECT_LT(clock.elapsed(), 900) << "the save waited for the block";
    EXPECT_EQ(situation(1001), QStringList{"RENOMEADO:D"}) << "the block is not committed yet";

    host.db().commit();
    EXPECT_EQ(situation(1001), QStringList{"RENOMEADO:B"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(BlockConcurrencyTest, ASecondUserBlockingAnItemJustBlockedIsToldItIsInUse)
{
    // The first user has just blocked 1001 and not committed yet.
    PgSession first = PgSession::application(TestDatabase::otherLogin());
    first.script("BEGIN; INSERT INTO mavren_mat.historico_bloqueio_material VALUES "
                 "(nextval('mavren_mat.sq_historico_bloqueio_material'), 1001, localtimestamp(0), 'Qualidade', 'B', "
                 "'OUTRO', 2)");
    // Where a block waits without end, the first user's session ends after a while, so that
    // the test fails instead of hanging.
    const int firstPid = std::stoi(first.value("SELECT pg_backend_pid()").value_or("0"));
    std::atomic<bool> answered{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 500 && !answered; ++i)
            QThread::msleep(20);
        if (!answered)
            terminateBackend(firstPid);
    });

    goTo(1001);
    ModalHelper modals;
    modals.next()
        .is<TF_Motivo_Bloqueio>()
        .type(QStringLiteral("edtMotivo"), QStringLiteral("2"))
        .click(QStringLiteral("B_OK"));
    QElapsedTimer clock;
    clock.start();
    list->b_bloquear->click();
    const qint64 waited = clock.elapsed();
    answered = true;
    watchdog.join();
    EXPECT_TRUE(modals.waitUntilDone());

    EXPECT_EQ(errors, QStringList{"canceling statement due to lock timeout"});
    EXPECT_EQ(userText(errors.value(0)),
              QStringLiteral("O registro está em uso por outro usuário. Tente novamente em instantes."));
    EXPECT_GE(waited, 900);
    EXPECT_LT(waited, scaledMilliseconds(8000));
    EXPECT_EQ(list->Q_Material->fieldByName(QStringLiteral("TIPO")).asString(), QStringLiteral("D"));
    EXPECT_EQ(list->b_bloquear->text(), QStringLiteral("&Bloquear"));
    EXPECT_FALSE(host.db().connection()->pendingWork() && !history().filter(loginUser()).isEmpty())
        << "nothing of the refused block stays";

    first.script("COMMIT");
    list->AtualizaLista();
    EXPECT_EQ(list->Q_Material->fieldByName(QStringLiteral("TIPO")).asString(), QStringLiteral("B"));
    host.db().commit();
    EXPECT_EQ(history(), (QStringList{"1001:Qualidade:B:OUTRO:2", "1002:Fora de linha:B:ADMIN:1"}));
}

} // namespace
