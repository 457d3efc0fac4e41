// The data grid's own header sorting and column filtering over a real query: clicks on the
// titles sort the rows held by the field's type, both ways, with the indicator, sending no
// statement; the current record stays the same record; the sort and the filters stay over
// reopens and new rows; a filterable column's title button lists its values and filters by them.
#include "tests/ui_data/data_fixture.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/sql_trace.h"
#include "tests/support/ui/grid_input.h"

#include "platform/db/field.h"
#include "platform/ui/data/data_grid.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace mavren;
using namespace mavren::test;
using namespace mavren::ui;
using State = mavren::db::Query::State;

namespace {

class GridSortingTest : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        // A fifth item whose name starts in lower case, with an accent further on.
        session->run("INSERT INTO ui_item VALUES (5, 'abraçadeira', 10, '2024-02-29 00:00:00', '1', '7', NULL, "
                     "'UN', NULL)");
        session->commit();
        items.close();
        items.open();
        update.setInsertSql("INSERT INTO ui_item (id, name, price) VALUES (:ID, :NAME, :PRICE)");

        auto* layout = new QVBoxLayout(window());
        grid = new DataGrid(window());
        layout->addWidget(grid);
        window()->resize(800, 300);
        GridColumn situacao;
        situacao.fieldName = "SITUACAO";
        situacao.caption = "Situação";
        situacao.width = 110;
        situacao.filterable = true;
        grid->addColumn(situacao);
        grid->addColumn("NAME", "Descrição", 150);
        grid->addColumn("PRICE", "Preço", 90);
        grid->addColumn("CREATED", "Criação", 140);
        grid->addColumn("KIND", "Tipo", 60);
        grid->addColumn("ID", "Código", 60);
        grid->setReadOnly(true);
        grid->setTitleSorting(true);
        grid->setDataSource(&itemSource);
    }

    QStringList names() const
    {
        QStringList list;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            list << grid->model()->index(r, 1).data().toString();
        return list;
    }

    QString currentName() const { return grid->model()->index(grid->currentIndex().row(), 1).data().toString(); }

    void clickTitle(int column, int fromRight = -1) { mavren::test::clickTitle(grid, column, fromRight); }

    void clickCell(int row, int column)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, column)).center());
    }

    QMenu* openFilter(int column) { return openColumnFilter(grid, column); }

    static void choose(QMenu* menu, const QString& text)
    {
        EXPECT_TRUE(chooseFilter(menu, text)) << "no choice " << text.toStdString();
    }

    DataGrid* grid = nullptr;
};

