/*
 * Shows a form for an entry point, either non-modally or modally. On the modal path it first
 * compares the server's clock with the local one. When they disagree it shows a warning instead of
 * the form, and it deletes the form either way. showModal runs a QDialog through exec. Any other
 * widget runs in a local event loop that ends when the widget is hidden or destroyed.
 */
#include "boundary/U_ShowForm.h"

#include "framework/U_Global_Routines.h"
#include "platform/ui/message_box.h"

#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace {

constexpr qint64 ToleranceSeconds = 3 * 60 * 60; // 0.125 day

// Seconds of a wall-clock reading, as a date-time without a time zone counts them.
qint64 wallClockSeconds(const QDateTime& value)
{
    // Rebuilding the reading as UTC drops any zone offset, so both clocks are compared as the
    // wall-clock values they show.
    return QDateTime(value.date(), value.time(), Qt::UTC).toSecsSinceEpoch();
}

// Waits until a modal widget that is not a dialog is hidden or destroyed.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop& loop) : m_loop(loop) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        // Returning false lets the hide event reach the widget as usual; the filter only watches.
        return false;
    }

private:
    QEventLoop& m_loop;
};

void showModal(QWidget* form)
{
    if (auto* dialog = qobject_cast<QDialog*>(form)) {
        dialog->exec();
        return;
    }
    // The guard turns null if the form is destroyed while the loop runs, so the filter is then not
    // removed from a freed widget.
    QPointer<QWidget> guard(form);
    QEventLoop loop;
    HideWatcher watcher(loop);
    form->installEventFilter(&watcher);
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    // A form that show left hidden would send no hide event, and the loop would never end.
    if (form->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard)
        guard->removeEventFilter(&watcher);
}

} // namespace

bool ClocksAgree(const QDateTime& server, const QDateTime& local)
{
    const qint64 difference = wallClockSeconds(server) - wallClockSeconds(local);
    // Example: server 12:00:00 and local 09:00:00 give 10800, exactly the tolerance, so the clocks
    // agree; at 08:59:59 the difference is 10801 and they do not.
    return difference <= ToleranceSeconds && difference >= -ToleranceSeconds;
}

void ShowForm(QWidget* form, bool modal)
{
    // The server's clock is read before the mode is checked, so a failing read leaves before any
    // form is shown in either mode.
    const QDateTime server = DataServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!modal) {
        form->show();
        return;
    }
    QPointer<QWidget> guard(form);
    if (!ClocksAgree(server, local))
        mavren::ui::messageBox(mavren::ui::MessageKind::Warning, QString(),
                               QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    else
        showModal(form);
    // If the form was destroyed while shown, the guard is null and this deletes nothing.
    delete guard.data();
}
