/*
 * Answers which operating system the client runs on: the one fixed at compile time, unless
 * pretend() has stored another in a process-wide optional that reset() empties.
 */
#include "shell/Platform.h"

#include <QtGlobal>

#include <optional>

namespace pagora::shell {

namespace {

std::optional<Platform::Kind> &pretended()
{
    static std::optional<Platform::Kind> kind;
    return kind;
}

constexpr Platform::Kind built()
{
#if defined(Q_OS_ANDROID)
    return Platform::Kind::Android;
#elif defined(Q_OS_IOS)
    return Platform::Kind::IOS;
#elif defined(Q_OS_WIN)
    return Platform::Kind::Windows;
#elif defined(Q_OS_MACOS)
    return Platform::Kind::MacOS;
#else
    // Linux also stands for every target that none of the tests above match.
    return Platform::Kind::Linux;
#endif
}

} // namespace

Platform::Kind Platform::current()
{
    return pretended().value_or(built());
}

void Platform::pretend(Kind kind)
{
    pretended() = kind;
}

void Platform::reset()
{
    pretended().reset();
}

} // namespace pagora::shell
