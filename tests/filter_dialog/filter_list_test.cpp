// The filter dialog and the listing report through a real list: the round trip of a
// criterion and a sort, Cancel, the same filter twice, a criterion that writes, and the print
// command's preview.
#include "tests/support/bases_fixture.h"
#include "tests/support/ui/modal_helper.h"

#include "framework/C_EntryGrid2.h"
#include "framework/C_FiltroGlobal.h"
#include "framework/U_Listagem5.h"
#include "platform/db/data_source.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/library_application.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace mavren::test;
using namespace mavren::test::bases;
using mavren::db::Query;

namespace {

class Lista : public TF_EntryGrid2 {
public:
    Lista()
    {
        setWindowTitle("Itens");
        Q_Item = new Query(this);
        Q_Item->setDatabaseName("Data_Base");
        Q_Item->setSql(QStringList{"SELECT CODIGO, NOME, PESO FROM MAVREN_MAT.T_BASE_ITEM",
                                   " WHERE PESO >= :PESO_MINIMO ORDER BY CODIGO"});
        Q_Item->paramByName("PESO_MINIMO").setAsFloat(2);
        Q_Item->setHandler(Query::Event::AfterOpen, [this](Query&) { ++opens; });
        DS_Item = new mavren::db::DataSource(this);
        DS_Item->setDataSet(Q_Item);
        grid = new mavren::ui::DataGrid(clientArea());
        grid->setDataSource(DS_Item);
        (new QVBoxLayout(clientArea()))->addWidget(grid);
        MainTable = Q_Item;
        B_Print->setEnabled(true);
        cxGridTV = grid;
    }
    QStringList names()
    {
        QStringList out;
        for (int row = 0; row < Q_Item->recordCount(); ++row)
            out << Q_Item->valueAt(row, Q_Item->fieldIndex("NOME")).toString();
        return out;
    }
    Query* Q_Item;
    mavren::db::DataSource* DS_Item;
    mavren::ui::DataGrid* grid;
    int opens = 0;
};

class FilterThroughListTest : public BasesTest {
protected:
    void SetUp() override
    {
        BasesTest::SetUp();
        installFiltroGlobal();
        installListagem5();
        list = std::make_unique<Lista>();
        ASSERT_TRUE(showActive(list.get()));
        ASSERT_EQ(list->names(), (QStringList{"Beta", "Bravo", "Gama"}));
    }
    void TearDown() override
    {
        list.reset();
        setFiltroGlobalRunner(nullptr);
        setListagemRunner(nullptr);
        BasesTest::TearDown();
    }
    // Runs the filter command; `act` works the dialog, which is then accepted or cancelled.
    void filter(const std::function<void(TF_FiltroGlobal&)>& act, bool ok = true)
    {
        ModalHelper modals;
        modals.next().is<TF_FiltroGlobal>().call([&](QWidget* w) {
            auto& dialog = *qobject_cast<TF_FiltroGlobal*>(w);
            act(dialog);
            (ok ? dialog.B_OK : dialog.B_Cancela)->click();
        });
        list->B_Filtro->click();
        EXPECT_TRUE(modals.waitUntilDone());
    }

