/*
 * Fills a combo box from the list source's dataset, one item row per record and one column per
 * list field, with every item of a row holding that record's key under KeyRole. The bound field's
 * value selects the row whose key matches, and a user's choice writes that row's key back through
 * the field link. fillList runs again when the list source opens or closes, swaps its dataset, or
 * changes a record while browsing, and it ends with showField so the selection follows the
 * refilled rows. m_showing is raised while code changes the list or the selection, so those
 * changes are not taken as input.
 */
#include "platform/ui/data/data_lookup_combo_box.h"

#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>

namespace mavren::ui {

namespace {

// Role of the record's key on each item, so any column of a row can give the row's key back.
constexpr int KeyRole = Qt::UserRole + 1;

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Keys compare as the system writes them, so that a numeric code matches the same code held
// as text ("12" and 12).
bool sameKey(const QVariant& a, const QVariant& b)
{
    // A Null key matches no row, so a Null field shows an empty control.
    if (isNull(a) || isNull(b))
        return false;
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double)
        return a.toDouble() == b.toDouble();
    return db::valueToString(a) == db::valueToString(b);
}

} // namespace

DataLookupComboBox::DataLookupComboBox(QWidget* parent)
    : QComboBox(parent), DataControl(this, {}), m_items(new QStandardItemModel(this))
{
    setModel(m_items);
    m_link.setRefresh([this] { showField(); });
    m_link.setWrite([this](db::Field& f) { f.setValue(keyValue()); });
    connect(this, &QComboBox::activated, this, [this] {
        if (!m_showing)
            detail::acceptInput(this, m_link);
    });
}

void DataLookupComboBox::setListSource(db::DataSource* source)
{
    if (source == m_listSource)
        return;
    if (m_listSource)
        disconnect(m_listSource, nullptr, this, nullptr);
    m_listSource = source;
    if (source) {
        connect(source, &db::DataSource::activeChanged, this, &DataLookupComboBox::fillList);
        connect(source, &db::DataSource::dataSetChanged, this, &DataLookupComboBox::fillList);
        // Record changes refill the list only once the list dataset is back in Browse, so the list
        // reads posted rows and not a record still being edited.
        connect(source, &db::DataSource::recordChanged, this, [this](int) {
            if (db::Query* q = m_listSource ? m_listSource->dataSet() : nullptr)
                if (q->state() == db::Query::State::Browse)
                    fillList();
        });
    }
    // Filling at once makes a new source (or no source, which empties the list) take effect
    // immediately.
    fillList();
}

void DataLookupComboBox::setKeyField(const QString& fieldName)
{
    m_keyField = fieldName;
    fillList();
}

void DataLookupComboBox::setListField(const QString& fieldNames)
{
    m_listField = fieldNames;
    fillList();
}

void DataLookupComboBox::setListFieldIndex(int index)
{
    m_listFieldIndex = index;
    fillList();
}

void DataLookupComboBox::fillList()
{
    m_showing = true;
    m_items->clear();
    db::Query* q = m_listSource ? m_listSource->dataSet() : nullptr;
    const QStringList names = m_listField.split(u';', Qt::SkipEmptyParts);
    // The key column is -1 when there is no source, the dataset is closed or the key field is
    // unknown; the list then stays empty.
    const int key = q && q->isActive() ? q->fieldIndex(m_keyField.trimmed()) : -1;
    if (key >= 0 && !names.isEmpty()) {
        QList<int> columns;
        for (const QString& n : names)
            columns.append(q->fieldIndex(n.trimmed()));
        m_items->setColumnCount(int(columns.size()));
        for (int r = 0; r < q->recordCount(); ++r) {
            QList<QStandardItem*> row;
            for (int c : std::as_const(columns)) {
                auto* item = new QStandardItem(c >= 0 ? q->displayTextAt(r, c) : QString());
                item->setData(q->valueAt(r, key), KeyRole);
                item->setEditable(false);
                row.append(item);
            }
            m_items->appendRow(row);
        }
    }
    // The shown column is clamped: with two list names, index 5 shows column 1 and -3 shows column
    // 0.
    const int shown = names.isEmpty() ? 0 : std::clamp(m_listFieldIndex, 0, int(names.size()) - 1);
    setModelColumn(shown);
    // With several list fields the drop-down becomes a table once; the table is kept even if later
    // only one field is listed.
    if (names.size() > 1 && !qobject_cast<QTableView*>(view())) {
        auto* table = new QTableView(this);
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setShowGrid(false);
        setView(table);
    }
    if (auto* table = qobject_cast<QTableView*>(view()))
        table->resizeColumnsToContents();
    m_showing = false;
    // clear() dropped the selection, so the row matching the field is chosen again.
    showField();
}

int DataLookupComboBox::rowOfKey(const QVariant& key) const
{
    // Only column 0 is searched, which is enough since every column holds the key; with duplicate
    // keys the first row wins.
    for (int r = 0; r < m_items->rowCount(); ++r)
        if (sameKey(m_items->item(r, 0)->data(KeyRole), key))
            return r;
    return -1;
}

QVariant DataLookupComboBox::keyValue() const
{
    const int r = currentIndex();
    return r < 0 ? QVariant() : m_items->item(r, 0)->data(KeyRole);
}

QString DataLookupComboBox::listText(const QVariant& key) const
{
    const int r = rowOfKey(key);
    return r < 0 ? QString() : m_items->item(r, modelColumn())->text();
}

void DataLookupComboBox::showField()
{
    const db::Field* f = m_link.field();
    m_showing = true;
    // A key found in no row gives -1, which shows nothing.
    setCurrentIndex(f ? rowOfKey(f->value()) : -1);
    m_showing = false;
}

void DataLookupComboBox::focusInEvent(QFocusEvent* event)
{
    m_exit.focusIn(event->reason());
    QComboBox::focusInEvent(event);
}

void DataLookupComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    m_exit.focusOut(event->reason());
}

void DataLookupComboBox::keyPressEvent(QKeyEvent* event)
{
    // An Escape handled by dropInputOnEscape stops here and never reaches QComboBox.
    if (dropInputOnEscape(event))
        return;
    QComboBox::keyPressEvent(event);
}

} // namespace mavren::ui
