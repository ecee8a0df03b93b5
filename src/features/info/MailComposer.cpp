/*
 * Returns the composer given to setInstance(), or a function-local static XdgEmailComposer while
 * none is set, so instance() does not return null.
 */
#include "features/info/MailComposer.h"

#include "features/info/XdgEmailComposer.h"

namespace pagora::info {

namespace {

MailComposer *&installed()
{
    static MailComposer *composer = nullptr;
    return composer;
}

} // namespace

MailComposer *MailComposer::instance()
{
    static XdgEmailComposer system;
    return installed() ? installed() : &system;
}

void MailComposer::setInstance(MailComposer *composer)
{
    installed() = composer;
}

} // namespace pagora::info
