/*
 * Routes an exception caught around a handler to the application object's handler. With no
 * application object, an Abort is dropped and any other error is shown in an error box.
 */
#include "platform/ui/event_guard.h"

#include "platform/db/abort.h"
#include "platform/ui/library_application.h"

#include <stdexcept>

namespace mavren::ui {

void handleEventException(QObject* sender, std::exception_ptr error) noexcept
{
    if (LibraryApplication* app = LibraryApplication::instance()) {
        app->handleException(sender, error);
        return;
    }
    // The outer catch swallows errors raised while showing the box, which keeps the noexcept
    // promise.
    try {
        try {
            std::rethrow_exception(error);
        } catch (const Abort&) {
        } catch (const std::exception& e) {
            LibraryApplication::showException(e);
        } catch (...) {
            LibraryApplication::showException(LibraryApplication::unknownError());
        }
    } catch (...) {
    }
}

} // namespace mavren::ui
