// The record editor base over a fixture table on the real database: the save and delete
// frames, rights, the read-only view, the close prompt, keys and the translator. The editor
// is shown modally by its entry points; the steps below act on it as a user would.
#include "tests/support/bases_fixture.h"
#include "tests/support/ui/modal_helper.h"

#include "framework/C_DetailGrid2.h"
#include "platform/db/abort.h"
#include "platform/db/data_source.h"
#include "platform/ui/control_exit.h"
#include "platform/ui/data/data_date_edit.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/language_dispatcher.h"
#include "platform/ui/library_application.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using namespace mavren::test;
using namespace mavren::test::bases;
using mavren::db::Query;

namespace {

// An editor as the derived editors are written: data-aware edits on the list's data source, a
// plain edit and a date edit, a memo, row grids (a data grid, one made read-only at design
// time, a plain table view), two row buttons of its own (one disabled at design time), and a
// show handler that sets the first field.
class EditorTeste : public TF_DetailGrid2 {
public:
    // Builds every widget on clientArea(), and only edit1 is bound to the data source, on NOME.
    // Each widget gets an object name because the read-only view test compares savedObjects() by
    // objectName. The plain model has 2 rows and 3 columns, so the Enter test can start on column
    // 2, the last one, and expect the wrap to column 0.
    explicit EditorTeste(mavren::db::DataSource* source)
    {
        setWindowTitle("Item");
        auto* layout = new QVBoxLayout(clientArea());
        edit1 = new mavren::ui::DataEdit(clientArea());
        edit1->setObjectName("DBEdit_Nome");
        edit1->setDataSource(source);
        edit1->setDataField("NOME");
        plain = new QLineEdit(clientArea());
        plain->setObjectName("edit_plain");
        date = new mavren::ui::DataDateEdit(clientArea());
        date->setObjectName("date");
        memo = new QPlainTextEdit(clientArea());
        memo->setObjectName("memo");
        grid = new QTableView(clientArea());
        grid->setObjectName("grid");
        // Without rows and columns the grid would have no cell to make current, and the Enter test
        // could not move between columns.
        model.setRowCount(2);
        model.setColumnCount(3);
        grid->setModel(&model);
        dataGrid = new mavren::ui::DataGrid(clientArea());
        dataGrid->setObjectName("dataGrid");
        fixedGrid = new mavren::ui::DataGrid(clientArea());
        fixedGrid->setObjectName("fixedGrid");
        // Made read-only before any view, so the rights tests can check that lifting a read-only
        // view leaves this grid read-only rather than unlocking it.
        fixedGrid->setReadOnly(true);
        b_adiciona = new QToolButton(clientArea());
        b_adiciona->setObjectName("b_adiciona");
        b_desligado = new QToolButton(clientArea());
        b_desligado->setObjectName("b_desligado");
        // Disabled before any view: after a read-only view is lifted, this button must come back
        // disabled, not enabled like the base's own buttons.
        b_desligado->setEnabled(false);
        tabs = new QTabWidget(clientArea()); // its tab bar's scroll arrows are no commands
        tabs->setObjectName("PageControl1");
        // Six tabs with scroll buttons give the tab bar extra buttons of its own, which must not
        // show up among the commands the read-only view saves.
        for (const char* caption : {"Geral", "Estoque", "Compra", "Observação", "Faturamento", "Fiscal"})
            tabs->addTab(new QWidget, caption);
        tabs->setUsesScrollButtons(true);
        for (QWidget* w : std::initializer_list<QWidget*>{edit1, plain, date, memo, grid, dataGrid, fixedGrid,
                                                          b_adiciona, b_desligado, tabs})
            layout->addWidget(w);
        // Taken once the grid has its model, so later tests can compare the triggers after a
        // read-only view with the ones the grid started with.
        initialTriggers = grid->editTriggers();
    }

    // Counts each call and sets FirstTabField before handing over to the base handler, which the
    // key test reads back as the focus landing on edit1. The count shows how often the handler
    // actually ran across entry points, including while a read-only view detaches it.
    void FormShow() override
    {
        ++shows;
        FirstTabField = edit1;
        TF_DetailGrid2::FormShow();
    }

    mavren::ui::DataEdit* edit1;
    QLineEdit* plain;
    mavren::ui::DataDateEdit* date;
    QPlainTextEdit* memo;
    QTableView* grid;
    QStandardItemModel model;
    mavren::ui::DataGrid* dataGrid;
    mavren::ui::DataGrid* fixedGrid;
    QToolButton* b_adiciona;
    QToolButton* b_desligado;
    QTabWidget* tabs;
    QAbstractItemView::EditTriggers initialTriggers;
    int shows = 0;
};

// Each test gets a fresh query over the item table, opened and committed, a data source on it and
// a new editor built on that source. The BeforePost handler logs whether the host session is
// inside a transaction when a row is posted, and the tests compare that log with the hook's
// entries.
class RecordEditorTest : public BasesTest {
protected:
    void SetUp() override
    {
        BasesTest::SetUp();
        setUpItemQuery(q, upd);
        // Tests that need a validating post replace this handler, and they then lose the "post in
        // transaction" entries in log.
        q.setHandler(Query::Event::BeforePost, [this](Query&) {
            log << (host.db().inTransaction() ? "post in transaction" : "post outside a transaction");
        });
        q.open();
        // Tests assert that no transaction is open before and after each save, so the work done
        // while opening the query is committed before the editor exists.
        host.db().commit();
        ds.setDataSet(&q);
        // Created only after the data source points at q, so edit1 is bound to the open query from
        // the start.
        editor = std::make_unique<EditorTeste>(&ds);
    }

    void TearDown() override
    {
        // Destroyed before the base tear-down, while the query and data source it points to are
        // still alive.
        editor.reset();
        BasesTest::TearDown();
    }

