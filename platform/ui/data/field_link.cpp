/*
 * Binds one control to one field of a DataSource's dataset. The control supplies a refresh
 * function that shows the field and a write function that stores its input, and the link calls
 * them as the source's signals and update-data handler fire. Input goes through setModified(),
 * then edit(), then updateRecord() when the dataset asks for it. Every refresh drops the pending
 * flag.
 */
#include "platform/ui/data/field_link.h"

#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QWidget>

#include <utility>

namespace mavren::ui {

// Parented to the control, so the link is destroyed with it.
FieldLink::FieldLink(QWidget* control) : QObject(control), m_control(control) {}

FieldLink::~FieldLink()
{
    // m_source is a QPointer, so a source already destroyed is skipped; a zero m_handler means
    // none was registered.
    if (m_source && m_handler)
        m_source->removeUpdateDataHandler(m_handler);
}

void FieldLink::setDataSource(db::DataSource* source)
{
    if (source == m_source)
        return;
    if (m_source) {
        // Drops every connection from the old source to this link, lambdas included, before the
        // new ones are made.
        disconnect(m_source, nullptr, this, nullptr);
        if (m_handler)
            m_source->removeUpdateDataHandler(m_handler);
        m_handler = 0;
    }
    m_source = source;
    if (source) {
        m_handler = source->addUpdateDataHandler([this] { updateRecord(); });
        connect(source, &db::DataSource::activeChanged, this, [this] {
            refresh();
            emit editingChanged();
        });
        connect(source, &db::DataSource::dataSetChanged, this, &FieldLink::refresh);
        connect(source, &db::DataSource::scrolled, this, &FieldLink::refresh);
        connect(source, &db::DataSource::recordChanged, this, &FieldLink::onRecordChanged);
        connect(source, &db::DataSource::stateChanged, this, [this] { emit editingChanged(); });
    }
    refresh();
    emit editingChanged();
}

void FieldLink::setFieldName(const QString& name)
{
    if (name == m_fieldName)
        return;
    m_fieldName = name;
    refresh();
    emit editingChanged();
}

db::Query* FieldLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

db::Field* FieldLink::field() const
{
    db::Query* q = dataSet();
    if (!q || !q->isActive() || m_fieldName.isEmpty())
        return nullptr;
    return q->findField(m_fieldName);
}

bool FieldLink::isActive() const
{
    db::Query* q = dataSet();
    return q && q->isActive();
}

bool FieldLink::isEditing() const
{
    const db::Query* q = dataSet();
    return q && q->isEditing();
}

void FieldLink::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    emit editingChanged();
}

bool FieldLink::canModify() const
{
    return !m_readOnly && field() != nullptr;
}

bool FieldLink::edit()
{
    if (!canModify())
        return false;
    if (!isEditing()) {
        // A refresh during the switch to edit state would reset the control and clear m_modified;
        // the flag blocks it and is cleared on both the normal and the exception path.
        m_holdRefresh = true;
        try {
            m_source->edit();
        } catch (...) {
            m_holdRefresh = false;
            throw;
        }
        m_holdRefresh = false;
    }
    return isEditing();
}

void FieldLink::updateRecord()
{
    if (!m_modified)
        return;
    db::Field* f = field();
    if (!f || !m_write) {
        m_modified = false;
        return;
    }
    if (!isEditing())
        return; // input that never started editing is no change of the record
    // If m_write throws, m_modified stays true and the input is still pending.
    m_write(*f);
    m_modified = false;
}

void FieldLink::reset()
{
    refresh();
}

void FieldLink::onRecordChanged(int fieldIndex)
{
    // A negative index stands for the whole record; otherwise only a change of this link's own
    // field refreshes it.
    if (fieldIndex < 0) {
        refresh();
        return;
    }
    db::Query* q = dataSet();
    if (q && q->fieldIndex(m_fieldName) == fieldIndex)
        refresh();
}

void FieldLink::refresh()
{
    if (m_holdRefresh)
        return;
    // Every refresh, reset() included, discards input not yet written.
    m_modified = false;
    if (m_refresh)
        m_refresh();
}

} // namespace mavren::ui
