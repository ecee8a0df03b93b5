#include "shell/NetHooks.h"

#include "net/ServiceContext.h"
#include "shell/AuthController.h"
#include "shell/Routing.h"
#include "shell/SettingController.h"
#include "shell/Tools.h"

#include <QPointer>

namespace pagora::shell {

void NetHooks::install(SettingController *settings, AuthController *auth)
{
    QPointer<SettingController> s(settings);
    QPointer<AuthController> a(auth);
    net::ServiceContext &context = net::ServiceContext::instance();
    context.setTokenProvider([s] { return s ? s->token() : QString(); });
    context.setMacIdProvider([s] { return s ? s->macId() : QString(); });
    context.setTransientMessageHook([](const QString &text) { Tools::showDialog(QStringList{text}); });
    context.setSignOutHook([a] {
        if (a)
            a->checkToken();
        Routing::afterSignOut();
    });
}

} // namespace pagora::shell
