// Storing a whole book, in one run:
//  1. the 320-page demo book stored from its archive (unpacked to page files, moved in batches)
//     against the floor of the same work: libzip reading every entry plus plain SQLite inserts of
//     the same bytes in one transaction; printed as a ratio (target: at most 1.5);
//  2. the longest stall of the GUI thread meanwhile (target: at most 16 ms);
//  3. a library of 500 books, offline, from the controller's start to the first drawn frame
//     (target: under 300 ms).
// The archive: $PAGORA_BENCH_ARCHIVE, else the demo catalogue's (generated once into the temporary
// folder by pagora-store, which takes about a minute).

#include "features/library/BookStorer.h"
#include "features/library/LibraryBookListModel.h"
#include "features/library/LibraryController.h"
#include "net/ServiceContext.h"
#include "shell/AccountController.h"
#include "shell/AuthController.h"
#include "shell/ServiceRegistry.h"
#include "shell/SettingController.h"
#include "storage/RecordStore.h"
#include "storage/SettingsStore.h"
#include "ui/cpp/Fonts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <sqlite3.h>
#include <zip.h>

#include <cstdio>

// Measures storing a book against a bare libzip and SQLite floor, then a library screen's first
// frame. main takes the page count from the archive's entries, then in each of three rounds runs
// floorMs and storeBook on the same archive, each writing to a fresh place. It keeps the fastest
// time of either side and the worst stall of the storing runs. libraryFirstFrameMs comes last and
// sets up process-wide state, a settings store and a service registry, which it clears before
// returning. The plugins imported here are linked statically, so without these macros the linker
// could drop their QML modules.
Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)

using namespace pagora;

namespace {

// Names the book's folder in the catalogue and is also the token storeBook gives the book, so the
// archive's path and the progress are looked up under the same key.
const QString kBook = QStringLiteral("pgb01calculus");

// A path given in the environment is returned as it is, without a look at the disk; an archive
// already in the temporary folder is reused. An empty string tells main that there is none.
QString demoArchive()
{
    const QString given = qEnvironmentVariable("PAGORA_BENCH_ARCHIVE");
    if (!given.isEmpty())
        return given;
    const QString catalogue = QDir::temp().filePath(QStringLiteral("pagora-bench-catalogue-v3"));
    const QString archive = catalogue + QStringLiteral("/books/") + kBook + QStringLiteral("/archive.zip");
    if (QFile::exists(archive))
        return archive;
    std::printf("generating the demo catalogue once (about a minute)...\n");
    QTemporaryDir data;
    const QString portFile = data.filePath(QStringLiteral("port"));
    QProcess store;
    store.start(QStringLiteral(PAGORA_STORE_PATH),
                {QStringLiteral("--data-dir"), data.filePath(QStringLiteral("d")), QStringLiteral("--catalogue-dir"),
                 catalogue, QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"), portFile,
                 QStringLiteral("--quiet")});
    QElapsedTimer wait;
    wait.start();
    while (!QFile::exists(portFile) && wait.elapsed() < 600000 && store.state() == QProcess::Running)
        store.waitForFinished(200);
    store.kill();
    // kill only sends the signal; after this wait the process is gone before the archive is looked
    // for and before its data folder is removed.
    store.waitForFinished();
    // The file's presence decides the result, not the exit status of the process, which was killed
    // anyway.
    return QFile::exists(archive) ? archive : QString();
}

// The floor: every entry inflated, every page inserted, one transaction.
qint64 floorMs(const QString &archivePath, const QString &dbPath)
{
    // The clock covers opening both files, creating the table, the commit and the close, not just
    // the loop.
    QElapsedTimer clock;
    clock.start();
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(dbPath).constData(), &db);
    // In WAL mode with synchronous FULL the log is synced at each commit, so the single
    // transaction below pays for that once and not per page.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE records (key TEXT PRIMARY KEY, value BLOB)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    // Prepared once, after the table exists, and reused for every row: ?1 is the entry's name, ?2
    // its bytes.
    sqlite3_prepare_v2(db, "INSERT INTO records VALUES (?1, ?2)", -1, &insert, nullptr);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    QByteArray buffer;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_index(archive, zip_uint64_t(i), 0, &st);
        // st.size is the uncompressed size, so the buffer holds one whole inflated entry; it is
        // reused from entry to entry.
        buffer.resize(qsizetype(st.size));
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(file, buffer.data(), st.size);
        zip_fclose(file);
        const QByteArray key = QByteArray(st.name);
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. That is needed here: key dies at
        // the end of this pass and the next entry overwrites buffer, while a reset statement keeps
        // its old bindings.
        sqlite3_bind_text(insert, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob64(insert, 2, buffer.constData(), sqlite3_uint64(buffer.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        // A stepped statement has to be reset before it takes new bindings for the next row.
        sqlite3_reset(insert);
    }
    // The statement goes before the connection, as sqlite3_close refuses to close while one is
    // still open. Closing the last connection also moves the log into the database file, still
    // inside the measured time.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    zip_discard(archive);
    return clock.elapsed();
}

// The result of one storing run. main also uses one to gather its three runs, where ms at 0 means
// that none has been taken yet.
struct StoreRun
{
    qint64 ms = 0;
    qint64 longestStallMs = 0;
    bool complete = false;
};

// Stores the book once into a new temporary folder. The record store is opened and the archive
// copied to the storer's own path before the clock starts, so neither counts.
StoreRun storeBook(const QString &archivePath, int pagesCount)
{
    QTemporaryDir dir;
    storage::RecordStore store;
    store.registerDefaultCodecs();
    store.open(dir.filePath(QStringLiteral("records"))).waitForFinished();
    const QString documents = dir.filePath(QStringLiteral("documents"));
    QDir().mkpath(documents);
    QVariantMap bookMap{{QStringLiteral("token"), kBook}, {QStringLiteral("pages_count"), pagesCount}};
    const records::LibraryBookModel book(1, 0, QStringLiteral("lib-bench"), std::nullopt, 0, 0, bookMap);
    library::LibraryBookListModel books;
    books.setBooks({book});
    library::BookStorer storer(&books);
    storer.setRecordStore(&store);
    storer.setDocumentsPath(documents);
    QFile::copy(archivePath, storer.archivePath(kBook));

    StoreRun run;
    QElapsedTimer clock;
    QElapsedTimer tick;
    QTimer probe;
    probe.setInterval(1);
    // The timer fires on this thread, so a blocked event loop shows as a late tick: after a 40 ms
    // block restart() returns about 40, against about 1 when the loop is free.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        run.longestStallMs = std::max(run.longestStallMs, tick.restart());
    });
    QEventLoop loop;
    // Connected before the storing starts. The signal must arrive while the loop runs, since a
    // quit before exec has no effect.
    QObject::connect(&storer, &library::BookStorer::ended, &loop, &QEventLoop::quit);
    clock.start();
    tick.start();
    probe.start();
    storer.initDownload(book);
    loop.exec();
    // Writes still queued in the record store belong to the work, so the clock is read only once
    // it is idle, as the floor's is read after its commit.
    store.waitForIdle();
    run.ms = clock.elapsed();
    // The end of the run is not taken as success: the progress is a fraction and must have reached
    // 1.0, or main gives up.
    run.complete = books.download(kBook).downloadProgress >= 1.0;
    return run;
}

