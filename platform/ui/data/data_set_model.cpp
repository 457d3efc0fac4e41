#include "platform/ui/data/data_set_model.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/event_guard.h"

#include <algorithm>

namespace mavren::ui {

QVariant GridRow::value(const QString& fieldName) const
{
    return m_query.valueAt(m_row, m_query.fieldIndex(fieldName));
}

QString GridRow::text(const QString& fieldName) const
{
    return m_query.displayTextAt(m_row, m_query.fieldIndex(fieldName));
}

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

DataSetModel::~DataSetModel() = default;

void DataSetModel::setDataSource(db::DataSource* source)
{
    if (source == m_source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &db::DataSource::activeChanged, this, &DataSetModel::reset);
        connect(source, &db::DataSource::dataSetChanged, this, &DataSetModel::reset);
        connect(source, &db::DataSource::recordChanged, this, &DataSetModel::onRecordChanged);
        connect(source, &db::DataSource::scrolled, this, &DataSetModel::dataSetScrolled);
    }
    reset();
}

db::Query* DataSetModel::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

const QList<GridColumn>& DataSetModel::currentColumns() const
{
    return m_columns.isEmpty() ? m_autoColumns : m_columns;
}

QList<GridColumn> DataSetModel::columns() const
{
    return currentColumns();
}

void DataSetModel::setColumns(const QList<GridColumn>& columns)
{
    m_columns = columns;
    reset();
}

void DataSetModel::setColumn(int column, const GridColumn& definition)
{
    if (column < 0 || column >= columnCount())
        return;
    if (m_columns.isEmpty())
        m_columns = m_autoColumns;
    const bool sameField = m_columns[column].fieldName.compare(definition.fieldName, Qt::CaseInsensitive) == 0;
    m_columns[column] = definition;
    if (sameField) {
        emit headerDataChanged(Qt::Horizontal, column, column);
        if (rowCount() > 0)
            emit dataChanged(index(0, column), index(rowCount() - 1, column));
    } else {
        reset();
    }
}

GridColumn DataSetModel::column(int column) const
{
    const QList<GridColumn>& list = currentColumns();
    return column >= 0 && column < list.size() ? list[column] : GridColumn{};
}

