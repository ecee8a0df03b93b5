#pragma once

namespace pagora::shell {

// The operating system the client runs on, for the few behaviours that differ by platform (the
// rating card and the version text on phones, analytics off on Windows and macOS). Tests may
// pretend to be another platform to reach those branches.
class Platform
{
public:
    enum class Kind { Linux, Windows, MacOS, Android, IOS };

    static Kind current();
    // Tests: pretend to run on `kind` until reset() is called.
    static void pretend(Kind kind);
    static void reset();

    static bool isPhone() { return current() == Kind::Android || current() == Kind::IOS; }
    static bool isAndroid() { return current() == Kind::Android; }
};

} // namespace pagora::shell