    // A hook that records its calls and what the session holds when it runs.
    void recordingHook(int failures = 0)
    {
        // With 1, the first hook call throws and every later call succeeds, so a failed save can
        // be followed by a save that goes through.
        hookFailures = failures;
        editor->OnCommit = [this](std::uint8_t operacao) {
            // The save tests expect operacao 0 and the delete tests expect 1, so "hook 0" and
            // "hook 1" in log tell the two frames apart.
            log << QStringLiteral("hook %1").arg(operacao);
            // Three views taken at hook time: whether a transaction is open, the rows the host's
            // own session sees and the rows the separate observer connection sees. A row present
            // in the second but absent from the third is applied but not yet committed.
            inTransactionInHook = host.db().inTransaction();
            ownSessionInHook = rows(host.db(), "SELECT CODIGO, NOME FROM MAVREN_MAT.T_BASE_ITEM ORDER BY CODIGO");
            committedInHook = observer.rows("SELECT codigo, nome FROM mavren_mat.t_base_item ORDER BY codigo");
            if (hookFailures > 0) {
                --hookFailures;
                // This message is what the failure tests expect to find in errors.
                throw std::runtime_error("falha no gancho");
            }
        };
    }

    QStringList committedItems()
    {
        // Read through the observer, so only committed rows count; each row comes back as
        // code:name, as in 1:Alfa.
        return observer.rows("SELECT codigo, nome FROM mavren_mat.t_base_item ORDER BY codigo");
    }

    // Runs `action` on the editor as one of its handlers does: errors go to the error handler.
    static void asHandler(TF_DetailGrid2* form, const std::function<void()>& action)
    {
        // Used where a test calls Grava directly, so that a refusal or a raised error is handled
        // as it would be in a button's handler and the queued steps that follow still run.
        mavren::ui::runGuarded(form, action);
    }

    // Between two shows of the same editor: lets the modal helper see it closed.
    static void settle() { QTest::qWait(50); }

    // Writes the query's field directly, bypassing the widgets, so no edit's exit handler runs.
    void setField(const char* name, const QVariant& value) { q.fieldByName(name).setValue(value); }

    mavren::db::UpdateSql upd;
    Query q;
    mavren::db::DataSource ds;
    std::unique_ptr<EditorTeste> editor;
    QStringList log;
    int hookFailures = 0;
    bool inTransactionInHook = false;
    QStringList ownSessionInHook;
    QStringList committedInHook;
};

// ---------------------------------------------------------------- the save frame

TEST_F(RecordEditorTest, SaveRunsItsStepsInOneTransactionAndKeepsTheSavedRow)
{
    recordingHook();
    // The fixture's rows are 1:Alfa, 2:Beta, 3:Bravo and 4:Gama; this test works on row 2.
    ASSERT_TRUE(q.locate("CODIGO", 2));
    ModalHelper modals;
    // Queued before the entry point, which returns only once the editor has closed.
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        setField("NOME", "Beta alterado");
        editor->B_Grava->click();
    });
    editor->AlteraRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

    // The order proves that the post happens inside the transaction and before the hook, and that
    // the hook runs once, with operacao 0.
    EXPECT_EQ(log, QStringList({"post in transaction", "hook 0"}));
    EXPECT_TRUE(inTransactionInHook);
    EXPECT_TRUE(ownSessionInHook.contains("2:Beta alterado")) << "the rows are applied before the hook";
    EXPECT_TRUE(committedInHook.contains("2:Beta")) << "and committed after it";
    EXPECT_TRUE(committedItems().contains("2:Beta alterado"));
    // After the commit: no transaction is left open, the cache is empty, the query is browsing,
    // and it still holds 4 rows, with the saved name on the current one.
    EXPECT_FALSE(host.db().inTransaction());
    EXPECT_TRUE(q.updateCache().isEmpty());
    EXPECT_EQ(q.state(), Query::State::Browse);
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Beta alterado");
}

TEST_F(RecordEditorTest, SaveAlsoCommitsTheHostsPendingWork)
{
    // Runs on the host's own session, outside the editor, and the observer cannot see it yet; the
    // editor's commit must carry it through as well.
    run(host.db(), "INSERT INTO MAVREN_MAT.T_BASE_HOST (TEXTO) VALUES ('pendente do host')");
    ASSERT_TRUE(host.connection().pendingWork());
    ASSERT_TRUE(observer.rows("SELECT texto FROM mavren_mat.t_base_host").isEmpty());
    ModalHelper modals;
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        setField("NOME", "Alfa salvo");
        editor->B_Grava->click();
    });
    editor->AlteraRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    // The host's row is now visible to the observer, next to the saved item.
    EXPECT_EQ(observer.rows("SELECT texto FROM mavren_mat.t_base_host"), QStringList({"pendente do host"}));
    EXPECT_TRUE(committedItems().contains("1:Alfa salvo"));
}

struct FailedSaveCase {
    const char* name;
    bool novo; // a new record (NovoRegistro) or a change (AlteraRegistro)
};

