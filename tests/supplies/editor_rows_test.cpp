// The material editor's child rows as a user meets them: each tab's rows from the database,
// the history search and its date checks, the duplicate code, the purchase tab's save, the
// storage rows' permission and delete refusal, the supplier delete, the rights of the rows and
// the Ins key of the row grids.
//
// The row dialogs themselves are tested with their own forms; here a plain record editor stands
// in for each, so that the editor's commands are seen opening it under the rows' rights.
#include "tests/supplies/supplies_fixture.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_grid.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

using namespace mavren::test;
using namespace mavren::test::supplies;
using mavren::db::Query;

namespace {

// Derives from SuppliesTest, not EditorTest, so this suite seeds only the rows below and makes no
// global search dialogs.
class EditorRowsTest : public SuppliesTest {
protected:
    static void SetUpTestSuite()
    {
        SuppliesTest::SetUpTestSuite();
        bases::Observer observer;
        observer.createFixture();
        // ON CONFLICT DO NOTHING lets each insert pass over a row that another suite of the
        // program already made.
        observer.exec("INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social) VALUES (2, 'Outra Empresa') "
                      "ON CONFLICT DO NOTHING");
        // Storeroom 3 belongs to company 2, which the login is not linked to, and storeroom 4
        // belongs to company 1; the permission test relies on this difference.
        observer.exec("INSERT INTO mavren_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) VALUES "
                      "(3, 'Filial', 2), (4, 'Reserva', 1) ON CONFLICT DO NOTHING");
        observer.exec("INSERT INTO mavren.usuario_empresa (usuario, codigo_empresa) VALUES (:1, 1) "
                      "ON CONFLICT DO NOTHING",
                      {loginUser()});
        // The address RUA A that storeroom 1's storage row shows.
        observer.exec("INSERT INTO mavren_mat.endereco_almoxarifado VALUES (1, 1, 'RUA A', 1) ON CONFLICT DO NOTHING");
        observer.exec("INSERT INTO mavren_mat.fornecedor (codigo_fornecedor, razao_social) VALUES "
                      "(101, 'Embalagens Paraná'), (102, 'Comercial Oeste') ON CONFLICT DO NOTHING");
        observer.exec("INSERT INTO mavren_mat.unidade_medida VALUES ('CX', 'Caixa') ON CONFLICT DO NOTHING");
    }

    void SetUp() override
    {
        SuppliesTest::SetUp();
        // Ledger rows decide which storage rows may be deleted and what the stock fields show, so
        // each test starts with none but its own.
        observer.exec("DELETE FROM mavren_mat.conta_corrente_estoque");
        // The history tests must find only the log rows they make themselves.
        observer.exec("DELETE FROM mavren.parametro_log");
    }

    TF_SuprimentosDetalhe* editor() { return list->F_SuprimentosDetalhe; }

    // Material 1000 with a row on every tab.
    void insertRows()
    {
        insertMaterials(observer, 1000, 2);
        // UN is the default unit with factor 1 and CX is not, shown as Unidade|1,0000|Sim and
        // Caixa|12,5000|Não.
        observer.exec("INSERT INTO mavren_mat.conversao_unidade VALUES (1000, 'UN', 1, 1), (1000, 'CX', 12.5, 0)");
        observer.exec("INSERT INTO mavren_mat.unidade_equivalente VALUES (1, 1000, 'KG', 2.5, 'E')");
        observer.exec("INSERT INTO mavren_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor, "
                      "codigo_material, descricao, codigo_unidade_medida, codigo_material_fornecedor) VALUES "
                      "(1, 101, 1000, 'CAIXA PARDA', 'UN', 'EP-1'), (2, 101, 1000, 'CAIXA FARDO', 'CX', 'EP-2'), "
                      "(3, 102, 1000, 'CAIXA', 'UN', '1000')");
        // Storeroom 1 is not inserted here, because its row is already there; the UPDATE below
        // changes it.
        observer.exec("INSERT INTO mavren_mat.estoque (codigo_material, codigo_almoxarifado, codigo_unidade_medida, "
                      "estoque_minimo, estoque_maximo, id_endereco_almoxarifado) VALUES "
                      "(1000, 2, 'UN', 1500, 2000, NULL), (1000, 3, 'UN', 0, 0, NULL), (1000, 4, 'UN', 0, 0, NULL)");
        observer.exec("UPDATE mavren_mat.estoque SET id_endereco_almoxarifado = 1, estoque_minimo = 10 "
                      "WHERE codigo_material = 1000 AND codigo_almoxarifado = 1");
        // Storeroom 1 takes 100 in and 40 out, leaving 60; storeroom 2 takes 1234.5 in. The stock
        // field shows the sum, 60 + 1234.5 = 1294.5, as 1.294,500.
        observer.exec("INSERT INTO mavren_mat.conta_corrente_estoque (sequencial_material, codigo_empresa, "
                      "codigo_material, codigo_almoxarifado, data_movimento, tipo_movimento, quantidade, valor_total) "
                      "VALUES (1, 1, 1000, 1, timestamp '2024-05-02 08:00', 'E', 100, 250), "
                      "(2, 1, 1000, 1, timestamp '2024-05-20 09:00', 'S', 40, NULL), "
                      "(3, 1, 1000, 2, timestamp '2024-06-01 10:00', 'E', 1234.5, 3086.25)");
        observer.exec(
            "INSERT INTO mavren_mat.observacao_material (id_observacao_material, codigo_material, observacao) "
            "VALUES (1, 1000, 'PRIMEIRA')");
        // A block and then a release, shown as Bloqueado and Desbloqueado.
        observer.exec("INSERT INTO mavren_mat.historico_bloqueio_material (id_historico_bloqueio_material, "
                      "codigo_material, data, motivo, tipo, usuario) VALUES "
                      "(1, 1000, timestamp '2024-04-01 10:00', 'AVARIA', 'B', 'ADMIN'), "
                      "(2, 1000, timestamp '2024-04-10 10:00', 'LIBERADO', 'D', 'ADMIN')");
    }

