/*
 * Binds a combo box to one field by mapping item indexes to stored values, with the captions
 * standing in where no value list is set. showField() selects the item whose value matches the
 * field. m_showing marks that selection and setItems() as the control's own changes, so only the
 * user's activation or typing starts editing. The write callback stores value(), which for an
 * editable combo prefers typed text that matches no caption.
 */
#include "platform/ui/data/data_combo_box.h"

#include "platform/db/field.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace mavren::ui {

DataComboBox::DataComboBox(QWidget* parent)
    : QComboBox(parent), DataControl(this, [this] {
          // Only an editable combo has a line edit whose text a write error can select.
          if (lineEdit())
              lineEdit()->selectAll();
      })
{
    m_link.setRefresh([this] { showField(); });
    m_link.setWrite([this](db::Field& f) { f.setAsString(value()); });
    connect(this, &QComboBox::activated, this, &DataComboBox::userChanged);
    connect(&m_link, &FieldLink::editingChanged, this, [this] {
        // Typing is refused while the link cannot modify the field; this is checked again each
        // time the editing state changes.
        if (lineEdit())
            lineEdit()->setReadOnly(!m_link.canModify());
    });
}

void DataComboBox::setItems(const QStringList& captions)
{
    // Marks the refill as the control's own change, so userChanged() starts no editing for it.
    m_showing = true;
    clear();
    addItems(captions);
    m_showing = false;
    showField();
}

void DataComboBox::setValues(const QStringList& values)
{
    m_values = values;
    showField();
}

QString DataComboBox::valueOf(int index) const
{
    if (index < 0)
        return {};
    // Indexes past the value list fall back to the caption: with values {"PC"} and two items, item
    // 1 stands for its own text.
    return index < m_values.size() ? m_values[index] : itemText(index);
}

int DataComboBox::indexOfValue(const QString& value) const
{
    for (int i = 0; i < count(); ++i)
        if (valueOf(i) == value)
            return i;
    return -1;
}

QString DataComboBox::value() const
{
    const int i = currentIndex();
    // Typed text wins when no item is selected or when it differs from the selected item's
    // caption.
    if (isEditable() && (i < 0 || currentText() != itemText(i)))
        return currentText();
    return valueOf(i);
}

void DataComboBox::showField()
{
    const db::Field* f = m_link.field();
    const QString v = f && !f->isNull() ? f->asString() : QString();
    m_showing = true;
    // A Null field selects no item rather than an item whose value is empty.
    const int i = f && !f->isNull() ? indexOfValue(v) : -1;
    setCurrentIndex(i);
    // An unmatched value goes into the edit text, so the field's text still shows.
    if (isEditable() && i < 0)
        setEditText(v);
    m_showing = false;
}

void DataComboBox::userChanged()
{
    if (!m_showing)
        detail::acceptInput(this, m_link);
}

void DataComboBox::focusInEvent(QFocusEvent* event)
{
    // The line edit of an editable combo comes and goes with setEditable(); typing needs the
    // focus, so it is hooked here.
    if (lineEdit() && lineEdit() != m_hooked) {
        // m_hooked, a QPointer, remembers the edit already connected, so each line edit is
        // connected once and a replaced one is connected again.
        connect(lineEdit(), &QLineEdit::textEdited, this, &DataComboBox::userChanged);
        m_hooked = lineEdit();
    }
    m_exit.focusIn(event->reason());
    QComboBox::focusInEvent(event);
}

void DataComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    m_exit.focusOut(event->reason());
}

void DataComboBox::keyPressEvent(QKeyEvent* event)
{
    if (dropInputOnEscape(event))
        return;
    QComboBox::keyPressEvent(event);
}

} // namespace mavren::ui