// Lets gtest print the parameter by its name, so the failure output reads NewRecord or Change.
void PrintTo(const FailedSaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailedSave : public RecordEditorTest, public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSave, RollsBackKeepsTheCachedChangeAndASecondSaveAppliesIt)
{
    const bool novo = GetParam().novo;
    // Only the first hook call throws, so the first save fails and the retried save succeeds.
    recordingHook(1);
    const QStringList before = committedItems();
    ModalHelper modals;
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        if (novo)
            setField("CODIGO", 9);
        setField("NOME", "Nove");
        editor->B_Grava->click();
    });
    // A second step on the same editor, run after the failed save has reported its error.
    modals.next().again().is<TF_DetailGrid2>().call([&](QWidget*) {
        EXPECT_EQ(errors, QStringList({"falha no gancho"}));
        EXPECT_TRUE(editor->isVisible()) << "a failed save keeps the editor open";
        EXPECT_EQ(q.state(), Query::State::Edit) << "the record is back in editing";
        EXPECT_TRUE(q.updatesPending());
        EXPECT_FALSE(host.db().inTransaction());
        EXPECT_EQ(committedItems(), before);
        EXPECT_TRUE(rows(host.db(), "SELECT NOME FROM MAVREN_MAT.T_BASE_ITEM WHERE NOME = 'Nove'").isEmpty())
            << "rolled back in the host's session too";
        // The retry posts the same cached change again, and this time the hook succeeds.
        editor->B_Grava->click();
    });
    if (novo)
        editor->NovoRegistro(&q);
    else
        editor->AlteraRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    // Two entries: the hook call that failed and the call in the retry.
    EXPECT_EQ(log.count("hook 0"), 2);
    const QStringList after = committedItems();
    EXPECT_TRUE(after.contains(novo ? "9:Nove" : "1:Nove")) << after.join(" ").toStdString();
    // A new record gives 4 fixture rows plus code 9, which is 5; a change keeps 4. The count shows
    // the failed attempt left no row behind.
    EXPECT_EQ(after.size(), novo ? 5 : 4) << "the new row is inserted once";
    EXPECT_TRUE(q.updateCache().isEmpty());
}

// The lambda names each instance after its case, as in
// Records/FailedSave.RollsBack...Applies/NewRecord.
INSTANTIATE_TEST_SUITE_P(Records, FailedSave,
                         ::testing::Values(FailedSaveCase{"NewRecord", true}, FailedSaveCase{"Change", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RecordEditorTest, ValidationThatAbortsThePostLeavesTheRecordInInsertState)
{
    // Replaces the logging handler: posting while NOME is null throws the silent Abort, so log
    // gets no post entry.
    q.setHandler(Query::Event::BeforePost, [](Query& query) {
        if (query.fieldByName("NOME").isNull())
            throw mavren::Abort();
    });
    recordingHook();
    ModalHelper modals;
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        // Only CODIGO is set, so NOME stays null and the post is refused.
        setField("CODIGO", 12);
        editor->B_Grava->click();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(q.state(), Query::State::Insert);
        EXPECT_FALSE(host.db().inTransaction());
        // Cancelling before closing leaves no changed field behind, so closing shows no prompt and
        // the helper sees no unexpected box.
        editor->Cancela();
        editor->close();
    });
    editor->NovoRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    EXPECT_TRUE(errors.isEmpty()) << "a silent abort shows nothing";
    // The abort comes before the hook, and the replaced BeforePost handler logs nothing.
    EXPECT_TRUE(log.isEmpty()) << "the hook never ran";
    EXPECT_EQ(committedItems().size(), 4);
}

TEST_F(RecordEditorTest, FocusedEditsExitRunsFirstWithItsInputInTheField)
{
    recordingHook();
    int exits = 0;
    // Logs NOME as the field holds it at exit time, together with whether a transaction is open
    // then.
    mavren::ui::setExitHandler(editor->edit1, [&](QWidget*) {
        ++exits;
        log << QStringLiteral("exit %1 %2")
                   .arg(q.fieldByName("NOME").asString(), host.db().inTransaction() ? "in transaction" : "outside");
    });
    ModalHelper modals;
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        // The show handler has already focused edit1, so the typed keys reach it.
        ASSERT_EQ(QApplication::focusWidget(), editor->edit1);
        editor->edit1->selectAll();
        QTest::keyClicks(editor->edit1, "Alfa digitado");
        // Clicking does not move the focus, so the edit's exit must be fired by the save itself.
        editor->B_Grava->click(); // a toolbar button takes no focus: the edit is still active
    });
    editor->AlteraRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(exits, 1);
    // The exit runs once and first, outside any transaction, and already sees the typed text in
    // NOME. Only then do the post and the hook run, inside the transaction.
    EXPECT_EQ(log, QStringList({"exit Alfa digitado outside", "post in transaction", "hook 0"}));
    EXPECT_TRUE(committedItems().contains("1:Alfa digitado"));
}

TEST_F(RecordEditorTest, ExitHandlerThatRaisesStopsTheSaveBeforeAnythingIsSent)
{
    recordingHook();
    // The save must report this message and stop before posting anything.
    mavren::ui::setExitHandler(editor->edit1, [](QWidget*) { throw std::runtime_error("código inexistente"); });
    ModalHelper modals;
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        editor->edit1->selectAll();
        QTest::keyClicks(editor->edit1, "Alfa errado");
        editor->B_Grava->click();
        EXPECT_EQ(errors, QStringList({"código inexistente"}));
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), editor->edit1) << "the focus stays in the edit";
        EXPECT_EQ(q.state(), Query::State::Edit);
        EXPECT_FALSE(q.updatesPending()) << "nothing was posted";
        EXPECT_FALSE(host.db().inTransaction()) << "no transaction was started";
        // Cleared so the exit cannot raise again while the editor is cancelled and closed.
        mavren::ui::setExitHandler(editor->edit1, nullptr);
        editor->Cancela();
        editor->close();
    });
    editor->AlteraRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    // The typed text never reached the database; row 1 still holds its fixture name.
    EXPECT_TRUE(committedItems().contains("1:Alfa"));
}

