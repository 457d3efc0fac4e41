#pragma once

#include "platform/platform_export.h"

#include "platform/ui/data/data_set_model.h"

#include <QColor>
#include <QFont>
#include <QTableView>

#include <functional>
#include <optional>

namespace mavren::ui {

// What a draw hook sees of the cell being drawn.
struct GridCell {
    GridRow row;
    int column; // the grid's column
    QString fieldName;
    bool selected; // drawn selected
    bool current;  // on the dataset's current row
};

// How the cell is drawn: the hook starts from the grid's colours and font and changes what it
// wants (text colour, background, font).
struct CellStyle {
    QColor text;
    QColor background;
    QFont font;
};

using DrawCellHandler = std::function<void(const GridCell& cell, CellStyle& style)>;

// A data grid: a table view of a DataSource's dataset.
// - Columns by field (caption, width, hidden, read-only, display format, alignment, check
//   box with its two values), or one
//   per field titled with its name while none is set (rebuilt at each open: hide columns
//   again after an open).
// - The current row follows the dataset's, and moving in the grid moves the dataset (posting
//   an edited row, as the dataset does; when the post fails the grid stays on the row).
// - In-place editing through the dataset unless the grid or the column is read only: typing
//   or F2 opens the cell's editor, its text reaches the field when the editor closes.
// - Hooks: setDrawCellHandler() colours cells (blocked items in red), setRowFilter() hides
//   rows; every hook runs inside the event guard.
// - It is a standard data grid for the keyboard conventions: in a window whose key preview
//   applies the Enter rule, Enter moves to the next visible column, wrapping to the first.
// - titleClicked() for a click on a column title; double clicks are QAbstractItemView's.
// - Its own header sorting (setTitleSorting()): a click on a column's title sorts the rows it
//   holds by that column, ascending, a further click on the same column the other way, with the
//   sort indicator in the title; no statement is sent and the current record stays the same
//   record, kept in view. sortingChanged() reports each sort after titleClicked().
// - Its own filtering of the columns marked filterable: a button in the column's title offers
//   "(Todos)" and the column's values among the rows held ("(Vazios)" for the empty ones);
//   choosing one shows only the rows holding it. The sort and the filters stay over reopens.
// - Its own texts (the empty grid's, the cell editor's pop-up menu) come from the current grid
//   translations (GridLocalizer::current()).
class MAVREN_PLATFORM_EXPORT DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    db::DataSource* dataSource() const { return m_model->dataSource(); }
    void setDataSource(db::DataSource* source) { m_model->setDataSource(source); }
    db::Query* dataSet() const { return m_model->dataSet(); }
    DataSetModel* dataModel() const { return m_model; }

    // Appends a column; returns its index.
    int addColumn(const QString& fieldName, const QString& caption = {}, int width = -1);
    int addColumn(const GridColumn& column);
    void setColumns(const QList<GridColumn>& columns);
    QList<GridColumn> columns() const { return m_model->columns(); }
    GridColumn column(int column) const { return m_model->column(column); }
    void setColumn(int column, const GridColumn& definition);
    int columnOf(const QString& fieldName) const { return m_model->columnOf(fieldName); }
    // By field name; nothing when no column shows the field.
    void setColumnVisible(const QString& fieldName, bool visible);
    void setColumnReadOnly(const QString& fieldName, bool readOnly);
    void setColumnDisplayFormat(const QString& fieldName, const QString& format);

    bool isReadOnly() const { return m_model->isReadOnly(); }
    void setReadOnly(bool readOnly);

    void setDrawCellHandler(DrawCellHandler handler);
    void setRowFilter(RowFilter filter) { m_model->setRowFilter(std::move(filter)); }
    void setFilterEnabled(bool enabled) { m_model->setFilterEnabled(enabled); }
    void refilter() { m_model->refilter(); }

    bool titleSorting() const { return m_titleSorting; }
    void setTitleSorting(bool on);
    // The title of a filterable column: where its filter button lies (header coordinates), and
    // the button's pop-up of values, shown under the title.
    QRect filterButtonRect(int column) const;
    void showColumnFilterMenu(int column);

    // The style a cell is drawn with (what the draw hook made of it).
    CellStyle cellStyle(const QModelIndex& index, bool selected) const;

    // What a grid without rows shows in its empty area (the grid translations' text).
    QString noDataText() const;

    // The model row shown at the top and how many rows fit in the view.
    int topRow() const;
    int visibleRowCount() const;

signals:
    void titleClicked(int column, const QString& fieldName);
    // The rows were sorted anew (by a title click or sortByColumn()).
    void sortingChanged(int column, Qt::SortOrder order);
    // The top row changed (scrolling); the model row.
    void topRowChanged(int row);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Delegate;
    class Header;
    void applyColumns();
    void showSortIndicator();
    void onTitleClicked(int column);
    void followDataSet();

    DataSetModel* m_model;
    DrawCellHandler m_drawCell;
    bool m_following = false;
    bool m_drawErrorReported = false;
    int m_lastColumn = -1;
    bool m_titleSorting = false;
};

} // namespace mavren::ui
