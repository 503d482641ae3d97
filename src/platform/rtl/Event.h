// SPDX-License-Identifier: MIT
// TEvent<Sig>: an event property's value, a handler called with the sender first.
//
//   TEvent<void(TObject* Sender)> OnFormShow;          // declare (see TNotifyEvent)
//   engine.OnFormShow = [&](TObject* sender) { ... };  // assign any callable, or nullptr
//   if (OnFormShow) OnFormShow(this);                  // raise
//
// A handler assigned from form data (`OnFormShow = qvPrev1FormShow`) is a method that the
// root component's class publishes with TClassBuilder::Handler; the event then also carries
// that handler's name, which is what the writer stores. A callable assigned in code has no
// name and is not written.
#pragma once

#include "platform/rtl/System.h"

#include <functional>
#include <type_traits>
#include <utility>

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

class TObject;

template <class Sig> class TEvent;

template <class R, class... Args> class TEvent<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    TEvent() = default;
    TEvent(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TEvent> &&
                                                std::is_constructible_v<Function, F>>>
    TEvent(F&& handler) : FHandler(std::forward<F>(handler))
    {
    }
    // A handler known by name; a nameless function for a name that could not be bound
    // (a component being designed keeps the name only).
    TEvent(String handlerName, Function handler)
        : FHandler(std::move(handler)), FHandlerName(std::move(handlerName))
    {
    }

    R operator()(Args... args) const { return FHandler(std::forward<Args>(args)...); }
    explicit operator bool() const { return bool(FHandler); }
    // True when a handler is assigned, by code or by name.
    bool Assigned() const { return bool(FHandler) || !FHandlerName.empty(); }

    const Function& Handler() const { return FHandler; }
    const String& HandlerName() const { return FHandlerName; }

private:
    Function FHandler;
    String FHandlerName;
};

using TNotifyEvent = TEvent<void(TObject* Sender)>;

#pragma GCC visibility pop