TEST_F(RecordEditorTest, SaveLeavesTheExitOfOtherControlsAlone)
{
    int exits = 0;
    // Neither handler should be fired by a save: plain is no data-aware edit, and the date edit is
    // not the kind the save exits.
    for (QWidget* control : std::initializer_list<QWidget*>{editor->plain, editor->date})
        mavren::ui::setExitHandler(control, [&](QWidget*) { ++exits; });
    ModalHelper modals;
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        setField("NOME", "Alfa 1");
        editor->plain->setFocus();
        // The save runs with the focus on the plain edit; exits stays 0 here, which the check
        // after the focus move relies on.
        asHandler(editor.get(), [&] { editor->Grava(); });
        EXPECT_EQ(QApplication::focusWidget(), editor->plain);
        // Only this move fires the plain edit's exit, so the count of 1 proves the save itself
        // fired none.
        editor->date->setFocus(); // leaving the plain edit: its own exit, by the user
        EXPECT_EQ(exits, 1);
        // The first save leaves the query browsing, so it is put back into editing before the
        // second change.
        q.edit();
        setField("NOME", "Alfa 2");
        asHandler(editor.get(), [&] { editor->Grava(); });
        EXPECT_EQ(exits, 1) << "the date edit is no standard data-aware edit";
        editor->close();
    });
    editor->AlteraRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_TRUE(committedItems().contains("1:Alfa 2"));
}

// ---------------------------------------------------------------- the delete frame

TEST_F(RecordEditorTest, DeleteAnsweredNoChangesNothing)
{
    recordingHook();
    ASSERT_TRUE(q.locate("CODIGO", 3));
    ModalHelper modals;
    // Answering Não ends the delete at once: no transaction, no hook, no pending update, and all 4
    // rows remain.
    modals.next().is<QMessageBox>().text("Deseja excluir registro?").click("Não");
    editor->ExcluiRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    EXPECT_FALSE(host.db().inTransaction());
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(committedItems().size(), 4);
}

TEST_F(RecordEditorTest, DeleteAnsweredYesDeletesInOneTransactionWithTheHook)
{
    recordingHook();
    ASSERT_TRUE(q.locate("CODIGO", 3));
    ModalHelper modals;
    modals.next().is<QMessageBox>().text("Deseja excluir registro?").click("Sim");
    editor->ExcluiRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    // One hook call, with operacao 1 for a delete.
    EXPECT_EQ(log, QStringList({"hook 1"}));
    EXPECT_TRUE(inTransactionInHook);
    // The host session no longer sees 3:Bravo while the observer still does, so the delete is
    // applied but not yet committed when the hook runs.
    EXPECT_FALSE(ownSessionInHook.contains("3:Bravo"));
    EXPECT_TRUE(committedInHook.contains("3:Bravo"));
    // Row 3 is gone once committed; the other three keep their fixture names.
    EXPECT_EQ(committedItems(), QStringList({"1:Alfa", "2:Beta", "4:Gama"}));
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_TRUE(q.updateCache().isEmpty());
}

struct FailedDeleteCase {
    const char* name;
    bool referenced; // the server refuses the delete (a child row); otherwise the hook fails
};

void PrintTo(const FailedDeleteCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailedDelete : public RecordEditorTest, public ::testing::WithParamInterface<FailedDeleteCase> {};

TEST_P(FailedDelete, RollsBackAndCancelsTheCachedUpdates)
{
    // In the refused case the hook is set to succeed, so the failure can only come from the
    // server.
    recordingHook(GetParam().referenced ? 0 : 1);
    if (GetParam().referenced)
        observer.exec("INSERT INTO mavren_mat.t_base_filho VALUES (3)");
    ASSERT_TRUE(q.locate("CODIGO", 3));
    ModalHelper modals;
    modals.next().is<QMessageBox>().text("Deseja excluir registro?").click("Sim");
    // The error reaches the caller of ExcluiRegistro itself, after the confirmation box was
    // answered.
    EXPECT_ANY_THROW(editor->ExcluiRegistro(&q));
    EXPECT_TRUE(modals.allDone());
    EXPECT_FALSE(host.db().inTransaction());
    EXPECT_EQ(committedItems().size(), 4);
    // The host session sees row 3 again, so the rollback covered the applied delete as well.
    EXPECT_TRUE(rows(host.db(), "SELECT CODIGO FROM MAVREN_MAT.T_BASE_ITEM WHERE CODIGO = 3").size() == 1);
    EXPECT_TRUE(q.updateCache().isEmpty()) << "the cached delete is cancelled";
    EXPECT_EQ(q.recordCount(), 4) << "the row is back in the dataset";
    EXPECT_TRUE(q.locate("CODIGO", 3));
}

INSTANTIATE_TEST_SUITE_P(Deletes, FailedDelete,
                         ::testing::Values(FailedDeleteCase{"RefusedByTheServer", true},
                                           FailedDeleteCase{"HookRaises", false}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- closing

TEST_F(RecordEditorTest, ClosePromptYesSavesAndCloses)
{
    ModalHelper modals;
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        setField("NOME", "Alfa pelo Esc");
        // Esc in the edit asks to close the editor; because NOME changed, the save prompt comes
        // next.
        QTest::keyClick(editor->edit1, Qt::Key_Escape);
    });
    // Sim saves the change, and only then does the editor close.
    modals.next().is<QMessageBox>().text("Dados alterados. Deseja gravar o registro?").click("Sim");
    editor->AlteraRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(committedItems().contains("1:Alfa pelo Esc"));
}

TEST_F(RecordEditorTest, ClosePromptNoDiscardsAndCloses)
{
    ModalHelper modals;
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        setField("NOME", "Descartado");
        // The Sair button takes the same path to the prompt as Esc.
        editor->B_Sair->click();
    });
    modals.next().is<QMessageBox>().text("Dados alterados. Deseja gravar o registro?").click("Não");
    editor->AlteraRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    EXPECT_FALSE(editor->isVisible());
    // Não cancels the edit: the query is back in browse with the fixture name and no pending
    // update.
    EXPECT_EQ(q.state(), Query::State::Browse);
    EXPECT_EQ(q.fieldByName("NOME").asString(), "Alfa");
    EXPECT_FALSE(q.updatesPending());
    EXPECT_TRUE(committedItems().contains("1:Alfa"));
}

