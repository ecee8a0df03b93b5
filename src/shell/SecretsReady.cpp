#include "shell/SecretsReady.h"

#include "core/LastingContext.h"
#include "shell/Timers.h"
#include "storage/SecretStore.h"
#include "storage/SettingsStore.h"

#include <QPointer>
#include <QPromise>

#include <memory>
#include <utility>

namespace pagora::shell {

QFuture<void> SecretsReady::wait(QObject *context, int boundMs)
{
    storage::SettingsStore *settings = storage::SettingsStore::instance();
    if (!settings || !settings->secrets() || settings->isReady())
        return QtFuture::makeReadyFuture();

    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto finished = std::make_shared<bool>(false);
    auto timer = std::make_shared<int>(0);
    auto finish = [promise, finished, timer] {
        if (std::exchange(*finished, true))
            return;
        if (*timer)
            Timers::instance()->cancel(*timer);
        promise->finish();
    };
    QPointer<storage::SecretStore> secrets(settings->secrets());
    *timer = Timers::instance()->singleShot(boundMs, context, [secrets, finished, timer] {
        *timer = 0;
        // Giving up on the keyring lets the load finish from the file; whenReady() follows.
        if (!*finished && secrets)
            secrets->abandonKeyring();
    });
    // The waiting screen may be gone before the store is ready; the lasting context is not.
    settings->whenReady().then(core::lastingContext(), finish);
    return promise->future();
}

} // namespace pagora::shell
