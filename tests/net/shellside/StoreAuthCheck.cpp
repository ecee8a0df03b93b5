/*
 * Runs the account use cases and one raw AuthApi request against a separately started store
 * process. initTestCase starts it and points the shared ServiceContext at it, with hooks that
 * record toasts and count sign-outs; init empties those records and the planted faults before each
 * case. A case then provokes an answer, waits for the Result and looks at both the Result and the
 * recorded side effects.
 */
#include "net/APIProvider.h"
#include "net/ServiceContext.h"
#include "net/failures/Failures.h"
#include "shell/auth/AuthApi.h"
#include "shell/auth/AuthUsecase.h"
#include "shell/device/DeviceUtil.h"
#include "storage/SettingsStore.h"
#include "support/StoreProcess.h"

#include <QTest>

using namespace pagora::shell;
using namespace pagora::net;
using pagora::test::StoreProcess;

namespace {
// Waits by running the event loop, which the network code needs in order to finish. After 20
// seconds qFatal ends the whole run, because result() on an unfinished future would block for
// good.
template <typename T>
T await(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        qFatal("request did not finish");
    return future.result();
}

// Fixed device data, so the MacId is worked out from known input and not from the machine that
// runs the test.
class WindowsBox : public DeviceInfoSource
{
public:
    Platform platform() const override { return Platform::windows; }
    QVariantMap deviceData() const override
    {
        return {{"numberOfCores", 4}, {"computerName", "TEST-PC"}, {"systemMemoryInMegabytes", 8192},
                {"deviceId", "{1234}"}, {"model", "Windows 11"}};
    }
};
} // namespace

// The account endpoints against the reference service.
class StoreAuthCheck : public QObject
{
    Q_OBJECT
    StoreProcess m_store;
    QStringList m_toasts;
    int m_signOuts = 0;

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so a machine without the service reports
        // skips and not failures.
        if (qEnvironmentVariableIsEmpty("PAGORA_STORE_BIN"))
            QSKIP("pagora-store is not built");
        QVERIFY2(m_store.start(), qPrintable(m_store.errorString()));
        auto &context = ServiceContext::instance();
        QVERIFY(context.setBaseAddress(m_store.baseUrl()));
        context.setClientKind("desktop");
        context.setTransientMessageHook([this](const QString &text) { m_toasts.append(text); });
        context.setSignOutHook([this] { ++m_signOuts; });
    }
    void init()
    {
        // QtTest calls init before each test function and each data row, so a check such as "one
        // toast" counts that case alone.
        m_toasts.clear();
        m_signOuts = 0;
        m_store.clearFaults();
    }

    void registersTheDevice()
    {
        const QString macId = DeviceUtil::genaretMacId(WindowsBox()).value("macId").toString();
        // The id is captured by value because the provider stays in the shared context after this
        // function returns.
        ServiceContext::instance().setMacIdProvider([macId] { return macId; });
        const auto result = await(AuthUsecase().devices({macId, "desktop", "desktop", "100", "Windows 11"}));
        QVERIFY(result.isOk());
        QCOMPARE(result.value().macId, macId);
        // What the settings keep under "DeviceModel" decodes again.
        QVERIFY(DeviceModel::fromJson(result.value().toJson()));
    }

    void versionStates_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("up to date") << "up to date";
        QTest::newRow("not required") << "not required";
        QTest::newRow("required") << "required";
    }

    void versionStates()
    {
        QFETCH(QString, state);
        QVERIFY(m_store.setVersionState(state));
        const auto result = await(AuthUsecase().version({"desktop", "100"}));
        QVERIFY(result.isOk());
        QCOMPARE(result.value().state, state);
        // Both update states must bring a text for the desktop; nothing is asked of the message
        // when the state is "up to date".
        if (state != "up to date")
            QVERIFY(!result.value().messageFor("desktop").isEmpty());
    }

    void signInAndWrongPassword()
    {
        AuthUsecase usecase;
        const auto ok = await(usecase.login({StoreProcess::demoPhoneNormalised(), StoreProcess::demoPassword()}));
        QVERIFY(ok.isOk());
        QVERIFY(!ok.value().auth.isEmpty());
        QVERIFY(ok.value().user.has_value());

        const auto wrong = await(usecase.login({StoreProcess::demoPhoneNormalised(), "not-the-password"}));
        QVERIFY(wrong.isFailure());
        // The failure carries no text of its own here: a caller that shows only message() shows
        // nothing, and the user reads the toast.
        QCOMPARE(wrong.failure().message(), QString());
        QCOMPARE(m_toasts.size(), 1); // the service's own wording, through the 422 mapping
    }

    void cutBodyIsAConnectionFailure()
    {
        QVERIFY(m_store.cutBody("get/version", 1));
        AuthApi api(AuthApiType::version);
        api.setQuery({{"type", "desktop"}, {"app_version", "100"}});
        const auto result = await(api.request());
        QVERIFY(result.isFailure());
        // Either type passes, since an unparsable body is reported as ServerFailure. What the case
        // rules out is a success built from half an answer.
        QVERIFY2(result.failure().is<ConnectionFailure>() || result.failure().is<ServerFailure>(),
                 qPrintable(result.failure().name()));
    }

    void forcedUnauthorizedSignsOut()
    {
        auto *settings = pagora::storage::SettingsStore::instance();
        // Planted first, so the empty value at the end shows that the 401 erased the token and not
        // that it was never there.
        settings->setValue("Token", "stale");
        QVERIFY(m_store.forceStatus("get/version", 401, 1));
        const auto result = await(AuthUsecase().version({"desktop", "100"}));
        QVERIFY(result.isFailure());
        QCOMPARE(m_signOuts, 1);
        QCOMPARE(settings->value("Token").toString(), QString());
    }
};

QTEST_GUILESS_MAIN(StoreAuthCheck)
#include "StoreAuthCheck.moc"
