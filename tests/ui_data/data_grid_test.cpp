// The data grid over a real query: columns, the current row both ways, display formats,
// in-place editing through the dataset, the draw and filter hooks, and the Enter rule.
#include "tests/ui_data/data_fixture.h"

#include "platform/db/field.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/grid_localizer.h"
#include "platform/ui/key_conventions.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using namespace mavren;
using namespace mavren::test;
using namespace mavren::ui;
using State = mavren::db::Query::State;

namespace {

// Fixture for the grid tests. SetUp builds no grid, so each test calls makeGrid and then
// standardColumns or its own columns, which sets what the grid shows before the data source is
// given.
class DataGridTest : public DataFixture {
protected:
    // Puts the grid in a new vertical layout on the fixture's window. DataGridInsertTest adds its
    // edits to this same layout through window()->layout(), so it must call this first.
    DataGrid* makeGrid()
    {
        auto* layout = new QVBoxLayout(window());
        grid = new DataGrid(window());
        grid->setObjectName("DBGrid1");
        layout->addWidget(grid);
        window()->resize(700, 300);
        return grid;
    }

    // The standard columns of these tests: code, name (read only), price, and the hidden
    // situation.
    void standardColumns()
    {
        // The order of the columns fixes the model columns the tests index by number: 0 ID, 1
        // NAME, 2 PRICE, 3 SITUACAO.
        grid->addColumn("ID", "Código", 60);
        GridColumn name;
        name.fieldName = "NAME";
        name.caption = "Descrição";
        name.width = 200;
        name.readOnly = true;
        grid->addColumn(name);
        grid->addColumn("PRICE", "Preço", 90);
        GridColumn situacao;
        situacao.fieldName = "SITUACAO";
        // Hidden but still in the model, so the filter and draw hooks can read SITUACAO and
        // cell(row, 3) returns its text.
        situacao.visible = false;
        grid->addColumn(situacao);
        // Set after the columns, so the grid shows these four instead of one column per field.
        grid->setDataSource(&itemSource);
    }

    // Reads the display role, so the text is what the user sees, with any display format applied,
    // e.g. "1.234,50" for 1234.5.
    QString cell(int row, int column) const { return grid->model()->index(row, column).data().toString(); }

    void clickCell(int row, int column)
    {
        // The cell's rectangle in viewport coordinates. The tests call showActive first, so the
        // rectangle is on screen.
        const QRect r = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Types into the focused cell as a user does: the first key opens the cell's editor, the
    // others go to that editor. Returns the editor.
    QWidget* typeInCell(const QString& text)
    {
        // The grid needs the focus for the first key to reach it and open the editor on the
        // focused cell.
        grid->setFocus();
        QTest::keyClicks(grid, text.left(1));
        // After the first key, an editor that opened holds the focus. On a read-only cell the grid
        // keeps it and the rest of the text is never typed. For "55,5", the first "5" opens the
        // editor and "5,5" goes into it.
        QWidget* editor = QApplication::focusWidget();
        if (editor != grid)
            QTest::keyClicks(editor, text.mid(1));
        return editor;
    }

    DataGrid* grid = nullptr;
};

TEST_F(DataGridTest, ColumnsHaveCaptionsWidthsAndHiddenOnes)
{
    makeGrid();
    standardColumns();
    ASSERT_TRUE(showActive(window()));
    QAbstractItemModel* m = grid->model();
    ASSERT_EQ(m->columnCount(), 4);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Código");
    // A column with no caption is titled with its field name.
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "SITUACAO");
    EXPECT_EQ(grid->columnWidth(1), 200);
    EXPECT_TRUE(grid->isColumnHidden(3));
    // The four rows the fixture inserted, in id order.
    EXPECT_EQ(m->rowCount(), 4);
    EXPECT_EQ(cell(1, 1), "Porca");
    EXPECT_EQ(cell(0, 3), "D");