    // The shown texts of a grid's rows, its cells joined by "|".
    static QStringList gridRows(mavren::ui::DataGrid* grid)
    {
        // Hidden columns are skipped, and each cell is the model's display text, so the dataset's
        // formats show.
        QStringList out;
        const QAbstractItemModel* model = grid->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    cells << model->index(r, c).data().toString();
            out << cells.join('|');
        }
        return out;
    }

    // A plain record editor as the row dialog `name` of the editor.
    TF_DetailGrid2* standInDialog(QPointer<TF_DetailGrid2>& slot, const char* name)
    {
        // The dialog is parented to the editor and put in the editor's slot for that dialog, so
        // the editor's commands open this record editor; the QPointer in the slot turns null if
        // the dialog is deleted.
        auto* dialog = new TF_DetailGrid2(editor());
        dialog->setObjectName(QString::fromLatin1(name));
        slot = dialog;
        return dialog;
    }

    static ModalHelper::Step& dialogStep(ModalHelper& modals, const char* name)
    {
        return modals.next().check([name](QWidget* w) {
            return w->objectName() == QString::fromLatin1(name) ? QString() : QStringLiteral("not ") + name;
        });
    }

    void clickListButton(const char* name)
    {
        auto* button = list->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    void openMaterial(double codigo)
    {
        // An ASSERT in a void helper returns early, so B_Altera is not clicked on the wrong row.
        ASSERT_TRUE(list->Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), codigo));
        clickListButton("B_Altera");
    }
};

