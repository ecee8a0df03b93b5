#pragma once

#include "core/WhenAlive.h"

#include <QFuture>
#include <QObject>

#include <utility>

namespace pagora::shell {

// Runs fn(value) on the GUI thread once `future` finishes, but only while `owner` still lives; a
// dead owner's continuation does nothing (and gives a default value), and the future always
// finishes even when the controller that asked went with its route. See core::whenAlive.
template <typename T, typename Fn>
auto thenWhileAlive(QFuture<T> future, QObject *owner, Fn fn)
{
    return core::whenAlive(std::move(future), owner, std::move(fn));
}

} // namespace pagora::shell
