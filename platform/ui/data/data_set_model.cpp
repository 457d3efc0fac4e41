/*
 * Presents a DataSource's dataset as a Qt table model whose rows are dataset rows picked by a
 * row-filter hook and per-field column filters and ordered by an optional sort field, plus one
 * extra row for a record being inserted. shownRows() works out which dataset rows show and in what
 * order; reset() or applyRows() store them in m_rows, and indexRows() builds the reverse map
 * m_modelRowOf. m_newRow is the model row of the pending new record, and dataSetRow()/modelRow()
 * shift indexes around it. Signals from the data source drive reset(), onRecordChanged() and
 * dataSetScrolled(). Cell edits go through writeCell(), which seeks the dataset, starts an edit
 * and writes the field inside runGuarded().
 */
#include "platform/ui/data/data_set_model.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/event_guard.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace mavren::ui {

namespace {

// Null, and the empty text that stands for it.
bool isBlank(const QVariant& value)
{
    // An empty QString counts as blank alongside invalid and null variants, so an empty text cell
    // matches a column filter whose value is an invalid QVariant.
    return !value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool blank = isBlank(a);
    // Two blanks are equal whatever their types, a blank never equals a non-blank, and otherwise
    // QVariant equality decides: QVariant() and QString("") are the same value, 0 and QVariant()
    // are not.
    return blank == isBlank(b) && (blank || a == b);
}

// Texts sort in the system's language, letter case ignored.
const QCollator& textCollator()
{
    // Built once on first call and shared by compareValues() and the sort keys in shownRows(), so
    // every text comparison uses the same rules.
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// Orders two values that are not blank by their type: below 0, 0 or above 0.
int compareValues(const QVariant& a, const QVariant& b)
{
    // Only two values of the same non-string type are compared natively; values of different
    // types, such as an int against a double, are compared by their texts.
    if (a.typeId() == b.typeId() && a.typeId() != QMetaType::QString) {
        const QPartialOrdering order = QVariant::compare(a, b);
        if (order == QPartialOrdering::Less)
            return -1;
        if (order == QPartialOrdering::Greater)
            return 1;
        // An Unordered result, from a type QVariant cannot order, falls through to the text
        // comparison.
        if (order == QPartialOrdering::Equivalent)
            return 0;
    }
    return textCollator().compare(a.toString(), b.toString());
}

} // namespace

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
    // Drops every connection from the old source to this model, so its signals no longer reset or
    // repaint it.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        // An open, close or swapped dataset rebuilds everything; record changes get the finer
        // handling of onRecordChanged().
        connect(source, &db::DataSource::activeChanged, this, &DataSetModel::reset);
        connect(source, &db::DataSource::dataSetChanged, this, &DataSetModel::reset);
        connect(source, &db::DataSource::recordChanged, this, &DataSetModel::onRecordChanged);
        connect(source, &db::DataSource::scrolled, this, &DataSetModel::dataSetScrolled);
    }
    // Runs for a null source too, leaving a model with no rows or columns.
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
    // Changing one column while none are set first copies the automatic ones, so from then on the
    // columns no longer follow the dataset's fields at each open.
    if (m_columns.isEmpty())
        m_columns = m_autoColumns;
    // The same field (letter case ignored) only repaints the title and the column's cells; another
    // field changes what the whole column reads, so the model resets.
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
    // No signal is sent; views see the change the next time they ask flags().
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
    applyRows();
}

