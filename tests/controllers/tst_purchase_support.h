#pragma once

// Shared set-up of the purchase tests: the sign-in fixture's device and store, signed in as the
// demo user, with helpers that talk to the service directly (to arrange a basket) and a browser
// that records the pages it was asked to open.

#include "tst_login_support.h"

#include "support/RecordingBrowser.h"
#include "shell/ShopState.h"
#include "shell/cart/ShoppingCartRepositoryImp.h"
#include "support/MiniHttpServer.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace pagora::test {

class PurchaseFixture : public AuthFixture
{
public:
    RecordingBrowser browser;
    QString authToken;

    bool startSignedIn()
    {
        if (!startStore())
            return false;
        authToken = store->signInDemo();
        return !authToken.isEmpty();
    }

    // A fresh device signed in as the demo user, with the recording browser.
    void beginSignedIn()
    {
        beginTest();
        storage::SettingsStore::instance()->setValue(QStringLiteral("Token"), authToken);
        shell::Browser::setInstance(&browser);
        browser.opened.clear();
        shell::ShopState::instance()->setBasketCount(0);
    }

    void endSignedIn()
    {
        shell::Browser::setInstance(nullptr);
        endTest();
    }

    // A request to the store as the demo user, outside the client; the answer's body (empty on
    // failure). *status gets the HTTP status.
    QByteArray call(const QByteArray &method, const QString &path, const QByteArray &body = {}, int *status = nullptr,
                    QByteArray *location = nullptr)
    {
        QNetworkAccessManager nam;
        nam.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        QNetworkRequest request(QUrl(store->baseUrl() + path));
        request.setRawHeader("authorization", authToken.toUtf8());
        request.setRawHeader("MacId", "test-device");
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply *reply = nam.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        loop.exec();
        if (status)
            *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (location)
            *location = reply->rawHeader("Location");
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        return answer;
    }

    QJsonObject callJson(const QByteArray &method, const QString &path, const QJsonObject &body = {})
    {
        const QByteArray bytes = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
        return QJsonDocument::fromJson(call(method, path, bytes)).object();
    }

    // Empties the demo user's open basket on the service.
    void clearBasket()
    {
        const QJsonObject basket = callJson("GET", QStringLiteral("/api/shopping-cart"));
        for (const QJsonValue &order : basket.value(QLatin1String("orders")).toArray())
            call("POST", QStringLiteral("/api/shopping-cart/remove/") + order[QLatin1String("token")].toString(), "{}");
    }

    // The demo user's library: book token → entry.
    QList<QJsonObject> library()
    {
        QList<QJsonObject> out;
        for (const QJsonValue &v : callJson("GET", QStringLiteral("/api/library")).value(QLatin1String("data")).toArray())
            out.append(v.toObject());
        return out;
    }

    // A book the demo user may buy as an e-book (a rental, not owned for good), and one owned for
    // good (only its printed copy can be bought).
    QString rentedBookToken()
    {
        for (const QJsonObject &entry : library()) {
            if (entry.contains(QLatin1String("expire_at")))
                return entry[QLatin1String("book")][QLatin1String("token")].toString();
        }
        return {};
    }
    QString ownedBookToken()
    {
        for (const QJsonObject &entry : library()) {
            if (!entry.contains(QLatin1String("expire_at")))
                return entry[QLatin1String("book")][QLatin1String("token")].toString();
        }
        return {};
    }

    // Puts one line in the basket through the service.
    bool addLine(const QString &kind, const QString &bookToken)
    {
        const QJsonObject answer = callJson("POST", QStringLiteral("/api/shopping-cart/add"),
                                            shell::ShoppingCartRepositoryImp::addToBasketBody(kind, bookToken));
        return !answer.value(QLatin1String("orders")).toArray().isEmpty();
    }

    // Sets the signed-in profile the checkout reads.
    void setProfile(const QJsonObject &profile)
    {
        auto *auth = shell::ServiceRegistry::instance()->find<shell::AuthController>();
        auth->setProfileLoader([profile] { return QtFuture::makeReadyFuture(net::Result<QJsonObject>::ok(profile)); });
        auto done = auth->getProfile();
        waitFor([&] { return done.isFinished(); });
    }
};

// A profile with the given shipping details; an empty text leaves the detail out.
inline QJsonObject profileWith(const QString &city, const QString &address, const QString &postal)
{
    QJsonObject profile{{QStringLiteral("title"), QStringLiteral("سارا احمدی")}};
    if (!address.isNull())
        profile.insert(QStringLiteral("address"), address);
    if (!postal.isNull())
        profile.insert(QStringLiteral("postal_code"), postal);
    if (!city.isNull())
        profile.insert(QStringLiteral("user"),
                       QJsonObject{{QStringLiteral("city"), QJsonObject{{QStringLiteral("title"), city}}}});
    return profile;
}

} // namespace pagora::test
