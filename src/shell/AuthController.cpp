/*
 * Derives the signed-in flag from the stored "Token" and fetches the profile through a loader
 * installed from outside. A fetched profile is spread to the account controller and the settings
 * before profileChanged is emitted, so handlers find all three up to date.
 */
#include "shell/AuthController.h"

#include "core/WhenAlive.h"
#include "shell/AccountController.h"
#include "shell/ServiceRegistry.h"
#include "storage/SettingsStore.h"

namespace pagora::shell {

AuthController::AuthController(QObject *parent)
    : Controller(parent)
{
}

void AuthController::onInit()
{
    storage::SettingsStore *settings = storage::SettingsStore::instance();
    if (settings->isReady()) {
        checkToken();
        return;
    }
    // Gives a first answer from what the settings hold now; the check repeats once they are ready,
    // and isLoggedInChanged is emitted again only if the answer differs.
    checkToken();
    // The token comes from the secret store, which answers asynchronously.
    core::whenAlive(settings->whenReady(), this, [this] { checkToken(); });
}

void AuthController::setIsLoggedIn(bool loggedIn)
{
    if (m_isLoggedIn == loggedIn)
        return;
    m_isLoggedIn = loggedIn;
    emit isLoggedInChanged();
}

void AuthController::checkToken()
{
    const QVariant token = storage::SettingsStore::instance()->value(QStringLiteral("Token"));
    // The type is tested first because toString would turn a stored number such as 5 into
    // non-empty text and count it as a sign-in.
    setIsLoggedIn(token.typeId() == QMetaType::QString && !token.toString().isEmpty());
}

QFuture<bool> AuthController::getProfile(std::function<void()> onFailure)
{
    return fetchProfile([onFailure](const net::Failure &) {
        if (onFailure)
            onFailure();
    });
}

QFuture<bool> AuthController::fetchProfile(std::function<void(const net::Failure &)> onFailure)
{
    // Until a loader is installed, a call fails at once with a default Failure, and onFailure runs
    // before this method returns.
    if (!m_loader) {
        if (onFailure)
            onFailure(net::Failure());
        return QtFuture::makeReadyFuture(false);
    }
    return core::whenAlive(m_loader(), this, [this, onFailure](const net::Result<QJsonObject> &profile) {
        if (!profile.isOk()) {
            if (onFailure)
                onFailure(profile.failure());
            // The previous m_profile and the stored "UserInfo" stay as they were.
            return false;
        }
        m_profile = profile.value();
        if (auto *account = ServiceRegistry::instance()->find<AccountController>())
            account->setUser(m_profile);
        storage::SettingsStore::instance()->setValue(QStringLiteral("UserInfo"), m_profile.toVariantMap());
        emit profileChanged();
        return true;
    });
}

} // namespace pagora::shell
