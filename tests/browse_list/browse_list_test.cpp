// The browse list base over a fixture table on the real database: rights to commands, keys,
// the filter command through its dialog seam, printing, and destruction.
#include "tests/support/bases_fixture.h"
#include "tests/support/ui/modal_helper.h"

#include "framework/C_EntryGrid2.h"
#include "platform/db/data_source.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/library_application.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace mavren::test;
using namespace mavren::test::bases;
using mavren::db::Param;
using mavren::db::Query;

namespace {

// A list as the derived lists are written: its query, a grid, a search edit and its own
// commands.
class ListaTeste : public TF_EntryGrid2 {
public:
    // Builds a list as derived lists do. The query keeps only rows with PESO >= :PESO_MINIMO,
    // which starts at 0. The AfterOpen handler counts opens, so tests can tell whether a filter
    // reopened the query. Assigning MainTable hands Q_Item to the base as the dataset it opens and
    // filters.
    ListaTeste()
    {
        setWindowTitle("Itens de Teste");
        Q_Item = new Query(this);
        Q_Item->setObjectName("Q_Item");
        Q_Item->setDatabaseName("Data_Base");
        Q_Item->setSql(QStringList{"SELECT CODIGO, NOME, PESO FROM MAVREN_MAT.T_BASE_ITEM",
                                   " WHERE PESO >= :PESO_MINIMO ORDER BY CODIGO"});
        Q_Item->paramByName("PESO_MINIMO").setAsFloat(0);
        Q_Item->setHandler(Query::Event::AfterOpen, [this](Query&) { ++opens; });
        DS_Item = new mavren::db::DataSource(this);
        DS_Item->setDataSet(Q_Item);
        auto* layout = new QVBoxLayout(clientArea());
        grid = new mavren::ui::DataGrid(clientArea());
        grid->setObjectName("grdItem");
        grid->setDataSource(DS_Item);
        search = new QLineEdit(clientArea());
        search->setObjectName("Word_Search");
        layout->addWidget(grid);
        layout->addWidget(search);
        MainTable = Q_Item;
        // B_Novo is counted through its clicked signal, while Altera and Exclui are counted
        // through the base's virtual click handlers.
        connect(B_Novo, &QToolButton::clicked, this, [this] { ++novo; });
    }

    void B_AlteraClick() override { ++altera; }
    void B_ExcluiClick() override { ++exclui; }

    // Walks the query from first to eof and collects CODIGO, which moves the current row. On a
    // closed query it returns an empty list without opening it.
    QStringList codes()
    {
        QStringList out;
        if (!Q_Item->isActive())
            return out;
        for (Q_Item->first(); !Q_Item->eof(); Q_Item->next())
            out << Q_Item->fieldByName("CODIGO").asString();
        return out;
    }

    Query* Q_Item;
    mavren::db::DataSource* DS_Item;
    mavren::ui::DataGrid* grid;
    QLineEdit* search;
    int opens = 0, novo = 0, altera = 0, exclui = 0;
};

class BrowseListTest : public BasesTest {
protected:
    void SetUp() override
    {
        BasesTest::SetUp();
        setFiltroGlobalRunner([this](QWidget* owner, const FiltroGlobalRequest& request) {
            filterOwners << owner;
            requests.push_back(request);
            if (!filterAnswers.empty()) {
                FiltroGlobalResult r = filterAnswers.front();
                filterAnswers.erase(filterAnswers.begin());
                return r;
            }
            return FiltroGlobalResult{request.query->sqlText(), {}, request.criterion, request.orderBy};
        });
        // Printing only records the view and title, so tests can count listings without a printer.
        setListagemRunner([this](QTableView* view, const QString& title) { listings.push_back({view, title}); });
    }
    void TearDown() override
    {
        // Both runners capture `this`, so they are cleared before the fixture is destroyed. This
        // keeps a later test from calling into a dead fixture.
        setFiltroGlobalRunner(nullptr);
        setListagemRunner(nullptr);
        BasesTest::TearDown();
    }

    std::unique_ptr<ListaTeste> showList()
    {
        auto list = std::make_unique<ListaTeste>();
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(showActive(list.get()));
        return list;
    }

