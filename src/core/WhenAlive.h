#pragma once

#include "core/LastingContext.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPointer>

#include <type_traits>
#include <utility>

namespace pagora::core {

// Continues a future on the GUI thread for an object that may be gone by the time the answer
// arrives (a screen's controller, a page). `.then(receiver, …)` would leave the continuation to a
// destroyed context: Qt asserts in a Debug build and, in a Release build, skips it and cancels
// the returned future. Here the context is one that outlives every request (lastingContext());
// the continuation runs only while the receiver and the application exist, and the returned
// future always finishes (with a default value when it was skipped; cancelled when the request
// was). The receiver must live on the application's thread.
template <typename T, typename Fn>
auto whenAlive(QFuture<T> future, QObject *receiver, Fn fn)
{
    QPointer<QObject> guard(receiver);
    QObject *context = lastingContext();
    Q_ASSERT(!receiver || receiver->thread() == context->thread());
    if constexpr (std::is_void_v<T>) {
        using R = std::invoke_result_t<Fn &>;
        return future.then(context, [guard, fn = std::move(fn)]() mutable -> R {
            if (!guard || !QCoreApplication::instance()) {
                if constexpr (std::is_void_v<R>)
                    return;
                else
                    return R{};
            }
            return fn();
        });
    } else {
        using R = std::invoke_result_t<Fn &, T &>;
        return future.then(context, [guard, fn = std::move(fn)](T value) mutable -> R {
            if (!guard || !QCoreApplication::instance()) {
                if constexpr (std::is_void_v<R>)
                    return;
                else
                    return R{};
            }
            return fn(value);
        });
    }
}

} // namespace pagora::core
