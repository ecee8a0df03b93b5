#pragma once

// Shared set-up of the reader controller tests: a signed-in account against a real pagora-store,
// a fresh local record store, and virtual time.

#include "virtual_wait.h"

#include "features/download/DownloadController.h"
#include "features/reader/ReaderAccount.h"
#include "features/reader/ReaderController.h"
#include "features/reader/opening/ReaderOpening.h"
#include "features/reader/opening/ReaderStore.h"
#include "net/Api.h"
#include "net/ServiceContext.h"
#include "shell/ServiceRegistry.h"
#include "shell/VirtualTimers.h"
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

// Plain blocking HTTP for test set-up only (sign-in, library list).
inline QJsonDocument fetchJson(const QString &url, const QByteArray &verb = "GET", const QByteArray &body = {},
                               const QString &token = {})
{
    static QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    if (!token.isEmpty())
        request.setRawHeader("authorization", token.toUtf8());
    QNetworkReply *reply = manager.sendCustomRequest(request, verb, body);
    QSignalSpy done(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        done.wait(15000);
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    reply->deleteLater();
    return doc;
}

class ReaderFixture
{
public:
    std::unique_ptr<StoreProcess> store;
    QString token;
    QList<QJsonObject> library;
    std::unique_ptr<QTemporaryDir> dataDir;
    std::unique_ptr<shell::VirtualTimers> timers;

    std::unique_ptr<QTemporaryDir> fallbackDir;

    bool start()
    {
        // Nothing a test does may reach the user's own data folder.
        fallbackDir = std::make_unique<QTemporaryDir>();
        qputenv("PAGORA_DATA_DIR", fallbackDir->path().toUtf8());
        store = std::make_unique<StoreProcess>();
        if (!store->start())
            return false;
        net::ServiceContext::instance().setBaseAddress(store->baseUrl());
        token = store->signInDemo();
        if (token.isEmpty())
            return false;
        const QString t = token;
        net::ServiceContext::instance().setTokenProvider([t] { return t; });
        net::ServiceContext::instance().setMacIdProvider([] { return QStringLiteral("test-device"); });
        net::Api::setCookie(token);
        const QJsonDocument list = fetchJson(store->baseUrl() + QStringLiteral("/api/library"), "GET", {}, token);
        const QJsonArray array = list.isArray() ? list.array() : list.object().value(QStringLiteral("data")).toArray();
        for (const QJsonValue &v : array)
            library.append(v.toObject());
        return !library.isEmpty();
    }

    // A fresh local store and clock for one test.
    void beginTest()
    {
        dataDir = std::make_unique<QTemporaryDir>();
        reader::ReaderStore::instance()->openAt(dataDir->path());
        timers = std::make_unique<shell::VirtualTimers>();
        shell::Timers::setInstance(timers.get());
        reader::ReaderAccount::instance()->reset();
        reader::ReaderAccount::instance()->setLibrary(library);
        // As at start-up: the one page fetcher of the run.
        shell::ServiceRegistry::instance()->putPermanent<shell::PageImageFetcher>(new download::DownloadController);
    }

    void endTest()
    {
        shell::ServiceRegistry::instance()->clear();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        reader::ReaderStore::instance()->holdRemainingPages(std::nullopt);
        reader::ReaderStore::instance()->closeAll();
        shell::Timers::setInstance(nullptr);
        timers.reset();
        dataDir.reset();
    }

    // Lets real I/O run and moves virtual time in 10 ms steps until the condition holds or the
    // virtual budget is spent.
    bool waitFor(const std::function<bool()> &condition, int virtualBudgetMs = 5000)
    {
        return waitInVirtualTime(*timers, condition, virtualBudgetMs);
    }

    // Moves virtual time by ms, letting real I/O through on the way.
    void pump(int ms)
    {
        for (int spent = 0; spent < ms; spent += 10) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            timers->advance(std::min(10, ms - spent));
        }
        QCoreApplication::processEvents();
    }

    // Waits for real I/O only (virtual time stands still).
    bool settle(const std::function<bool()> &condition, int wallMs = 15000)
    {
        return waitForRealIo(condition, wallMs);
    }

    reader::ReaderController *openBook(const QJsonObject &entry)
    {
        auto *reader = new reader::ReaderController();
        reader->setRouteArguments({{QStringLiteral("book"), entry.toVariantMap()}});
        shell::ServiceRegistry::instance()->put(reader);
        reader->runInit();
        reader->runReady();
        return reader;
    }

    void closeBook()
    {
        shell::ServiceRegistry::instance()->remove<reader::ReaderController>();
        QCoreApplication::processEvents();
    }

    static QString bookToken(const QJsonObject &entry) { return reader::ReaderAccount::bookToken(entry); }
};

} // namespace pagora::test