    std::vector<FiltroGlobalRequest> requests;
    QList<QWidget*> filterOwners;
    std::vector<FiltroGlobalResult> filterAnswers;
    std::vector<std::pair<QTableView*, QString>> listings;
};

// One program's rights and the state the shown list's commands must reach under them.
struct RightsCase {
    int programa;
    bool novo;          // B_Novo and Novo1 enabled
    const char* altera; // B_Altera's caption (always enabled)
    bool exclui;        // B_Exclui and Exclui1 enabled
};

// Lets gtest name each case by its program number instead of dumping raw bytes.
void PrintTo(const RightsCase& c, std::ostream* os)
{
    *os << "program " << c.programa;
}

class ListRights : public BrowseListTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(ListRights, DecideTheCommandsWhenTheListIsShown)
{
    const RightsCase& c = GetParam();
    // Selects the program whose rights rows the list reads when it is shown.
    host.setPrograma(c.programa);
    auto list = showList();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(list->B_Novo->isEnabled(), c.novo);
    EXPECT_EQ(list->Novo1->isEnabled(), c.novo);
    EXPECT_EQ(list->B_Altera->text(), QString::fromUtf8(c.altera));
    EXPECT_TRUE(list->B_Altera->isEnabled());
    EXPECT_TRUE(list->Altera1->isEnabled());
    EXPECT_EQ(list->B_Exclui->isEnabled(), c.exclui);
    EXPECT_EQ(list->Exclui1->isEnabled(), c.exclui);
    EXPECT_EQ(list->NO_Insert, !c.novo);
    // NO_Update is true exactly when the edit command's caption turns into "&Visualiza".
    EXPECT_EQ(list->NO_Update, QString::fromUtf8(c.altera) == "&Visualiza");
    EXPECT_EQ(list->NO_Delete, !c.exclui);
    EXPECT_EQ(list->codes(), QStringList({"1", "2", "3", "4"})) << "the query is opened after the rights";

