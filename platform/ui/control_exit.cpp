/*
 * Gives any widget an exit handler that runs when the focus moves to another control of the same
 * window. Controls implementing ExitingControl keep their handler themselves; any other widget
 * gets an ExitWatcher child that filters its focus events and is found again by object name.
 * runExit() and leaveActiveControl() run an exit directly, so its errors reach the caller, while
 * the watcher runs it inside the event guard. leaveActiveControl() marks the control it has just
 * exited in g_leaving for the length of clearFocus(), and isExit() reads that mark so the
 * focus-out that follows does not run the exit a second time.
 */
#include "platform/ui/control_exit.h"

#include "platform/ui/event_guard.h"

#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace mavren::ui {

ExitingControl::~ExitingControl() = default;

namespace {

// A QPointer, so the mark becomes null by itself if the control is destroyed; it is set only while
// clearFocus() runs.
QPointer<QWidget> g_leaving; // the control leaveActiveControl() has already exited

bool isWindowChange(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

// Watches one plain control and runs its handler when the focus leaves it. The control must
// have received the focus first: Qt sends a focus-out without a focus-in to a control whose
// focus was taken back by another control's exit, and that is no exit of its own.
class ExitWatcher : public QObject {
public:
    ExitWatcher(QWidget* control, ExitHandler handler) : QObject(control), m_handler(std::move(handler))
    {
        setObjectName(QStringLiteral("mavren_exitWatcher"));
        control->installEventFilter(this);
        // A watcher installed while the control already has the focus counts as entered, so the
        // control's next focus-out can still be an exit.
        m_entered = control->hasFocus();
    }

    ExitHandler m_handler;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            m_entered = true;
        } else if (event->type() == QEvent::FocusOut) {
            auto* control = static_cast<QWidget*>(watched);
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (isWindowChange(reason))
                return false;
            // Reset on every focus-out that is not a window change, so a later focus-out with no
            // new focus-in runs nothing.
            const bool wasEntered = std::exchange(m_entered, false);
            if (wasEntered && isExit(control, reason)) {
                // Run from a copy: the handler may call setExitHandler() and delete this watcher,
                // and with it m_handler, while it is still running.
                ExitHandler run = m_handler;
                runGuarded(control, [&] { run(control); });
            }
        }
        // Never consumes the event, so the control still handles its own focus change.
        return false;
    }

private:
    bool m_entered = false;
};

ExitWatcher* watcherOf(const QWidget* control)
{
    // Direct children only, so a watcher belonging to a child widget is not taken for this
    // control's.
    return control->findChild<ExitWatcher*>(QStringLiteral("mavren_exitWatcher"), Qt::FindDirectChildrenOnly);
}

} // namespace

void setExitHandler(QWidget* control, ExitHandler handler)
{
    if (!control)
        return;
    if (auto* own = dynamic_cast<ExitingControl*>(control)) {
        own->setOnExit(std::move(handler));
        return;
    }
    // Any previous watcher goes first, so a control never has two; an empty handler leaves it with
    // none.
    delete watcherOf(control);
    if (handler)
        new ExitWatcher(control, std::move(handler));
}

ExitHandler exitHandler(const QWidget* control)
{
    if (!control)
        return {};
    if (auto* own = dynamic_cast<const ExitingControl*>(control))
        return own->onExit();
    if (ExitWatcher* watcher = watcherOf(control))
        return watcher->m_handler;
    return {};
}

bool runExit(QWidget* control)
{
    if (!control)
        return true;
    if (auto* own = dynamic_cast<ExitingControl*>(control))
        return own->runExit();
    // A plain control has no checks of its own, so its exit always completes; a throwing handler
    // leaves by exception instead of returning false.
    if (ExitHandler handler = exitHandler(control))
        handler(control);
    return true;
}

bool leaveActiveControl(QWidget* window)
{
    if (!window)
        return true;
    // Taken from the top-level window, so any widget inside the window can be passed.
    QWidget* active = window->window()->focusWidget();
    if (!active)
        return true;
    // The exit handler may delete the control; the guard tells whether it still exists before its
    // focus is cleared.
    QPointer<QWidget> guard(active);
    if (!runExit(active))
        return false;
    if (guard) {
        g_leaving = guard;
        guard->clearFocus();
        g_leaving = nullptr;
    }
    return true;
}

bool isExit(const QWidget* control, Qt::FocusReason reason)
{
    if (control && control == g_leaving.data())
        return false;
    return !isWindowChange(reason);
}

} // namespace mavren::ui