    // Widths and hidden columns stay over a reopen.
    items.close();
    // Reopening rebuilds the rows; the checks below show that the column widths and hidden flags
    // survive it.
    items.open();
    EXPECT_EQ(grid->columnWidth(1), 200);
    EXPECT_TRUE(grid->isColumnHidden(3));
    // The lower-case "situacao" still finds the SITUACAO column.
    grid->setColumnVisible("situacao", true);
    EXPECT_FALSE(grid->isColumnHidden(3));
}

TEST_F(DataGridTest, WithoutColumnsEveryFieldIsAColumnTitledWithItsName)
{
    makeGrid();
    // No addColumn comes before the data source, so every field of the unit query becomes a column
    // titled in upper case, CODE and DESCR.
    grid->setDataSource(&unitSource);
    QAbstractItemModel* m = grid->model();
    ASSERT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "CODE");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "DESCR");
    units.close();
    // A third field named rowid_. The grid picks up the new field list at the reopen without
    // another setDataSource.
    units.setSql("SELECT descr, code, code rowid_ FROM ui_unit ORDER BY descr");
    units.open();
    ASSERT_EQ(m->columnCount(), 3);
    // The query orders by descr, so Caixa comes first and descr is now column 0.
    EXPECT_EQ(cell(0, 0), "Caixa");
    grid->setColumnVisible("ROWID_", false);
    EXPECT_TRUE(grid->isColumnHidden(2));
}

TEST_F(DataGridTest, DisplayFormatsOfTheFieldAndOfTheColumn)
{
    makeGrid();
    standardColumns();
    // The field's format, with the decimal comma the expected texts show: 1234.5 gives "1.234,50",
    // 0.25 gives "0,25", and Arruela's Null price gives an empty cell.
    items.setDisplayFormat("PRICE", "###,###,##0.00");
    EXPECT_EQ(cell(0, 2), "1.234,50");
    EXPECT_EQ(cell(1, 2), "0,25");
    EXPECT_EQ(cell(2, 2), "");
    // The column's format wins over the field's: 1234.5 gives "1234,500", with no grouping.
    grid->setColumnDisplayFormat("PRICE", "0.000");
    EXPECT_EQ(cell(0, 2), "1234,500");
    EXPECT_EQ(grid->model()->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
              Qt::AlignRight);
}

TEST_F(DataGridTest, CurrentRowFollowsTheDataSetAndTheDataSetFollowsTheGrid)
{
    makeGrid();
    standardColumns();
    ASSERT_TRUE(showActive(window()));
    // Opening leaves the dataset on its first record, so the grid starts on row 0.
    EXPECT_EQ(grid->currentIndex().row(), 0);
    items.seek(2);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    items.last();
    EXPECT_EQ(grid->currentIndex().row(), 3);

    // A click on row 1, column 2 moves the dataset to record 1, Porca.
    clickCell(1, 2);
    EXPECT_EQ(items.at(), 1);
    EXPECT_EQ(items.fieldByName("NAME").asString(), "Porca");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(items.at(), 2);
    EXPECT_EQ(grid->currentIndex().column(), 2); // the column stays
}

TEST_F(DataGridTest, EditingInPlaceWritesThroughTheDataSetAndPostsWhenTheRowIsLeft)
{
    makeGrid();
    standardColumns();
    ASSERT_TRUE(showActive(window()));
    clickCell(0, 2);
    // Typed with a comma, the decimal sign the price cells show.
    QWidget* editor = typeInCell("55,5");
    ASSERT_NE(editor, grid);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits from a queued call
    // Return only writes the field. The record stays in Edit and the table keeps the old price
    // until the row is left.
    EXPECT_EQ(items.state(), State::Edit);
    EXPECT_DOUBLE_EQ(items.fieldByName("PRICE").asFloat(), 55.5);
    EXPECT_DOUBLE_EQ(stored("price", 1).toDouble(), 1234.5);
    // Leaving the row posts the record through the fixture's modify statement, so the table then
    // holds 55.5.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(items.state(), State::Browse);
    EXPECT_DOUBLE_EQ(stored("price", 1).toDouble(), 55.5);

    // A read-only column opens no editor; a read-only grid none at all.
    clickCell(1, 1);
    // Column 1 is NAME, marked readOnly by standardColumns, so the key opens no editor and starts
    // no edit.
    QTest::keyClicks(grid, "x");
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(items.state(), State::Browse);
    // A read-only grid opens no editor even in the price column, which was editable above.
    grid->setReadOnly(true);
    clickCell(1, 2);
    QTest::keyClicks(grid, "1");
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(items.state(), State::Browse);
}

