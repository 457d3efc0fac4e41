#pragma once

#include "platform/platform_export.h"

#include <QObject>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// The event guard: every handler of every library form runs inside it, so that no exception
// ever crosses Qt's event loop. A silent abort (mavren::Abort) is dropped; any other error goes
// to the exception handler of the LibraryApplication (the error dialog once it is installed).
//
//   connect(B_Grava, &QToolButton::clicked, this, guarded(this, [this] { B_GravaClick(); }));
//   void TF_X::showEvent(QShowEvent* e) { QDialog::showEvent(e); runGuarded(this, [this] { FormShow(); }); }
//
// Key handlers are guarded by setKeyPreview() (key_conventions.h); control exits by
// control_exit.h. Code that must see the error itself (a save that rolls back) catches it
// before it reaches the guard, and rethrows.
namespace mavren::ui {

// Hands an exception caught around a handler of `sender` to the library's application object
// (or the default error box when there is none). Never throws.
MAVREN_PLATFORM_EXPORT void handleEventException(QObject* sender, std::exception_ptr error) noexcept;

// Runs `handler` now, inside the guard. True when it ran to its end.
template <class F> bool runGuarded(QObject* sender, F&& handler) noexcept
{
    try {
        std::invoke(std::forward<F>(handler));
        return true;
    } catch (...) {
        handleEventException(sender, std::current_exception());
        return false;
    }
}

// A slot for connect(): calls `handler` inside the guard, with the signal's arguments when it
// takes them and without them otherwise.
template <class F> auto guarded(QObject* sender, F handler)
{
    return [sender, handler = std::move(handler)](auto&&... args) mutable {
        runGuarded(sender, [&] {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                std::invoke(handler, std::forward<decltype(args)>(args)...);
            else
                std::invoke(handler);
        });
    };
}

} // namespace mavren::ui
