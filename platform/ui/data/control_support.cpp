#include "platform/ui/data/control_support.h"

#include "platform/ui/data/field_link.h"
#include "platform/ui/event_guard.h"

#include <QWidget>

#include <utility>

namespace mavren::ui::detail {

bool isWindowChange(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

void acceptInput(QWidget* control, FieldLink& link)
{
    runGuarded(control, [&] {
        bool editing = false;
        try {
            editing = link.edit();
        } catch (...) {
            link.reset();
            throw;
        }
        if (editing)
            link.setModified();
        else
            link.reset();
    });
}

ControlExit::ControlExit(QWidget* control, FieldLink& link, std::function<void()> selectAll)
    : m_control(control), m_link(link), m_selectAll(std::move(selectAll))
{}

void ControlExit::focusIn(Qt::FocusReason)
{
    // Also the focus a window gives its first control when it is shown; coming back from a
    // message box continues the same visit, since a window change is no exit.
    m_entered = true;
}

void ControlExit::focusOut(Qt::FocusReason reason, bool leftControl)
{
    if (isWindowChange(reason) || !leftControl)
        return;
    // Qt sends a focus-out without a focus-in to a control whose focus another control's exit
    // took back; only a control that was entered exits.
    const bool wasEntered = std::exchange(m_entered, false);
    if (wasEntered && isExit(m_control, reason))
        runGuarded(m_control, [this] { run(); });
}

bool ControlExit::run()
{
    try {
        m_link.updateRecord();
    } catch (...) {
        if (m_selectAll)
            m_selectAll();
        if (!m_control->hasFocus()) {
            m_control->setFocus(Qt::OtherFocusReason);
            m_entered = true;
        }
        throw;
    }
    if (handler)
        handler(m_control);
    return true;
}

} // namespace mavren::ui::detail