TEST_F(DataGridTest, ConversionErrorInACellReachesTheUserAndKeepsEditing)
{
    makeGrid();
    standardColumns();
    ASSERT_TRUE(showActive(window()));
    clickCell(0, 2);
    QWidget* editor = typeInCell("abc");
    // Armed with the expected message before the Return that raises it.
    ModalHelper modals;
    modals.messageBox("'abc' não é um valor de ponto flutuante válido");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(modals.waitUntilDone());
    // The failed conversion leaves the record in Edit with the field's old value.
    EXPECT_EQ(items.state(), State::Edit);
    EXPECT_DOUBLE_EQ(items.fieldByName("PRICE").asFloat(), 1234.5);
}

TEST_F(DataGridTest, AFailedPostKeepsTheGridOnTheEditedRow)
{
    makeGrid();
    standardColumns();
    // Every post of this dataset throws, so each attempt to leave the edited row fails.
    items.setHandler(db::Query::Event::BeforePost, [](db::Query&) { throw std::runtime_error("Preço inválido"); });
    ASSERT_TRUE(showActive(window()));
    items.edit();
    items.fieldByName("PRICE").setAsFloat(1);
    ModalHelper modals;
    modals.messageBox("Preço inválido");
    // Clicking another row tries to post row 0. The thrown message is shown, and the dataset and
    // the grid stay on row 0.
    clickCell(2, 0);
    EXPECT_TRUE(modals.waitUntilDone());
    QCoreApplication::processEvents();
    EXPECT_EQ(items.at(), 0);
    EXPECT_EQ(items.state(), State::Edit);
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

TEST_F(DataGridTest, FilterHookHidesRows)
{
    makeGrid();
    standardColumns();
    int limit = 4;
    // Captures limit by reference, so a change to limit takes effect only when the filter runs
    // again. With limit 4 it keeps Parafuso (D, index 0) and Arruela (D, index 2); Porca and
    // Rebite are B.
    grid->setRowFilter(
        [&](const GridRow& row) { return row.value("SITUACAO").toString() != "B" && row.index() < limit; });
    ASSERT_TRUE(showActive(window()));
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cell(0, 1), "Parafuso");
    EXPECT_EQ(cell(1, 1), "Arruela");

    clickCell(1, 0);
    // Grid row 1 is Arruela, record 2: grid rows map back to the dataset's own positions.
    EXPECT_EQ(items.at(), 2);
    items.seek(1); // a hidden row: the grid shows no current row
    EXPECT_FALSE(grid->currentIndex().isValid());
    items.seek(0);
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // The filter runs again when asked, when turned off and on, and at each open.
    limit = 1;
    // With limit 1, only index 0, Parafuso, passes.
    grid->refilter();
    EXPECT_EQ(grid->model()->rowCount(), 1);
    grid->setFilterEnabled(false);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    grid->setFilterEnabled(true);
    limit = 4;
    items.close();
    // Opening runs the filter again, with limit back at 4, which gives the two rows of the start.
    items.open();
    EXPECT_EQ(grid->model()->rowCount(), 2);

    // A post that changes a row's situation takes it out.
    items.edit();
    // After the reopen the current record is Parafuso, grid row 0.
    items.fieldByName("SITUACAO").setAsString("B");
    // The fixture's modify statement does not set situacao, so it is replaced for this post.
    update.setModifySql("UPDATE ui_item SET situacao = :SITUACAO WHERE id = :OLD_ID");
    items.post();
    // The post runs the filter again: Parafuso, now B, leaves and only Arruela remains.
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, 1), "Arruela");
}

// Whether a cell's rectangle holds a pixel of about this colour.
bool hasColour(const QImage& image, const QRect& rect, QColor colour, int tolerance)
{
    // The bounds are inclusive, matching QRect's bottom and right. A pixel matches when each
    // channel is within tolerance; e.g. (200, 30, 40) matches red with a tolerance of 60. A
    // tolerance of 0 asks for the exact colour.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance
                && std::abs(c.blue() - colour.blue()) <= tolerance)
                return true;
        }
    return false;
}