int DataSetModel::columnOf(const QString& fieldName) const
{
    const QList<GridColumn>& list = currentColumns();
    for (int i = 0; i < list.size(); ++i)
        if (list[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DataSetModel::fieldIndex(int column) const
{
    const db::Query* q = dataSet();
    if (!q || !q->isActive() || column < 0 || column >= columnCount())
        return -1;
    return q->fieldIndex(currentColumns()[column].fieldName);
}

void DataSetModel::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

void DataSetModel::setRowFilter(RowFilter filter)
{
    m_filter = std::move(filter);
    refilter();
}

void DataSetModel::setFilterEnabled(bool enabled)
{
    if (enabled == m_filterEnabled)
        return;
    m_filterEnabled = enabled;
    refilter();
}

void DataSetModel::refilter()
{
    if (filteredRows() != m_rows)
        reset();
}

std::vector<int> DataSetModel::filteredRows() const
{
    std::vector<int> rows;
    const db::Query* q = dataSet();
    if (!q || !q->isActive())
        return rows;
    const int count = q->recordCount();
    rows.reserve(size_t(count));
    bool filtering = m_filterEnabled && m_filter;
    for (int r = 0; r < count; ++r) {
        bool shown = true;
        // A failing filter is reported once; the rows it could not judge are shown.
        if (filtering && !runGuarded(m_source, [&] { shown = m_filter(GridRow(*q, r)); })) {
            filtering = false;
            shown = true;
        }
        if (shown)
            rows.push_back(r);
    }
    return rows;
}

int DataSetModel::pendingNewRow() const
{
    const db::Query* q = dataSet();
    const int position = q && q->isActive() ? q->insertPosition() : -1;
    if (position < 0)
        return -1;
    // Before the first shown row at or after its place.
    return int(std::lower_bound(m_rows.begin(), m_rows.end(), position) - m_rows.begin());
}

void DataSetModel::reset()
{
    beginResetModel();
    m_autoColumns.clear();
    if (const db::Query* q = dataSet(); q && q->isActive()) {
        for (const QString& name : q->fieldNames()) {
            GridColumn c;
            c.fieldName = name;
            m_autoColumns.append(c);
        }
    }
    m_rows = filteredRows();
    m_newRow = pendingNewRow();
    endResetModel();
    emit rebuilt();
}

void DataSetModel::onRecordChanged(int field)
{
    const db::Query* q = dataSet();
    if (!q || !q->isActive())
        return;
    if (field < 0) {
        // The current record changed as a whole (edit, post, cancel): it may now pass the
        // filter or fail it; a new record may have come or gone.
        if (filteredRows() != m_rows || pendingNewRow() != m_newRow) {
            reset();
            return;
        }
        const int row = currentRow();
        if (row >= 0 && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        return;
    }
    // A field of the current record, or a field's display format: the whole column.
    const QList<GridColumn>& list = currentColumns();
    for (int c = 0; c < list.size(); ++c)
        if (q->fieldIndex(list[c].fieldName) == field && rowCount() > 0)
            emit dataChanged(index(0, c), index(rowCount() - 1, c));
}

int DataSetModel::dataSetRow(int modelRow) const
{
    if (m_newRow >= 0) {
        if (modelRow == m_newRow)
            return -1;
        if (modelRow > m_newRow)
            --modelRow;
    }
    return modelRow >= 0 && modelRow < int(m_rows.size()) ? m_rows[size_t(modelRow)] : -1;
}

int DataSetModel::modelRow(int dataSetRow) const
{
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), dataSetRow);
    if (it == m_rows.end() || *it != dataSetRow)
        return -1;
    const int row = int(it - m_rows.begin());
    return m_newRow >= 0 && row >= m_newRow ? row + 1 : row;
}

int DataSetModel::currentRow() const
{
    const db::Query* q = dataSet();
    if (!q || !q->isActive())
        return -1;
    return q->state() == db::Query::State::Insert && m_newRow >= 0 ? m_newRow : modelRow(q->at());
}

bool DataSetModel::seekDataSetRow(int dataSetRow)
{
    db::Query* q = dataSet();
    if (!q)
        return false;
    const int pending = q->insertPosition();
    const int before = q->recordCount();
    if (!q->seek(dataSetRow))
        return false;
    // The new record was posted into its place: the rows from there on moved down by one.
    if (pending >= 0 && dataSetRow >= pending && q->recordCount() == before + 1)
        return q->seek(dataSetRow + 1);
    return true;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size()) + (m_newRow >= 0 ? 1 : 0);
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(currentColumns().size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    db::Query* q = dataSet();
    if (!q || !index.isValid())
        return {};
    const int f = fieldIndex(index.column());
    // The pending new record reads from the record buffer, through the fields.
    const bool pending = index.row() == m_newRow && q->state() == db::Query::State::Insert;
    const int row = pending ? -1 : dataSetRow(index.row());
    if ((!pending && row < 0) || f < 0)
        return {};
    const auto value = [&] { return pending ? q->field(f).value() : q->valueAt(row, f); };
    const GridColumn& c = currentColumns()[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        if (c.isCheckBox())
            return {};
        if (!c.displayFormat.isEmpty())
            return db::valueToDisplayText(value(), c.displayFormat);
        return pending ? q->field(f).displayText() : q->displayTextAt(row, f);
    case Qt::EditRole:
        return db::valueToString(value());
    case Qt::CheckStateRole:
        if (!c.isCheckBox())
            return {};
        return db::valueToString(value()) == c.checkedValue ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        if (c.alignment)
            return QVariant::fromValue(c.alignment);
        const QVariant v = value();
        const bool number = v.typeId() == QMetaType::Double;
        return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= columnCount())
        return {};
    const GridColumn& c = currentColumns()[section];
    if (role == Qt::DisplayRole)
        return c.caption.isEmpty() ? c.fieldName : c.caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.titleAlignment);
    return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& c = currentColumns()[index.column()];
    if (!m_readOnly && !c.readOnly && fieldIndex(index.column()) >= 0)
        f |= c.isCheckBox() ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role == Qt::CheckStateRole) {
        if (!(flags(index) & Qt::ItemIsUserCheckable))
            return false;
        const GridColumn& c = currentColumns()[index.column()];
        const bool ticked = value.toInt() == Qt::Checked;
        return writeCell(index, ticked ? c.checkedValue : c.uncheckedValue, true);
    }
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    return writeCell(index, value, false);
}

bool DataSetModel::writeCell(const QModelIndex& index, const QVariant& value, bool post)
{
    db::Query* q = dataSet();
    const int f = fieldIndex(index.column());
    if (q && f >= 0 && index.row() == m_newRow && q->state() == db::Query::State::Insert)
        return runGuarded(m_source, [&] { q->field(f).setValue(value); });
    const int row = dataSetRow(index.row());
    if (!q || row < 0 || f < 0)
        return false;
    bool written = false;
    runGuarded(m_source, [&] {
        if ((q->at() != row || q->state() == db::Query::State::Insert) && !seekDataSetRow(row))
            return;
        // An unchanged cell starts no edit.
        if (q->state() == db::Query::State::Browse && db::valueToString(q->valueAt(row, f)) == value.toString())
            return;
        m_source->edit();
        if (!q->isEditing())
            return;
        q->field(f).setValue(value);
        written = true;
        if (post)
            q->post();
    });
    return written;
}

} // namespace mavren::ui
