// The material editor's row dialogs as a user meets them, each opened from its grid's button:
// the conversion of the main unit and the one default unit, the proportion of an equivalent
// unit, the storage row's storeroom, address and class, the supplier's look-up and unit, and
// the observations re-read when the dialog closes.
#include "tests/supplies/editor_fixture.h"

#include "framework/C_PesquisaGlobal2.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_check_box.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/data/data_lookup_combo_box.h"
#include "platform/ui/data/data_memo.h"
#include "platform/ui/data/data_radio_group.h"
#include "supplies/U_SuprimentosDetalheConversaoUnidade.h"
#include "supplies/U_SuprimentosDetalheEnderecamento.h"
#include "supplies/U_SuprimentosDetalheFornecimento.h"
#include "supplies/U_SuprimentosDetalheObservacao.h"
#include "supplies/U_SuprimentosDetalheUnidadeEquivalente.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace mavren::test;
using namespace mavren::test::supplies;
using mavren::db::Query;
using mavren::ui::DataEdit;

namespace {

// The prompt a dialog shows when it is left with unsaved changes. Tests answer it "Não" to leave
// the database as it was.
const QString Unsaved = QStringLiteral("Dados alterados. Deseja gravar o registro?");

// Fixture for dialogs opened from the material editor's grids. Expectations are queued first;
// `run` then opens the editor and plays them in order.
class RowDialogsTest : public EditorTest {
protected:
    // Opens the editor on material 1000, runs `steps` inside it and closes it.
    void inEditor(const std::function<void()>& steps, ModalHelper& modals)
    {
        // Queues the editor itself. Its step runs the test's commands, whose dialogs match the
        // expectations queued after this call; then B_Sair closes the editor.
        modals.next().is<TF_SuprimentosDetalhe>().call([steps](QWidget*) { steps(); }).click(QStringLiteral("B_Sair"));
    }
    void run(ModalHelper& modals)
    {
        // Opens the editor on the selected material. The 30000 ms wait must cover every queued
        // dialog and message box.
        clickListButton("B_Altera");
        EXPECT_TRUE(modals.waitUntilDone(30000));
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }

