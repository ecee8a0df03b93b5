/*
 * Runs controllers against a real server process while their timers follow a virtual clock.
 * start() comes first, because it brings up the server, signs in and points the process-wide
 * service context at it. beginTest() and endTest() then bracket each test, filling and emptying
 * the singletons the controllers rely on. In between, a test waits with waitFor() when timers have
 * to fire and with settle() when only sockets have to answer, and it looks at the service directly
 * through the blocking fetch().
 */
#pragma once

// Shared set-up of the store screens' controller tests (book page, store search, bookmarks): a
// real pagora-store with the demo account signed in, the account controller, the route table
// (without bindings: the tests watch where the client goes, not the next screen), the transient
// messages seen, and virtual time.

#include "virtual_wait.h"

#include "app/composition/AppPages.h"
#include "net/ServiceContext.h"
#include "records/LibraryBookModel.h"
#include "shell/AccountController.h"
#include "shell/Navigator.h"
#include "shell/ServiceRegistry.h"
#include "shell/ToastModel.h"
#include "shell/Translate.h"
#include "shell/VirtualTimers.h"
#include "support/Await.h"
#include "support/StoreProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace pagora::test {

class StoreFixture
{
public:
    std::unique_ptr<StoreProcess> store;
    std::unique_ptr<QTemporaryDir> fallbackDir;
    std::unique_ptr<shell::VirtualTimers> timers;
    QString token;
    QStringList toasts;
    QMetaObject::Connection toastConnection;

    bool start(const QStringList &args = {})
    {
        // The variable is set before the server and the controllers exist, so whatever reads it
        // later finds a temporary directory, which is deleted together with its QTemporaryDir.
        fallbackDir = std::make_unique<QTemporaryDir>();
        qputenv("PAGORA_DATA_DIR", fallbackDir->path().toUtf8());
        store = std::make_unique<StoreProcess>();
        if (!store->start(args))
            return false;
        net::ServiceContext::instance().setBaseAddress(store->baseUrl());
        token = store->signInDemo();
        if (token.isEmpty())
            return false;
        // The provider captures a copy of the token instead of this, so it stays valid after the
        // fixture is gone, but a later change of the member does not reach it.
        const QString t = token;
        net::ServiceContext::instance().setTokenProvider([t] { return t; });
        net::ServiceContext::instance().setMacIdProvider([] { return QStringLiteral("test-device"); });
        shell::Translate::instance()->load(QStringLiteral("fa"));
        return true;
    }

    // The virtual timers are installed before the account controller is created, so a timer it
    // asks for at once already runs on the virtual clock.
    void beginTest()
    {
        timers = std::make_unique<shell::VirtualTimers>();
        shell::Timers::setInstance(timers.get());
        shell::ServiceRegistry::instance()->putPermanent(new shell::AccountController);
        QList<shell::RouteDefinition> routes = app::AppPages::pages();
        for (shell::RouteDefinition &route : routes)
            route = shell::RouteDefinition{route.name, route.screen, {}};
        shell::Navigator::instance()->clear();
        shell::Navigator::instance()->setRoutes(routes);
        shell::Navigator::instance()->pushNamed(QStringLiteral("/Home"));
        toasts.clear();
        // The connection lives as long as the model while the lambda writes to this object, so
        // endTest() must cut it. It is made last, so nothing shown during set-up is recorded.
        toastConnection = QObject::connect(shell::ToastModel::instance(), &shell::ToastModel::changed,
                                           shell::ToastModel::instance(), [this] {
                                               if (shell::ToastModel::instance()->isVisible())
                                                   toasts.append(shell::ToastModel::instance()->text().trimmed());
                                           });
    }

    void endTest()
    {
        // Cut first, so that advancing the clock below adds nothing to toasts.
        QObject::disconnect(toastConnection);
        // Let a message still on screen go, so the next test can show its own.
        if (timers)
            timers->advance(5000);
        shell::Navigator::instance()->clear();
        shell::ServiceRegistry::instance()->clear();
        QCoreApplication::processEvents();
        // Objects released with deleteLater() are destroyed here, while the virtual timers they
        // may still use exist; the clock is detached and freed only afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell::Timers::setInstance(nullptr);
        timers.reset();
        if (store)
            store->clearFaults();
    }

    // Needs beginTest() to have created the timers. The clock moves 10 ms a round, so the default
    // budget allows 500 steps.
    bool waitFor(const std::function<bool()> &condition, int virtualBudgetMs = 5000)
    {
        return waitInVirtualTime(*timers, condition, virtualBudgetMs);
    }

    bool settle(const std::function<bool()> &condition, int wallMs = 15000)
    {
        return waitForRealIo(condition, wallMs);
    }

    // Plain blocking HTTP for set-up and checks (the catalogue, the marks on the service).
    QJsonDocument fetch(const QString &path, const QByteArray &verb = "GET", const QByteArray &body = {})
    {
        static QNetworkAccessManager manager;
        QNetworkRequest request{QUrl(store->baseUrl() + path)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("authorization", token.toUtf8());
        QNetworkReply *reply = manager.sendCustomRequest(request, verb, body);
        QSignalSpy done(reply, &QNetworkReply::finished);
        // A reply that is already finished will not signal again, and waiting for it would cost
        // the full 15 seconds.
        if (!reply->isFinished())
            done.wait(15000);
        // The HTTP status is not looked at; an empty or non-JSON body gives a null document, which
        // catalogue() and library() turn into an empty list.
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
        reply->deleteLater();
        return doc;
    }

    // The tokens of every book of the catalogue (through the search, which matches all for "").
    QList<QJsonObject> catalogue()
    {
        QList<QJsonObject> books;
        const QJsonObject page = fetch(QStringLiteral("/api/search/book/fast?q=&pagination=100")).object();
        for (const QJsonValue &entry : page.value(QStringLiteral("data")).toArray())
            books.append(entry.toObject().value(QStringLiteral("data")).toObject());
        return books;
    }

    QJsonArray library()
    {
        const QJsonDocument doc = fetch(QStringLiteral("/api/library"));
        // Accepts both a bare array and an object that wraps the array in "data".
        return doc.isArray() ? doc.array() : doc.object().value(QStringLiteral("data")).toArray();
    }

    QString currentRoute() const { return shell::Navigator::instance()->currentRoute(); }
    QVariantMap currentArguments() const { return shell::Navigator::instance()->currentArguments(); }
};

} // namespace pagora::test
