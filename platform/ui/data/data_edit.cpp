#include "platform/ui/data/data_edit.h"

#include "platform/db/field.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace mavren::ui {

DataEdit::DataEdit(QWidget* parent) : QLineEdit(parent), DataControl(this, [this] { selectAll(); })
{
    m_link.setRefresh([this] { showField(); });
    m_link.setWrite([this](db::Field& f) { f.setAsString(text()); });
    connect(&m_link, &FieldLink::editingChanged, this, &DataEdit::updateReadOnly);
    connect(this, &QLineEdit::textEdited, this, [this] { detail::acceptInput(this, m_link); });
    updateReadOnly();
}

void DataEdit::showField()
{
    const db::Field* f = m_link.field();
    if (!f)
        setText(QString());
    else
        setText(hasFocus() && m_link.canModify() ? f->asString() : f->displayText());
    // A text longer than the edit shows its start while the edit is not being typed in.
    if (!hasFocus())
        setCursorPosition(0);
}

void DataEdit::updateReadOnly()
{
    QLineEdit::setReadOnly(!m_link.canModify());
}

void DataEdit::focusInEvent(QFocusEvent* event)
{
    // The plain text goes in before the base selects it for a Tab.
    m_exit.focusIn(event->reason());
    if (!detail::isWindowChange(event->reason()) && !m_link.isModified())
        showField();
    QLineEdit::focusInEvent(event);
}

void DataEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    m_exit.focusOut(event->reason());
    if (!hasFocus() && !m_link.isModified())
        showField();
}

void DataEdit::keyPressEvent(QKeyEvent* event)
{
    if (dropInputOnEscape(event)) {
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace mavren::ui