TEST_F(RecordEditorTest, ClosePromptCancelKeepsTheEditorOpen)
{
    ModalHelper modals;
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        setField("NOME", "Ainda editando");
        editor->close();
    });
    // Cancelar keeps both the editor and the edit open, with the typed value still in the field.
    modals.next().is<QMessageBox>().text("Dados alterados. Deseja gravar o registro?").click("Cancelar");
    modals.next().again().is<TF_DetailGrid2>().call([&](QWidget*) {
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(q.state(), Query::State::Edit);
        EXPECT_EQ(q.fieldByName("NOME").asString(), "Ainda editando");
        editor->close();
    });
    // A second close asks again; Não discards the change and lets the editor close.
    modals.next().is<QMessageBox>().text("Dados alterados. Deseja gravar o registro?").click("Não");
    editor->AlteraRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(RecordEditorTest, ClosePromptYesWhoseSaveFailsKeepsTheEditorOpen)
{
    // The hook fails once, so answering Sim leads to a failed save.
    recordingHook(1);
    ModalHelper modals;
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        setField("NOME", "Falha ao fechar");
        QTest::keyClick(editor->edit1, Qt::Key_Escape);
    });
    modals.next().is<QMessageBox>().text("Dados alterados. Deseja gravar o registro?").click("Sim");
    // After the failed save the editor is still open, and the change is cached and back in
    // editing.
    modals.next().again().is<TF_DetailGrid2>().call([&](QWidget*) {
        EXPECT_EQ(errors, QStringList({"falha no gancho"}));
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(q.state(), Query::State::Edit);
        EXPECT_TRUE(q.updatesPending());
        // Esc is a window shortcut: the user brings the editor back to the front first (the
        // offscreen platform does not hand the activation back when the box closes).
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        QTest::keyClick(editor->edit1, Qt::Key_Escape);
    });
    // The second prompt is answered Não, so the failed change is discarded and row 1 keeps Alfa.
    modals.next().is<QMessageBox>().text("Dados alterados. Deseja gravar o registro?").click("Não");
    editor->AlteraRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    EXPECT_TRUE(committedItems().contains("1:Alfa"));
}

TEST_F(RecordEditorTest, ClosingWithoutInputAsksNothing)
{
    ModalHelper modals; // any box would be an unexpected modal widget
    // A new record whose fields are all Null, with nothing cached.
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) { QTest::keyClick(editor->edit1, Qt::Key_Escape); });
    // Closing right after NovoRegistro drops the blank insert, so the count stays 4.
    editor->NovoRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    EXPECT_EQ(q.recordCount(), 4);
    // Lets the first modal show finish before the same editor is shown again.
    settle();
    // A change whose field was typed back to what it was.
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        // Written and then written back: the field ends up holding what it held before, so closing
        // asks nothing.
        setField("NOME", "Outro");
        setField("NOME", "Alfa");
        editor->B_Sair->click();
    });
    editor->AlteraRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    // The entry point leaves the query browsing once the editor has closed.
    EXPECT_EQ(q.state(), Query::State::Browse);
}

// A main table that writes without a cache has nothing to save on close: the editor asks
// nothing, whatever the record holds.
TEST_F(RecordEditorTest, ClosingOverAMainTableWithoutCachedUpdatesAsksNothing)
{
    q.close();
    // The query is reopened without cached updates.
    q.setCachedUpdates(false);
    q.open();
    ModalHelper modals; // any box would be an unexpected modal widget
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        setField("NOME", "Outro");
        // The field does report a change, so only the missing cache keeps the prompt away.
        ASSERT_TRUE(q.fieldByName("NOME").isModified());
        editor->B_Sair->click();
    });
    editor->AlteraRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// ---------------------------------------------------------------- keys

TEST_F(RecordEditorTest, InsSavesAndStartsANewRecordAndCtrlSSavesAndCloses)
{
    recordingHook();
    ModalHelper modals;
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        // The first show has run the handler once.
        EXPECT_EQ(editor->shows, 1);
        EXPECT_EQ(QApplication::focusWidget(), editor->edit1) << "the show handler focuses FirstTabField";
        // Code 10 is not in the fixture, so the insert adds a fifth row.
        setField("CODIGO", 10);
        setField("NOME", "Dez");
        // Ins saves and commits row 10, starts a new record, and shows the editor again in place,
        // which runs the show handler a second time.
        QTest::keyClick(editor->edit1, Qt::Key_Insert);
        EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
        EXPECT_TRUE(committedItems().contains("10:Dez"));
        EXPECT_EQ(q.state(), Query::State::Insert) << "a new record is started";
        EXPECT_EQ(editor->shows, 2) << "the show handler runs again for it";
        setField("CODIGO", 11);
        setField("NOME", "Onze");
        // Ctrl+S saves row 11 and closes, so the entry point returns.
        QTest::keyClick(editor->edit1, Qt::Key_S, Qt::ControlModifier);
    });
    editor->NovoRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(committedItems().contains("11:Onze"));
    // One hook call per key: Ins and then Ctrl+S.
    EXPECT_EQ(log.count("hook 0"), 2);
}