    // Puts a child dataset on the row whose `field` reads `value`.
    static void goTo(Query* rows, const char* field, const QString& value)
    {
        // Stops on the first matching row and leaves the dataset's cursor there. Values are
        // compared as text, so a numeric code is given as "1".
        for (rows->first(); !rows->eof(); rows->next())
            if (rows->fieldByName(QString::fromLatin1(field)).asString() == value)
                return;
        // With no match the dataset is left at its end and the test continues with a failure
        // reported.
        ADD_FAILURE() << "no row " << field << " = " << value.toStdString();
    }
    // Clicks a row command of the editor, which opens its dialog modally; the platform of the
    // tests then gives the focus back to no window.
    void command(QToolButton* button)
    {
        // A disabled button would open nothing, and the queued dialog would never be matched.
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        button->click();
        // Brings the editor back to the active window so later typing and focus checks reach it.
        EXPECT_TRUE(showActive(editor()));
        QTest::qWait(50); // the helper sees the dialog closed before it opens again
    }
    static QString rowOf(QWidget* dialog, const char* field)
    {
        // Reads the current row of the dataset the dialog edits, so a test can see what a field's
        // exit wrote before any save.
        return static_cast<TF_DetailGrid2*>(dialog)->MainTable->fieldByName(QString::fromLatin1(field)).asString();
    }
};

// The main unit's row changes only "Padrão"; a second default is refused until the first is
// unmarked; then it is saved.
TEST_F(RowDialogsTest, ConversionKeepsOneDefaultUnit)
{
    // Two conversion rows: UN with factor 1 marked as default, and KG with factor 2.5 not marked.
    insertMaterials(observer, 1000, 1);
    observer.exec("INSERT INTO mavren_mat.conversao_unidade VALUES (1000, 'UN', 1, 1), (1000, 'KG', 2.5, 0)");
    showList();
    ModalHelper modals;
    inEditor(
        [this] {
            // The four commands open, in order, the UN, KG, UN and KG rows; each matches one of
            // the four dialog expectations below.
            editor()->PageControl1->setCurrentWidget(editor()->TabSheet5);
            goTo(editor()->Q_Conversao_Unidade, "UNIDADE_MEDIDA_CONVERSAO", "UN");
            command(editor()->b_modifica);
            goTo(editor()->Q_Conversao_Unidade, "UNIDADE_MEDIDA_CONVERSAO", "KG");
            command(editor()->b_modifica);
            goTo(editor()->Q_Conversao_Unidade, "UNIDADE_MEDIDA_CONVERSAO", "UN");
            command(editor()->b_modifica);
            goTo(editor()->Q_Conversao_Unidade, "UNIDADE_MEDIDA_CONVERSAO", "KG");
            command(editor()->b_modifica);
        },
        modals);
    // The main unit: its unit and factor are locked, "Padrão" is not.
    modals.next()
        .is<TF_SuprimentosDetalheConversaoUnidade>()
        .title(QStringLiteral("Detalhes Conversão Unidade Medida"))
        .check([](QWidget* w) {
            auto* d = static_cast<TF_SuprimentosDetalheConversaoUnidade*>(w);
            QStringList wrong;
            // On the main unit's row the unit, factor and unit search are all locked.
            if (d->DBEdit1->isEnabled() || d->DBEdit11->isEnabled() || d->b_unidade->isEnabled())
                wrong << "unit or factor enabled";
            if (!d->DBCheckBox1->isEnabled() || !d->DBCheckBox1->isChecked())
                wrong << "Padrão";
            return wrong.join(',');
        })
        .click(QStringLiteral("B_Sair"));
    // KG while UN is the default: refused, the dialog stays with "Padrão" focused.
    modals.next()
        .is<TF_SuprimentosDetalheConversaoUnidade>()
        .check([](QWidget* w) {
            auto* d = static_cast<TF_SuprimentosDetalheConversaoUnidade*>(w);
            // On KG, every field is editable.
            return d->DBEdit1->isEnabled() && d->DBEdit11->isEnabled() && d->b_unidade->isEnabled()
                ? QString()
                : QStringLiteral("another unit is locked");
        })
        .call([](QWidget* w) { static_cast<TF_SuprimentosDetalheConversaoUnidade*>(w)->DBCheckBox1->click(); })
        .click(QStringLiteral("B_Grava"))
        .call([](QWidget* w) {
            EXPECT_TRUE(w->isVisible()) << "the refused save keeps the dialog open";
            EXPECT_EQ(w->focusWidget(), static_cast<TF_SuprimentosDetalheConversaoUnidade*>(w)->DBCheckBox1);
            // Unmarking "Padrão" before B_Sair leaves nothing unsaved, so no prompt is expected.
            static_cast<TF_SuprimentosDetalheConversaoUnidade*>(w)->DBCheckBox1->click(); // taken back
        })
        .click(QStringLiteral("B_Sair"));
    // Answers the refusal raised by the second dialog's B_Grava, which is the next modal after
    // that dialog.
    modals.messageBox(QStringLiteral("Já existe uma outra unidade conversão marcada como default !"));
    // UN unmarked, then KG marked: both saved.
    modals.next()
        .is<TF_SuprimentosDetalheConversaoUnidade>()
        .call([](QWidget* w) { static_cast<TF_SuprimentosDetalheConversaoUnidade*>(w)->DBCheckBox1->click(); })
        .click(QStringLiteral("B_Grava"));
    modals.next()
        .is<TF_SuprimentosDetalheConversaoUnidade>()
        .call([](QWidget* w) { static_cast<TF_SuprimentosDetalheConversaoUnidade*>(w)->DBCheckBox1->click(); })
        .click(QStringLiteral("B_Grava"));
    run(modals);
    // The result shows KG as the only default, with UN unmarked.
    EXPECT_EQ(
        observer.rows("SELECT unidade_medida_conversao || '=' || unidade_default FROM mavren_mat.conversao_unidade "
                      "WHERE codigo_material = 1000 ORDER BY 1"),
        (QStringList{"KG=1", "UN=0"}));
}

// One step of the proportion walk: the method item clicked, a factor to type first (empty keeps
// the current one), and the label expected afterwards.
struct ProportionCase {
    int method; // the item clicked: 0 "Unidade Menor", 1 "Unidade Maior"
    QString factor;
    QString shown;
};

// CX with factor 10 on a material whose main unit is KG.
TEST_F(RowDialogsTest, EquivalentUnitShowsItsProportionUnderBothMethods)
{
    insertMaterials(observer, 1000, 1);
    // Gives the material KG as its main unit, the left side of the proportion labels.
    observer.exec("UPDATE mavren_mat.material SET codigo_unidade_medida = 'KG' WHERE codigo_material = 1000");
    // CX with factor 10 and method 'E'; the label at show reads the form item 0 also gives.
    observer.exec("INSERT INTO mavren_mat.unidade_equivalente VALUES (1, 1000, 'CX', 10, 'E')");
    showList();
    ModalHelper modals;
    inEditor(
        [this] {
            goTo(editor()->Q_Unidade_Equivalente, "CODIGO_UNIDADE_MEDIDA", "CX");
            command(editor()->b_upd_equivalente);
        },
        modals);
    modals.next()
        .is<TF_SuprimentosDetalheUnidadeEquivalente>()
        .title(QStringLiteral("Detalhes Unidade Equivalente"))
        .call([](QWidget* w) {
            auto* d = static_cast<TF_SuprimentosDetalheUnidadeEquivalente*>(w);
            EXPECT_EQ(d->lbResultado->text().toStdString(), "1 KG = 10 CX") << "at show";
            // Trace: item 1 turns the label to "1 CX = 10 KG", and item 0 turns it back. Typing
            // "12,5", with a comma as the decimal mark, under item 0 gives "1 KG = 12,5 CX"; item
            // 1 then reverses it.
            const ProportionCase cases[] = {{1, {}, "1 CX = 10 KG"},
                                            {0, {}, "1 KG = 10 CX"},
                                            {0, "12,5", "1 KG = 12,5 CX"},
                                            {1, {}, "1 CX = 12,5 KG"}};
            for (const ProportionCase& c : cases) {
                if (!c.factor.isEmpty())
                    typeAndLeave(d->DBEdit1, c.factor, d->DBEdit11);
                d->AdrockDBRadioGroup4->button(c.method)->click();
                EXPECT_EQ(d->lbResultado->text().toStdString(), c.shown.toStdString()) << c.method;
            }
            // The choice reaches the row when the group is left.
            EXPECT_TRUE(d->AdrockDBRadioGroup4->runExit());
            // The last item clicked was 1, and it is stored as "A".
            EXPECT_EQ(rowOf(w, "METODO_CONVERSAO_UNIDADE").toStdString(), "A");
            EXPECT_EQ(d->lbResultado->text().toStdString(), "1 CX = 12,5 KG");
        })
        .click(QStringLiteral("B_Sair"));
    // The proportion change is discarded, so the stored row keeps 'E' and factor 10.
    modals.messageBox(Unsaved, QStringLiteral("Não"));
    run(modals);
}

// An existing storage row keeps its storeroom; an unknown address is said so and left out, an
// inactive one refused, a known one taken; the class is the storage row's; "Grava" re-reads
// the rows with their joined names.
TEST_F(RowDialogsTest, StorageRowKeepsItsStoreroomAndChecksItsAddress)
{
    insertMaterials(observer, 1000, 1);
    showList();
    ModalHelper modals;
    inEditor(
        [this] {
            editor()->PageControl1->setCurrentWidget(editor()->TabSheet3);
            // Two commands on the same storeroom 1 row. The first dialog saves an address and
            // class; the second tries an address from another storeroom.
            goTo(editor()->Q_Enderecamento, "CODIGO_ALMOXARIFADO", "1");
            command(editor()->b_Modifica1);
            // After B_Grava the rows are re-read: the dataset is back in Browse and shows the
            // address name, not just its id.
            EXPECT_EQ(editor()->Q_Enderecamento->state(), Query::State::Browse);
            EXPECT_EQ(editor()->Q_Enderecamento->fieldByName("ENDERECAMENTO").asString().toStdString(), "RUA A");
            goTo(editor()->Q_Enderecamento, "CODIGO_ALMOXARIFADO", "1");
            command(editor()->b_Modifica1);
        },
        modals);
    modals.next()
        .is<TF_SuprimentosDetalheEnderecamento>()
        .title(QStringLiteral("Detalhes Endereçamento"))
        .call([this](QWidget* w) {
            auto* d = static_cast<TF_SuprimentosDetalheEnderecamento*>(w);
            // An existing row's storeroom is locked, so the focus starts on the address.
            EXPECT_FALSE(d->DBEdit1->isEnabled());
            EXPECT_FALSE(d->b_almoxarifado->isEnabled());
            EXPECT_EQ(QApplication::focusWidget(), d->DBEdit2);
            // An address is a text, not a short code: a long one shows whole.
            const QString longAddress = QStringLiteral("RUA A - PRATELEIRA 02 - NÍVEL 3");
            // The 12 px allow for the edit's frame and margins.
            EXPECT_LT(d->DBEdit2->fontMetrics().horizontalAdvance(longAddress), d->DBEdit2->width() - 12)
                << "address edit " << d->DBEdit2->width() << " px wide";
            typeAndLeave(d->DBEdit2, "RUA Z", d->DBEdit11);
            // The unknown "RUA Z" leaves both the address text and its id empty.
            EXPECT_EQ(rowOf(w, "ENDERECAMENTO"), QString());
            EXPECT_EQ(rowOf(w, "ID_ENDERECO_ALMOXARIFADO"), QString());
            // The message box took the activation; it is restored before typing again.
            EXPECT_TRUE(showActive(w));
            typeAndLeave(d->DBEdit2, "DOCA", d->DBEdit11);
            EXPECT_EQ(w->focusWidget(), d->DBEdit2) << "the inactive address keeps the focus";
            EXPECT_TRUE(showActive(w));
            typeAndLeave(d->DBEdit2, "RUA A", d->DBEdit11);
            // "RUA A" is storeroom 1's address with id 1.
            EXPECT_EQ(rowOf(w, "ID_ENDERECO_ALMOXARIFADO").toStdString(), "1");
            // Class button 1 is what leaves "Y" stored in the storage row below.
            d->DBRadioGroupXYZ->button(1)->click();
        })
        .click(QStringLiteral("B_Grava"));
    // The message boxes are answered in the order the three typed addresses raise them: unknown,
    // inactive, then unknown again in the second dialog.
    modals.messageBox(QStringLiteral("Endereçamento não cadastrado no Sistema!"));
    modals.messageBox(QStringLiteral("ATENÇÃO: Endereçamento DOCA, não está ativo no Sistema. Por favor verifique!"));
    // An address that the storeroom does not have: the row is saved without one.
    modals.next()
        .is<TF_SuprimentosDetalheEnderecamento>()
        .call([](QWidget* w) {
            auto* d = static_cast<TF_SuprimentosDetalheEnderecamento*>(w);
            typeAndLeave(d->DBEdit2, "ARMÁRIO", d->DBEdit11); // storeroom 2's
        })
        .click(QStringLiteral("B_Grava"));
    modals.messageBox(QStringLiteral("Endereçamento não cadastrado no Sistema!"));
    run(modals);
    // The expected "- Y" shows no address from the second save but the class from the first.
    EXPECT_EQ(observer.rows("SELECT coalesce(to_char(id_endereco_almoxarifado), '-') || ' ' || coalesce(xyz, '-') "
                            "FROM mavren_mat.estoque WHERE codigo_material = 1000"),
              QStringList{"- Y"});
    EXPECT_EQ(observer.rows("SELECT coalesce(xyz, '-') FROM mavren_mat.material WHERE codigo_material = 1000"),
              QStringList{"-"})
        << "the material's own class stays";
}

// A new storage row takes any storeroom of the user's companies, with its name and company, and
// an address of that storeroom.
TEST_F(RowDialogsTest, NewStorageRowChoosesItsStoreroom)
{
    // Material 1000 alone, without the conversion row, would make the editor's save refuse before
    // the dialog opens.
    insertMaterials(observer, 1000, 1);
    // The save before the dialog opens requires a default conversion unit.
    observer.exec("INSERT INTO mavren_mat.conversao_unidade VALUES (1000, 'UN', 1, 1)");
    showList();
    ModalHelper modals;
    inEditor(
        [this] {
            editor()->PageControl1->setCurrentWidget(editor()->TabSheet3);
            // Adding a row opens the dialog with an empty storeroom.
            command(editor()->b_Adiciona1);
        },
        modals);
    modals.next()
        .is<TF_SuprimentosDetalheEnderecamento>()
        .call([this](QWidget* w) {
            auto* d = static_cast<TF_SuprimentosDetalheEnderecamento*>(w);
            EXPECT_TRUE(d->DBEdit1->isEnabled());
            EXPECT_TRUE(d->b_almoxarifado->isEnabled());
            EXPECT_EQ(QApplication::focusWidget(), d->DBEdit1);
            // Storeroom 3 belongs to the other company and is rejected, so no name is filled.
            typeAndLeave(d->DBEdit1, "3", d->DBEdit11); // the other company's
            EXPECT_EQ(rowOf(w, "NOME"), QString());
            typeAndLeave(d->DBEdit1, "2", d->DBEdit11);
            EXPECT_EQ(rowOf(w, "NOME").toStdString(), "Manutenção");
            // A known storeroom fills in both its name and its company.
            EXPECT_EQ(rowOf(w, "CODIGO_EMPRESA").toStdString(), "1");
            typeAndLeave(d->DBEdit11, "UN", d->DBEdit1);
            EXPECT_EQ(rowOf(w, "DESCRICAO_UNIDADE_MEDIDA").toStdString(), "Unidade");
            typeAndLeave(d->DBEdit2, "ARMÁRIO", d->DBEdit11);
            // "ARMÁRIO" is storeroom 2's address, id 4, and is valid now that storeroom 2 is
            // chosen.
            EXPECT_EQ(rowOf(w, "ID_ENDERECO_ALMOXARIFADO").toStdString(), "4");
        })
        .click(QStringLiteral("B_Sair"));
    // The new row is discarded, so the storage rows stay as they were.
    modals.messageBox(Unsaved, QStringLiteral("Não"));
    run(modals);
}

// The supplier's name follows its code, typed or picked; the unit comes from the list's units.
TEST_F(RowDialogsTest, SupplierLinkTakesItsSupplierAndUnit)
{
    insertMaterials(observer, 1000, 1);
    // One supplier link: supplier 1, unit UN.
    observer.exec("INSERT INTO mavren_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor, "
                  "codigo_material, descricao, codigo_unidade_medida) VALUES (1, 1, 1000, 'CAIXA PARDA', 'UN')");
    showList();
    ModalHelper modals;
    inEditor(
        [this] {
            editor()->PageControl1->setCurrentWidget(editor()->TabSheet5);
            goTo(editor()->Q_Fornecimento, "SEQUENCIAL_MATERIAL_FORNECEDOR", "1");
            command(editor()->btnAlterarMaterialFornecedor);
        },
        modals);
    modals.next()
        .is<TF_SuprimentosDetalheFornecimento>()
        .title(QStringLiteral("Detalhes Fornecimento"))
        .call([this](QWidget* w) {
            auto* d = static_cast<TF_SuprimentosDetalheFornecimento*>(w);
            EXPECT_EQ(QApplication::focusWidget(), d->DBEdit1);
            auto* other = w->findChild<DataEdit*>("DBEditDescricao");
            // Moving focus to the description runs the code's exit, which looks up the name.
            typeAndLeave(d->DBEdit1, "2", other);
            EXPECT_EQ(rowOf(w, "RAZAO_SOCIAL_FORNECEDOR").toStdString(), "BETA INSUMOS S.A.");
            typeAndLeave(d->DBEdit1, "9", other);
            // Supplier 9 does not exist, so the name is emptied.
            EXPECT_EQ(rowOf(w, "RAZAO_SOCIAL_FORNECEDOR"), QString());
            d->DBEdit1->setFocus(Qt::OtherFocusReason);
            // F3 opens the supplier search, matched by the `TF_PesquisaGlobal2` expectation queued
            // after this dialog. The step waits here until that search closes.
            QTest::keyClick(d->DBEdit1, Qt::Key_F3);
            EXPECT_TRUE(showActive(w));
            // Row "1" picked in the search fills both the code and the name.
            EXPECT_EQ(rowOf(w, "CODIGO_FORNECEDOR").toStdString(), "1");
            EXPECT_EQ(rowOf(w, "RAZAO_SOCIAL_FORNECEDOR").toStdString(), "FORNECEDORA ALFA LTDA");
            const int kg = d->DBLookupComboBoxUnidade->findText(QStringLiteral("Quilograma"));
            ASSERT_GE(kg, 0);
            d->DBLookupComboBoxUnidade->setFocus(Qt::OtherFocusReason);
            d->DBLookupComboBoxUnidade->setCurrentIndex(kg);
            emit d->DBLookupComboBoxUnidade->activated(kg); // as a choice in the drop-down
            // Leaving the combo box writes the unit code KG into the row.
            other->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(rowOf(w, "CODIGO_UNIDADE_MEDIDA").toStdString(), "KG");
        })
        .click(QStringLiteral("B_Grava"));
    modals.next()
        .is<TF_PesquisaGlobal2>()
        .check([](QWidget* w) {
            QStringList titles;
            const QAbstractItemModel* model = static_cast<SearchDialog*>(w)->DBGrid1->model();
            for (int i = 0; i < model->columnCount(); ++i)
                titles << model->headerData(i, Qt::Horizontal).toString();
            // The search must show these four columns in this order; otherwise the actual titles
            // are reported.
            return titles == QStringList{"Razão Social", "Código", "CGC", "Fantasia"} ? QString() : titles.join(u'|');
        })
        .call([](QWidget* w) { pointAt(w, QStringLiteral("1")); })
        .click(QStringLiteral("B_OK"));
    run(modals);
    // The saved link has supplier 1 and unit KG; no other rows exist in the table.
    EXPECT_EQ(
        observer.rows("SELECT codigo_fornecedor || ' ' || codigo_unidade_medida FROM mavren_mat.material_fornecedor"),
        QStringList{"1 KG"});
}

// The memo takes the focus; closing re-reads the observations, also when nothing was saved.
TEST_F(RowDialogsTest, ObservationClosingReReadsTheObservations)
{
    insertMaterials(observer, 1000, 1);
    // One observation by ADMIN. The first dialog adds a second one behind the editor's back.
    observer.exec("INSERT INTO mavren_mat.observacao_material VALUES (1, 1000, timestamp '2024-05-02 09:00', "
                  "'ADMIN', 'PRIMEIRA')");
    showList();
    ModalHelper modals;
    inEditor(
        [this] {
            editor()->PageControl1->setCurrentWidget(editor()->TabSheet8);
            // Before any dialog the editor lists only the first observation.
            EXPECT_EQ(editor()->Q_Observacao_Material->recordCount(), 1);
            goTo(editor()->Q_Observacao_Material, "ID_OBSERVACAO_MATERIAL", "1");
            command(editor()->b_ModificaObservacao);
            // The first dialog saved nothing, yet closing re-read the list, and it now includes
            // the row inserted meanwhile.
            EXPECT_EQ(editor()->Q_Observacao_Material->recordCount(), 2) << "another user's observation, re-read";
            goTo(editor()->Q_Observacao_Material, "ID_OBSERVACAO_MATERIAL", "1");
            command(editor()->b_ModificaObservacao);
            goTo(editor()->Q_Observacao_Material, "ID_OBSERVACAO_MATERIAL", "1");
            // The second dialog's save is visible in the editor's re-read dataset.
            EXPECT_EQ(editor()->Q_Observacao_Material->fieldByName("OBSERVACAO").asString().toStdString(),
                      "PRIMEIRA, CORRIGIDA");
        },
        modals);
    modals.next()
        .is<TF_SuprimentosDetalheObservacao>()
        .title(QStringLiteral("Material Detalhe Observação"))
        .check([](QWidget* w) {
            auto* d = static_cast<TF_SuprimentosDetalheObservacao*>(w);
            return QApplication::focusWidget() == d->DBMemo1 ? QString() : QStringLiteral("the memo has no focus");
        })
        .call([this](QWidget*) {
            // Inserted straight into the database while the dialog is open, so only a re-read can
            // show it.
            observer.exec("INSERT INTO mavren_mat.observacao_material VALUES (2, 1000, timestamp '2024-05-03 09:00', "
                          "'OUTRO', 'SEGUNDA')");
        })
        .click(QStringLiteral("B_Sair"));
    modals.next()
        .is<TF_SuprimentosDetalheObservacao>()
        .call([](QWidget* w) {
            auto* d = static_cast<TF_SuprimentosDetalheObservacao*>(w);
            // Moves to the end so the typed text is appended to the memo.
            d->DBMemo1->moveCursor(QTextCursor::End);
            QTest::keyClicks(d->DBMemo1, ", CORRIGIDA");
        })
        .click(QStringLiteral("B_Grava"));
    run(modals);
    // The database holds the corrected text of observation 1.
    EXPECT_EQ(observer.rows("SELECT observacao FROM mavren_mat.observacao_material WHERE id_observacao_material = 1"),
              QStringList{"PRIMEIRA, CORRIGIDA"});
}

} // namespace
