#pragma once

#include "platform/platform_export.h"

#include "platform/db/data_source.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace mavren::ui {

// One column of a data grid.
struct GridColumn {
    QString fieldName;
    QString caption; // empty: the field name
    int width = -1;  // pixels; -1 keeps the grid's default
    bool visible = true;
    bool readOnly = false;
    QString displayFormat;        // empty: the field's own display format
    Qt::Alignment alignment = {}; // empty: numbers right, everything else left
    Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // A check box column when checkedValue is set: the cell shows a box, ticked while the
    // field's text is checkedValue; ticking writes checkedValue, unticking uncheckedValue.
    QString checkedValue;
    QString uncheckedValue;
    // The grid's own filtering offers this column a value list in its title.
    bool filterable = false;

    bool isCheckBox() const { return !checkedValue.isEmpty(); }
};

// One row of the dataset, as the grid's hooks see it (without moving the dataset).
class MAVREN_PLATFORM_EXPORT GridRow {
public:
    GridRow(const db::Query& query, int row) : m_query(query), m_row(row) {}
    // The row's position in the dataset, from 0.
    int index() const { return m_row; }
    // Null for an unknown field.
    QVariant value(const QString& fieldName) const;
    // The value as the field shows it (its display format).
    QString text(const QString& fieldName) const;
    const db::Query& dataSet() const { return m_query; }

private:
    const db::Query& m_query;
    int m_row;
};

// Which rows a grid shows: true to show the row.
using RowFilter = std::function<bool(const GridRow& row)>;

// A table model of the dataset of a DataSource: one row per dataset row that the filter
// accepts, one column per GridColumn (per field, titled with its name, while none is set).
// It follows the dataset's open, close, scrolling and record changes, and edits through the
// dataset: setData() starts editing by the data source's autoEdit and writes the field; the
// dataset posts when the row is left. A tick in a check box column is a whole edit: the row is
// posted at once. Errors of an edit go to the event guard.
// While the dataset is in insert state its pending new record is one more row, at the place it
// will take (always shown, whatever the filter), its cells read from the record buffer.
//
// The model's own sorting and column filters order and pick among the rows the dataset holds;
// they send no statement and move no dataset row, so the current record stays the same record.
// Both are kept by field name over reopens, refilters and new rows. A sort orders by the field's
// type (numbers as numbers, dates as dates, texts alphabetically without regard to case), with
// Null after every value in either direction; equal values keep the dataset's order. A column
// filter shows only the rows whose field equals its value (an invalid value: the Null ones).
class MAVREN_PLATFORM_EXPORT DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);
    ~DataSetModel() override;

    db::DataSource* dataSource() const { return m_source; }
    void setDataSource(db::DataSource* source);
    db::Query* dataSet() const;

    // No columns set: one per field, in the dataset's order, rebuilt at each open.
    QList<GridColumn> columns() const;
    void setColumns(const QList<GridColumn>& columns);
    bool hasOwnColumns() const { return !m_columns.isEmpty(); }
    void setColumn(int column, const GridColumn& definition);
    GridColumn column(int column) const;
    // -1 when no column shows the field (letter case ignored).
    int columnOf(const QString& fieldName) const;
    // The dataset field of a column; -1 when the dataset has none.
    int fieldIndex(int column) const;

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // The filter runs over every row whenever the rows change and on refilter().
    void setRowFilter(RowFilter filter);
    bool filterEnabled() const { return m_filterEnabled; }
    void setFilterEnabled(bool enabled);
    void refilter();

    // Sorts the rows by the field of `column` (a column without a field: the dataset's order).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    void clearSort();
    // The sorted column (-1 when none shows the sort's field) and the sort's field and order.
    int sortColumn() const;
    QString sortField() const { return m_sortField; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    void setColumnFilter(const QString& fieldName, const QVariant& value);
    void clearColumnFilter(const QString& fieldName);
    void clearColumnFilters();
    // The value a column's filter lets through; nothing when the column is not filtered.
    std::optional<QVariant> columnFilter(const QString& fieldName) const;
    // The distinct values of a column among the rows that the filter hook and the other columns'
    // filters let through, in ascending order, Null last: what its filter can choose from.
    QVariantList columnValues(int column) const;
    // A value as the column shows it (its display format, else the field's).
    QString displayText(int column, const QVariant& value) const;

    // Model row <-> dataset row; -1 for a row that is not shown (and for the new record's row).
    int dataSetRow(int modelRow) const;
    int modelRow(int dataSetRow) const;
    // The model row of the pending new record; -1 when the dataset is not inserting.
    int newRecordRow() const { return m_newRow; }
    // The model row of the dataset's current record (the new record's row while inserting).
    int currentRow() const;
    // Moves the dataset to one of its rows (as dataSetRow() numbered it), posting or dropping
    // a pending new record on the way; false when there is no such row.
    bool seekDataSetRow(int dataSetRow);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The rows or columns were rebuilt (after a model reset).
    void rebuilt();
    // The dataset's current row moved.
    void dataSetScrolled();
    // The sort or a column filter changed.
    void sortingChanged();
    void columnFiltersChanged();

private:
    void reset();
    // The rows shown changed (a sort, a filter, a post): a layout change when only their order
    // moved, else a reset.
    void applyRows();
    // The dataset's rows that the filter hook and the column filters (but that of `exceptField`)
    // let through, in the dataset's order.
    std::vector<int> filteredRows(const QString& exceptField = {}) const;
    // The rows the filters let through, in the sort's order.
    std::vector<int> shownRows() const;
    bool acceptsByColumnFilters(const db::Query& query, int row, const QString& exceptField) const;
    void indexRows();
    int pendingNewRow() const;
    void onRecordChanged(int field);
    bool writeCell(const QModelIndex& index, const QVariant& value, bool post);
    const QList<GridColumn>& currentColumns() const;

    QPointer<db::DataSource> m_source;
    QList<GridColumn> m_columns;
    QList<GridColumn> m_autoColumns;
    std::vector<int> m_rows;
    std::vector<int> m_modelRowOf; // by dataset row: its place in m_rows, -1 when not shown
    int m_newRow = -1;
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QList<QPair<QString, QVariant>> m_columnFilters; // field name, the value let through
    RowFilter m_filter;
    bool m_filterEnabled = true;
    bool m_readOnly = false;
};

} // namespace mavren::ui