TEST_F(RecordEditorTest, EnterMovesOnKeepsMemosAndWrapsGridColumns)
{
    ModalHelper modals;
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        editor->plain->setFocus();
        // Return in the plain edit moves the focus to the next widget in layout order, the date
        // edit.
        QTest::keyClick(editor->plain, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), editor->date);
        editor->memo->setFocus();
        QTest::keyClick(editor->memo, Qt::Key_Return);
        // The memo takes the Return as a newline rather than moving the focus.
        EXPECT_EQ(editor->memo->toPlainText(), "\n") << "a memo keeps its Enter";
        editor->grid->setFocus();
        // Column 2 is the last of the model's 3 columns.
        editor->grid->setCurrentIndex(editor->model.index(0, 2));
        QTest::keyClick(editor->grid, Qt::Key_Return);
        EXPECT_EQ(editor->grid->currentIndex().column(), 0) << "the last column wraps to the first";
        // Cancelling before closing leaves nothing for a close prompt to ask about.
        editor->Cancela();
        editor->close();
    });
    editor->AlteraRegistro(&q);
    EXPECT_TRUE(modals.allDone());
}

// ---------------------------------------------------------------- rights and the read-only view

TEST_F(RecordEditorTest, ReadOnlyViewDisablesTheCommandsAndANewRecordRestoresThem)
{
    // A change call under SemAlteracao opens the editor as a read-only view.
    host.setPrograma(SemAlteracao);
    ModalHelper modals;
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        // The base's Novo and Grava buttons and both of the form's own buttons are off,
        // b_desligado included; only Sair stays on.
        for (QToolButton* b : {editor->B_Novo, editor->B_Grava, editor->b_adiciona, editor->b_desligado})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(editor->B_Sair->isEnabled());
        for (QAction* a : {editor->Novo1, editor->Grava1, editor->Adiciona1, editor->Modifica1, editor->Exclui1})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_TRUE(editor->Sair1->isEnabled());
        // The plain table view can no longer start an edit, and both data grids are read-only.
        EXPECT_EQ(editor->grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_TRUE(editor->dataGrid->isReadOnly());
        EXPECT_TRUE(editor->fixedGrid->isReadOnly());
        EXPECT_TRUE(editor->edit1->isEnabled()) << "edits are not locked";
        // Exactly the form's speed buttons, menu items and standard data grids, in component
        // order after the show handler.
        QStringList saved;
        // Entries without an object are skipped; entry 0, which the next check reads, holds the
        // show handler.
        for (const TSavedObject& o : editor->savedObjects())
            if (o.SavedObject)
                saved << o.SavedClass + ":" + o.SavedObject->objectName();
        // Sorted, so the comparison does not depend on the order in which states were saved.
        saved.sort();
        // The plain table view is saved under the same class name as the data grids, and neither
        // the edits nor the tab widget appear.
        EXPECT_EQ(saved,
                  QStringList({"TDBGrid:dataGrid", "TDBGrid:fixedGrid", "TDBGrid:grid", "TMenuItem:Adiciona1",
                               "TMenuItem:Exclui1", "TMenuItem:Grava1", "TMenuItem:Modifica1", "TMenuItem:Novo1",
                               "TSpeedButton:B_Grava", "TSpeedButton:B_Novo", "TSpeedButton:b_adiciona",
                               "TSpeedButton:b_desligado"}));
        EXPECT_TRUE(editor->savedObjects().value(0).OnShow) << "entry 0 keeps the show handler";
        EXPECT_FALSE(editor->OnShow) << "detached while the view lasts";
        // The save keys are out of reach, and closing asks nothing.
        setField("NOME", "Sem direito");
        // Ctrl+S and Ins have no effect: the editor stays open and nothing is saved.
        QTest::keyClick(editor->edit1, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(editor->edit1, Qt::Key_Insert);
        EXPECT_TRUE(editor->isVisible());
        // Esc closes the view without a prompt even though NOME was changed.
        QTest::keyClick(editor->edit1, Qt::Key_Escape);
    });
    editor->AlteraRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(q.state(), Query::State::Browse) << "the entry point cancels the edit";
    EXPECT_TRUE(committedItems().contains("1:Alfa"));
    // The handler was detached during the view, so it ran only for the first show.
    EXPECT_EQ(editor->shows, 1);

    settle();
    // With every right granted, the next entry point lifts the view.
    host.setPrograma(TudoPermitido);
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        // The buttons come back on, b_adiciona included, which the view had turned off.
        for (QToolButton* b : {editor->B_Novo, editor->B_Grava, editor->B_Sair, editor->b_adiciona})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(editor->b_desligado->isEnabled()) << "it was disabled before the view";
        for (QAction* a :
             {editor->Novo1, editor->Grava1, editor->Sair1, editor->Adiciona1, editor->Modifica1, editor->Exclui1})
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        // The triggers, the read-only flags and the enabled states return to what they were before
        // the view, and nothing stays saved.
        EXPECT_EQ(editor->grid->editTriggers(), editor->initialTriggers);
        EXPECT_FALSE(editor->dataGrid->isReadOnly());
        EXPECT_TRUE(editor->fixedGrid->isReadOnly()) << "it was read-only before the view";
        EXPECT_TRUE(editor->savedObjects().isEmpty());
        QTest::keyClick(editor->edit1, Qt::Key_Escape);
    });
    editor->NovoRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    // The show handler is attached again, so it runs on this show.
    EXPECT_EQ(editor->shows, 2) << "the show handler is attached again";
}

// Two read-only views in a row, then a normal call. The normal call must bring back the states the
// controls had before the first view, not the disabled ones the second view found.
TEST_F(RecordEditorTest, ChangeCallAfterAReadOnlyViewStartsFromTheControlsOwnStates)
{
    host.setPrograma(SemAlteracao);
    ModalHelper modals;
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) { editor->close(); });
    editor->AlteraRegistro(&q);
    settle();
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) { editor->close(); });
    editor->AlteraRegistro(&q); // a second view on the same editor
    settle();
    host.setPrograma(TudoPermitido);
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        EXPECT_TRUE(editor->B_Grava->isEnabled());
        EXPECT_TRUE(editor->b_adiciona->isEnabled());
        EXPECT_FALSE(editor->b_desligado->isEnabled());
        EXPECT_EQ(editor->grid->editTriggers(), editor->initialTriggers);
        editor->close();
    });
    editor->AlteraRegistro(&q);
    EXPECT_TRUE(modals.allDone());
}

