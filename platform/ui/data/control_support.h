#pragma once

#include "platform/ui/control_exit.h"

#include <Qt>

#include <functional>

class QFocusEvent;
class QWidget;

// Internal to the data-aware controls: their exit and the start of the user's input.
namespace mavren::ui {

class FieldLink;

namespace detail {

// The user changed the control: starts editing (the dataset's errors go to the event guard)
// and marks the input pending, or, when editing cannot start, shows the field again.
void acceptInput(QWidget* control, FieldLink& link);

// The exit of a data-aware control: the pending input reaches the field first, then the
// form's exit handler runs. On a write error the control keeps the focus, its text selected,
// and the error propagates.
class ControlExit {
public:
    ControlExit(QWidget* control, FieldLink& link, std::function<void()> selectAll);

    // For focusInEvent/focusOutEvent of the control (or, for a group, of its buttons, with
    // `leftGroup` telling whether the focus went outside it).
    void focusIn(Qt::FocusReason reason);
    void focusOut(Qt::FocusReason reason, bool leftControl = true);
    bool run();

    ExitHandler handler;

private:
    QWidget* m_control;
    FieldLink& m_link;
    std::function<void()> m_selectAll;
    bool m_entered = false;
};

bool isWindowChange(Qt::FocusReason reason);

} // namespace detail
} // namespace mavren::ui