TEST_F(DataGridTest, DrawHookColoursBlockedRowsAndTheSelectedOne)
{
    makeGrid();
    standardColumns();
    const QColor navy(10, 36, 106);
    // The hook sets the style of each cell: white on navy for the selected cell; otherwise red
    // text for rows whose SITUACAO is B and black text for the rest.
    grid->setDrawCellHandler([&](const GridCell& cell, CellStyle& style) {
        if (cell.selected) {
            style.text = Qt::white;
            style.background = navy;
        } else {
            style.text = cell.row.value("SITUACAO").toString() == "B" ? QColor(255, 0, 0) : QColor(Qt::black);
        }
    });
    ASSERT_TRUE(showActive(window()));
    // Selects the name cell of Arruela, row 2.
    clickCell(2, 1);
    // Grabs the viewport as drawn now, after the hook has styled every visible cell.
    const QImage image = grid->viewport()->grab().toImage();
    const auto rect = [&](int row) { return grid->visualRect(grid->model()->index(row, 1)); };
    // The red is searched with a tolerance.
    EXPECT_TRUE(hasColour(image, rect(1), QColor(255, 0, 0), 60));  // Porca, blocked
    EXPECT_TRUE(hasColour(image, rect(3), QColor(255, 0, 0), 60));  // Rebite, blocked
    EXPECT_FALSE(hasColour(image, rect(0), QColor(255, 0, 0), 60)); // Parafuso
    EXPECT_TRUE(hasColour(image, rect(2), navy, 0));                // the selected cell
    // cellStyle runs the same hook for a cell without drawing it. Its second argument acts as the
    // selected flag, as the two results show.
    EXPECT_EQ(grid->cellStyle(grid->model()->index(1, 0), false).text, QColor(255, 0, 0));
    EXPECT_EQ(grid->cellStyle(grid->model()->index(1, 0), true).background, navy);
}

TEST_F(DataGridTest, EnterMovesToTheNextVisibleColumnAndWraps)
{
    makeGrid();
    // ID, NAME, SITUACAO and PRICE become columns 0 to 3; SITUACAO, column 2, is hidden below.
    grid->addColumn("ID");
    grid->addColumn("NAME");
    grid->addColumn("SITUACAO");
    grid->addColumn("PRICE");
    grid->setDataSource(&itemSource);
    grid->setColumnVisible("SITUACAO", false);
    // The window's key preview passes each key to applyEnterRule; the Enter moves below come from
    // that rule.
    setKeyPreview(window(), [this](QKeyEvent* e) { return applyEnterRule(window(), e, EnterRule::KeepMemoEnter); });
    ASSERT_TRUE(showActive(window()));
    items.seek(1);
    grid->setFocus();
    // Starting from column 0, Enter goes to 1, skips the hidden 2 to reach 3, wraps to 0 on the
    // same row, then goes to 1.
    const int expected[] = {1, 3, 0, 1};
    for (int column : expected) {
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->currentIndex().column(), column);
        EXPECT_EQ(grid->currentIndex().row(), 1);
    }
    // The moves change neither the record nor the state, so Enter opens no edit.
    EXPECT_EQ(items.at(), 1);
    EXPECT_EQ(items.state(), State::Browse);
}

TEST_F(DataGridTest, TitleClickNamesTheColumnsField)
{
    makeGrid();
    standardColumns();
    QSignalSpy clicks(grid, &DataGrid::titleClicked);
    ASSERT_TRUE(showActive(window()));
    QHeaderView* header = grid->horizontalHeader();
    // A point 10 pixels into the title of column 2, PRICE, at half the header's height.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 10, header->height() / 2));
    ASSERT_EQ(clicks.count(), 1);
    // The signal carries the column and the name of its field.
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(clicks.at(0).at(1).toString(), "PRICE");
}

// A grid over the items with a bound edit of the name and a plain edit to move the focus to.
class DataGridInsertTest : public DataGridTest {
protected:
    // Adds an insert statement that sets only id, name and price. It then lays out the grid, an
    // edit bound to NAME and a plain line edit that takes the focus away, and shows them.
    void SetUp() override
    {
        DataGridTest::SetUp();
        update.setInsertSql("INSERT INTO ui_item (id, name, price) VALUES (:ID, :NAME, :PRICE)");
        makeGrid();
        standardColumns();
        nameEdit = new DataEdit(window());
        nameEdit->setDataSource(&itemSource);
        nameEdit->setDataField("NAME");
        window()->layout()->addWidget(nameEdit);
        other = new QLineEdit(window());
        window()->layout()->addWidget(other);
        ASSERT_TRUE(showActive(window()));
    }

