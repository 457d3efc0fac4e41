/*
 * Edits a date through a masked line edit and binds it to a field through the link. checkedDate()
 * turns the masked text into a date or an error, and the write callback stores that date at
 * midnight or clears the field. The widget's own read-only state is worked out from the link in
 * updateReadOnly(), which is why setDataSource() and setReadOnly() are shadowed to call it after
 * changing the link.
 */
#include "platform/ui/data/data_date_edit.h"

#include "platform/db/field.h"
#include "platform/format/conversion_error.h"
#include "platform/format/date_format.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>

namespace mavren::ui {

DataDateEdit::DataDateEdit(QWidget* parent) : QLineEdit(parent), DataControl(this, [this] { selectAll(); })
{
    // Two digits, slash, two digits, slash, four digits, with blanks shown as spaces, so an empty
    // editor still holds the slashes.
    setInputMask(QStringLiteral("00/00/0000; "));
    m_link.setRefresh([this] { showField(); });
    m_link.setWrite([this](db::Field& f) {
        const QDate d = checkedDate();
        // An empty editor gives an invalid date and writes Null; an incomplete one throws before
        // the field changes.
        if (d.isValid())
            f.setAsDateTime(QDateTime(d, QTime(0, 0)));
        else
            f.clear();
    });
    connect(&m_link, &FieldLink::editingChanged, this, &DataDateEdit::updateReadOnly);
    connect(this, &QLineEdit::textEdited, this, [this] {
        // Unbound, typing starts no editing, so the widget serves as a plain date editor.
        if (m_link.dataSource())
            detail::acceptInput(this, m_link);
    });
}

void DataDateEdit::setDataSource(db::DataSource* source)
{
    m_link.setDataSource(source);
    updateReadOnly();
}

void DataDateEdit::setReadOnly(bool readOnly)
{
    m_link.setReadOnly(readOnly);
    updateReadOnly();
}

void DataDateEdit::updateReadOnly()
{
    // Unbound, only the control's own switch counts.
    QLineEdit::setReadOnly(m_link.dataSource() ? !m_link.canModify() : m_link.isReadOnly());
}

bool DataDateEdit::isEmpty() const
{
    // The mask's slashes are always present, so empty means no digit at all.
    return !displayText().contains(QRegularExpression(QStringLiteral("[0-9]")));
}

QDate DataDateEdit::checkedDate() const
{
    if (isEmpty())
        return {};
    const QString typed = displayText();
    static const QRegularExpression complete(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
    // "12/05/20  " fails here as incomplete; only a full-length text goes on to strToDate.
    if (!complete.match(typed).hasMatch())
        throw format::ConversionError(QStringLiteral("'%1' não é uma data válida").arg(typed));
    return format::strToDate(typed);
}

QDate DataDateEdit::date() const
{
    try {
        // Callers that only read get an invalid date instead of the error.
        return checkedDate();
    } catch (const format::ConversionError&) {
        return {};
    }
}

void DataDateEdit::setDate(const QDate& date)
{
    setText(date.isValid() ? format::dateToStr(date) : QString());
}

void DataDateEdit::showField()
{
    const db::Field* f = m_link.field();
    setDate(f && !f->isNull() ? f->asDateTime().date() : QDate());
}

void DataDateEdit::focusInEvent(QFocusEvent* event)
{
    m_exit.focusIn(event->reason());
    QLineEdit::focusInEvent(event);
}

void DataDateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    m_exit.focusOut(event->reason());
}

void DataDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (dropInputOnEscape(event)) {
        // After the input is dropped, the restored date is selected.
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace mavren::ui
