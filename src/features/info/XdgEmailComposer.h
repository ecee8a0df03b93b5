#pragma once

#include "features/info/MailComposer.h"

namespace pagora::info {

// The mail program of a Linux desktop through "xdg-email". Each part of the message goes as its
// own argument (no shell), so no text typed into the form can become a command.
class XdgEmailComposer : public MailComposer
{
public:
    QFuture<bool> compose(const MailMessage &message) override;

    // The arguments given to xdg-email for the message.
    static QStringList arguments(const MailMessage &message);
};

} // namespace pagora::info
