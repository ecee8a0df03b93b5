#include "shell/BaseController.h"
#include "shell/ServiceRegistry.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace pagora::shell;

namespace {

QStringList g_events;

// The name goes into every event, so "close x" tells which instance was closed when several of the
// same type exist.
class ProbeController : public Controller
{
    Q_OBJECT
public:
    explicit ProbeController(QString name = {})
        : name(std::move(name))
    {
    }
    void onInit() override { g_events << "init " + name; }
    void onReady() override { g_events << "ready " + name; }
    void onClose() override { g_events << "close " + name; }
    QString name;
};

// A second type, needed where a test wants two independent registry keys.
class OtherController : public BaseController
{
    Q_OBJECT
};

} // namespace

class RegistryTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ServiceRegistry::instance()->clear();
        g_events.clear();
    }

    // The registry takes ownership even of the instance it turns down: the second one is gone when
    // put returns, and its onInit never ran. onInit of the first runs inside put, while onReady
    // waits for the event loop, hence processEvents before the second comparison.
    void putKeepsExisting()
    {
        auto *registry = ServiceRegistry::instance();
        auto *first = registry->put(new ProbeController("first"));
        QPointer<ProbeController> second = new ProbeController("second");
        auto *returned = registry->put(second.data());
        QCOMPARE(returned, first);
        QVERIFY(second.isNull()); // dropped
        QCOMPARE(registry->find<ProbeController>(), first);
        QCOMPARE(g_events, QStringList({"init first"}));
        QCoreApplication::processEvents();
        QCOMPARE(g_events, QStringList({"init first", "ready first"}));
    }

    // A tag is part of the identity. A lookup without a tag must not fall back to a tagged
    // instance, so it finds nothing here.
    void tagsSeparateInstances()
    {
        auto *registry = ServiceRegistry::instance();
        auto *a = registry->put(new ProbeController("a"), "page-0");
        auto *b = registry->put(new ProbeController("b"), "page-1");
        QVERIFY(a != b);
        QCOMPARE(registry->find<ProbeController>("page-1"), b);
        QVERIFY(!registry->find<ProbeController>());
        QCOMPARE(registry->findByName("ProbeController", "page-0"), a);
    }

    void lazyPutMakesOnFirstFind()
    {
        auto *registry = ServiceRegistry::instance();
        int made = 0;
        // The counter is captured by reference, which works because the factory is called before
        // this function returns.
        registry->lazyPut<ProbeController>([&] {
            ++made;
            return new ProbeController("lazy");
        });
        QVERIFY(registry->isRegistered<ProbeController>());
        QCOMPARE(made, 0);
        auto *one = registry->find<ProbeController>();
        auto *two = registry->find<ProbeController>();
        QCOMPARE(made, 1);
        QCOMPARE(one, two);
    }

    // The registry remembers every instance it handed out under a "create" registration, so one
    // remove closes both.
    void createGivesNewInstancePerLookup()
    {
        auto *registry = ServiceRegistry::instance();
        registry->create<ProbeController>([] { return new ProbeController("made"); });
        auto *one = registry->find<ProbeController>();
        auto *two = registry->find<ProbeController>();
        QVERIFY(one && two);
        QVERIFY(one != two);
        QVERIFY(registry->remove<ProbeController>());
        QCOMPARE(g_events.count("close made"), 2);
    }

    // onClose runs inside remove and the lookup fails at once, but the deletion may come later, so
    // the test waits for it. A second remove finds nothing and returns false.
    void removeRunsOnCloseAndDeletes()
    {
        auto *registry = ServiceRegistry::instance();
        QPointer<ProbeController> c = registry->put(new ProbeController("x"));
        QVERIFY(registry->remove<ProbeController>());
        QVERIFY(g_events.contains("close x"));
        QVERIFY(!registry->find<ProbeController>());
        QTRY_VERIFY(c.isNull());
        QVERIFY(!registry->remove<ProbeController>());
    }

    // A screen that still shows a released controller keeps it until the screen itself is gone,
    // however long its exit takes; with two screens, until the last of them.
    void releasedControllerLivesAsLongAsItsScreens()
    {
        auto *registry = ServiceRegistry::instance();
        QPointer<ProbeController> c = registry->put(new ProbeController("held"));
        auto first = std::make_unique<QObject>();
        auto second = std::make_unique<QObject>();
        ServiceRegistry::keepWhile(c, first.get());
        ServiceRegistry::keepWhile(c, second.get());
        QVERIFY(registry->remove<ProbeController>());
        QVERIFY(g_events.contains("close held"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(c);
        first.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(c);
        second.reset();
        QTRY_VERIFY(c.isNull());
    }

    // A screen that goes before the release leaves nothing behind: the release deletes at once.
    void controllerWhoseScreenWentIsDeletedOnRelease()
    {
        auto *registry = ServiceRegistry::instance();
        QPointer<ProbeController> c = registry->put(new ProbeController("free"));
        ServiceRegistry::keepWhile(c, std::make_unique<QObject>().get());
        QVERIFY(registry->remove<ProbeController>());
        QTRY_VERIFY(c.isNull());
    }

    // remove returns false for two reasons: nothing is registered, or, as here, the instance is
    // permanent and stays.
    void permanentIsNotRemoved()
    {
        auto *registry = ServiceRegistry::instance();
        auto *c = registry->putPermanent(new OtherController);
        QVERIFY(!registry->remove<OtherController>());
        QCOMPARE(registry->find<OtherController>(), c);
    }

    // A scope may release only what it added itself. The OtherController was there before
    // recording began, so its key is not collected and release leaves it alone; otherwise a
    // leaving route would take a shared controller with it.
    void recordingCollectsNewKeysOnly()
    {
        auto *registry = ServiceRegistry::instance();
        registry->put(new OtherController);
        QStringList keys;
        registry->beginRecording(&keys);
        registry->put(new OtherController);           // already there: not this scope's
        registry->put(new ProbeController("scoped")); // new: this scope's
        registry->endRecording();
        QCOMPARE(keys, QStringList({ServiceRegistry::key<ProbeController>()}));
        registry->release(keys, 0);
        QVERIFY(!registry->isRegistered<ProbeController>());
        QVERIFY(registry->isRegistered<OtherController>());
    }

    // Setting the same value again must not emit, so two calls give one signal.
    void baseControllerFlagsNotify()
    {
        OtherController c;
        QSignalSpy loading(&c, &BaseController::isLoadingChanged);
        c.setIsLoading(true);
        c.setIsLoading(true);
        QCOMPARE(loading.count(), 1);
        QVERIFY(c.isLoading());
    }
};

QTEST_GUILESS_MAIN(RegistryTest)
#include "tst_registry.moc"