// Every tab shows the demo-like material's rows, in the dataset's display formats.
TEST_F(EditorRowsTest, EachTabShowsTheMaterialsRows)
{
    insertRows();
    showList();
    ModalHelper modals;
    QStringList seen;
    modals.next().is<TF_SuprimentosDetalhe>().call([&](QWidget*) {
        TF_SuprimentosDetalhe* e = editor();
        seen << gridRows(e->DBGridConversao) << gridRows(e->DBGridUnidadeEquivalente) << gridRows(e->DBGridFornecimento)
             << gridRows(e->DBGridObservacao) << gridRows(e->DBGridBloqueio);
        e->PageControl1->setCurrentWidget(e->TabSheet3);
        QStringList storage = gridRows(e->DBGridEnderecamento);
        // The storage rows are sorted, so they compare in storeroom order whatever order the grid
        // shows them in.
        storage.sort();
        seen << gridRows(e->DBGridEstoque) << storage;
        seen << e->findChild<QLineEdit*>("DBEditUltimaEntrada")->text()
             << e->findChild<QLineEdit*>("DBEditUltimaSaida")->text()
             << e->findChild<QLineEdit*>("DBEditEstoqueAtual")->text();
        // Closing ends the editor's step, since nothing else is queued.
        e->close();
    });
    openMaterial(1000);
    ASSERT_TRUE(modals.waitUntilDone());
    // Built at run time for the date stamped on the observation row.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(
        seen,
        (QStringList{"Unidade|1,0000|Sim", "Caixa|12,5000|Não", "Quilograma|2,500000",
                     "101|Embalagens Paraná|EP-1|CAIXA PARDA|UN", "101|Embalagens Paraná|EP-2|CAIXA FARDO|CX",
                     "102|Comercial Oeste|1000|CAIXA|UN",
                     // The server stamped the date and user of the observation.
                     "1|" + today + "|POSTGRES|PRIMEIRA", "01/04/2024 10:00:00|AVARIA|Bloqueado|ADMIN",
                     "10/04/2024 10:00:00|LIBERADO|Desbloqueado|ADMIN", "1|Central|1|2,500000|60,000",
                     "2|Manutenção|1|2,500000|1.234,500", "1|Central|Sim|1|RUA A|UN|10,00|0,00",
                     "2|Manutenção|Sim|1||UN|1.500,00|2.000,00", "3|Filial|Sim|2||UN|0,00|0,00",
                     "4|Reserva|Sim|1||UN|0,00|0,00", "01/06/2024 10:00:00", "20/05/2024 09:00:00", "1.294,500"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A new material and a change, each walking through every tab and saved at the end: no tab
// asks anything or fails, the purchase tab saves the new material, the row stays the user's.
TEST_F(EditorRowsTest, NewItemAndChangeVisitEveryTab)
{
    insertRows();
    showList();
    const auto walk = [this](QStringList& visited) {
        return [this, &visited](QWidget*) {
            QTabWidget* tabs = editor()->PageControl1;
            for (int i = 0; i < tabs->count(); ++i) {
                // A mouse click on the tab bar changes tabs as a user does, so the editor's
                // tab-change handling runs.
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
                visited << tabs->currentWidget()->objectName()
                        + (list->Q_Material->state() == Query::State::Insert ? ":I" : ":E");
            }
            // The editor's own save asks for a default conversion unit, which the conversion
            // dialog adds with a save of its own.
            observer.exec(
                "INSERT INTO mavren_mat.conversao_unidade (codigo_material, unidade_medida_conversao, "
                "fator_conversao, unidade_default) SELECT :1, 'UN', 1, 1 WHERE NOT EXISTS "
                "(SELECT 1 FROM mavren_mat.conversao_unidade WHERE codigo_material = :1 AND unidade_default = 1)",
                {list->Q_Material->fieldByName("CODIGO_MATERIAL").asFloat()});
            // The save goes through the button; afterwards the test expects the editor to be
            // hidden.
            QTest::mouseClick(editor()->B_Grava, Qt::LeftButton);
        };
    };
    QStringList newVisit, changeVisit;
    ModalHelper modals;
    // A new material is filled in before its walk, while the change only renames 1000.
    modals.next()
        .is<TF_SuprimentosDetalhe>()
        .call([this](QWidget*) { setFields(newMaterialFields()); })
        .call(walk(newVisit));
    clickListButton("B_Novo");
    ASSERT_TRUE(modals.waitUntilDone());
    modals.next()
        .is<TF_SuprimentosDetalhe>()
        .again()
        .call([this](QWidget*) {
            setFields({{"NOME", "NOME TROCADO"}});
        })
        .call(walk(changeVisit));
    // A second run of the same helper covers the change after the new material's editor was closed
    // by its save.
    openMaterial(1000);
    ASSERT_TRUE(modals.waitUntilDone());
    const QString I = QStringLiteral("I"), E = QStringLiteral("E");
    // Entering "Compra" saved the new material: it is in editing from there on.
    EXPECT_EQ(newVisit,
              (QStringList{"TabSheet1:" + I, "TabSheet3:" + I, "TabSheet5:" + E, "TabSheet8:" + E, "TabSheet7:" + E,
                           "TabSheet9:" + E, "tabHistorico:" + E, "TS_Bloqueio:" + E}));
    EXPECT_EQ(changeVisit,
              (QStringList{"TabSheet1:" + E, "TabSheet3:" + E, "TabSheet5:" + E, "TabSheet8:" + E, "TabSheet7:" + E,
                           "TabSheet9:" + E, "tabHistorico:" + E, "TS_Bloqueio:" + E}));
    // Both the new material and the renamed 1000 are saved.
    EXPECT_EQ(
        observer.rows("SELECT nome FROM mavren_mat.material WHERE codigo_material = 1000 OR nome = 'MATERIAL NOVO' "
                      "ORDER BY nome"),
        (QStringList{"MATERIAL NOVO", "NOME TROCADO"}));
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

struct HistoryCase {
    const char* inicial;
    const char* final_;
    const char* message; // empty: the search runs
    QStringList rows;
};

// The search needs both dates, in order; it lists the changes the server logged in between,
// newest first, without the audit columns.
TEST_F(EditorRowsTest, HistorySearchChecksItsDates)
{
    insertMaterials(observer, 1000, 2);
    // Only material 1000's NOME and LEAD_TIME rows can be listed: the DATA_ALTERACAO row is an
    // audit column, the 1001 row belongs to another material and the ESTOQUE row to another table.
    observer.exec(
        "INSERT INTO mavren.parametro_log (nome_tabela, chave_tabela, nome_campo, valor_anterior, "
        "valor_atual, data_alteracao, usuario) VALUES "
        "('MAVREN_MAT.MATERIAL', '1000', 'NOME', 'A', 'B', timestamp '2024-05-10 09:00', 'ADMIN'), "
        "('MAVREN_MAT.MATERIAL', '1000', 'DATA_ALTERACAO', NULL, NULL, timestamp '2024-05-10 09:00', 'ADMIN'), "
        "('MAVREN_MAT.MATERIAL', '1000', 'LEAD_TIME', '5', '7', timestamp '2024-05-31 23:59', 'ADMIN'), "
        "('MAVREN_MAT.MATERIAL', '1001', 'NOME', 'X', 'Y', timestamp '2024-05-11 09:00', 'ADMIN'), "
        "('MAVREN_MAT.ESTOQUE', '1000', 'XYZ', 'X', 'Y', timestamp '2024-05-11 09:00', 'ADMIN')");
    // The LEAD_TIME row is at 23:59 of the final date and is listed, so the final date takes in
    // its whole day; with equal dates, only that day's NOME row is left.
    const HistoryCase cases[] = {
        {"", "31/05/2024", "Informe uma data inicial e final.", {}},
        {"01/05/2024", "", "Informe uma data inicial e final.", {}},
        {"01/06/2024", "31/05/2024", "A data inicial não pode ser maior que a data final.", {}},
        {"10/05/2024",
         "31/05/2024",
         "",
         {"31/05/2024 23:59:00|ADMIN|MATERIAL|LEAD_TIME|5|7", "10/05/2024 09:00:00|ADMIN|MATERIAL|NOME|A|B"}},
        {"10/05/2024", "10/05/2024", "", {"10/05/2024 09:00:00|ADMIN|MATERIAL|NOME|A|B"}},
    };
    showList();
    ModalHelper modals;
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(std::string(c.inicial) + " - " + c.final_);
        // Each case opens the editor afresh, sets both dates and runs the search.
        modals.next().is<TF_SuprimentosDetalhe>().again().call([this, &c](QWidget*) {
            editor()->PageControl1->setCurrentWidget(editor()->tabHistorico);
            editor()->dedtDataInicial->clear();
            editor()->dedtDataFinal->clear();
            QTest::keyClicks(editor()->dedtDataInicial, QString::fromLatin1(c.inicial).remove('/'));
            QTest::keyClicks(editor()->dedtDataFinal, QString::fromLatin1(c.final_).remove('/'));
            QTest::mouseClick(editor()->b_executa, Qt::LeftButton);
        });
        // A refused search shows its message before the second step.
        if (*c.message)
            modals.messageBox(QString::fromUtf8(c.message));
        QStringList shown;
        modals.next().is<TF_SuprimentosDetalhe>().again().call([&](QWidget*) {
            // The grid is read only when the search ran.
            if (!*c.message)
                shown = gridRows(editor()->DBGridHistorico);
            editor()->close();
        });
        openMaterial(1000);
        ASSERT_TRUE(modals.waitUntilDone());
        if (!*c.message) {
            EXPECT_EQ(shown, c.rows);
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A change the user saves is logged by the server and found by the search the tab runs.
TEST_F(EditorRowsTest, SavedChangeAppearsInTheHistory)
{
    insertMaterials(observer, 1000, 1);
    // A default conversion unit, without which the save below is refused.
    observer.exec("INSERT INTO mavren_mat.conversao_unidade VALUES (1000, 'UN', 1, 1)");
    showList();
    ModalHelper modals;
    QStringList shown;
    modals.next().is<TF_SuprimentosDetalhe>().call([&](QWidget*) {
        setFields({{"NOME", "NOME NOVO"}});
        // The save is made in place, and the history tab is then read within the same opening of
        // the editor.
        editor()->Grava();
        editor()->PageControl1->setCurrentWidget(editor()->tabHistorico);
        shown = gridRows(editor()->DBGridHistorico);
        editor()->close();
    });
    openMaterial(1000);
    ASSERT_TRUE(modals.waitUntilDone());
    // The defaults the save gave other columns are changes too; the audit columns are not listed.
    const QStringList names = shown.filter(QStringLiteral("|MATERIAL|NOME|"));
    ASSERT_EQ(names.size(), 1) << shown.join('\n').toStdString();
    // The old name is the ITEM 1000 that insertMaterials gave.
    EXPECT_TRUE(names[0].endsWith(QStringLiteral("|MATERIAL|NOME|ITEM 1000|NOME NOVO"))) << names[0].toStdString();
    // The change is logged under the login user.
    EXPECT_TRUE(names[0].contains(QStringLiteral("|") + loginUser() + QStringLiteral("|"))) << names[0].toStdString();
    EXPECT_TRUE(shown.filter(QStringLiteral("|DATA_ALTERACAO|")).isEmpty());
    EXPECT_TRUE(shown.filter(QStringLiteral("|USUARIO_ALTERACAO|")).isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Typing the code of another material into a new one: the message, and the code given at show
// is back, the focus on the code.
TEST_F(EditorRowsTest, DuplicateCodeRestoresTheCodeAtShow)
{
    insertMaterials(observer, 1000, 1);
    showList();
    ModalHelper modals;
    QVariant atShow, after;
    QString focus;
    modals.next().is<TF_SuprimentosDetalhe>().call([&](QWidget*) {
        // The code a new material is given when the editor shows.
        atShow = list->Q_Material->fieldByName("CODIGO_MATERIAL").value();
        editor()->DBEdit1->selectAll();
        QTest::keyClicks(editor()->DBEdit1, QStringLiteral("1000"));
        // Tab leaves the code field and runs its duplicate check.
        QTest::keyClick(editor()->DBEdit1, Qt::Key_Tab);
    });
    modals.messageBox(QStringLiteral("ATENÇÃO: Já existe um material cadastrado com este código!"));
    modals.next().is<TF_SuprimentosDetalhe>().again().call([&](QWidget*) {
        after = list->Q_Material->fieldByName("CODIGO_MATERIAL").value();
        focus = editor()->focusWidget() ? editor()->focusWidget()->objectName() : QString();
        editor()->close();
    });
    clickListButton("B_Novo");
    ASSERT_TRUE(modals.waitUntilDone());
    EXPECT_FALSE(atShow.isNull());
    // The code at show differs from 1000, so its restoring can be seen.
    EXPECT_NE(atShow.toDouble(), 1000);
    EXPECT_EQ(after.toDouble(), atShow.toDouble());
    EXPECT_EQ(focus, QStringLiteral("DBEdit1"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Entering "Compra" saves a new material that has no default unit yet: its save runs with Tag 1,
// and Tag is 0 again afterwards, also when the save fails.
TEST_F(EditorRowsTest, PurchaseTabSavesWithTagOneAndResetsIt)
{
    showList();
    // The failing save runs first, so the count of materials is 0 after it and 1 after the other.
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "failing save" : "save");
        ModalHelper modals;
        QList<int> tagsInSave;
        int tagAfter = -1;
        Query::State stateAfter = Query::State::Inactive;
        modals.next().is<TF_SuprimentosDetalhe>().call([&](QWidget*) {
            setFields(newMaterialFields());
            // OnCommit runs inside the save, so it sees the Tag the save runs with; throwing makes
            // that save fail.
            editor()->OnCommit = [&, fails](std::uint8_t) {
                tagsInSave << editor()->Tag;
                if (fails)
                    throw std::runtime_error("webhook fora do ar");
            };
            // Entering the purchase tab is what saves, and Tag and the state are read right after.
            editor()->PageControl1->setCurrentWidget(editor()->TabSheet5);
            tagAfter = editor()->Tag;
            stateAfter = list->Q_Material->state();
            editor()->close();
        });
        clickListButton("B_Novo");
        ASSERT_TRUE(modals.waitUntilDone());
        EXPECT_EQ(tagsInSave, QList<int>{1});
        EXPECT_EQ(tagAfter, 0);
        // The material stays in Edit even when the save failed.
        EXPECT_EQ(stateAfter, Query::State::Edit) << "the material stays in editing";
        // The material table holds only what this test saved.
        EXPECT_EQ(observer.rows("SELECT count(*) FROM mavren_mat.material"), QStringList{fails ? "0" : "1"});
        // The thrown text reaches errors, which are cleared for the next run.
        EXPECT_EQ(errors, fails ? QStringList{"webhook fora do ar"} : QStringList{});
        errors.clear();
    }
}

// A storage row with stock movements in its warehouse stays; one without goes after the question.
TEST_F(EditorRowsTest, StorageRowWithLedgerRowsIsRefused)
{
    insertRows();
    showList();
    standInDialog(editor()->F_SuprimentosDetalheEnderecamento, "F_SuprimentosDetalheEnderecamento");
    ModalHelper modals;
    modals.next().is<TF_SuprimentosDetalhe>().call([this](QWidget*) {
        editor()->PageControl1->setCurrentWidget(editor()->TabSheet3);
        // Storeroom 1 has ledger rows from insertRows, so its delete is refused.
        ASSERT_TRUE(editor()->Q_Enderecamento->locate(QStringLiteral("CODIGO_ALMOXARIFADO"), 1));
        QTest::mouseClick(editor()->b_Exclui1, Qt::LeftButton);
    });
    modals.messageBox(QStringLiteral("Este item não pode ser excluido! "));
    modals.next().is<TF_SuprimentosDetalhe>().again().call([this](QWidget*) {
        // Storeroom 4 has none, so the question is answered Sim and the row is deleted.
        ASSERT_TRUE(editor()->Q_Enderecamento->locate(QStringLiteral("CODIGO_ALMOXARIFADO"), 4));
        // Back from the nested window, as the window system gives the editor the focus again.
        editor()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor()));
        editor()->DBGridEnderecamento->setFocus();
        // Ctrl+Delete in the grid deletes the current row.
        QTest::keyClick(editor()->DBGridEnderecamento, Qt::Key_Delete, Qt::ControlModifier);
    });
    modals.messageBox(QStringLiteral("Deseja excluir registro?"), QStringLiteral("Sim"));
    modals.next().is<TF_SuprimentosDetalhe>().again().call([this](QWidget*) { editor()->close(); });
    openMaterial(1000);
    ASSERT_TRUE(modals.waitUntilDone());
    // Rows 1, 2 and 3 stay: 2 also has ledger rows, and 3 was never deleted.
    EXPECT_EQ(observer.rows("SELECT codigo_almoxarifado FROM mavren_mat.estoque WHERE codigo_material = 1000 "
                            "ORDER BY 1"),
              (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A storage row of a company the user may not use can be neither changed nor deleted: its
// buttons, items and double click do nothing; the rows he may use can.
TEST_F(EditorRowsTest, StorageRowsFollowTheirPermission)
{
    insertRows();
    showList();
    standInDialog(editor()->F_SuprimentosDetalheEnderecamento, "F_SuprimentosDetalheEnderecamento");
    ModalHelper modals;
    QStringList states;
    modals.next().is<TF_SuprimentosDetalhe>().call([&](QWidget*) {
        TF_SuprimentosDetalhe* e = editor();
        e->PageControl1->setCurrentWidget(e->TabSheet3);
        // Storeroom 3's company is not the login's, while storeroom 1's is; each is recorded as
        // code:modify delete, with the two button states as 0 or 1.
        for (double almoxarifado : {3, 1}) {
            e->Q_Enderecamento->locate(QStringLiteral("CODIGO_ALMOXARIFADO"), almoxarifado);
            states << QStringLiteral("%1:%2%3")
                          .arg(almoxarifado)
                          .arg(e->b_Modifica1->isEnabled())
                          .arg(e->b_Exclui1->isEnabled());
        }
        e->Q_Enderecamento->locate(QStringLiteral("CODIGO_ALMOXARIFADO"), 3);
        // Nothing opens: an unexpected dialog would fail the helper.
        QApplication::processEvents();
        // A click first makes the row under the mouse current, then the double click follows.
        const auto doubleClickCurrentRow = [e] {
            QWidget* cells = e->DBGridEnderecamento->viewport();
            const QPoint at = e->DBGridEnderecamento->visualRect(e->DBGridEnderecamento->currentIndex()).center();
            QTest::mouseClick(cells, Qt::LeftButton, {}, at);
            QTest::mouseDClick(cells, Qt::LeftButton, {}, at);
        };
        // On storeroom 3, neither the double click nor the menu item opens the dialog.
        doubleClickCurrentRow();
        e->changeStorageRowItem->trigger();
        e->Q_Enderecamento->locate(QStringLiteral("CODIGO_ALMOXARIFADO"), 1);
        doubleClickCurrentRow();
    });
    dialogStep(modals, "F_SuprimentosDetalheEnderecamento")
        .call([&](QWidget*) { states << editor()->Q_Enderecamento->fieldByName("CODIGO_ALMOXARIFADO").asString(); })
        .click(QStringLiteral("B_Sair"));
    modals.next().is<TF_SuprimentosDetalhe>().again().call([this](QWidget*) { editor()->close(); });
    openMaterial(1000);
    ASSERT_TRUE(modals.waitUntilDone());
    // 3:00 for the refused storeroom, 1:11 for the allowed one, and 1 from the opened dialog.
    EXPECT_EQ(states, (QStringList{"3:00", "1:11", "1"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The supplier delete removes the link chosen, not the supplier's other links, and a read-only
// view (no change right) removes nothing.
TEST_F(EditorRowsTest, SupplierDeleteRemovesOnlyTheChosenLinkAndFollowsTheRights)
{
    insertRows();
    showList();
    {
        ModalHelper modals;
        QStringList shown;
        modals.next().is<TF_SuprimentosDetalhe>().call([&](QWidget*) {
            editor()->PageControl1->setCurrentWidget(editor()->TabSheet5);
            // Link 2 is deleted, and supplier 101's other link must stay.
            ASSERT_TRUE(editor()->Q_Fornecimento->locate(QStringLiteral("SEQUENCIAL_MATERIAL_FORNECEDOR"), 2));
            editor()->DBGridFornecimento->setFocus();
            QTest::keyClick(editor()->DBGridFornecimento, Qt::Key_Delete, Qt::ControlModifier);
        });
        modals.messageBox(QStringLiteral("Deseja excluir o(s) registro(s)?"), QStringLiteral("Sim"));
        modals.next().is<TF_SuprimentosDetalhe>().again().call([&](QWidget*) {
            shown = gridRows(editor()->DBGridFornecimento);
            shown.sort();
            editor()->close();
        });
        openMaterial(1000);
        ASSERT_TRUE(modals.waitUntilDone());
        EXPECT_EQ(shown,
                  (QStringList{"101|Embalagens Paraná|EP-1|CAIXA PARDA|UN", "102|Comercial Oeste|1000|CAIXA|UN"}));
    }
    // Without the change right, the same view is read-only.
    host.setPrograma(bases::SemAlteracao);
    {
        ModalHelper modals;
        bool buttonEnabled = true;
        modals.next().is<TF_SuprimentosDetalhe>().call([&](QWidget*) {
            editor()->PageControl1->setCurrentWidget(editor()->TabSheet5);
            // The read-only view begins when the window is active.
            (void)QTest::qWaitFor([this] { return !editor()->btnExcluirMaterialFornecedor->isEnabled(); }, 3000);
            buttonEnabled = editor()->btnExcluirMaterialFornecedor->isEnabled();
            editor()->DBGridFornecimento->setFocus();
            // Both the key and the menu item try to delete, and no step is queued for a question.
            QTest::keyClick(editor()->DBGridFornecimento, Qt::Key_Delete, Qt::ControlModifier);
            editor()->deleteSupplierItem->trigger();
            editor()->close();
        });
        openMaterial(1000);
        ASSERT_TRUE(modals.waitUntilDone());
        EXPECT_FALSE(buttonEnabled);
    }
    // Link 2 went in the first part, and 1 and 3 outlived the read-only part.
    EXPECT_EQ(observer.rows("SELECT sequencial_material_fornecedor FROM mavren_mat.material_fornecedor ORDER BY 1"),
              (QStringList{"1", "3"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A supplier link deleted is gone for good: a later save of the material that fails and rolls
// back does not bring it back.
TEST_F(EditorRowsTest, DeletedSupplierLinkStaysDeletedWhenALaterSaveFails)
{
    insertRows();
    showList();
    ModalHelper modals;
    modals.next().is<TF_SuprimentosDetalhe>().call([&](QWidget*) {
        editor()->PageControl1->setCurrentWidget(editor()->TabSheet5);
        ASSERT_TRUE(editor()->Q_Fornecimento->locate(QStringLiteral("SEQUENCIAL_MATERIAL_FORNECEDOR"), 2));
        editor()->DBGridFornecimento->setFocus();
        QTest::keyClick(editor()->DBGridFornecimento, Qt::Key_Delete, Qt::ControlModifier);
    });
    modals.messageBox(QStringLiteral("Deseja excluir o(s) registro(s)?"), QStringLiteral("Sim"));
    modals.next().is<TF_SuprimentosDetalhe>().again().call([&](QWidget*) {
        // A save the weight check refuses: its transaction is rolled back.
        list->Q_Material->fieldByName("PESO_LIQUIDO").setAsFloat(0);
        QTest::mouseClick(editor()->B_Grava, Qt::LeftButton);
    });
    modals.messageBox(QStringLiteral("O \"Peso Líquido/Peso Bruto\" do produto deve ser preenchido e maior que zero!"));
    modals.next().is<TF_SuprimentosDetalhe>().again().call([&](QWidget*) { editor()->close(); });
    openMaterial(1000);
    ASSERT_TRUE(modals.waitUntilDone());
    // Link 2 stays gone even though the save was rolled back.
    EXPECT_EQ(observer.rows("SELECT sequencial_material_fornecedor FROM mavren_mat.material_fornecedor ORDER BY 1"),
              (QStringList{"1", "3"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// "+" on the notes of a new material that was never saved saves the material first, as the
// other add commands do: without a default unit that save is refused with its message (no
// foreign-key error of a note without its material); once saved, the note is added.
TEST_F(EditorRowsTest, NoteOfANewMaterialSavesTheMaterialFirst)
{
    showList();
    QString codigo;
    ModalHelper modals;
    modals.next().is<TF_SuprimentosDetalhe>().call([&](QWidget*) {
        setFields(newMaterialFields());
        // The code the new material was given, used by the unit insert and the note check below.
        codigo = list->Q_Material->fieldByName("CODIGO_MATERIAL").asString();
        editor()->PageControl1->setCurrentWidget(editor()->TabSheet8);
        // + on the notes saves the material first, and with no default unit that save is refused.
        QTest::mouseClick(editor()->b_AdicionaObservacao, Qt::LeftButton);
    });
    modals.messageBox(QStringLiteral("É necessário ter uma unidade conversão marcada como default !"));
    modals.next().is<TF_SuprimentosDetalhe>().again().call([&](QWidget*) {
        // The purchase tab saves it without the default unit; the unit is then added.
        editor()->PageControl1->setCurrentWidget(editor()->TabSheet5);
        // The unit is added once the purchase tab has saved the material.
        observer.exec("INSERT INTO mavren_mat.conversao_unidade VALUES (:1, 'UN', 1, 1)", {codigo.toDouble()});
        editor()->PageControl1->setCurrentWidget(editor()->TabSheet8);
        QTest::mouseClick(editor()->b_AdicionaObservacao, Qt::LeftButton);
    });
    dialogStep(modals, "F_SuprimentosDetalheObservacao")
        .type(QStringLiteral("DBMemo1"), QStringLiteral("CONFERIR NA ENTREGA"))
        .click(QStringLiteral("B_Grava"));
    modals.next().is<TF_SuprimentosDetalhe>().again().call([&](QWidget*) { editor()->close(); });
    clickListButton("B_Novo");
    ASSERT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(observer.rows("SELECT codigo_material || ':' || observacao FROM mavren_mat.observacao_material"),
              QStringList{codigo + ":CONFERIR NA ENTREGA"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// One parameter of ChildRowRightsTest: the right the view lacks, whether a new material is edited,
// the row command clicked and the refusal expected.
struct RightsCase {
    const char* name;
    bases::Programa programa;
    bool newMaterial;
    const char* command; // the row command clicked
    const char* refusal; // empty: the row is written
};

class ChildRowRightsTest : public EditorRowsTest, public ::testing::WithParamInterface<RightsCase> {};

// A material's rows follow what the user may do with the material in this view: the insert
// right concerns new materials only, the delete right deleting a material only.
TEST_P(ChildRowRightsTest, RowsFollowTheMaterialsOperation)
{
    const RightsCase& c = GetParam();
    insertRows();
    showList();
    standInDialog(editor()->F_SuprimentosDetalheObservacao, "F_SuprimentosDetalheObservacao");
    standInDialog(editor()->F_SuprimentosDetalheConversaoUnidade, "F_SuprimentosDetalheConversaoUnidade");
    // The right is set before the editor opens.
    host.setPrograma(c.programa);
    const QString command = QString::fromLatin1(c.command);
    ModalHelper modals;
    modals.next().is<TF_SuprimentosDetalhe>().call([&](QWidget*) {
        if (c.newMaterial)
            setFields(newMaterialFields());
        // The command is found by object name among the editor's tool buttons.
        editor()->findChild<QToolButton*>(command)->click();
    });
    // b_adiciona is the conversion add, and the other commands act on notes.
    const bool conversion = command == QLatin1String("b_adiciona");
    // An add on a new material saves the material first: a refused insert stops there.
    const bool refusedAtTheMaterial = c.newMaterial && *c.refusal;
    if (refusedAtTheMaterial) {
        modals.messageBox(QString::fromUtf8(c.refusal));
    } else if (command == QLatin1String("b_ExcluiObservacao")) {
        modals.messageBox(QStringLiteral("Deseja excluir registro?"), QStringLiteral("Sim"));
    } else {
        dialogStep(modals, conversion ? "F_SuprimentosDetalheConversaoUnidade" : "F_SuprimentosDetalheObservacao")
            .call([this, conversion](QWidget* dialog) {
                if (conversion) {
                    // The conversion is tied to the new material's code, not to 1000.
                    editor()
                        ->Q_Conversao_Unidade->fieldByName("CODIGO_MATERIAL")
                        .setValue(list->Q_Material->fieldByName("CODIGO_MATERIAL").value());
                    editor()->Q_Conversao_Unidade->fieldByName("UNIDADE_MEDIDA_CONVERSAO").setAsString("CX");
                    editor()->Q_Conversao_Unidade->fieldByName("FATOR_CONVERSAO").setAsFloat(12);
                } else {
                    editor()->Q_Observacao_Material->fieldByName("ID_OBSERVACAO_MATERIAL").setAsFloat(77);
                    editor()->Q_Observacao_Material->fieldByName("CODIGO_MATERIAL").setAsFloat(1000);
                    editor()->Q_Observacao_Material->fieldByName("OBSERVACAO").setAsString("NOVA");
                }
                QTest::mouseClick(dialog->findChild<QToolButton*>("B_Grava"), Qt::LeftButton);
            });
    }
    // A refusal at the dialog's save shows its message and leaves the dialog open, to be closed
    // with B_Sair.
    if (*c.refusal && !refusedAtTheMaterial) {
        modals.messageBox(QString::fromUtf8(c.refusal));
        dialogStep(modals, conversion ? "F_SuprimentosDetalheConversaoUnidade" : "F_SuprimentosDetalheObservacao")
            .again()
            .click(QStringLiteral("B_Sair"));
    }
    modals.next().is<TF_SuprimentosDetalhe>().again().call([this](QWidget*) { editor()->close(); });
    if (c.newMaterial)
        clickListButton("B_Novo");
    else
        openMaterial(1000);
    ASSERT_TRUE(modals.waitUntilDone());
    // Conversions are counted for materials other than 1000, that is the new one, and notes are
    // read as one comma-joined text.
    const QString rows = conversion
        ? observer
              .rows("SELECT count(*) FROM mavren_mat.conversao_unidade WHERE unidade_medida_conversao = "
                    "'CX' AND codigo_material <> 1000")
              .join(',')
        : observer
              .rows("SELECT string_agg(observacao, ',' ORDER BY id_observacao_material) "
                    "FROM mavren_mat.observacao_material")
              .join(',');
    // Deleting the only note leaves no row, so the aggregate reads empty; a refused add leaves
    // PRIMEIRA alone.
    const QString expected = command == QLatin1String("b_ExcluiObservacao") ? QString()
        : conversion                                                        ? (*c.refusal ? "0" : "1")
        : *c.refusal                                                        ? "PRIMEIRA"
                                                                            : "PRIMEIRA,NOVA";
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The insert and delete rights concern the material only: a change adds and deletes notes without
// them, and a new material adds a conversion without the change right; only the new material
// without the insert right is refused.
INSTANTIATE_TEST_SUITE_P(
    EachRight, ChildRowRightsTest,
    ::testing::Values(
        RightsCase{"change_without_insert_right_adds", bases::SemInclusao, false, "b_AdicionaObservacao", ""},
        RightsCase{"change_without_delete_right_deletes", bases::SemExclusao, false, "b_ExcluiObservacao", ""},
        RightsCase{"new_without_change_right_adds", bases::SemAlteracao, true, "b_adiciona", ""},
        RightsCase{"new_without_insert_right_is_refused", bases::SemInclusao, true, "b_AdicionaObservacao",
                   "Usuário sem permissão para incluir registros!"}),
    [](const ::testing::TestParamInfo<RightsCase>& param) { return std::string(param.param.name); });

// Ins in a row grid runs the grid's "Adiciona"; elsewhere it is the editor's "&Novo".
TEST_F(EditorRowsTest, InsIsTheRowGridsAddInTheGridAndNovoElsewhere)
{
    insertRows();
    showList();
    standInDialog(editor()->F_SuprimentosDetalheObservacao, "F_SuprimentosDetalheObservacao");
    ModalHelper modals;
    Query::State stateInDialog = Query::State::Inactive;
    QVariant codeAfterNovo;
    modals.next().is<TF_SuprimentosDetalhe>().call([&](QWidget*) {
        editor()->PageControl1->setCurrentWidget(editor()->TabSheet8);
        editor()->DBGridObservacao->setFocus();
        QTest::keyClick(editor()->DBGridObservacao, Qt::Key_Insert);
    });
    dialogStep(modals, "F_SuprimentosDetalheObservacao").call([&](QWidget* dialog) {
        stateInDialog = editor()->Q_Observacao_Material->state();
        // The dialog is rejected, so no note is written.
        static_cast<QDialog*>(dialog)->reject();
    });
    modals.next().is<TF_SuprimentosDetalhe>().again().call([&](QWidget*) {
        // The grid's Ins did not start a new material.
        EXPECT_EQ(list->Q_Material->state(), Query::State::Edit) << "no new material";
        // Back from the nested window, as the window system gives the editor the focus again.
        editor()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor()));
        editor()->PageControl1->setCurrentWidget(editor()->TabSheet1);
        editor()->DBEditDesc->setFocus();
        // The same key outside the grids runs &Novo: the material dataset goes to Insert with a
        // new code.
        QTest::keyClick(editor()->DBEditDesc, Qt::Key_Insert);
        codeAfterNovo = list->Q_Material->state() == Query::State::Insert
            ? list->Q_Material->fieldByName("CODIGO_MATERIAL").value()
            : QVariant();
        editor()->close();
    });
    openMaterial(1000);
    ASSERT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(stateInDialog, Query::State::Insert);
    EXPECT_FALSE(codeAfterNovo.isNull()) << "Ins outside the grids starts a new material";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
