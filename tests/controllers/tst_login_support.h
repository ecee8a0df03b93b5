#pragma once

// Shared set-up of the sign-in and splash controller tests: a real pagora-store, fresh settings
// and record stores, the start-up controllers, the route table, and virtual time.

#include "virtual_wait.h"

#include "app/composition/AppPages.h"
#include "features/profile/ProfileRepositoryImp.h"
#include "net/Api.h"
#include "net/BaseClient.h"
#include "net/ServiceContext.h"
#include "shell/AccountController.h"
#include "shell/AuthController.h"
#include "shell/Navigator.h"
#include "shell/NetHooks.h"
#include "shell/ServiceRegistry.h"
#include "shell/SettingController.h"
#include "shell/ToastModel.h"
#include "shell/auth/AuthRepository.h"
#include "shell/Translate.h"
#include "shell/VirtualTimers.h"
#include "storage/RecordStore.h"
#include "storage/SettingsStore.h"
#include "support/StoreProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace pagora::test {

// Keeps every request of the sign-in forms unanswered until the test answers it: the screen that
// asked can be closed while its request is on the way.
class HeldAuthRepository : public shell::AuthRepository
{
public:
    QPromise<net::Result<shell::LoginModel>> signInAnswer;
    QPromise<net::Result<shell::PhoneVerificationModel>> codeAnswer;
    QPromise<net::Result<shell::DeviceModel>> deviceAnswer;
    QPromise<net::Result<shell::VersionModel>> versionAnswer;
    int asked = 0;

    QFuture<net::Result<shell::LoginModel>> login(const shell::LoginCommand &) override { return held(signInAnswer); }
    QFuture<net::Result<shell::LoginModel>> register_(const shell::RegisterCommand &) override { return held(signInAnswer); }
    QFuture<net::Result<shell::PhoneVerificationModel>> phoneVerification(const shell::ForgotPasswordCommand &) override
    {
        return held(codeAnswer);
    }
    QFuture<net::Result<shell::LoginModel>> forgotPassword(const shell::ForgotPasswordCommand &) override
    {
        return held(signInAnswer);
    }
    QFuture<net::Result<shell::DeviceModel>> devices(const shell::DeviceModelCommand &) override { return held(deviceAnswer); }
    QFuture<net::Result<shell::VersionModel>> version(const shell::VersionCommand &) override { return held(versionAnswer); }

    // Every held request answers now, with a broken connection.
    void answerAll()
    {
        answer(signInAnswer);
        answer(codeAnswer);
        answer(deviceAnswer);
        answer(versionAnswer);
    }

private:
    template <typename T> QFuture<T> held(QPromise<T> &promise)
    {
        ++asked;
        promise.start();
        return promise.future();
    }
    template <typename T> static void answer(QPromise<T> &promise)
    {
        if (promise.future().isStarted() && !promise.future().isFinished()) {
            promise.addResult(T(net::Failure(net::Failure::Kind::Connection, QStringLiteral("held"))));
            promise.finish();
        }
    }
};

class AuthFixture
{
public:
    static constexpr int kRouteReleaseDelayMs = 600;

    std::unique_ptr<StoreProcess> store;
    std::unique_ptr<QTemporaryDir> dataDir;
    std::unique_ptr<shell::VirtualTimers> timers;
    std::unique_ptr<storage::SettingsStore> settings;
    std::unique_ptr<QTemporaryDir> fallbackDir;
    storage::RecordStore *records = nullptr;
    QStringList toasts;
    QMetaObject::Connection toastConnection;
    // Routes whose binding the tests keep (the others are screens of other features).
    QStringList ownRoutes{QStringLiteral("/"), QStringLiteral("/Login"), QStringLiteral("/Register"),
                          QStringLiteral("/ForgotPassword"), QStringLiteral("/OTP"), QStringLiteral("/Intro")};

    bool startStore(const QStringList &args = {})
    {
        fallbackDir = std::make_unique<QTemporaryDir>();
        qputenv("PAGORA_DATA_DIR", fallbackDir->path().toUtf8());
        store = std::make_unique<StoreProcess>();
        if (!store->start(args))
            return false;
        net::ServiceContext::instance().setBaseAddress(store->baseUrl());
        // Covers come from the service itself, as in the client's default set-up.
        net::ServiceContext::instance().setImageBase(store->baseUrl());
        shell::Translate::instance()->load(QStringLiteral("fa"));
        return true;
    }

