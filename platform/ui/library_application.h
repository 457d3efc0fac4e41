#pragma once

#include "platform/platform_export.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <stdexcept>

class QWidget;

namespace mavren::ui {

// The library's own application object, beside the host's QApplication (never a second one).
// It owns the module-wide dialogs and the forms the library creates, and it holds the
// exception handler that the event guard calls.
//
// Closing a form it owns never ends the host's event loop: such a form does not count for
// QGuiApplication::quitOnLastWindowClosed, and nothing here touches the host's own setting.
class MAVREN_PLATFORM_EXPORT LibraryApplication : public QObject {
    Q_OBJECT
public:
    // `sender` is the object whose event raised `error`.
    using ExceptionHandler = std::function<void(QObject* sender, const std::exception& error)>;

    explicit LibraryApplication(QObject* parent = nullptr);
    // Frees the forms it still owns, newest first.
    ~LibraryApplication() override;

    // The application object the event guard reports to: the one created last and still alive.
    static LibraryApplication* instance();

    // Takes a top-level form or dialog into the object's care: it stays alive until it is
    // freed by its caller or this object goes, and closing it never quits the host.
    // A non-widget object (a data module) simply becomes a child.
    template <class T> T* adopt(T* object)
    {
        adoptObject(object);
        return object;
    }
    void adoptObject(QObject* object);
    // The forms it owns that are still alive, in the order they were adopted.
    QList<QWidget*> forms() const;

    // Stands for the window handle of the original object: creating it twice does nothing.
    void createHandle();
    bool handleAllocated() const { return m_handleAllocated; }

    void setExceptionHandler(ExceptionHandler handler);
    bool hasExceptionHandler() const { return static_cast<bool>(m_handler); }

    // What the event guard calls for an exception caught around a handler: a silent abort is
    // dropped, anything else goes to the installed handler, or to showException() while none
    // is installed. Never throws: an error inside the handler is shown by showException()
    // together with the error it was handling.
    void handleException(QObject* sender, std::exception_ptr error) noexcept;

    // The default handling: an error box with the exception's message.
    static void showException(const std::exception& error);
    // What a handler that threw something other than a std::exception is reported as.
    static std::runtime_error unknownError();

private:
    QList<QPointer<QWidget>> m_forms;
    ExceptionHandler m_handler;
    bool m_handleAllocated = false;
    bool m_handling = false;
};

} // namespace mavren::ui
