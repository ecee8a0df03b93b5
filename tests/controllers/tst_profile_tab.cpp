// The profile tab's controller against pagora-store: figures, basket badge, the rating schedule,
// sign-out and pull to refresh.

#include "tst_profile_support.h"

#include "features/profile/ProfileBindings.h"
#include "features/profile/ProfileRepositoryImp.h"
#include "features/profile/ProfileTabController.h"
#include "net/failures/ServerFailure.h"
#include "shell/Platform.h"

#include <QPromise>
#include <QSignalSpy>

using namespace pagora;
using profile::ProfileExtraModel;
using profile::ProfileTabController;

namespace {

// The figures answered by the test: every request waits until answer() or fail().
class ScriptedExtra : public profile::ProfileRepositoryImp
{
public:
    // Each call puts a fresh promise in pending, so answer() and fail() speak to the latest
    // request. The promise is started but left unfinished, which holds the controller in its
    // loading state for as long as the test wants.
    QFuture<net::Result<ProfileExtraModel>> getProfileExtra() override
    {
        pending = std::make_shared<QPromise<net::Result<ProfileExtraModel>>>();
        pending->start();
        ++requests;
        return pending->future();
    }
    // Needs a request to have been made first: pending is null until getProfileExtra() has run
    // once. The other figures are fixed, since the tests vary the basket count and nothing else.
    void answer(qint64 cartCount)
    {
        ProfileExtraModel extra;
        extra.pages = 120;
        extra.books = 3;
        extra.highlights = 7;
        extra.shoppingCartCount = cartCount;
        finish(net::Result<ProfileExtraModel>::ok(extra));
    }
    void fail() { finish(net::ServerFailure(QString())); }

    std::shared_ptr<QPromise<net::Result<ProfileExtraModel>>> pending;
    int requests = 0;

private:
    // The result goes in before finish(), because a finished future takes no more results and its
    // watchers would find it empty.
    void finish(const net::Result<ProfileExtraModel> &result)
    {
        pending->addResult(result);
        pending->finish();
    }
};

} // namespace

// Gets its controller in two ways. tabController() goes through the bindings, for tests that want
// the figures of the running store; tests that must hold or time the answer build a
// ProfileTabController around a ScriptedExtra themselves.
class TestProfileTab : public QObject
{
    Q_OBJECT

private:
    // Shared by the whole class: the store is started once in initTestCase(), while beginTest()
    // and endTest() bracket each test.
    test::ProfileFixture f;

    // Call signIn() first when the test needs a signed-in tab: the signed-in test finds the
    // figures already loading when this returns, and the signed-out one finds that nothing was
    // asked.
    ProfileTabController *tabController()
    {
        profile::ProfileBindings::profileTab();
        return shell::ServiceRegistry::instance()->find<ProfileTabController>();
    }

    // Reads the settings rather than the controller, so a check sees what was stored and not what
    // the tab holds in memory.
    static QVariant stored(const QString &key) { return storage::SettingsStore::instance()->value(key); }

private slots:
    void initTestCase() { QVERIFY2(f.startStore(), "pagora-store did not start"); }
    void init() { f.beginTest(); }
    void cleanup()
    {
        // Undoes the platform that ratingSchedule() pretends. It belongs here and not at the end
        // of that test, because a failed QCOMPARE returns early while cleanup() still runs.
        shell::Platform::reset();
        f.endTest();
    }

    void signedOutAsksNothing()
    {
        ProfileTabController *tab = tabController();
        QVERIFY(!tab->isLoggedIn());
        // Lets queued work run before looking; without it a request that was merely still waiting
        // to start would also leave the state at initial.
        f.drain(100);
        QCOMPARE(tab->extraState(), net::StateStatus::initial);
        QVERIFY(!tab->hasExtra());
        // The rating counters only count starts of a signed-in tab.
        QVERIFY(!storage::SettingsStore::instance()->contains(ProfileTabController::kAppOpendTime));
        QCOMPARE(tab->logoList()->rowCount(), 4);
        QCOMPARE(tab->logoList2()->rowCount(), 1);
        QCOMPARE(tab->logoList()->data(tab->logoList()->index(0), profile::ProfileMenuModel::TitleRole).toString(),
                 QStringLiteral("تنظیمات"));
        // The desktop shows no version text under the menus.
        QVERIFY(tab->versionText().isEmpty());
    }

    void signedInShowsTheServiceFigures()
    {
        QVERIFY(f.signIn());
        ProfileTabController *tab = tabController();
        // Checked before any waiting, so the answer has had no chance to arrive yet.
        QCOMPARE(tab->extraState(), net::StateStatus::loading);
        QVERIFY(f.settle([&] { return tab->extraState() != net::StateStatus::loading; }));
        QCOMPARE(tab->extraState(), net::StateStatus::success);
        // The demo account owns three books.
        QCOMPARE(tab->books(), 3);
        // These two depend on what the store holds for the account, so just their sign is checked.
        QVERIFY(tab->pages() >= 0);
        QVERIFY(tab->highlights() >= 0);
        // Shown as people write it, not in the service's "98…" form.
        QCOMPARE(tab->phone(), test::StoreProcess::demoPhone());
        QVERIFY(!tab->userTitle().isEmpty());
        QCOMPARE(storage::SettingsStore::instance()->value(ProfileTabController::kAppOpendTime).toInt(), 1);
    }

