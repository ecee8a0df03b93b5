#pragma once

#include "features/info/MailMessage.h"

#include <QFuture>

namespace pagora::info {

// The system's mail program, outside the client. The contact form hands its message here; tests
// put a recorder in its place.
class MailComposer
{
public:
    virtual ~MailComposer() = default;

    // Opens the mail program with the message; finishes with true once the program took it,
    // false when there is no mail program or it refused.
    virtual QFuture<bool> compose(const MailMessage &message) = 0;

    // The composer in use: the system's unless a test installed another (not owned).
    static MailComposer *instance();
    // nullptr restores the system's.
    static void setInstance(MailComposer *composer);
};

} // namespace pagora::info