struct SaveRightsCase {
    const char* name;
    int programa;
    bool novo;
    // A refusal is also the text of the box that must appear.
    const char* refusal; // nullptr: the save goes through
};

void PrintTo(const SaveRightsCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveRights : public RecordEditorTest, public ::testing::WithParamInterface<SaveRightsCase> {};

// The editor's own save refuses what the rights deny, also when a derived editor calls it
// directly past the disabled commands.
TEST_P(SaveRights, AreCheckedByTheSaveItself)
{
    const SaveRightsCase& c = GetParam();
    host.setPrograma(c.programa);
    recordingHook();
    ModalHelper modals;
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        if (c.novo)
            setField("CODIGO", 20);
        setField("NOME", "Vinte");
        // Calls Grava as a derived editor could, past the disabled commands; when Grava refuses,
        // the close on the next line is not reached.
        asHandler(editor.get(), [&] {
            editor->Grava();
            editor->close();
        });
    });
    if (c.refusal) {
        // The refusal box is answered OK; the editor stays open, with the record still in insert
        // or edit state.
        modals.next().is<QMessageBox>().text(QString::fromUtf8(c.refusal)).click("OK");
        modals.next().again().is<TF_DetailGrid2>().call([&](QWidget*) {
            EXPECT_EQ(q.state(), c.novo ? Query::State::Insert : Query::State::Edit);
            editor->Cancela();
            editor->close();
        });
    }
    if (c.novo)
        editor->NovoRegistro(&q);
    else
        editor->AlteraRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    // A refusal shows only its own box and adds nothing to errors.
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    const bool saved = committedItems().contains(c.novo ? "20:Vinte" : "1:Vinte");
    EXPECT_EQ(saved, c.refusal == nullptr);
    // The log is empty exactly when the save was refused, so a refused save posted nothing and ran
    // no hook.
    EXPECT_EQ(log.isEmpty(), c.refusal != nullptr) << "a refused save runs no hook";
    EXPECT_FALSE(host.db().inTransaction());
}

