#include "features/auth/SignInCompletion.h"

#include "core/LastingContext.h"
#include "shell/AccountController.h"
#include "shell/Routing.h"
#include "shell/ServiceRegistry.h"
#include "shell/Timers.h"
#include "shell/ToastModel.h"
#include "shell/Translate.h"
#include "storage/SecretStore.h"
#include "storage/SettingsStore.h"

#include <QPointer>

namespace pagora::auth {

void SignInCompletion::store(const shell::LoginModel &answer, const QString &phone)
{
    storage::SettingsStore *settings = storage::SettingsStore::instance();
    settings->setValue(QStringLiteral("Token"), answer.auth);
    const QJsonObject user = answer.user ? answer.user->toJson() : QJsonObject();
    if (answer.user)
        settings->setValue(QStringLiteral("UserInfo"), user.toVariantMap());
    if (auto *account = shell::ServiceRegistry::instance()->find<shell::AccountController>()) {
        QJsonObject response{{QStringLiteral("auth"), answer.auth}};
        if (answer.user)
            response.insert(QStringLiteral("user"), user);
        // The phone the service has on record wins over the one typed.
        const QString recorded = answer.user ? answer.user->phone : QString();
        account->setResInCache(response, recorded.isEmpty() ? phone : recorded);
    }
    tellWhenNotKept();
}

QString SignInCompletion::notKeptText()
{
    return QStringLiteral("ورود شما در این دستگاه ذخیره نشد؛ پس از بستن برنامه باید دوباره وارد شوید.");
}

void SignInCompletion::tellWhenNotKept()
{
    QPointer<storage::SecretStore> secrets(storage::SecretStore::instance());
    if (!secrets)
        return;
    // A keyring that holds on to the token (its prompt left open) would keep it nowhere if the
    // client were closed meanwhile: past the bound the owner-only file takes it.
    shell::Timers::instance()->singleShot(kKeyringWriteBoundMs, core::lastingContext(), [secrets] {
        if (secrets)
            secrets->abandonKeyring();
    });
    secrets->whenIdle().then(core::lastingContext(), [secrets] {
        if (!secrets || secrets->isKept(storage::SecretStore::kTokenKey))
            return;
        // After the welcome has gone: a second message while one shows would be dropped.
        shell::Timers::instance()->singleShot(shell::ToastModel::kDurationMs + kAfterWelcomeMs, core::lastingContext(),
                                              [] { shell::ToastModel::instance()->show(notKeptText()); });
    });
}

QColor SignInCompletion::welcomeColor()
{
    // The welcome comes as the orange splash runs again: on the usual orange it did not show.
    return QColor(0xFF212121);
}

void SignInCompletion::welcome()
{
    shell::ToastModel::instance()->show(shell::Translate::instance()->translate(QStringLiteral("Welcome")).toString(),
                                        welcomeColor());
}

void SignInCompletion::apply(const shell::LoginModel &answer, const QString &phone, const QVariantMap &returnTo)
{
    store(answer, phone);
    welcome();
    shell::Routing::afterSignIn(returnTo);
}

} // namespace pagora::auth
