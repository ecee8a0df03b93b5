/*
 * Removes the stored sign-in in widening steps: forgetReaderToken() drops the reader's token,
 * forgetToken() adds the settings and deleteAuthCollection() adds the "auth" records. Each starts
 * its removals at once and returns a future that finishes when the pending ones have, so a caller
 * that depends on them must wait for it.
 */
#include "shell/SignOut.h"

#include "shell/AccountController.h"
#include "shell/AuthController.h"
#include "shell/ServiceRegistry.h"
#include "storage/RecordStore.h"
#include "storage/SecretStore.h"
#include "storage/SettingsStore.h"

#include <QFuture>

namespace pagora::shell {

namespace {

QFuture<void> done()
{
    return QtFuture::makeReadyFuture();
}

} // namespace

QFuture<void> SignOut::forgetToken()
{
    QList<QFuture<void>> pending;
    if (storage::SettingsStore *settings = storage::SettingsStore::instance()) {
        // "Token" lives in the secret store: remove it there rather than keep an empty secret.
        settings->remove(storage::SecretStore::kTokenKey);
        settings->setValue(QStringLiteral("UserInfo"), QString());
        settings->setValue(QStringLiteral("Basket"), QString());
        // Drops the bool so that this future fits the list of void futures.
        pending.append(settings->flush().then([](bool) {}));
    }
    pending.append(forgetReaderToken());
    ServiceRegistry *registry = ServiceRegistry::instance();
    // Runs once the removals are requested, without waiting for them to reach the disk.
    if (auto *auth = registry->find<AuthController>())
        auth->checkToken();
    return QtFuture::whenAll(pending.begin(), pending.end()).then([](const QList<QFuture<void>> &) {});
}

QFuture<void> SignOut::forgetReaderToken()
{
    // Cleared first, and even without a secret store, so the token is no longer sent.
    if (auto *account = ServiceRegistry::instance()->find<AccountController>())
        account->setAuth(QString());
    storage::SecretStore *secrets = storage::SecretStore::instance();
    if (!secrets)
        return done();
    secrets->remove(storage::SecretStore::kAuthRecordKey);
    return secrets->whenIdle();
}

QFuture<void> SignOut::deleteAuthCollection()
{
    QList<QFuture<void>> pending{forgetToken()};
    if (auto *records = ServiceRegistry::instance()->find<storage::RecordStore>())
        pending.append(records->deleteCollection(AccountController::kAuthCollection).then([](bool) {}));
    return QtFuture::whenAll(pending.begin(), pending.end()).then([](const QList<QFuture<void>> &) {});
}

} // namespace pagora::shell