// Each column by its field's type: prices as numbers (not "0,25" < "10" < "1234,5" < "7"), dates
// as dates (not as "dd/mm/yyyy" texts), texts alphabetically without regard to case, and a text
// column of digits as text. Null after every value in both directions.
TEST_F(GridSortingTest, TitleClicksSortTheRowsHeldByTypeBothWaysWithTheIndicatorAndSendNothing)
{
    ASSERT_TRUE(showActive(window()));
    ASSERT_EQ(names(), (QStringList{"Parafuso", "Porca", "Arruela", "Rebite", "abraçadeira"}));
    struct Case {
        int column;
        QStringList ascending;
        QStringList descending;
    };
    const Case cases[] = {
        {2,
         {"Porca", "Rebite", "abraçadeira", "Parafuso", "Arruela"},
         {"Parafuso", "abraçadeira", "Rebite", "Porca", "Arruela"}},
        {3,
         {"Rebite", "abraçadeira", "Parafuso", "Porca", "Arruela"},
         {"Porca", "Parafuso", "abraçadeira", "Rebite", "Arruela"}},
        {1,
         {"abraçadeira", "Arruela", "Parafuso", "Porca", "Rebite"},
         {"Rebite", "Porca", "Parafuso", "Arruela", "abraçadeira"}},
        {4,
         {"Porca", "abraçadeira", "Parafuso", "Rebite", "Arruela"},
         {"Arruela", "Rebite", "Parafuso", "abraçadeira", "Porca"}},
        // Equal values keep the dataset's order, in both directions; Null (5) last.
        {0,
         {"Porca", "Rebite", "Parafuso", "Arruela", "abraçadeira"},
         {"Parafuso", "Arruela", "Porca", "Rebite", "abraçadeira"}},
    };
    QSignalSpy sorted(grid, &DataGrid::sortingChanged);
    SqlTrace trace;
    QHeaderView* header = grid->horizontalHeader();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        clickTitle(c.column);
        EXPECT_EQ(names(), c.ascending);
        EXPECT_TRUE(header->isSortIndicatorShown());
        EXPECT_EQ(header->sortIndicatorSection(), c.column);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
        clickTitle(c.column);
        EXPECT_EQ(names(), c.descending);
        EXPECT_EQ(header->sortIndicatorSection(), c.column);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
        clickTitle(c.column);
        EXPECT_EQ(names(), c.ascending) << "a third click sorts ascending again";
    }
    EXPECT_EQ(trace.statements(), QStringList{}) << "sorting sends nothing";
    ASSERT_EQ(sorted.count(), 15);
    EXPECT_EQ(sorted.last().at(0).toInt(), 0);
    EXPECT_EQ(sorted.last().at(1).value<Qt::SortOrder>(), Qt::AscendingOrder);
    EXPECT_EQ(items.at(), 0) << "the dataset did not move";
    EXPECT_EQ(items.recordCount(), 5);

    // Without title sorting a click only reports the title, and the dataset's order is back.
    grid->setTitleSorting(false);
    EXPECT_EQ(names(), (QStringList{"Parafuso", "Porca", "Arruela", "Rebite", "abraçadeira"}));
    EXPECT_FALSE(header->isSortIndicatorShown());
    QSignalSpy titles(grid, &DataGrid::titleClicked);
    clickTitle(1);
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(names(), (QStringList{"Parafuso", "Porca", "Arruela", "Rebite", "abraçadeira"}));
}

