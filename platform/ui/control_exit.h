#pragma once

#include "platform/platform_export.h"

#include <Qt>

#include <functional>

class QWidget;

// A control's exit: what runs when the focus leaves the control for another control of the
// same window (the original's OnExit). Losing the focus to another window (a message box, a
// pop-up menu) is no exit; the control is still the window's active control.
//
// Exits caused by the user (Tab, Enter, a click) run inside the event guard. Code that needs
// the exit to run first and to stop on its error (an OK button that validates, a save)
// calls leaveActiveControl() or runExit(), whose errors propagate to the caller.
namespace mavren::ui {

using ExitHandler = std::function<void(QWidget* sender)>;

// A control with an exit step of its own (checks before its exit handler), such as TNumEdit.
class MAVREN_PLATFORM_EXPORT ExitingControl {
public:
    virtual ~ExitingControl();
    // Runs the control's checks and then its exit handler. False when the exit did not
    // complete: the control kept or took back the focus and its handler did not run.
    // Errors of the handler propagate.
    virtual bool runExit() = 0;
    virtual void setOnExit(ExitHandler handler) = 0;
    virtual ExitHandler onExit() const = 0;
};

// Sets the exit handler of any control (an ExitingControl keeps it itself). An empty
// handler removes it.
MAVREN_PLATFORM_EXPORT void setExitHandler(QWidget* control, ExitHandler handler);
MAVREN_PLATFORM_EXPORT ExitHandler exitHandler(const QWidget* control);

// Runs the control's exit now, outside the guard. True when it completed.
MAVREN_PLATFORM_EXPORT bool runExit(QWidget* control);

// Clears the window's active control the way the original did before a command: the focused
// control's exit runs first (errors propagate, and the focus then stays), then the focus is
// cleared without running it a second time. True when there was no active control or its
// exit completed.
MAVREN_PLATFORM_EXPORT bool leaveActiveControl(QWidget* window);

// For controls implementing their own exit in focusOutEvent(): whether this focus loss is an
// exit (true for Tab, Backtab, a click, a shortcut and programmatic moves; false for a window
// or pop-up change and while leaveActiveControl() clears the focus it has already exited).
MAVREN_PLATFORM_EXPORT bool isExit(const QWidget* control, Qt::FocusReason reason);

} // namespace mavren::ui
