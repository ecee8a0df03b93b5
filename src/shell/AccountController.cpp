/*
 * Keeps the account state that screens bind to and mirrors the sign-in token into the
 * Authorization header of net::Api. A sign-in answer enters through setResInCache, which stores it
 * and then applies it through setAuth and setUser; a later start takes the token back from the
 * secret store. The setters of numbers and flags signal only a real change, while setUser and
 * setLibrary signal on every call.
 */
#include "shell/AccountController.h"

#include "net/Api.h"
#include "shell/ClientConfig.h"
#include "shell/ConnectionController.h"
#include "shell/ServiceRegistry.h"
#include "storage/RecordStore.h"
#include "storage/SecretStore.h"

#include <QTextStream>

namespace pagora::shell {

AccountController::AccountController(QObject *parent)
    : Controller(parent)
{
}

void AccountController::onInit()
{
    // Marked connected before it is registered, so whoever finds it in the registry never sees the
    // initial state. connectionStat is a CONSTANT property that QML does not read again, so
    // m_connection must be set before the first binding.
    auto *connection = new ConnectionController;
    connection->setIsConnected(true);
    m_connection = ServiceRegistry::instance()->put(connection);
}

QString AccountController::url() const
{
    return ClientConfig::current().serviceUrl();
}

storage::RecordStore *AccountController::store() const
{
    return ServiceRegistry::instance()->find<storage::RecordStore>();
}

void AccountController::setToastCount(int count)
{
    // The count starts at -1, so a first call with 0 still emits.
    if (m_toastCount == count)
        return;
    m_toastCount = count;
    emit toastCountChanged();
}

QVariantList AccountController::libraryList() const
{
    QVariantList list;
    for (const records::LibraryBookModel &book : m_library)
        list.append(QVariant::fromValue(book));
    return list;
}

void AccountController::setCurrentBookIndex(int index)
{
    if (m_currentBookIndex == index)
        return;
    m_currentBookIndex = index;
    emit currentBookIndexChanged();
}

void AccountController::setPreviewFlag(bool flag)
{
    if (m_previewFlag == flag)
        return;
    m_previewFlag = flag;
    emit previewFlagChanged();
}

void AccountController::setAuth(const QString &token)
{
    // The header is updated before the equality check, so repeating the current token still puts
    // back a header that was lost. An empty token removes the entry instead of leaving a blank
    // one.
    if (token.isEmpty())
        net::Api::headers().remove(QStringLiteral("Authorization"));
    else
        net::Api::headers().insert(QStringLiteral("Authorization"), token);
    if (m_authToken == token)
        return;
    m_authToken = token;
    emit authTokenChanged();
}

void AccountController::setUser(const QVariantMap &user)
{
    m_user = user;
    // Handlers of this signal still read the previous userTitle, which changes only below.
    emit userChanged();
    const QString title = user.value(QStringLiteral("title")).toString();
    if (m_userTitle != title) {
        m_userTitle = title;
        emit userTitleChanged();
    }
}

void AccountController::setLibrary(const QList<records::LibraryBookModel> &library)
{
    m_library = library;
    emit libraryChanged();
}

void AccountController::updateLocation(int index)
{
    if (m_location == index)
        return;
    m_location = index;
    emit locationChanged();
}

void AccountController::getUserFromCache()
{
    storage::SecretStore *secrets = storage::SecretStore::instance();
    const QString token = secrets ? secrets->value(storage::SecretStore::kAuthRecordKey) : QString();
    // Returning before setAuth leaves a token already in use untouched; readUserFromCache passes
    // the empty text on and so clears it.
    if (token.isEmpty()) {
        QTextStream(stdout) << "actual login" << Qt::endl;
        return;
    }
    setAuth(token);
}

QString AccountController::readUserFromCache()
{
    storage::SecretStore *secrets = storage::SecretStore::instance();
    const QString token = secrets ? secrets->value(storage::SecretStore::kAuthRecordKey) : QString();
    setAuth(token);
    return token;
}

void AccountController::setResInCache(const QJsonObject &response, const QString &phone)
{
    const QJsonObject user = response.value(QStringLiteral("user")).toObject();
    const QString auth = response.value(QStringLiteral("auth")).toString();
    if (storage::SecretStore *secrets = storage::SecretStore::instance())
        secrets->setValue(storage::SecretStore::kAuthRecordKey, auth);
    if (storage::RecordStore *records = store()) {
        storage::RecordCollection box = records->collection(kAuthCollection);
        box.put(QStringLiteral("user"), user.toVariantMap());
        box.put(QStringLiteral("phone"), phone);
    }
    setAuth(auth);
    setUser(user);
    // Reads the stored token back. If it equals the one just applied, setAuth emits nothing more;
    // if it is empty, only the line is printed.
    getUserFromCache();
}

QObject *AccountController::getReaderControllerByPreviewFlag() const
{
    // Looked up by a fixed name; m_previewFlag is not consulted.
    return ServiceRegistry::instance()->findByName(QStringLiteral("ReaderController"));
}

} // namespace pagora::shell