    void failedFiguresLeaveTheRest()
    {
        QVERIFY(f.signIn());
        // The forced status has to be in place before the controller exists, because the figures
        // are asked for as it is set up.
        QVERIFY(f.store->forceStatus(QStringLiteral("/profile/extra"), 500));
        ProfileTabController *tab = tabController();
        // Waits for the end of loading and not for failure itself, so an unexpected success is
        // reported by the comparison below instead of as a timeout.
        QVERIFY(f.waitFor([&] { return tab->extraState() != net::StateStatus::loading; }, 120000));
        QCOMPARE(tab->extraState(), net::StateStatus::failure);
        QVERIFY(!tab->hasExtra());
        QVERIFY(!tab->basketBadgeVisible());
        QCOMPARE(tab->logoList()->rowCount(), 4);
    }

    void basketBadge_data()
    {
        QTest::addColumn<int>("answer"); // -2: still loading, -1: failed, else the count
        QTest::addColumn<bool>("visible");
        QTest::newRow("while loading") << -2 << false;
        QTest::newRow("count 0") << 0 << false;
        QTest::newRow("count 2") << 2 << true;
        QTest::newRow("figures failed") << -1 << false;
    }

    void basketBadge()
    {
        QFETCH(int, answer);
        QFETCH(bool, visible);
        QVERIFY(f.signIn());
        // The test keeps its own reference next to the controller's, to answer the request later
        // and to count the requests made.
        auto repository = std::make_shared<ScriptedExtra>();
        auto *tab = new ProfileTabController(repository);
        // By the time put() returns the figures have been asked for once, as the request count
        // below shows.
        shell::ServiceRegistry::instance()->put(tab);
        QCOMPARE(repository->requests, 1);
        QVERIFY(tab->extraLoading());
        QVERIFY(!tab->basketBadgeVisible());
        // For -2 neither branch runs: the request stays open and the badge is judged while
        // loading.
        if (answer == -1)
            repository->fail();
        else if (answer >= 0)
            repository->answer(answer);
        f.drain(50);
        QCOMPARE(tab->basketBadgeVisible(), visible);
        if (visible)
            QCOMPARE(tab->basketCount(), answer);
        // A refresh hides the badge again while the figures load.
        if (answer >= 0) {
            // The fetch must come before the second answer, since it makes the new promise that
            // answer() fills. With a count of 2 the badge goes from visible to hidden and back, so
            // the old count does not linger during loading.
            tab->fetchProfileExtra();
            QVERIFY(!tab->basketBadgeVisible());
            repository->answer(answer);
            f.drain(50);
            QCOMPARE(tab->basketBadgeVisible(), visible);
        }
    }

    void ratingSchedule_data()
    {
        QTest::addColumn<bool>("android");
        QTest::addColumn<int>("actAt");     // the start at which the card's action is taken (0: never)
        QTest::addColumn<QString>("action"); // "later", "never", "rate"
        QTest::addColumn<QList<int>>("shownAt");
        // With no action taken the card comes at the 4th start and then at every third one: 4, 7,
        // 10, 13. The next would be 16, past the fourteen starts played.
        QTest::newRow("defaults") << true << 0 << QString() << QList<int>{4, 7, 10, 13};
        // "Later" at start 4 moves the next card seven starts on, to 11. Start 14, three after
        // that, stays quiet, so the default spacing of three no longer holds.
        QTest::newRow("later at the 4th") << true << 4 << QStringLiteral("later") << QList<int>{4, 11};
        QTest::newRow("never at the 4th") << true << 4 << QStringLiteral("never") << QList<int>{4};
        QTest::newRow("rated at the 4th") << true << 4 << QStringLiteral("rate") << QList<int>{4};
        QTest::newRow("desktop") << false << 0 << QString() << QList<int>{};
    }