    // The grid's names in row order; a new record's row gives an empty string.
    QStringList names() const
    {
        QStringList list;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            list << cell(r, 1);
        return list;
    }

    // Ctrl+A selects the edit's text, so the typed text replaces it. The field gets the text only
    // once the focus leaves, which is why callers then focus other.
    void retypeName(const QString& text)
    {
        nameEdit->setFocus();
        QTest::keyClick(nameEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(nameEdit, text);
    }

    DataEdit* nameEdit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(DataGridInsertTest, InsertShowsAnEmptyNewRowAtTheCurrentRowAndCancelRemovesIt)
{
    items.seek(2);
    // The new record goes in at record 2, so the grid shows an empty row 2 and Arruela moves down
    // to grid row 3.
    items.insert();
    EXPECT_EQ(items.insertPosition(), 2);
    EXPECT_EQ(names(), (QStringList{"Parafuso", "Porca", "", "Arruela", "Rebite"}));
    EXPECT_EQ(cell(2, 0), "");
    EXPECT_EQ(cell(2, 2), "");
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->dataModel()->newRecordRow(), 2);
    // Grid row 3 still maps to dataset record 2, because the rows after the new one move down in
    // the grid only.
    EXPECT_EQ(grid->dataModel()->dataSetRow(3), 2); // the rows after it move down in the grid only

    // What the user types in a bound control shows in the new row once it reaches the field.
    retypeName("Grampo");
    other->setFocus();
    EXPECT_EQ(items.fieldByName("NAME").asString(), "Grampo");
    EXPECT_EQ(cell(2, 1), "Grampo");

    // Cancel removes the empty row, and grid row 2 and the dataset are on Arruela again.
    items.cancel();
    EXPECT_EQ(items.insertPosition(), -1);
    EXPECT_EQ(names(), (QStringList{"Parafuso", "Porca", "Arruela", "Rebite"}));
    EXPECT_EQ(grid->dataModel()->newRecordRow(), -1);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(items.fieldByName("NAME").asString(), "Arruela");
}

TEST_F(DataGridInsertTest, PostKeepsTheNewRowAsARealOne)
{
    items.seek(1);
    items.insert();
    // The ID is set in code; the grid shows it in the new row's cell, checked below.
    items.fieldByName("ID").setValue(5);
    retypeName("Grampo");
    other->setFocus();
    // Typing in the new row's cell writes its field.
    clickCell(1, 2);
    // A click on the row being inserted does not post it.
    EXPECT_EQ(items.state(), State::Insert);
    QWidget* editor = typeInCell("3,5");
    ASSERT_NE(editor, grid);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(items.fieldByName("PRICE").asFloat(), 3.5);
    EXPECT_EQ(cell(1, 0), "5");

    // Posting turns the new row into a real one at grid row 1, now dataset record 1, written by
    // the insert statement.
    items.post();
    EXPECT_EQ(items.state(), State::Browse);
    EXPECT_EQ(names(), (QStringList{"Parafuso", "Grampo", "Porca", "Arruela", "Rebite"}));
    EXPECT_EQ(grid->dataModel()->newRecordRow(), -1);
    EXPECT_EQ(grid->dataModel()->dataSetRow(1), 1);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(stored("name", 5).toString(), "Grampo");
    EXPECT_DOUBLE_EQ(stored("price", 5).toDouble(), 3.5);
}

TEST_F(DataGridInsertTest, LeavingTheNewRowInTheGridPostsItAndLandsOnTheClickedRow)
{
    items.seek(1);
    items.insert();
    items.fieldByName("ID").setValue(6);
    items.fieldByName("NAME").setValue("Grampo");
    // The grid rows are Parafuso, the new row, Porca, Arruela. The click leaves the new row, which
    // posts it, and lands on Arruela.
    clickCell(3, 1); // "Arruela", after the new row
    QCoreApplication::processEvents();
    EXPECT_EQ(items.state(), State::Browse);
    EXPECT_EQ(stored("name", 6).toString(), "Grampo");
    EXPECT_EQ(items.fieldByName("NAME").asString(), "Arruela");
    EXPECT_EQ(grid->currentIndex().row(), 3);
    EXPECT_EQ(names(), (QStringList{"Parafuso", "Grampo", "Porca", "Arruela", "Rebite"}));

    // An untouched new record is dropped on the way.
    items.seek(0);
    // A new row at grid row 0 pushes Grampo down to grid row 2, which the click below aims at.
    items.insert();
    clickCell(2, 1); // "Grampo"
    QCoreApplication::processEvents();
    // Nothing was set on this record, so it is dropped instead of posted. Grampo moves back to
    // grid row 1 and the row count stays at 5.
    EXPECT_EQ(items.state(), State::Browse);
    EXPECT_EQ(items.fieldByName("NAME").asString(), "Grampo");
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->model()->rowCount(), 5);
}

