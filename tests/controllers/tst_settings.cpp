// The settings controller's own operations: the theme switch and its restore, and deleting the
// local data (exactly our folder and our temporary files, then the end of the process).

#include "tst_profile_support.h"

#include "shell/LocalDataEraser.h"
#include "shell/TemporaryFiles.h"
#include "storage/RecordStoreWorker.h"

#include <QDir>
#include <QDirIterator>
#include <QSemaphore>
#include <QSignalSpy>
#include <QFile>

using namespace pagora;

namespace {

void writeFile(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList tree(const QString &root)
{
    QStringList names;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(root).relativeFilePath(it.next());
    names.sort();
    return names;
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private:
    test::ProfileFixture f;

    shell::SettingController *settings() const
    {
        return shell::ServiceRegistry::instance()->find<shell::SettingController>();
    }
    QVariant storedTheme() const
    {
        return test::await(f.records->collection(shell::SettingController::kThemeCollection)
                               .get(shell::SettingController::kIsDarkKey));
    }

private slots:
    void initTestCase() { QVERIFY2(f.startStore(), "pagora-store did not start"); }
    void init() { f.beginTest(); }
    void cleanup()
    {
        shell::TemporaryFiles::setFolder(QString());
        f.endTest();
    }

    void themeTwiceReturnsAndEveryTapIsStored()
    {
        shell::SettingController *s = settings();
        QVERIFY(!s->isDark());
        QSignalSpy changed(s, &shell::SettingController::isDarkChanged);
        s->changeTheme();
        QVERIFY(s->isDark());
        QCOMPARE(storedTheme(), QVariant(true));
        s->changeTheme();
        QVERIFY(!s->isDark());
        QCOMPARE(storedTheme(), QVariant(false));
        QCOMPARE(changed.size(), 2);
    }

    void darkThemeIsBackOnceReady()
    {
        QVERIFY(test::await(f.records->collection(shell::SettingController::kThemeCollection)
                                .put(shell::SettingController::kIsDarkKey, true)));
        // A new run: a fresh controller over the same store.
        shell::SettingController restarted;
        restarted.runInit();
        QVERIFY(!restarted.isDark());
        restarted.runReady();
        QVERIFY(f.settle([&] { return restarted.isDark(); }));
    }

    // The stored theme is read once the controller is ready; a tap made before that read lands
    // is the user's latest word and the read does not undo it.
    void aTapBeforeTheStoredThemeLandsStands()
    {
        QVERIFY(test::await(f.records->collection(shell::SettingController::kThemeCollection)
                                .put(shell::SettingController::kIsDarkKey, true)));
        // The store is held busy until both taps are made, so the read cannot land before them.
        QSemaphore tapsMade;
        auto held = f.records->onWorker([&tapsMade](storage::RecordStoreWorker &) { tapsMade.acquire(); });
        shell::SettingController restarted;
        restarted.runInit();
        restarted.runReady(); // asks for the stored theme (dark)
        restarted.changeTheme(); // dark, at once
        restarted.changeTheme(); // and back to light, still before the read has landed
        QVERIFY(!restarted.isDark());
        tapsMade.release();
        held.waitForFinished();
        f.records->waitForIdle();
        f.drain();
        QVERIFY(!restarted.isDark());
        QCOMPARE(storedTheme(), QVariant(false));
    }

    void reFactorRemovesOnlyOurData()
    {
        QTemporaryDir outside;
        // The system's temporary folder (ours is one folder in it) and the user's documents.
        const QString systemTemp = outside.filePath(QStringLiteral("tmp"));
        const QString documents = outside.filePath(QStringLiteral("Documents"));
        writeFile(systemTemp + QStringLiteral("/other-program.tmp"));
        writeFile(systemTemp + QStringLiteral("/pagora-notes.txt"));
        writeFile(systemTemp + QStringLiteral("/pagora-1000-other/keep"));
        writeFile(documents + QStringLiteral("/thesis.pdf"));
        writeFile(documents + QStringLiteral("/Pagora/notes.txt"));
        const QString ourTemp = systemTemp + QStringLiteral("/pagora-client");
        shell::TemporaryFiles::setFolder(ourTemp);
        writeFile(ourTemp + QStringLiteral("/download-17.part"));

        // Our data: collections in use, a book archive, the settings file (which stays).
        const QString data = f.dataDir->path();
        QVERIFY(test::await(f.records->collection(QStringLiteral("ebooks")).put(QStringLiteral("ebook-b1"), QStringLiteral("{}"))));
        QVERIFY(test::await(f.records->collection(shell::SettingController::kThemeCollection)
                                .put(shell::SettingController::kIsDarkKey, true)));
        writeFile(data + QStringLiteral("/books/b1.zip"));
        writeFile(data + QStringLiteral("/settings.json"), "{\"FIRST_TIME\": false}");
        storage::SettingsStore::instance()->setValue(QStringLiteral("FIRST_TIME"), false);
        QStringList before = tree(systemTemp) + tree(documents);
        QVERIFY(tree(data).size() > 3);

        int quits = 0;
        settings()->setQuit([&] { ++quits; });
        QVERIFY(test::await(settings()->eraseLocalData()));
        QCOMPARE(quits, 1);

        QCOMPARE(tree(data), QStringList{QStringLiteral("settings.json")});
        QVERIFY(!QFileInfo::exists(ourTemp));
        const QStringList after = tree(systemTemp) + tree(documents);
        before.removeAll(QStringLiteral("pagora-client"));
        before.removeAll(QStringLiteral("pagora-client/download-17.part"));
        QCOMPARE(after, before);
        // The key-value settings stay.
        QCOMPARE(storage::SettingsStore::instance()->value(QStringLiteral("FIRST_TIME")), QVariant(false));
    }

    void reFactorNeverEmptiesAUserFolder()
    {
        // A data folder that is the home folder: only the collections go, the client stays.
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        writeFile(home.filePath(QStringLiteral("letter.txt")));
        auto *store = new storage::RecordStore;
        store->registerDefaultCodecs();
        test::await(store->open(home.path()));
        QVERIFY(test::await(store->collection(QStringLiteral("ebooks")).put(QStringLiteral("k"), 1)));
        QVERIFY(shell::LocalDataEraser::isProtectedFolder(home.path()));
        QVERIFY(!test::await(shell::LocalDataEraser::erase(store, shell::LocalDataEraser::current(store))));
        qputenv("HOME", oldHome);
        QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral("letter.txt"))));
        delete store;
    }

    void reFactorFailureKeepsTheClient()
    {
        // The record store's folder is the home folder: the rest must not go, so the client stays.
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", f.dataDir->path().toUtf8());
        writeFile(f.dataDir->filePath(QStringLiteral("letter.txt")));
        int quits = 0;
        settings()->setQuit([&] { ++quits; });
        QVERIFY(!test::await(settings()->eraseLocalData()));
        qputenv("HOME", oldHome);
        QCOMPARE(quits, 0);
        QCOMPARE(f.toasts.size(), 1);
        QVERIFY(QFileInfo::exists(f.dataDir->filePath(QStringLiteral("letter.txt"))));
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