    void ratingSchedule()
    {
        QFETCH(bool, android);
        QFETCH(int, actAt);
        QFETCH(QString, action);
        QFETCH(QList<int>, shownAt);
        // Has to come before the controllers are made. The desktop row leaves the platform as it
        // is and expects no card at all.
        if (android)
            shell::Platform::pretend(shell::Platform::Kind::Android);
        QVERIFY(f.signIn());
        QList<int> shown;
        for (int start = 1; start <= 14; ++start) {
            // Each start of the signed-in tab makes the controller anew.
            auto repository = std::make_shared<ScriptedExtra>();
            // Lives for one turn of the loop, so whatever carries over from start to start does so
            // through the settings.
            ProfileTabController tab(repository);
            // The spy is attached before runInit(), which may ask for the card at once; that is
            // why the start-up is run by hand here.
            QSignalSpy asked(&tab, &ProfileTabController::ratingPopUpRequested);
            tab.runInit();
            if (!asked.isEmpty())
                shown << start;
            // Starts count from 1, so an actAt of 0 never matches. The size check makes sure the
            // card was really up when its action is taken.
            if (start == actAt) {
                QCOMPARE(asked.size(), 1);
                if (action == QLatin1String("later"))
                    tab.ratingLater();
                else if (action == QLatin1String("never"))
                    tab.ratingNever();
                else
                    tab.onRating();
            }
        }
        QCOMPARE(shown, shownAt);
        // The counter advances on every platform (not reset by "later" here when no card showed).
        if (actAt == 0)
            QCOMPARE(stored(ProfileTabController::kAppOpendTime).toInt(), 14);
    }

    void ratingRegistersAndAsksTheStoreLater()
    {
        QVERIFY(f.signIn());
        auto tab = std::make_unique<ProfileTabController>(std::make_shared<ScriptedExtra>());
        tab->runInit();
        int reviews = 0;
        // Stands in for the platform's review dialogue and counts how often it is asked for.
        tab->setReviewRequester([&] { ++reviews; });
        QVERIFY(tab->showRateButton());
        tab->onRating();
        QVERIFY(!tab->showRateButton());
        QCOMPARE(stored(ProfileTabController::kIsRatingRegisterd).toBool(), true);
        // Virtual time: 199 ms brings no request and one more brings it, which pins the delay at
        // 200 ms. The button and the stored flag change at once, without waiting for it.
        f.timers->advance(199);
        QCOMPARE(reviews, 0);
        f.timers->advance(1);
        QCOMPARE(reviews, 1);
        // The next start knows it.
        ProfileTabController again(std::make_shared<ScriptedExtra>());
        again.runInit();
        QVERIFY(!again.showRateButton());
    }

    void logoutForgetsTheUserAndGoesHome()
    {
        QVERIFY(f.signIn());
        // Two routes deep, so that ending on /Home shows the settings page was really left.
        shell::Navigator::instance()->pushNamed(QStringLiteral("/Home"));
        shell::Navigator::instance()->pushNamed(QStringLiteral("/Settings"));
        ProfileTabController *tab = tabController();
        // The figures must have arrived first, otherwise hasExtra() being false after the sign-out
        // would prove nothing.
        QVERIFY(f.settle([&] { return tab->extraState() == net::StateStatus::success; }));
        QSignalSpy closed(tab, &ProfileTabController::loggedOut);
        QSignalSpy tabs(shell::Navigator::instance(), &shell::Navigator::homeTabRequested);
        tab->logout();
        QVERIFY(f.settle([&] { return !tab->isLoading(); }));
        QCOMPARE(closed.size(), 1);
        QVERIFY(f.token().isEmpty());
        QCOMPARE(stored(QStringLiteral("UserInfo")).toString(), QString());
        QCOMPARE(stored(QStringLiteral("Basket")).toString(), QString());
        QVERIFY(!tab->isLoggedIn());
        QVERIFY(!tab->hasExtra());
        QCOMPARE(f.currentRoute(), QStringLiteral("/Home"));
        QCOMPARE(tabs.size(), 1);
        QCOMPARE(tabs.first().first().toInt(), 0);
        // Compared whole, including the space at the end of the message, and as a list, so a
        // second toast would fail as well.
        QCOMPARE(f.toasts, QStringList{QStringLiteral("شما با موفقیت از حساب کاربری خود خارج شدید ")});
    }

    void pullToRefreshFetchesProfileThenFigures()
    {
        QVERIFY(f.signIn());
        auto repository = std::make_shared<ScriptedExtra>();
        auto *tab = new ProfileTabController(repository);
        shell::ServiceRegistry::instance()->put(tab);
        // Settles the request made at start-up, so that the next one counted can come from
        // refresh() alone.
        repository->answer(0);
        f.drain(20);
        // The name changes on the service meanwhile.
        profile::EditProfileCommand rename;
        rename.firstName = QStringLiteral("سارا");
        rename.lastName = QStringLiteral("نیک‌نام");
        // Goes through a separate, real repository, so the tab is not told of the new name and can
        // learn it just by fetching the profile again.
        QVERIFY(test::await(profile::ProfileRepositoryImp().editProfile(rename)).isOk());
        QFuture<void> done = tab->refresh();
        // The figures are asked only once the profile is in.
        QCOMPARE(repository->requests, 1);
        QVERIFY(f.settle([&] { return repository->requests == 2; }));
        // The second figures request is still unanswered here, so the new name must have come from
        // the profile fetch before it.
        QCOMPARE(tab->userTitle(), QStringLiteral("سارا نیک‌نام"));
        repository->answer(5);
        test::await(done);
        QCOMPARE(tab->basketCount(), 5);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestProfileTab)
#include "tst_profile_tab.moc"
