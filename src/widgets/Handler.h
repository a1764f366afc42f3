#pragma once

#include "widgets/Ui.h"

#include <QObject>
#include <exception>
#include <type_traits>
#include <utility>

// The boundary of every handler: what a handler throws is caught where it was connected and
// shown by the one error display, so that no exception unwinds through Qt's event delivery.
namespace drenolit::ui {

namespace detail {

// The handler with the signal's arguments when it takes them, without when it takes none. A
// template of its own, so that the branch not taken is never compiled (clang checks a generic
// lambda's calls that do not depend on its parameters before it knows which branch is taken).
template <typename Handler, typename... Args> void call(const Handler& handler, Args&&... args)
{
    if constexpr (std::is_invocable_v<const Handler&, Args...>)
        handler(std::forward<Args>(args)...);
    else
        handler();
}

} // namespace detail

// A slot that runs `handler` and shows what it throws.
template <typename Handler> auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto&&... args) {
        try {
            detail::call(handler, std::forward<decltype(args)>(args)...);
        } catch (...) {
            showException(std::current_exception());
        }
    };
}

// A member handler of `receiver` connected to `signal` of `sender` behind the boundary.
template <typename Sender, typename Signal, typename Receiver, typename Result, typename... Args>
QMetaObject::Connection connectHandler(Sender* sender, Signal signal, Receiver* receiver,
                                       Result (Receiver::*handler)(Args...))
{
    return QObject::connect(sender, signal, receiver, guarded([receiver, handler](Args... args) {
                                (receiver->*handler)(std::forward<Args>(args)...);
                            }));
}

template <typename Sender, typename Signal, typename Receiver, typename Result, typename... Args>
QMetaObject::Connection connectHandler(Sender* sender, Signal signal, Receiver* receiver,
                                       Result (Receiver::*handler)(Args...) const)
{
    return QObject::connect(sender, signal, receiver, guarded([receiver, handler](Args... args) {
                                (receiver->*handler)(std::forward<Args>(args)...);
                            }));
}

} // namespace drenolit::ui
