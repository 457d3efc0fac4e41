/*
 * Binds a check box to one field through the link. The link's refresh callback turns the field
 * into a check state, and its write callback turns the state back into a field value. The user's
 * clicks reach nextCheckState(), which starts editing before toggling. The focus events feed the
 * shared exit logic, which writes pending input when the control is left.
 */
#include "platform/ui/data/data_check_box.h"

#include "platform/db/field.h"
#include "platform/ui/event_guard.h"

#include <QFocusEvent>

namespace mavren::ui {

namespace {

bool matches(const QString& values, const QString& text)
{
    // Compares each ';'-separated text with letter case ignored; for the default "1" the list is
    // just the one text.
    const QStringList list = values.split(u';');
    for (const QString& v : list)
        if (v.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString firstValue(const QString& values)
{
    // Section 0 is the text before the first ';', so "S;Sim" writes "S".
    return values.section(u';', 0, 0);
}

} // namespace

DataCheckBox::DataCheckBox(QWidget* parent) : DataCheckBox(QString(), parent) {}

DataCheckBox::DataCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent), DataControl(this, {})
{
    m_link.setRefresh([this] { showField(); });
    m_link.setWrite([this](db::Field& f) { write(f); });
}

void DataCheckBox::setValueChecked(const QString& value)
{
    m_valueChecked = value;
    // The field is shown again at once: a field holding "S" turns checked right after
    // setValueChecked("S").
    showField();
}

void DataCheckBox::setValueUnchecked(const QString& value)
{
    m_valueUnchecked = value;
    showField();
}

void DataCheckBox::showField()
{
    const db::Field* f = m_link.field();
    Qt::CheckState state = Qt::Unchecked;
    if (f) {
        // With a field, the box starts grayed and only a non-Null Boolean or a matching text
        // changes that; without a field it shows unchecked.
        state = Qt::PartiallyChecked;
        if (f->isNull())
            ;
        else if (f->type() == db::Field::Type::Boolean)
            state = f->asBoolean() ? Qt::Checked : Qt::Unchecked;
        else if (matches(m_valueChecked, f->asString()))
            state = Qt::Checked;
        else if (matches(m_valueUnchecked, f->asString()))
            state = Qt::Unchecked;
    }
    setCheckState(state);
}

void DataCheckBox::write(db::Field& f)
{
    const Qt::CheckState state = checkState();
    // A grayed box writes Null, whatever the field's type.
    if (state == Qt::PartiallyChecked)
        f.clear();
    else if (f.type() == db::Field::Type::Boolean)
        f.setAsBoolean(state == Qt::Checked);
    else
        f.setAsString(firstValue(state == Qt::Checked ? m_valueChecked : m_valueUnchecked));
}

void DataCheckBox::nextCheckState()
{
    // Editing starts before the box changes: a refused edit leaves it as it was.
    runGuarded(this, [this] {
        if (!m_link.edit())
            return;
        // A grayed or unchecked box becomes checked and only a checked one unchecks, so a click
        // never leads to the grayed state.
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        m_link.setModified();
    });
}

void DataCheckBox::focusInEvent(QFocusEvent* event)
{
    m_exit.focusIn(event->reason());
    QCheckBox::focusInEvent(event);
}

void DataCheckBox::focusOutEvent(QFocusEvent* event)
{
    // The base handles the focus-out before the exit runs, and the exit may take the focus back.
    QCheckBox::focusOutEvent(event);
    m_exit.focusOut(event->reason());
}

} // namespace mavren::ui
