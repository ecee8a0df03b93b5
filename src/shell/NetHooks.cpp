#include "shell/NetHooks.h"

#include "net/ServiceContext.h"
#include "shell/AuthController.h"
#include "shell/Routing.h"
#include "shell/SettingController.h"
#include "shell/SignOut.h"
#include "shell/Tools.h"

#include <QPointer>

namespace pagora::shell {

void NetHooks::install(SettingController *settings, AuthController *auth)
{
    QPointer<SettingController> s(settings);
    // The sign-out below finds AuthController through the registry (SignOut), as every other
    // sign-out path does.
    Q_UNUSED(auth);
    net::ServiceContext &context = net::ServiceContext::instance();
    context.setTokenProvider([s] { return s ? s->token() : QString(); });
    context.setMacIdProvider([s] { return s ? s->macId() : QString(); });
    context.setTransientMessageHook([](const QString &text) { Tools::showDialog(QStringList{text}); });
    // A 400/401 answer: forget the sign-in everywhere it is kept (checkToken included), then
    // back to "/Home".
    context.setSignOutHook([] {
        SignOut::forgetToken();
        Routing::afterSignOut();
    });
}

} // namespace pagora::shell