TEST_F(DataGridInsertTest, AppendPutsTheNewRowAtTheEnd)
{
    items.seek(1);
    // Append ignores the current record: the new row goes after the last of the four, at position
    // 4.
    items.append();
    EXPECT_EQ(items.insertPosition(), 4);
    EXPECT_EQ(names(), (QStringList{"Parafuso", "Porca", "Arruela", "Rebite", ""}));
    EXPECT_EQ(grid->currentIndex().row(), 4);
    items.fieldByName("ID").setValue(7);
    items.fieldByName("NAME").setValue("Grampo");
    EXPECT_EQ(cell(4, 1), "Grampo");
    items.post();
    EXPECT_EQ(names(), (QStringList{"Parafuso", "Porca", "Arruela", "Rebite", "Grampo"}));
    // After the post the record stays at the end, as grid row 4 and record 4.
    EXPECT_EQ(grid->currentIndex().row(), 4);
    EXPECT_EQ(items.at(), 4);
}

TEST_F(DataGridInsertTest, NewRowIsShownWhateverTheFilter)
{
    // Only D rows pass: Parafuso and Arruela.
    grid->setRowFilter([](const GridRow& row) { return row.value("SITUACAO").toString() == "D"; });
    ASSERT_EQ(names(), (QStringList{"Parafuso", "Arruela"}));
    items.seek(2); // Arruela
    // The new record's SITUACAO is Null and would not pass the filter, yet its row shows, in front
    // of Arruela, at grid row 1.
    items.insert();
    EXPECT_EQ(names(), (QStringList{"Parafuso", "", "Arruela"}));
    EXPECT_EQ(grid->currentIndex().row(), 1);
    items.cancel();
    EXPECT_EQ(names(), (QStringList{"Parafuso", "Arruela"}));
    // After the cancel, grid row 1 is Arruela again, the record the dataset returns to.
    EXPECT_EQ(grid->currentIndex().row(), 1);
}

} // namespace