    std::unique_ptr<Lista> list;
};

TEST_F(FilterThroughListTest, CriterionAndSortRoundTripCancelAndTheSameFilterTwice)
{
    const int opened = list->opens;
    filter([](TF_FiltroGlobal& d) {
        d.MemoWhere->setPlainText("NOME LIKE 'B%'");
        d.ListFieldOrder->setCurrentItem(d.ListFieldOrder->findItems("NOME", Qt::MatchExactly).first());
        d.ckDesc->setChecked(true);
        d.B_adiciona->click();
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    // The list's own parameter still applies (PESO >= 2), under the criterion and the sort.
    EXPECT_EQ(list->names(), (QStringList{"Bravo", "Beta"}));
    EXPECT_EQ(list->opens, opened + 1);
    EXPECT_EQ(list->ULTIMO_CRITERIO_Filtro, "NOME LIKE 'B%'");
    EXPECT_EQ(list->ULTIMO_ORDER_BY_Filtro, "\"NOME desc\"");
    EXPECT_TRUE(list->Q_Item->runsReadOnly());

    // Cancel leaves the query alone; the dialog came preset with the last filter.
    filter(
        [](TF_FiltroGlobal& d) {
            EXPECT_EQ(d.MemoWhere->toPlainText(), "NOME LIKE 'B%'");
            EXPECT_EQ(d.ListFieldOrderSelect->count(), 1);
            d.MemoWhere->setPlainText("1 = 0");
        },
        false);
    EXPECT_EQ(list->opens, opened + 1);
    EXPECT_EQ(list->names(), (QStringList{"Bravo", "Beta"}));

    // The same filter again is not reopened.
    filter([](TF_FiltroGlobal&) {});
    EXPECT_EQ(list->opens, opened + 1);

    // A new filter starts from the list's first statement: filters replace each other.
    filter([](TF_FiltroGlobal& d) {
        d.MemoWhere->setPlainText("NOME = 'Gama'");
        d.ListFieldOrderSelect->clear();
    });
    EXPECT_EQ(list->names(), (QStringList{"Gama"}));
    EXPECT_EQ(list->opens, opened + 2);
}

TEST_F(FilterThroughListTest, CriterionThatWritesPastTheCheckIsRefusedBeforeAnythingIsSent)
{
    const QVariant before = observer.rows("SELECT last_value FROM mavren_mat.sq_integracao_log").value(0);
    // "1 = 0" would keep the check from calling the sequence, and the list's open would call
    // it: the guard refuses it at OK, and the dialog stays open until Cancel.
    ModalHelper modals;
    modals.next().is<TF_FiltroGlobal>().call([](QWidget* w) {
        auto& dialog = *qobject_cast<TF_FiltroGlobal*>(w);
        dialog.MemoWhere->setPlainText("MAVREN_MAT.SQ_INTEGRACAO_LOG.NEXTVAL > 0");
        dialog.B_OK->click();
    });
    modals.next()
        .textMatches(QRegularExpression("^Erro no filtro!.*NEXTVAL", QRegularExpression::DotMatchesEverythingOption))
        .click("OK");
    modals.next().is<TF_FiltroGlobal>().again().click("B_Cancela");
    const int opened = list->opens;
    list->B_Filtro->click();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(list->opens, opened);
    EXPECT_EQ(list->names(), (QStringList{"Beta", "Bravo", "Gama"}));
    EXPECT_EQ(observer.rows("SELECT last_value FROM mavren_mat.sq_integracao_log").value(0), before);
}

// Read-only is the criterion's statement's alone: the list's own statements through the same
// query still write, and the filtered statement is read-only again when it comes back.
TEST_F(FilterThroughListTest, ReadOnlyCoversTheFilteredStatementAlone)
{
    filter([](TF_FiltroGlobal& d) { d.MemoWhere->setPlainText("NOME LIKE 'B%'"); });
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    const QString filtered = list->Q_Item->sqlText();
    EXPECT_TRUE(list->Q_Item->runsReadOnly());

    list->Q_Item->setSql("UPDATE MAVREN_MAT.T_BASE_ITEM SET PESO = PESO + 1 WHERE NOME = 'Gama'");
    EXPECT_FALSE(list->Q_Item->runsReadOnly());
    try {
        list->Q_Item->exec();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the list's own statement ran read-only: " << e.what();
    }
    EXPECT_EQ(list->Q_Item->rowsAffected(), 1);

    list->Q_Item->setSql(list->SQL_INICIAL_Filtro);
    list->Q_Item->paramByName("PESO_MINIMO").setAsFloat(2);
    list->Q_Item->open();
    EXPECT_FALSE(list->Q_Item->runsReadOnly());
    EXPECT_EQ(list->names(), (QStringList{"Beta", "Bravo", "Gama"}));

    list->Q_Item->setSql(filtered);
    EXPECT_TRUE(list->Q_Item->runsReadOnly());
}

TEST_F(FilterThroughListTest, PrintCommandPreviewsTheListingAndFreesIt)
{
    ModalHelper modals;
    modals.next().is<QPrintPreviewDialog>().title("Visualização").call([](QWidget* w) {
        qobject_cast<QDialog*>(w)->reject();
    });
    list->B_Print->click();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_TRUE(app.findChildren<TF_Listagem5*>().isEmpty());
}

} // namespace