void DataSetModel::applyRows()
{
    std::vector<int> rows = shownRows();
    if (rows == m_rows)
        return;
    // applyRows() does not recompute m_newRow, so while a new record is pending a reset redoes it
    // along with the rows.
    if (rows.size() != m_rows.size() || m_newRow >= 0) {
        reset();
        return;
    }
    // The same rows in another order: the views keep their current row, selection and columns.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each persistent index is remembered by its dataset row before m_rows changes, then found
    // again by modelRow(): with m_rows going from {0,1,2} to {2,0,1}, an index on model row 0
    // (dataset row 0) moves to model row 1; a row no longer shown gets an invalid index.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> dataSetRows;
    dataSetRows.reserve(size_t(before.size()));
    for (const QModelIndex& index : before)
        dataSetRows.push_back(dataSetRow(index.row()));
    m_rows = std::move(rows);
    indexRows();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = modelRow(dataSetRows[size_t(i)]);
        after.append(row >= 0 ? index(row, before[i].column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DataSetModel::sort(int column, Qt::SortOrder order)
{
    // The sort is kept by field name, not column, so it survives column changes and reopens; an
    // out-of-range column empties the field, giving the dataset's order.
    m_sortField = column >= 0 && column < columnCount() ? currentColumns()[column].fieldName : QString();
    m_sortOrder = order;
    applyRows();
    emit sortingChanged();
}

void DataSetModel::clearSort()
{
    sort(-1);
}

int DataSetModel::sortColumn() const
{
    // Also -1 when the sort's field is shown by no column.
    return m_sortField.isEmpty() ? -1 : columnOf(m_sortField);
}

void DataSetModel::setColumnFilter(const QString& fieldName, const QVariant& value)
{
    // One filter per field (letter case ignored): an existing one is replaced in place, else a new
    // one is appended; the rows are recomputed and the signal sent even when the value is
    // unchanged.
    for (auto& filter : m_columnFilters)
        if (filter.first.compare(fieldName, Qt::CaseInsensitive) == 0) {
            filter.second = value;
            applyRows();
            emit columnFiltersChanged();
            return;
        }
    m_columnFilters.append({fieldName, value});
    applyRows();
    emit columnFiltersChanged();
}

void DataSetModel::clearColumnFilter(const QString& fieldName)
{
    const qsizetype removed = m_columnFilters.removeIf(
        [&](const auto& filter) { return filter.first.compare(fieldName, Qt::CaseInsensitive) == 0; });
    // Nothing matched: the rows stay as they are and no signal is sent.
    if (removed == 0)
        return;
    applyRows();
    emit columnFiltersChanged();
}

void DataSetModel::clearColumnFilters()
{
    if (m_columnFilters.isEmpty())
        return;
    m_columnFilters.clear();
    applyRows();
    emit columnFiltersChanged();
}

std::optional<QVariant> DataSetModel::columnFilter(const QString& fieldName) const
{
    for (const auto& filter : m_columnFilters)
        if (filter.first.compare(fieldName, Qt::CaseInsensitive) == 0)
            return filter.second;
    return std::nullopt;
}

bool DataSetModel::acceptsByColumnFilters(const db::Query& query, int row, const QString& exceptField) const
{
    for (const auto& [fieldName, value] : m_columnFilters) {
        // columnValues() passes its own field here, so a column's own filter does not narrow the
        // values its filter can offer.
        if (!exceptField.isEmpty() && fieldName.compare(exceptField, Qt::CaseInsensitive) == 0)
            continue;
        // A filter on a field that the dataset no longer has lets every row through.
        const int field = query.fieldIndex(fieldName);
        if (field >= 0 && !sameValue(query.valueAt(row, field), value))
            return false;
    }
    return true;
}

QVariantList DataSetModel::columnValues(int column) const
{
    const db::Query* q = dataSet();
    const int f = fieldIndex(column);
    if (!q || f < 0)
        return {};
    QVariantList values;
    // Blanks are gathered into one invalid QVariant appended after sorting, so they come last:
    // "b", "", "a", "b" and Null give {"a", "b", QVariant()}.
    bool blank = false;
    for (int row : filteredRows(currentColumns()[column].fieldName)) {
        const QVariant value = q->valueAt(row, f);
        if (isBlank(value)) {
            blank = true;
            continue;
        }
        // Distinct by sameValue(), so values of different types that QVariant holds equal are kept
        // once.
        if (std::none_of(values.cbegin(), values.cend(), [&](const QVariant& v) { return sameValue(v, value); }))
            values.append(value);
    }
    std::stable_sort(values.begin(), values.end(),
                     [](const QVariant& a, const QVariant& b) { return compareValues(a, b) < 0; });
    if (blank)
        values.append(QVariant());
    return values;
}

QString DataSetModel::displayText(int column, const QVariant& value) const
{
    const db::Query* q = dataSet();
    if (column < 0 || column >= columnCount())
        return db::valueToString(value);
    const GridColumn& c = currentColumns()[column];
    // The column's format wins, then the dataset's format for the field; with no dataset and no
    // column format the value shows unformatted.
    const QString format = !c.displayFormat.isEmpty() ? c.displayFormat : q ? q->displayFormat(c.fieldName) : QString();
    return db::valueToDisplayText(value, format);
}

std::vector<int> DataSetModel::shownRows() const
{
    std::vector<int> rows = filteredRows();
    const db::Query* q = dataSet();
    // No sort, or a sort field the dataset no longer has: the filtered rows in dataset order.
    const int field = q && !m_sortField.isEmpty() ? q->fieldIndex(m_sortField) : -1;
    if (field < 0)
        return rows;
    // Each row's value read once; texts through their collation keys.
    struct Key {
        QVariant value;
        // Set only for non-blank strings; building each key once saves collating the same text in
        // every comparison.
        std::optional<QCollatorSortKey> text;
        bool blank;
    };
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (int row : rows) {
        QVariant value = q->valueAt(row, field);
        const bool blank = isBlank(value);
        std::optional<QCollatorSortKey> text;
        if (!blank && value.typeId() == QMetaType::QString)
            text = textCollator().sortKey(value.toString());
        keys.push_back(Key{std::move(value), std::move(text), blank});
    }
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    // Sorts positions into keys rather than the rows, so each key is read once; the stable sort
    // keeps dataset order among equal values.
    std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) {
        const Key& a = keys[i];
        const Key& b = keys[j];
        // Two blanks compare equal and a blank is never less than a value: ascending 3, Null, 1
        // gives 1, 3, Null, and descending gives 3, 1, Null.
        if (a.blank || b.blank)
            return !a.blank && b.blank; // Null last, whichever the direction
        // A string against a non-string has only one sort key, so compareValues() compares them as
        // texts.
        const int c = a.text && b.text ? a.text->compare(*b.text) : compareValues(a.value, b.value);
        // Descending tests the sign instead of reversing the result, so equal values still keep
        // dataset order.
        return ascending ? c < 0 : c > 0;
    });
    std::vector<int> sorted;
    sorted.reserve(rows.size());
    for (size_t i : order)
        sorted.push_back(rows[i]);
    return sorted;
}

void DataSetModel::indexRows()
{
    const db::Query* q = dataSet();
    // The map covers both the record count and the highest shown row, so indexing it by any row in
    // m_rows stays in bounds.
    int size = q && q->isActive() ? q->recordCount() : 0;
    for (int row : m_rows)
        size = std::max(size, row + 1);
    // Every dataset row starts as not shown (-1); only the rows in m_rows get their position.
    m_modelRowOf.assign(size_t(size), -1);
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_modelRowOf[size_t(m_rows[i])] = int(i);
}

std::vector<int> DataSetModel::filteredRows(const QString& exceptField) const
{
    std::vector<int> rows;
    const db::Query* q = dataSet();
    if (!q || !q->isActive())
        return rows;
    const int count = q->recordCount();
    rows.reserve(size_t(count));
    // Not const: it is switched off after the first failure, so the hook is not run again in this
    // pass.
    bool filtering = m_filterEnabled && m_filter;
    const bool byColumns = m_filterEnabled && !m_columnFilters.isEmpty();
    for (int r = 0; r < count; ++r) {
        // Column filters run first; the hook runs only on rows they let through.
        bool shown = !byColumns || acceptsByColumnFilters(*q, r, exceptField);
        // A failing filter is reported once; the rows it could not judge are shown.
        if (shown && filtering && !runGuarded(m_source, [&] { shown = m_filter(GridRow(*q, r)); })) {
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
    // A negative insert position means the dataset is not inserting.
    if (position < 0)
        return -1;
    // Unsorted, m_rows is in ascending dataset order: with m_rows {0,2,5} and position 3,
    // lower_bound gives 2, placing the new row between dataset rows 2 and 5.
    if (m_sortField.isEmpty() || q->fieldIndex(m_sortField) < 0) {
        // Before the first shown row at or after its place.
        return int(std::lower_bound(m_rows.begin(), m_rows.end(), position) - m_rows.begin());
    }
    // Sorted: before the row now at its place (the one it is inserted before), else at the end;
    // it takes its sorted place once posted.
    if (position < int(m_modelRowOf.size()) && m_modelRowOf[size_t(position)] >= 0)
        return m_modelRowOf[size_t(position)];
    return int(m_rows.size());
}

void DataSetModel::reset()
{
    beginResetModel();
    m_autoColumns.clear();
    // The automatic columns exist only while the dataset is active.
    if (const db::Query* q = dataSet(); q && q->isActive()) {
        for (const QString& name : q->fieldNames()) {
            GridColumn c;
            c.fieldName = name;
            m_autoColumns.append(c);
        }
    }
    // Order matters: m_modelRowOf must match the new m_rows before pendingNewRow() reads it for a
    // sorted dataset.
    m_rows = shownRows();
    indexRows();
    m_newRow = pendingNewRow();
    endResetModel();
    // Sent after endResetModel(), so listeners see the finished rows and columns.
    emit rebuilt();
}

void DataSetModel::onRecordChanged(int field)
{
    const db::Query* q = dataSet();
    if (!q || !q->isActive())
        return;
    if (field < 0) {
        // The current record changed as a whole (edit, post, cancel): it may now pass the
        // filter or fail it, or take another place in the sort; a new record may have come or gone.
        if (pendingNewRow() != m_newRow) {
            reset();
            return;
        }
        if (shownRows() != m_rows) {
            applyRows();
            return;
        }
        const int row = currentRow();
        if (row >= 0 && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        return;
    }
    // A field of the current record, or a field's display format: the whole column.
    const QList<GridColumn>& list = currentColumns();
    // Matched by dataset field index, so every column showing that field repaints.
    for (int c = 0; c < list.size(); ++c)
        if (q->fieldIndex(list[c].fieldName) == field && rowCount() > 0)
            emit dataChanged(index(0, c), index(rowCount() - 1, c));
}

int DataSetModel::dataSetRow(int modelRow) const
{
    // Model rows after the new record's row step back by one: with m_rows {4,7,9} and m_newRow 1,
    // model rows 0, 1, 2, 3 give 4, -1, 7, 9.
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
    if (dataSetRow < 0 || dataSetRow >= int(m_modelRowOf.size()))
        return -1;
    const int row = m_modelRowOf[size_t(dataSetRow)];
    if (row < 0)
        return -1;
    // The inverse of dataSetRow(): with the example above, dataset row 7 is at index 1 of m_rows,
    // which is at or past m_newRow 1, so model row 2.
    return m_newRow >= 0 && row >= m_newRow ? row + 1 : row;
}

int DataSetModel::currentRow() const
{
    const db::Query* q = dataSet();
    if (!q || !q->isActive())
        return -1;
    // While inserting, the current record is the new row; otherwise the dataset's position q->at()
    // is mapped.
    return q->state() == db::Query::State::Insert && m_newRow >= 0 ? m_newRow : modelRow(q->at());
}

bool DataSetModel::seekDataSetRow(int dataSetRow)
{
    db::Query* q = dataSet();
    if (!q)
        return false;
    // Read before seek(), which may post the pending record and add one to the record count.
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
    // One extra row for the pending new record.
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
        // Check box columns show no text; their state comes from CheckStateRole, comparing the
        // value's text with checkedValue.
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
        // Only a Double right-aligns by default; every other type, integers included, aligns left
        // unless the column sets an alignment.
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
    // Editing needs a writable model and column and a field the active dataset has; check box
    // columns become checkable instead of editable.
    if (!m_readOnly && !c.readOnly && fieldIndex(index.column()) >= 0)
        f |= c.isCheckBox() ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role == Qt::CheckStateRole) {
        // Going through flags() applies the same read-only rules to ticks as to edits.
        if (!(flags(index) & Qt::ItemIsUserCheckable))
            return false;
        const GridColumn& c = currentColumns()[index.column()];
        const bool ticked = value.toInt() == Qt::Checked;
        // post is true: a tick is a whole edit and posts the row at once.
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
    // The pending new record is written straight into its field buffer, with no seek or edit.
    if (q && f >= 0 && index.row() == m_newRow && q->state() == db::Query::State::Insert)
        return runGuarded(m_source, [&] { q->field(f).setValue(value); });
    const int row = dataSetRow(index.row());
    if (!q || row < 0 || f < 0)
        return false;
    bool written = false;
    runGuarded(m_source, [&] {
        // Seeks only when another record is current, or when inserting, which leaves the new
        // record through seekDataSetRow().
        if ((q->at() != row || q->state() == db::Query::State::Insert) && !seekDataSetRow(row))
            return;
        // An unchanged cell starts no edit.
        if (q->state() == db::Query::State::Browse && db::valueToString(q->valueAt(row, f)) == value.toString())
            return;
        m_source->edit();
        // The edit goes through the data source; if the dataset did not enter editing, nothing is
        // written and false is returned.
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