// Returns the milliseconds to the first frame drawn with the library loaded, or -1 when none comes
// within ten seconds. Settings and records are filled before the controllers are made, so these
// start with the token and the books in place.
qint64 libraryFirstFrameMs(int count)
{
    QTemporaryDir dir;
    storage::SettingsStore settings;
    // The instance points at a local object, so it has to be reset before this function returns.
    storage::SettingsStore::setInstance(&settings);
    settings.open(dir.path());
    settings.setValue(QStringLiteral("Token"), QStringLiteral("bench-token"));
    shell::ServiceRegistry *registry = shell::ServiceRegistry::instance();
    auto *store = new storage::RecordStore;
    store->registerDefaultCodecs();
    store->open(dir.filePath(QStringLiteral("records")));
    registry->putPermanent(store);
    QVariantList list;
    for (int i = 0; i < count; ++i) {
        QVariantMap bookMap{{QStringLiteral("token"), QStringLiteral("bench-%1").arg(i)},
                            {QStringLiteral("title"), QStringLiteral("کتاب شمارهٔ %1").arg(i)},
                            {QStringLiteral("pages_count"), 100},
                            {QStringLiteral("authors"), QVariantList{QVariantMap{{QStringLiteral("title"), QStringLiteral("نویسنده")}}}},
                            {QStringLiteral("front_cover"), QVariantMap{{QStringLiteral("medium"), QStringLiteral("/covers/none.jpg")}}}};
        // Every third book, from 0 to 498, carries a value in the fourth argument and the others
        // none: 167 of 500, so both cases are in the list.
        list.append(QVariant::fromValue(records::LibraryBookModel(i, 0, QStringLiteral("lib-%1").arg(i),
                                                                  i % 3 ? std::optional<qint64>() : 1900000000000LL,
                                                                  0, 0, bookMap)));
    }
    store->put(QStringLiteral("auth"), QStringLiteral("phone"), QStringLiteral("09120000000"));
    // The key begins with the phone number stored on the line before; the two must stay alike.
    store->put(QStringLiteral("auth"), QStringLiteral("09120000000-library"), list);
    store->waitForIdle();
    registry->putPermanent(new shell::SettingController);
    auto *auth = registry->putPermanent(new shell::AuthController);
    auth->checkToken();
    auto *account = registry->putPermanent(new shell::AccountController);
    account->connectionStat()->setIsConnected(false);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.loadData("import QtQuick\nWindow { width: 651; height: 860; visible: true }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    // The empty window gets 300 ms to draw its own first frames, which keeps its start-up out of
    // the figure.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();

    // From here everything counts: making the controller, loading the QML file, building the items
    // and drawing them.
    QElapsedTimer clock;
    clock.start();
    auto *library = registry->put(new library::LibraryController);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Pagora/Features/LibraryTabScreen.qml")));
    // Creation is split so that the controller and the parent are set before completeCreate runs
    // the bindings and completion handlers, which would otherwise start without them.
    QObject *object = component.beginCreate(engine.rootContext());
    component.setInitialProperties(object, {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(library)}});
    auto *item = qobject_cast<QQuickItem *>(object);
    item->setParentItem(window->contentItem());
    item->setSize(QSizeF(651, 860));
    component.completeCreate();
    qint64 firstFrame = -1;
    QEventLoop loop;
    // With loop as context, a signal from a render thread is queued to this thread, where the
    // controller lives. Frames that come before the load has succeeded are passed over.
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (library->loadState() == library::LibraryController::LoadState::Success && firstFrame < 0) {
            firstFrame = clock.elapsed();
            loop.quit();
        }
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    window->update();
    loop.exec();
    // The screen holds the controller as a property, so it goes first, then the registry's
    // objects, and last the settings instance they may still use.
    delete item;
    registry->clear();
    storage::SettingsStore::setInstance(nullptr);
    return firstFrame;
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to precede the application object, which picks its platform plugin when constructed; a
    // platform already set is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    ui::installFonts();
    // Nothing is fetched: the offline records of the book are asked of a closed port.
    net::ServiceContext::instance().setBaseAddress(QStringLiteral("http://127.0.0.1:9"));

    const QString archive = demoArchive();
    if (archive.isEmpty()) {
        std::printf("no archive of the demo book; set PAGORA_BENCH_ARCHIVE\n");
        return 1;
    }
    int pages = 0;
    {
        int error = 0;
        zip_t *z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
        // One entry counts as one page, and storeBook declares the book with this number.
        pages = z ? int(zip_get_num_entries(z, 0)) : 0;
        if (z)
            zip_discard(z);
    }
    QTemporaryDir dir;
    // Warm the page cache for both, then measure each three times and keep the best.
    floorMs(archive, dir.filePath(QStringLiteral("warm.db")));
    qint64 bestFloor = -1;
    StoreRun best;
    for (int i = 0; i < 3; ++i) {
        // Each round has its own file, floor0.db to floor2.db, so the table is always created new
        // and no key is there twice.
        const qint64 f = floorMs(archive, dir.filePath(QStringLiteral("floor%1.db").arg(i)));
        bestFloor = bestFloor < 0 ? f : std::min(bestFloor, f);
        const StoreRun run = storeBook(archive, pages);
        if (!run.complete) {
            std::printf("storing did not complete\n");
            return 1;
        }
        // Times keep the best and stalls the worst: runs of 900, 700 and 800 ms with stalls of 12,
        // 5 and 7 ms give 700 ms and 12 ms, from different runs.
        if (best.ms == 0 || run.ms < best.ms)
            best.ms = run.ms;
        best.longestStallMs = std::max(best.longestStallMs, run.longestStallMs);
    }
    // The floor counts as at least 1 ms, which avoids a division by zero; 900 ms against 600 ms
    // prints 1.50.
    std::printf("book of %d pages: stored in %lld ms; libzip + one SQLite transaction: %lld ms; ratio %.2f (target <= 1.5)\n",
                pages, static_cast<long long>(best.ms), static_cast<long long>(bestFloor),
                double(best.ms) / double(std::max<qint64>(1, bestFloor)));
    std::printf("longest GUI-thread stall while storing: %lld ms (target <= 16)\n",
                static_cast<long long>(best.longestStallMs));
    const qint64 frame = libraryFirstFrameMs(500);
    std::printf("library of 500 books, offline, start to first frame: %lld ms (target < 300)\n",
                static_cast<long long>(frame));
    // The targets are only printed; a missed one does not change the exit status.
    return 0;
}
