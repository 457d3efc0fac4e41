// The material editor as a user meets it: its tabs, the code and kind locked outside an insert,
// the controls each kind shows, and the close that discards edits without asking.
#include "tests/supplies/supplies_fixture.h"

#include "platform/db/query.h"
#include "platform/ui/data/data_check_box.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/data/data_radio_group.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QApplication>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace mavren::test;
using namespace mavren::test::supplies;
using mavren::db::Query;

namespace {

class SuppliesEditorTest : public SuppliesTest {
protected:
    TF_SuprimentosDetalhe* editor() { return list->F_SuprimentosDetalhe; }

    void clickListButton(const char* name)
    {
        auto* button = list->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
};

TEST_F(SuppliesEditorTest, TabsInOrderWithTheirCaptions)
{
    showList();
    QTabWidget* tabs = editor()->PageControl1;
    QStringList pages;
    for (int i = 0; i < tabs->count(); ++i)
        pages << tabs->widget(i)->objectName() + ":" + tabs->tabText(i);
    EXPECT_EQ(pages,
              (QStringList{"TabSheet1:Geral", "TabSheet3:Estoque", "TabSheet5:Compra", "TabSheet8:Observação",
                           "TabSheet7:Faturamento", "TabSheet9:Fiscal", "tabHistorico:Histórico Alteração",
                           "TS_Bloqueio:Histórico de Bloqueio "}));
    EXPECT_EQ(editor()->windowTitle(), QStringLiteral("Detalhes Suprimento"));
    // Every data control of the material is bound to the list's rows.
    EXPECT_EQ(editor()->rgTipoMaterial->dataSource(), list->DS_Material);
    EXPECT_EQ(editor()->DBEdit4->dataSource(), list->DS_Material);
    EXPECT_EQ(editor()->DBEdit24->dataField(), QStringLiteral("CODIGO_GRUPO_ICMS"));
}

// The supplier grid's pop-up speaks the interface's language, Portuguese.
TEST_F(SuppliesEditorTest, SupplierGridMenuIsInPortuguese)
{
    showList();
    QStringList items;
    for (QAction* item : editor()->suppliersMenu->actions())
        items << item->text();
    EXPECT_EQ(items, (QStringList{"Adiciona", "Modifica", "Exclui", "Seleciona&r Tudo"}));
}

// A new item may take its code and kind; a change shows both locked, whatever tab was left open.
TEST_F(SuppliesEditorTest, CodeAndKindEditableOnlyWhileInserting)
{
    insertMaterials(observer, 1000, 1);
    showList();
    ModalHelper modals;
    const auto state = [this](bool inserting) {
        return [this, inserting](QWidget*) {
            QStringList wrong;
            if (editor()->DBEdit1->isEnabled() != inserting)
                wrong << "code";
            if (editor()->rgTipoMaterial->isReadOnly() == inserting)
                wrong << "kind";
            if (editor()->PageControl1->currentWidget() != editor()->TabSheet1)
                wrong << "tab";
            if (QApplication::focusWidget()
                != (inserting ? static_cast<QWidget*>(editor()->DBEdit1) : static_cast<QWidget*>(editor()->DBEditDesc)))
                wrong << "focus";
            return wrong.join(',');
        };
    };
    modals.next()
        .is<TF_SuprimentosDetalhe>()
        .check(state(true))
        .call([this](QWidget*) { editor()->PageControl1->setCurrentWidget(editor()->TabSheet9); })
        .click(QStringLiteral("B_Sair"));
    modals.next().is<TF_SuprimentosDetalhe>().again().check(state(false)).click(QStringLiteral("B_Sair"));
    clickListButton("B_Novo");
    ASSERT_TRUE(showActive(list));
    clickListButton("B_Altera");
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

struct KindCase {
    QVariant tipo;
    bool materialControls;
};

// A material shows its weights, EPI panel and IPI flag; a service, or no kind yet, hides them.
TEST_F(SuppliesEditorTest, KindRuleShowsTheControlsOfTheKind)
{
    insertMaterials(observer, 1000, 1);
    showList();
    editor()->MainTable = list->Q_Material;
    const KindCase cases[] = {{"M", true}, {"S", false}, {QVariant(), false}, {"M", true}};
    for (const KindCase& c : cases) {
        list->Q_Material->edit();
        setFields({{"TIPO_MATERIAL", c.tipo}});
        editor()->rgTipoMaterialClick();
        // Shown on its tab, whichever tab is open.
        const auto shown = [](QWidget* w, QWidget* page) { return w->isVisibleTo(page); };
        EXPECT_EQ(shown(editor()->DBEdit19, editor()->TabSheet1), c.materialControls)
            << c.tipo.toString().toStdString();
        EXPECT_EQ(shown(editor()->DBEdit20, editor()->TabSheet1), c.materialControls);
        EXPECT_EQ(shown(editor()->PanelEpi, editor()->TabSheet3), c.materialControls);
        EXPECT_EQ(shown(editor()->DBEdit37, editor()->TabSheet3), c.materialControls);
        EXPECT_EQ(shown(editor()->DBCheckBoxDestacaIpi, editor()->TabSheet1), c.materialControls);
        EXPECT_EQ(editor()->PanelIdentificacao->height(), c.materialControls ? 178 : 128);
        // Both kinds keep the fiscal class, barcode and the stock and billing tabs.
        EXPECT_TRUE(shown(editor()->DBEdit10, editor()->TabSheet1));
        EXPECT_TRUE(shown(editor()->DBEdit14, editor()->TabSheet1));
        EXPECT_NE(editor()->PageControl1->indexOf(editor()->TabSheet3), -1);
        EXPECT_NE(editor()->PageControl1->indexOf(editor()->TabSheet7), -1);
        list->Q_Material->cancel();
    }
}

// Closing with unsaved edits asks nothing (an unexpected box fails the helper) and writes nothing.
TEST_F(SuppliesEditorTest, CloseDiscardsEditsWithoutAQuestion)
{
    insertMaterials(observer, 1000, 1);
    showList();
    ModalHelper modals;
    modals.next()
        .is<TF_SuprimentosDetalhe>()
        .type(QStringLiteral("DBEditDesc"), QStringLiteral(" ALTERADO"))
        .call([this](QWidget*) { editor()->DBEditDesc->runExit(); })
        .click(QStringLiteral("B_Sair"));
    clickListButton("B_Altera");
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(list->Q_Material->state(), Query::State::Browse);
    EXPECT_EQ(observer.rows("SELECT nome FROM mavren_mat.material WHERE codigo_material = 1000"),
              QStringList{"ITEM 1000"});
    EXPECT_EQ(list->Q_Material->fieldByName("NOME").asString(), QStringLiteral("ITEM 1000"));
    EXPECT_EQ(editor()->Tipo_Operacao, QStringLiteral("N"));
    EXPECT_EQ(editor()->EnviaWebHooks, QStringLiteral("N"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The storage grid shows all its columns within the tab, without a horizontal scroll.
TEST_F(SuppliesEditorTest, StorageGridShowsEveryColumn)
{
    insertMaterials(observer, 1000, 1);
    showList();
    QString seen;
    ModalHelper modals;
    modals.next().is<TF_SuprimentosDetalhe>().call([&](QWidget*) {
        editor()->PageControl1->setCurrentWidget(editor()->TabSheet3);
        QCoreApplication::processEvents();
        mavren::ui::DataGrid* grid = editor()->DBGridEnderecamento;
        int total = 0, shown = 0;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c)) {
                total += grid->columnWidth(c);
                ++shown;
            }
        seen = QStringLiteral("%1 columns, %2 of %3 px, scroll %4")
                   .arg(shown)
                   .arg(total <= grid->viewport()->width() ? "within" : "beyond")
                   .arg(grid->viewport()->width())
                   .arg(grid->horizontalScrollBar()->isVisible() ? "shown" : "none");
        editor()->close();
    });
    clickListButton("B_Altera");
    ASSERT_TRUE(modals.waitUntilDone());
    EXPECT_TRUE(seen.startsWith(QStringLiteral("8 columns, within"))) << seen.toStdString();
    EXPECT_TRUE(seen.endsWith(QStringLiteral("scroll none"))) << seen.toStdString();
}

// "Papel Imune" as the user clicks it: ticked, the RECOPI number is open and the fuel codes
// closed; unticked, the other way round. The save keeps the number of an immune paper only.
TEST_F(SuppliesEditorTest, ImmunePaperBoxOpensTheRecopiNumberWhenTicked)
{
    insertMaterials(observer, 1000, 1);
    observer.exec("INSERT INTO mavren_mat.conversao_unidade VALUES (1000, 'UN', 1, 1)");
    showList();
    QStringList seen;
    const auto state = [this] {
        return QStringLiteral("%1 recopi %2, anp %3")
            .arg(editor()->cbkPapelImune->isChecked() ? "ticked" : "unticked",
                 editor()->edtNumeroRecopi->isEnabled() ? "open" : "closed",
                 editor()->DBEditANP->isEnabled() ? "open" : "closed");
    };
    // On the box itself: the wide control takes clicks on its box and caption only.
    const auto clickBox = [this] {
        QCheckBox* box = editor()->cbkPapelImune;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    };
    ModalHelper modals;
    modals.next().is<TF_SuprimentosDetalhe>().call([&](QWidget*) {
        editor()->PageControl1->setCurrentWidget(editor()->TabSheet9);
        seen << state();
        clickBox();
        seen << state();
        clickBox();
        seen << state();
        clickBox();
        typeInto(editor()->edtNumeroRecopi, QStringLiteral("RJ0042"));
        QTest::mouseClick(editor()->B_Grava, Qt::LeftButton);
    });
    clickListButton("B_Altera");
    ASSERT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(seen,
              (QStringList{"unticked recopi closed, anp open", "ticked recopi open, anp closed",
                           "unticked recopi closed, anp open"}));
    EXPECT_EQ(observer.rows("SELECT papel_imune || ':' || coalesce(numero_recopi, 'nulo') FROM mavren_mat.material"),
              QStringList{"1:RJ0042"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
