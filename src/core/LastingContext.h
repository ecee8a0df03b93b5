#pragma once

#include <QObject>

namespace pagora::core {

// The context for continuations that run on the GUI thread whoever asked: an object of the
// application's thread that is never destroyed. The application object would do while it
// lives, but requests still pending when the process ends are cancelled after it is gone (a
// transport or a store torn down last), and a continuation whose context is gone asserts in a
// Debug build. A cancelled request runs none of its continuation's code.
QObject *lastingContext();

} // namespace pagora::core