// The record the user selected is still the current one after a sort, shown where the sort put
// it; clicking or moving in the sorted grid moves the dataset to the row the user sees.
TEST_F(GridSortingTest, TheCurrentRecordStaysTheSameAndTheGridMovesToTheRowsItShows)
{
    ASSERT_TRUE(showActive(window()));
    clickCell(1, 5); // Porca
    ASSERT_EQ(items.fieldByName("NAME").asString(), "Porca");
    clickTitle(1);
    clickTitle(1); // descending: Rebite, Porca, Parafuso, Arruela, abraçadeira
    EXPECT_EQ(items.fieldByName("NAME").asString(), "Porca");
    EXPECT_EQ(items.at(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(currentName(), "Porca");
    clickTitle(2); // by price: Porca first
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(currentName(), "Porca");
    EXPECT_EQ(grid->currentIndex().column(), 5) << "the column stays";

    clickCell(3, 1); // Parafuso in the price order
    EXPECT_EQ(currentName(), "Parafuso");
    EXPECT_EQ(items.fieldByName("NAME").asString(), "Parafuso");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(currentName(), "abraçadeira");
    EXPECT_EQ(items.fieldByName("NAME").asString(), "abraçadeira");
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(items.fieldByName("NAME").asString(), "Arruela") << "Null last";
    items.seek(3); // Rebite, moved by the program
    EXPECT_EQ(currentName(), "Rebite");
}

// The sort holds over a reopen, where a new row takes its sorted place; a posted change moves
// its row and the row stays current; a new record shows where it is inserted and takes its
// sorted place once posted.
TEST_F(GridSortingTest, TheSortStaysOverReopensAndRowsTakeTheirSortedPlace)
{
    ASSERT_TRUE(showActive(window()));
    clickTitle(1);
    session->run("INSERT INTO ui_item (id, name) VALUES (6, 'Bucha')");
    session->commit();
    items.close();
    items.open();
    EXPECT_EQ(names(), (QStringList{"abraçadeira", "Arruela", "Bucha", "Parafuso", "Porca", "Rebite"}));
    EXPECT_EQ(grid->horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_TRUE(grid->horizontalHeader()->isSortIndicatorShown());

    ASSERT_TRUE(items.locate("ID", 6.0));
    items.edit();
    items.fieldByName("NAME").setAsString("Zarcão");
    items.post();
    EXPECT_EQ(names(), (QStringList{"abraçadeira", "Arruela", "Parafuso", "Porca", "Rebite", "Zarcão"}));
    EXPECT_EQ(currentName(), "Zarcão");
    EXPECT_EQ(stored("name", 6).toString(), "Zarcão");

    ASSERT_TRUE(items.locate("ID", 2.0)); // Porca
    items.insert();
    EXPECT_EQ(names(), (QStringList{"abraçadeira", "Arruela", "Parafuso", "", "Porca", "Rebite", "Zarcão"}));
    EXPECT_EQ(grid->currentIndex().row(), 3);
    items.fieldByName("ID").setValue(7);
    items.fieldByName("NAME").setValue("Bucha");
    items.post();
    EXPECT_EQ(names(), (QStringList{"abraçadeira", "Arruela", "Bucha", "Parafuso", "Porca", "Rebite", "Zarcão"}));
    EXPECT_EQ(currentName(), "Bucha");
    EXPECT_EQ(items.fieldByName("NAME").asString(), "Bucha");
}

// The filterable column has a button in its title; the others have none. Its list offers every
// value of the rows held and "(Vazios)"; a choice shows only the rows holding that value, sends
// nothing and sorts nothing; "(Todos)" shows them all again. The filter joins the grid's filter
// hook and stays over a reopen.
TEST_F(GridSortingTest, TheFirstColumnsTitleFiltersItsValuesAndNoOtherColumnOffersOne)
{
    ASSERT_TRUE(showActive(window()));
    for (int c = 1; c < grid->model()->columnCount(); ++c)
        EXPECT_TRUE(grid->filterButtonRect(c).isEmpty()) << c;
    ASSERT_FALSE(grid->filterButtonRect(0).isEmpty());
    // Where column 0 has its button, column 1's title is clicked, which sorts.
    QSignalSpy titles(grid, &DataGrid::titleClicked);
    const int fromRight = grid->horizontalHeader()->sectionSize(0)
        - (grid->filterButtonRect(0).center().x() - grid->horizontalHeader()->sectionViewportPosition(0));
    clickTitle(1, fromRight);
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(grid->findChild<QMenu*>("GridFilterMenu"), nullptr);
    EXPECT_EQ(names(), (QStringList{"abraçadeira", "Arruela", "Parafuso", "Porca", "Rebite"}));

    SqlTrace trace;
    QMenu* menu = openFilter(0);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(titles.count(), 1) << "the button clicks no title";
    EXPECT_EQ(filterChoices(menu), (QStringList{"(Todos)*", "B", "D", "(Vazios)"}));
    choose(menu, "B");
    EXPECT_EQ(names(), (QStringList{"Porca", "Rebite"}));
    EXPECT_EQ(grid->horizontalHeader()->sortIndicatorSection(), 1) << "the sort holds";

    menu = openFilter(0);
    ASSERT_TRUE(menu);
    EXPECT_EQ(filterChoices(menu), (QStringList{"(Todos)", "B*", "D", "(Vazios)"}));
    choose(menu, "(Vazios)");
    EXPECT_EQ(names(), (QStringList{"abraçadeira"}));
    EXPECT_EQ(trace.statements(), QStringList{});

    menu = openFilter(0);
    ASSERT_TRUE(menu);
    choose(menu, "D");
    EXPECT_EQ(names(), (QStringList{"Arruela", "Parafuso"}));
    grid->setRowFilter([](const GridRow& row) { return row.value("ID").toInt() != 3; });
    EXPECT_EQ(names(), (QStringList{"Parafuso"}));
    grid->setRowFilter({});
    items.close();
    items.open();
    EXPECT_EQ(names(), (QStringList{"Arruela", "Parafuso"}));

    menu = openFilter(0);
    ASSERT_TRUE(menu);
    choose(menu, "(Todos)");
    EXPECT_EQ(names(), (QStringList{"abraçadeira", "Arruela", "Parafuso", "Porca", "Rebite"}));
    EXPECT_FALSE(grid->dataModel()->columnFilter("SITUACAO").has_value());
}

} // namespace