// Each right is checked only for its own operation: SemAlteracao refuses a change but lets a new
// record through, and SemInclusao does the opposite. DireitosNulos and SemLinha refuse neither.
INSTANTIATE_TEST_SUITE_P(Programs, SaveRights,
                         ::testing::Values(SaveRightsCase{"InsertDenied", SemInclusao, true,
                                                          "Usuário sem permissão para incluir registros!"},
                                           SaveRightsCase{"AllDeniedNew", TudoNegado, true,
                                                          "Usuário sem permissão para incluir registros!"},
                                           SaveRightsCase{"UpdateDenied", SemAlteracao, false,
                                                          "Usuário sem permissão para alterar registros!"},
                                           SaveRightsCase{"InsertAllowedWithoutUpdate", SemAlteracao, true, nullptr},
                                           SaveRightsCase{"UpdateAllowedWithoutInsert", SemInclusao, false, nullptr},
                                           SaveRightsCase{"NullRightsNew", DireitosNulos, true, nullptr},
                                           SaveRightsCase{"NullRightsChange", DireitosNulos, false, nullptr},
                                           SaveRightsCase{"NoRowChange", SemLinha, false, nullptr}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RecordEditorTest, NewRecordSavedTwiceNeedsOnlyTheInsertRight)
{
    // Update is refused, insert is not.
    host.setPrograma(SemAlteracao);
    ModalHelper modals;
    modals.next().is<TF_DetailGrid2>().call([&](QWidget*) {
        setField("CODIGO", 30);
        setField("NOME", "Trinta");
        asHandler(editor.get(), [&] {
            editor->Grava();
            q.edit(); // as the material editor leaves its record after each save
            q.fieldByName("NOME").setAsString("Trinta e mais");
            // The second save finds the record in edit state, yet it goes through, because the
            // record was opened as new.
            editor->Grava();
            editor->close();
        });
    });
    editor->NovoRegistro(&q);
    EXPECT_TRUE(modals.allDone());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_TRUE(committedItems().contains("30:Trinta e mais"));
}

TEST_F(RecordEditorTest, SaveOutsideAnEntryPointReadsTheRightsItself)
{
    host.setPrograma(SemAlteracao);
    // No entry point has run, so the main table is set by hand.
    editor->MainTable = &q;
    q.edit();
    q.fieldByName("NOME").setAsString("Por fora");
    ModalHelper modals;
    // The refusal box appears even though no entry point read the rights first.
    modals.messageBox("Usuário sem permissão para alterar registros!");
    // Nothing catches the Abort here, so it reaches the test.
    EXPECT_THROW(editor->Grava(), mavren::Abort);
    EXPECT_TRUE(modals.allDone());
    EXPECT_TRUE(committedItems().contains("1:Alfa"));
}

struct DeleteRightsCase {
    int programa;
    bool refused;
};

void PrintTo(const DeleteRightsCase& c, std::ostream* os)
{
    *os << "program " << c.programa;
}

class DeleteRights : public RecordEditorTest, public ::testing::WithParamInterface<DeleteRightsCase> {};

TEST_P(DeleteRights, AreCheckedBeforeTheConfirmation)
{
    host.setPrograma(GetParam().programa);
    ASSERT_TRUE(q.locate("CODIGO", 4));
    ModalHelper modals;
    if (GetParam().refused) {
        modals.messageBox("Usuário sem permissão para excluir registros!");
        // The refusal comes before the confirmation box, which never appears.
        EXPECT_THROW(editor->ExcluiRegistro(&q), mavren::Abort);
    } else {
        modals.next().is<QMessageBox>().text("Deseja excluir registro?").click("Sim");
        editor->ExcluiRegistro(&q);
    }
    EXPECT_TRUE(modals.allDone());
    // Row 4 remains committed exactly when the delete was refused.
    EXPECT_EQ(committedItems().contains("4:Gama"), GetParam().refused);
}

INSTANTIATE_TEST_SUITE_P(Programs, DeleteRights,
                         ::testing::Values(DeleteRightsCase{SemExclusao, true}, DeleteRightsCase{TudoNegado, true},
                                           DeleteRightsCase{DireitosNulos, false},
                                           DeleteRightsCase{SemAlteracao, false}));

TEST_F(RecordEditorTest, RightsAreReadAtEachEntryPoint)
{
    struct Case {
        int programa;
        bool insert, update, del;
    };
    // Under TudoNegado all three flags are set, under SemExclusao only NO_Delete, and under
    // DireitosNulos and SemLinha none.
    for (const Case c : {Case{TudoNegado, true, true, true}, Case{DireitosNulos, false, false, false},
                         Case{SemExclusao, false, false, true}, Case{SemLinha, false, false, false}}) {
        SCOPED_TRACE(c.programa);
        host.setPrograma(c.programa);
        ModalHelper modals;
        // Closing at once is enough: the rights are read before the editor is shown.
        modals.next().is<TF_DetailGrid2>().call([&](QWidget*) { editor->close(); });
        editor->NovoRegistro(&q);
        EXPECT_TRUE(modals.allDone());
        settle();
        // Read after the close; each flag holds what this iteration's entry point read, not a
        // value left from the one before.
        EXPECT_EQ(editor->NO_Insert, c.insert);
        EXPECT_EQ(editor->NO_Update, c.update);
        EXPECT_EQ(editor->NO_Delete, c.del);
    }
}

TEST_F(RecordEditorTest, FailedRightsQueryEndsTheEntryPointBeforeTheEditorIsShown)
{
    // Makes one of the rights lookups fail on the server.
    observer.exec("REVOKE EXECUTE ON FUNCTION mavren.pkg_mavren__get_no_insert() FROM PUBLIC");
    ModalHelper modals; // the editor must not appear
    // The database error escapes both entry points.
    EXPECT_THROW(editor->NovoRegistro(&q), mavren::db::DatabaseError);
    EXPECT_THROW(editor->AlteraRegistro(&q), mavren::db::DatabaseError);
    // The grant is restored before the checks below.
    observer.exec("GRANT EXECUTE ON FUNCTION mavren.pkg_mavren__get_no_insert() TO PUBLIC");
    // The editor was never shown, and the query never left browse.
    EXPECT_EQ(editor->shows, 0);
    EXPECT_EQ(q.state(), Query::State::Browse);
}

// ---------------------------------------------------------------- the form itself

TEST_F(RecordEditorTest, TranslatorFollowsTheDataModulesLanguage)
{
    // A second editor on the same data source, so the language changes can be checked on an editor
    // created inside this test.
    EditorTeste other(&ds); // linked at creation to the data module's dispatcher
    mavren::ui::LanguageDispatcher* languages = host.module().siLangDispatcher_Main;
    const auto captions = [&] {
        QStringList out;
        for (QAction* a : {other.Novo1, other.Grava1, other.Sair1, other.Adiciona1, other.Modifica1, other.Exclui1})
            out << a->text();
        return out;
    };
    languages->setActiveLanguage(mavren::ui::LanguageDispatcher::Spanish);
    // Grava and Modifica keep the same caption in every language checked.
    EXPECT_EQ(captions(), QStringList({"&Nuevo", "&Grava", "&Salir", "&Añade", "&Modifica", "&Borra"}));
    languages->setActiveLanguage(mavren::ui::LanguageDispatcher::English);
    EXPECT_EQ(captions(), QStringList({"&New", "&Grava", "E&xit", "&Adds", "&Modifica", "&Delete"}));
    // The value 7 gives the same captions as Portuguese.
    languages->setActiveLanguage(7);
    EXPECT_EQ(captions(), QStringList({"&Novo", "&Grava", "&Sair", "&Adiciona", "&Modifica", "&Exclui"}));
    // Resets the dispatcher to Portuguese at the end.
    languages->setActiveLanguage(mavren::ui::LanguageDispatcher::Portuguese);
}

TEST_F(RecordEditorTest, ToolbarAndMenusAsTheBaseDefinesThem)
{
    struct Expected {
        QToolButton* button;
        const char* caption;
        const char* hint;
    };
    for (const Expected& e : {Expected{editor->B_Novo, "&Novo", "Grava e insere um novo registro"},
                              Expected{editor->B_Grava, "&Grava", "Grava e fecha a tela"},
                              Expected{editor->B_Sair, "&Sair", "Fechar a tela"}}) {
        EXPECT_EQ(e.button->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(e.button->toolTip(), QString::fromUtf8(e.hint));
        // Every toolbar button has the same 76 by 26 size.
        EXPECT_EQ(e.button->size(), QSize(76, 26));
    }
    const auto menu = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions())
            out << (a->isSeparator() ? QString("-") : a->text() + "|" + a->shortcut().toString());
        return out;
    };
    // Ins, Ctrl+S and Esc are bound to the first menu's items, and the second menu reuses Ins for
    // Adiciona.
    EXPECT_EQ(menu(editor->PopupMenu1), QStringList({"&Novo|Ins", "&Grava|Ctrl+S", "-", "&Sair|Esc"}));
    EXPECT_EQ(menu(editor->PopupMenu2), QStringList({"&Adiciona|Ins", "&Modifica|Alt+Return", "&Exclui|Ctrl+Del"}));
}

} // namespace
