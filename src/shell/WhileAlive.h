#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QObject>
#include <QPointer>

#include <type_traits>

namespace pagora::shell {

// Runs fn(value) on the GUI thread once `future` finishes, but only while `owner` still lives; a
// dead owner's continuation does nothing (and gives a default value). The continuation's context
// is the application, which outlives every request, so the future always finishes even when the
// controller that asked went with its route.
template <typename T, typename Fn>
auto thenWhileAlive(QFuture<T> future, QObject *owner, Fn fn)
{
    using R = std::invoke_result_t<Fn, const T &>;
    return future.then(QCoreApplication::instance(),
                       [guard = QPointer<QObject>(owner), fn = std::move(fn)](const T &value) -> R {
                           if (!guard) {
                               if constexpr (std::is_void_v<R>)
                                   return;
                               else
                                   return R{};
                           }
                           return fn(value);
                       });
}

} // namespace pagora::shell