namespace {

// A check box column over ACTIVE ("1"/"0"): the user ticks row by row.
TEST_F(DataGridTest, CheckBoxColumnIsTickedByClicksAndPostsAtOnce)
{
    makeGrid();
    grid->addColumn("ID", "Código", 60);
    GridColumn active;
    active.fieldName = "ACTIVE";
    // The field's ticked and unticked values. Anything else, Null included, shows as unticked.
    active.checkedValue = "1";
    active.uncheckedValue = "0";
    grid->addColumn(active);
    grid->setDataSource(&itemSource);
    ASSERT_TRUE(showActive(window()));
    // The column's tick state, read through the check-state role.
    const auto state = [this](int row) { return grid->model()->index(row, 1).data(Qt::CheckStateRole).toInt(); };
    EXPECT_EQ(state(0), Qt::Checked);
    EXPECT_EQ(state(1), Qt::Unchecked);
    EXPECT_EQ(state(2), Qt::Unchecked) << "Null is not the checked value";
    EXPECT_TRUE(grid->model()->index(0, 1).data(Qt::DisplayRole).toString().isEmpty()) << "a box, no text";

    // One click on the box column ticks it and posts at once. It writes "1" for id 2 (grid row 1)
    // and leaves the dataset in Browse.
    clickCell(1, 1);
    EXPECT_EQ(state(1), Qt::Checked);
    EXPECT_EQ(items.state(), State::Browse) << "a tick is a whole edit";
    EXPECT_EQ(stored("active", 2).toString(), "1");
    clickCell(0, 1);
    EXPECT_EQ(stored("active", 1).toString(), "0");
    // Space ticks the focused cell; a click on another column ticks nothing.
    QTest::keyClick(grid, Qt::Key_Space);
    // The current cell is row 0, column 1, from the click above; Space ticks it back to "1".
    EXPECT_EQ(stored("active", 1).toString(), "1");
    // The ID column: the click moves the current row, but Arruela stays unticked.
    clickCell(2, 0);
    EXPECT_EQ(state(2), Qt::Unchecked);

    grid->setReadOnly(true);
    // Rebite, id 4, holds "1". It is clicked twice, so neither a first click nor a click on the
    // now current cell may change it.
    clickCell(3, 1);
    EXPECT_EQ(stored("active", 4).toString(), "1") << "a read-only grid ticks nothing";
    clickCell(3, 1);
    EXPECT_EQ(stored("active", 4).toString(), "1");
}

class DataGridTextsTest : public DataGridTest {
protected:
    void TearDown() override
    {
        // Cleared before the base TearDown so the next test does not start with this fixture's
        // localizer current; the localizer is destroyed with the fixture.
        GridLocalizer::setCurrent(nullptr);
        DataGridTest::TearDown();
    }
    // The current grid translations, from a file with one language.
    void translate(const QByteArray& texts)
    {
        // The file takes the name the localizer expects and is written in the test's temporary
        // folder.
        const QString path = dir.filePath(GridLocalizer::fileName());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The texts are prefixed with a single section header, the file's one language.
        file.write("[Español]\n" + texts);
        file.close();
        // Loaded, then made current. A failed ASSERT here ends only this helper, and the calling
        // test goes on.
        ASSERT_TRUE(localizer.loadTranslationFile(path));
        GridLocalizer::setCurrent(&localizer);
    }
    QTemporaryDir dir;
    GridLocalizer localizer;
};

TEST_F(DataGridTextsTest, AnEmptyGridShowsItsTextFromTheTranslations)
{
    makeGrid();
    // Without a translation the built-in text is used. A loaded translation replaces it, and an
    // inactive localizer is skipped again.
    EXPECT_EQ(grid->noDataText(), "<Nenhum dado para exibir>");
    translate("GridNoDataInfoText=<No hay datos para mostrar>\n");
    EXPECT_EQ(grid->noDataText(), "<No hay datos para mostrar>");
    localizer.setActive(false);
    EXPECT_EQ(grid->noDataText(), "<Nenhum dado para exibir>");
}

TEST_F(DataGridTextsTest, TheCellEditorsMenuSpeaksTheTranslationsWords)
{
    // Loaded before the grid is made; only Copy and Select All are translated.
    translate("EditMenuCopy=&Copiar texto\nEditMenuSelectAll=Seleccionar &todo\n");
    makeGrid();
    standardColumns();
    ASSERT_TRUE(showActive(window()));
    clickCell(0, 2);
    QWidget* editor = typeInCell("77");
    auto* line = qobject_cast<QLineEdit*>(editor);
    ASSERT_TRUE(line) << (editor ? editor->metaObject()->className() : "none");
    const QPoint at = line->rect().center();
    // The context menu event is sent straight to the editor at its centre, which opens its menu
    // without a real right click.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, line->mapToGlobal(at));
    QApplication::sendEvent(line, &event);
    // The menu is found by its object name, as a child of the editor.
    auto* menu = line->findChild<QMenu*>("GridEditMenu");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->isVisible());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    // The five untranslated entries keep their built-in texts; separators are left out of the
    // list.
    EXPECT_EQ(texts,
              (QStringList{"&Desfazer", "&Refazer", "Recor&tar", "&Copiar texto", "C&olar", "&Excluir",
                           "Seleccionar &todo"}));
    QAction* selectAll = menu->findChild<QAction*>("EditMenuSelectAll");
    ASSERT_TRUE(selectAll);
    // A click on the translated Select All selects the typed "77".
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(selectAll).center());
    EXPECT_EQ(line->selectedText(), "77");
}

} // namespace
