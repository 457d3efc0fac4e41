/*
 * Binds a plain-text editor to a field: the field's text is shown, typing is passed on as input,
 * and the editor's plain text is written back with setAsString. The editor starts read-only and
 * becomes editable only when the link reports it can modify the field.
 */
#include "platform/ui/data/data_memo.h"

#include "platform/db/field.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace mavren::ui {

DataMemo::DataMemo(QWidget* parent) : QPlainTextEdit(parent), DataControl(this, [this] { selectAll(); })
{
    // Tab moves the focus instead of typing a tab character.
    setTabChangesFocus(true);
    m_link.setRefresh([this] { showField(); });
    m_link.setWrite([this](db::Field& f) { f.setAsString(toPlainText()); });
    connect(&m_link, &FieldLink::editingChanged, this, [this] { QPlainTextEdit::setReadOnly(!m_link.canModify()); });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            detail::acceptInput(this, m_link);
    });
    QPlainTextEdit::setReadOnly(true);
}

void DataMemo::showField()
{
    const db::Field* f = m_link.field();
    const QString text = f ? f->asString() : QString();
    // Equal text is left alone, which keeps the cursor and raises no textChanged.
    if (text == toPlainText())
        return;
    m_showing = true;
    setPlainText(text);
    m_showing = false;
}

void DataMemo::focusInEvent(QFocusEvent* event)
{
    m_exit.focusIn(event->reason());
    QPlainTextEdit::focusInEvent(event);
}

void DataMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    m_exit.focusOut(event->reason());
}

void DataMemo::keyPressEvent(QKeyEvent* event)
{
    if (dropInputOnEscape(event))
        return;
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace mavren::ui