    // A fresh device for one test: empty settings and records, the start-up controllers, the
    // route table, virtual time.
    void beginTest(const std::function<void()> &beforeControllers = {})
    {
        dataDir = std::make_unique<QTemporaryDir>();
        timers = std::make_unique<shell::VirtualTimers>();
        shell::Timers::setInstance(timers.get());
        settings = std::make_unique<storage::SettingsStore>();
        storage::SettingsStore::setInstance(settings.get());
        if (beforeControllers)
            beforeControllers();

        shell::ServiceRegistry *registry = shell::ServiceRegistry::instance();
        records = new storage::RecordStore;
        records->registerDefaultCodecs();
        records->open(dataDir->path());
        registry->putPermanent(records);
        auto *settingController = registry->putPermanent(new shell::SettingController);
        auto *auth = registry->putPermanent(new shell::AuthController);
        registry->putPermanent(new shell::AccountController);
        shell::NetHooks::install(settingController, auth);
        auth->setProfileLoader(profile::ProfileRepositoryImp::profileLoader());

        QList<shell::RouteDefinition> routes = app::AppPages::pages();
        for (shell::RouteDefinition &route : routes) {
            if (!ownRoutes.contains(route.name))
                route.binding = {};
        }
        shell::Navigator::instance()->clear();
        shell::Navigator::instance()->setRoutes(routes);
        // As in the client: a left route's controllers go a little later (in virtual time here),
        // so answers already on their way still reach them.
        shell::Navigator::instance()->setReleaseDelayMs(kRouteReleaseDelayMs);

        toasts.clear();
        toastConnection = QObject::connect(shell::ToastModel::instance(), &shell::ToastModel::changed,
                                           shell::ToastModel::instance(), [this] {
                                               if (shell::ToastModel::instance()->isVisible())
                                                   toasts.append(shell::ToastModel::instance()->text());
                                           });
    }

    void endTest()
    {
        QObject::disconnect(toastConnection);
        shell::Navigator::instance()->clear();
        // The routes' controllers go after the release delay, on the virtual clock: let it pass
        // before that clock goes, or a controller still waiting for an answer (the splash that a
        // sign-in restarts) outlives its test and moves the next test's screens.
        timers->advance(kRouteReleaseDelayMs);
        if (records)
            records->waitForIdle();
        shell::ServiceRegistry::instance()->clear();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        records = nullptr;
        storage::SettingsStore::setInstance(nullptr);
        settings.reset();
        shell::Timers::setInstance(nullptr);
        timers.reset();
        dataDir.reset();
        // What a test may have changed, put back here so a failed wait cannot leave it behind
        // for the tests after it.
        net::ServiceContext::instance().setIdleTimeoutMs(net::ServiceContext::kDefaultIdleTimeoutMs);
        if (store) {
            store->clearFaults();
            net::ServiceContext::instance().setBaseAddress(store->baseUrl());
        }
    }

    // Lets real I/O run and moves virtual time in 10 ms steps until the condition holds or the
    // virtual budget is spent.
    bool waitFor(const std::function<bool()> &condition, int virtualBudgetMs = 5000)
    {
        return waitInVirtualTime(*timers, condition, virtualBudgetMs);
    }

    // Waits for real I/O only (virtual time stands still).
    bool settle(const std::function<bool()> &condition, int wallMs = 15000)
    {
        return waitForRealIo(condition, wallMs);
    }

    // Lets pending I/O finish without moving the clock (for "nothing happens" checks).
    void drain(int wallMs = 300)
    {
        QElapsedTimer wall;
        wall.start();
        while (wall.elapsed() < wallMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QTest::qWait(2);
        }
    }

    QStringList routeNames() const { return shell::Navigator::instance()->stackNames(); }
    QString currentRoute() const { return shell::Navigator::instance()->currentRoute(); }
    QString token() const { return storage::SettingsStore::instance()->value(QStringLiteral("Token")).toString(); }
};

} // namespace pagora::test