    // A disabled command stays out of reach of its key too.
    list->grid->setFocus();
    // Insert, Ctrl+Del and Alt+Return each reach their command. A command that is disabled counts
    // nothing. Altera is always counted once, because B_Altera stays enabled even in view mode.
    QTest::keyClick(list->grid, Qt::Key_Insert);
    QTest::keyClick(list->grid, Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(list->grid, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(list->novo, c.novo ? 1 : 0);
    EXPECT_EQ(list->exclui, c.exclui ? 1 : 0);
    EXPECT_EQ(list->altera, 1);
}

// For example, SemAlteracao keeps insert and delete but shows the edit command as "&Visualiza".
// SemInclusao only disables insert.
INSTANTIATE_TEST_SUITE_P(Programs, ListRights,
                         ::testing::Values(RightsCase{TudoNegado, false, "&Visualiza", false},
                                           RightsCase{TudoPermitido, true, "&Altera", true},
                                           RightsCase{DireitosNulos, true, "&Altera", true},
                                           RightsCase{SemLinha, true, "&Altera", true},
                                           RightsCase{SemAlteracao, true, "&Visualiza", true},
                                           RightsCase{SemExclusao, true, "&Altera", false},
                                           RightsCase{SemInclusao, false, "&Altera", true}));

TEST_F(BrowseListTest, FailedRightsQueryIsReportedAndTheListShownWithItsQueryClosed)
{
    // The rights query's function is made unusable for showList and granted back before any
    // assert. This way a failing assert cannot leave the grant revoked for later tests.
    observer.exec("REVOKE EXECUTE ON FUNCTION mavren.pkg_mavren__get_no_update() FROM PUBLIC");
    auto list = showList();
    observer.exec("GRANT EXECUTE ON FUNCTION mavren.pkg_mavren__get_no_update() TO PUBLIC");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains("permission denied")) << errors.first().toStdString();
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(list->Q_Item->isActive());
    // Zero opens: after the failed rights query the list's query was never opened.
    EXPECT_EQ(list->opens, 0);
}

TEST_F(BrowseListTest, KeysClickTheirCommands)
{
    auto list = showList();
    list->grid->setFocus();
    QTest::keyClick(list->grid, Qt::Key_Insert);
    EXPECT_EQ(list->novo, 1);
    QTest::keyClick(list->grid, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(list->altera, 1);
    QTest::keyClick(list->grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(list->exclui, 1);
    QTest::keyClick(list->grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(requests.size(), 1u);
    // A grid view to print, so that only the disabled command can keep Ctrl+P from printing.
    list->cxGridTV = list->grid;
    QTest::keyClick(list->grid, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(listings.empty()) << "the base's print command is disabled";
    list->B_Print->setEnabled(true);
    QTest::keyClick(list->grid, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(listings.size(), 1u) << "enabled, Ctrl+P prints";
    EXPECT_TRUE(list->isVisible());
    QTest::keyClick(list->grid, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(BrowseListTest, FilterKeyWorksWhenTheListHidesTheFilterButton)
{
    auto list = showList();
    // A widget placed on a QToolBar is hidden through its toolbar action, not by hiding the widget
    // itself.
    list->toolBarAction(list->B_Filtro)->setVisible(false);
    QCoreApplication::processEvents(); // the toolbar lays its widgets out again
    ASSERT_FALSE(list->B_Filtro->isVisible());
    list->search->setFocus();
    QTest::keyClick(list->search, Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(requests.size(), 1u);
    // `value(0)` gives null when nothing was recorded, so this fails cleanly instead of reading
    // out of range.
    EXPECT_EQ(filterOwners.value(0), list.get());
}

TEST_F(BrowseListTest, EnterMovesToTheNextControlAlsoFromTheGrid)
{
    auto list = showList();
    list->grid->setFocus();
    list->grid->setCurrentIndex(list->grid->model()->index(0, 0));
    QTest::keyClick(list->grid, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), list->search);
    // In a list, Return moves focus to the next control and leaves the grid's current column at 0.
    EXPECT_EQ(list->grid->currentIndex().column(), 0) << "the grid's column does not move in a list";
    QTest::keyClick(list->search, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), list->grid) << "tab order wraps";
}

TEST_F(BrowseListTest, FilterIsHandedTheStatementAsShownAndTheLastCriteria)
{
    auto list = showList();
    // Captured before the last-criteria fields are set, to show that those fields do not change
    // the base statement handed to the dialog.
    const QString asShown = list->Q_Item->sqlText();
    list->ULTIMA_CONDICAO_EXTRA = "PESO < 10";
    list->ULTIMO_CRITERIO_Filtro = "\"NOME\" like 'A%'";
    list->ULTIMO_ORDER_BY_Filtro = "NOME";
    list->B_Filtro->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, list->Q_Item);
    EXPECT_EQ(requests[0].baseSql, asShown);
    EXPECT_EQ(requests[0].criterion, "\"NOME\" like 'A%'");
    EXPECT_EQ(requests[0].extraCondition, "PESO < 10");
    EXPECT_EQ(requests[0].orderBy, "NOME");
}

TEST_F(BrowseListTest, CancelledFilterLeavesTheQueryUntouched)
{
    auto list = showList();
    const int opens = list->opens;
    const QString before = list->Q_Item->sqlText();
    // After Cancel the dialog gives the query's text back; letter case is not a change.
    filterAnswers.push_back({before.toLower(), {}, "\"NOME\" = 'x'", "NOME"});
    list->B_Filtro->click();
    EXPECT_EQ(list->opens, opens);
    EXPECT_TRUE(list->Q_Item->isActive());
    EXPECT_EQ(list->Q_Item->sqlText(), before);
    EXPECT_EQ(list->ULTIMO_CRITERIO_Filtro, "");
    EXPECT_EQ(list->ULTIMO_ORDER_BY_Filtro, "");
}

TEST_F(BrowseListTest, FilterReplacesTheStatementAndRestoresTheSavedParameters)
{
    auto list = showList();
    const int opens = list->opens;
    // A saved Float parameter is handed back with the new statement. It is expected on the query
    // after the replacement, so PESO_MINIMO >= 2 combines with the filter. With NOME like 'B%' and
    // CODIGO descending, that leaves codes 3 and 2.
    Param minimo("PESO_MINIMO");
    minimo.setType(Param::Type::Float);
    minimo.setValue(2.0);
    // The statement as the filter dialog builds it, markers included.
    const QString filtered = "SELECT * FROM ( " + list->SQL_INICIAL_Filtro + ") X where (\"NOME\" like 'B%')"
        + orderByMarker() + " order by \"CODIGO\" desc";
    filterAnswers.push_back({filtered, {minimo}, "\"NOME\" like 'B%'", "\"CODIGO\" desc"});
    list->B_Filtro->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(list->opens, opens + 1);
    EXPECT_EQ(list->Q_Item->sqlText(), filtered);
    EXPECT_EQ(list->codes(), QStringList({"3", "2"}));
    EXPECT_EQ(list->Q_Item->paramByName("PESO_MINIMO").type(), Param::Type::Float);
    EXPECT_EQ(list->ULTIMO_CRITERIO_Filtro, "\"NOME\" like 'B%'");
    EXPECT_EQ(list->ULTIMO_ORDER_BY_Filtro, "\"CODIGO\" desc");
    // The busy cursor set during the reopen has been removed again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The same filter again does not reopen the query.
    filterAnswers.push_back({filtered, {minimo}, "\"NOME\" like 'B%'", "\"CODIGO\" desc"});
    list->B_Filtro->click();
    EXPECT_EQ(list->opens, opens + 1);

    // Every filter starts from the statement as shown: filters replace each other.
    list->B_Filtro->click();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].baseSql, requests[0].baseSql);
    EXPECT_FALSE(requests[2].baseSql.contains(orderByMarker()));
}

TEST_F(BrowseListTest, StatementThatFailsToOpenLeavesTheQueryClosedWithTheCriteriaStored)
{
    auto list = showList();
    // The criterion is sound SQL, but the names are no numbers: it fails only as rows are read.
    const QString failing = "SELECT * FROM ( " + list->SQL_INICIAL_Filtro + ") X where (TO_NUMBER(\"NOME\") > 1)";
    filterAnswers.push_back({failing, {}, "TO_NUMBER(\"NOME\") > 1", ""});
    list->B_Filtro->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(list->Q_Item->isActive());
    EXPECT_EQ(list->ULTIMO_CRITERIO_Filtro, "TO_NUMBER(\"NOME\") > 1");
    // The busy cursor is removed on the error path as well.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor comes back also on error";
}

TEST_F(BrowseListTest, FilterActsOnTheDatasetTheListChose)
{
    ListaTeste list;
    Query other;
    other.setObjectName("Q_Outro");
    other.setDatabaseName("Data_Base");
    other.setSql("SELECT NOME FROM MAVREN_MAT.T_BASE_ITEM ORDER BY NOME");
    // Set before showing, so SQL_INICIAL_Filtro is taken from `other`'s text when the list is
    // shown, and the filter works on `other`.
    list.SetMaintableFiltro(&other);
    ASSERT_TRUE(showActive(&list));
    EXPECT_EQ(list.SQL_INICIAL_Filtro, other.sqlText());
    filterAnswers.push_back({"SELECT * FROM ( " + list.SQL_INICIAL_Filtro + ") X where (\"NOME\" like 'G%')",
                             {},
                             "\"NOME\" like 'G%'",
                             ""});
    list.B_Filtro->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, &other);
    ASSERT_TRUE(other.isActive());
    EXPECT_EQ(other.recordCount(), 1);
    EXPECT_EQ(other.fieldByName("NOME").asString(), "Gama");
    // The list's own query keeps its PESO_MINIMO statement: only the chosen dataset was replaced.
    EXPECT_EQ(list.Q_Item->sqlText().contains("PESO_MINIMO"), true) << "the list's own query is untouched";
}

TEST_F(BrowseListTest, MarkersAreTheFrameworksCommentsAndTheServerIgnoresThem)
{
    EXPECT_EQ(whereMarker(), "/* Clausula WHERE */");
    EXPECT_EQ(orderByMarker(), "/* Clausula ORDER BY */");
    EXPECT_EQ(ascendingMarker(), " ASC /* ORDER ASC */");
    EXPECT_EQ(descendingMarker(), " DESC /* ORDER DESC */");
    // A statement as the search dialogs build it, and one as a title click orders it.
    Query q;
    q.setDatabaseName("Data_Base");
    // The markers sit between the lines of the statement. The server treats them as comments, so
    // with VALOR = 'B%' and CODIGO descending only Bravo and Beta come back, in that order.
    q.setSql(QStringList{"SELECT * FROM (", "SELECT CODIGO, NOME FROM MAVREN_MAT.T_BASE_ITEM", ")", whereMarker(),
                         "WHERE \"NOME\" LIKE :VALOR", orderByMarker(), "ORDER BY \"CODIGO\"" + descendingMarker()});
    q.paramByName("VALOR").setAsString("B%");
    q.open();
    QStringList names;
    for (; !q.eof(); q.next())
        names << q.fieldByName("NOME").asString();
    EXPECT_EQ(names, QStringList({"Bravo", "Beta"}));
    // The ascending marker adds " ASC" before its comment, so the lowest code, 1, comes first.
    q.setSql("SELECT * FROM ( SELECT CODIGO FROM MAVREN_MAT.T_BASE_ITEM) X order by \"CODIGO\"" + ascendingMarker());
    q.open();
    EXPECT_EQ(q.fieldByName("CODIGO").asInteger(), 1);
}

TEST_F(BrowseListTest, PrintWithoutAGridViewDoesNothing)
{
    auto list = showList();
    // With print enabled but no grid view set, printing records nothing and reports no error.
    list->B_Print->setEnabled(true);
    list->B_Print->click();
    EXPECT_TRUE(listings.empty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(BrowseListTest, PrintListsTheGridViewUnderTheListsCaption)
{
    auto list = showList();
    list->B_Print->setEnabled(true); // as the lists that print enable it
    list->cxGridTV = list->grid;
    list->grid->setFocus();
    QTest::keyClick(list->grid, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(listings.size(), 1u);
    EXPECT_EQ(listings[0].first, list->grid);
    // The title is the list's caption prefixed with "Listagem ".
    EXPECT_EQ(listings[0].second, "Listagem Itens de Teste");
}

TEST_F(BrowseListTest, WithoutAFilterDialogTheFilterCommandChangesNothing)
{
    // Cleared before the list is shown. Clicking filter then reopens nothing, keeps the query open
    // and raises no error.
    setFiltroGlobalRunner(nullptr);
    auto list = showList();
    const int opens = list->opens;
    list->B_Filtro->click();
    EXPECT_EQ(list->opens, opens);
    EXPECT_TRUE(list->Q_Item->isActive());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(BrowseListTest, DestroyingTheListClosesItsQuery)
{
    // Declared before the list so that it outlives it. Its state can then be checked after the
    // list's destruction.
    Query outside; // a dataset the list does not own
    outside.setDatabaseName("Data_Base");
    outside.setSql("SELECT CODIGO FROM MAVREN_MAT.T_BASE_ITEM");
    {
        TF_EntryGrid2 list;
        list.MainTable = &outside;
        ASSERT_TRUE(showActive(&list));
        EXPECT_TRUE(outside.isActive());
    }
    // Destroying the base list closes its MainTable even when the list does not own that dataset.
    EXPECT_FALSE(outside.isActive());
}

TEST_F(BrowseListTest, CommandsAndMenuAsTheBaseDefinesThem)
{
    TF_EntryGrid2 list;
    struct Expected {
        QToolButton* button;
        const char* caption;
        const char* hint;
    };
    const Expected buttons[] = {
        {list.B_Novo, "&Novo", "Cria um novo registro"},
        {list.B_Altera, "&Altera", "Altera o registro corrente"},
        {list.B_Exclui, "&Exclui", "Exclui o registro corrente"},
        {list.B_Filtro, "&Filtro", "Filtra os dados"},
        {list.B_Print, "&Imprime", "Imprime relatório de conferência"},
        {list.B_Sair, "&Sair", "Fechar a tela"},
    };
    for (const Expected& e : buttons) {
        EXPECT_EQ(e.button->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(e.button->toolTip(), QString::fromUtf8(e.hint));
    }
    EXPECT_FALSE(list.B_Print->isEnabled());
    QStringList menu;
    for (QAction* a : list.PopupMenu1->actions())
        menu << (a->isSeparator() ? QString("-") : a->text() + "|" + a->shortcut().toString());
    EXPECT_EQ(menu,
              QStringList({"&Novo|Ins", "&Altera|Alt+Return", "&Exclui|Ctrl+Del", "-", "&Filtro|Ctrl+F",
                           "&Imprime|Ctrl+P", "-", "&Sair|Alt+F4", "-", "Permissões|"}));
}

} // namespace
