// The longest stall of the GUI thread while a 320-page book (about 12 MB of JSON) is opened for
// the first time: fetched from a service, parsed and decoded, stored, and its first page shown.
// A 1 ms heartbeat on the GUI thread measures the longest gap between two beats; the target is at
// most 16 ms (one frame). For comparison, the same document parsed and decoded in one go — what
// the GUI thread used to do on the first opening.
#include "features/download/DownloadController.h"
#include "features/reader/annotations/AnnotationSync.h"
#include "features/reader/ReaderAccount.h"
#include "features/reader/ReaderController.h"
#include "features/reader/opening/ReaderOpening.h"
#include "features/reader/opening/ReaderStore.h"
#include "net/Api.h"
#include "net/ServiceContext.h"
#include "records/EbookModel.h"
#include "shell/PageImageFetcher.h"
#include "shell/ServiceRegistry.h"
#include "support/MiniHttpServer.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

using namespace pagora;

namespace {

// Used for the generated pages, the document's pages_count and both counts in the library entry,
// so the book and the entry that refers to it agree.
constexpr int kPages = 320;

// Gives two elements of 16 lines with 10 words each, so 320 words a page and 102,400 in the book.
// Boundaries are left, top, right, bottom as fractions of the page.
QJsonObject makePage(int index)
{
    QJsonArray elements;
    for (int e = 0; e < 2; ++e) {
        QJsonArray words;
        for (int line = 0; line < 16; ++line) {
            const double top = 0.05 + (e * 16 + line) * 0.028;
            for (int w = 0; w < 10; ++w) {
                // Words run from right to left: word 0 spans 0.87 to 0.95 and word 9 spans 0.06 to
                // 0.14, with a gap of 0.01 between neighbours.
                const double right = 0.95 - w * 0.09;
                // Ids run from 0 to 159 and start again in the second element, so they are unique
                // only within an element.
                words.append(QJsonObject{{QStringLiteral("id"), line * 10 + w},
                                         {QStringLiteral("str"), QStringLiteral("واژهٔ%1").arg(w)},
                                         {QStringLiteral("boundary"), QJsonArray{right - 0.08, top, right, top + 0.02}},
                                         {QStringLiteral("dir"), QStringLiteral("rtl")}});
            }
        }
        elements.append(QJsonObject{{QStringLiteral("words"), words},
                                    {QStringLiteral("boundary"), QJsonArray{0.05, 0.05, 0.95, 0.95}},
                                    {QStringLiteral("dir"), QStringLiteral("rtl")},
                                    {QStringLiteral("type"), QStringLiteral("paragraph")}});
    }
    // The benchmark's server has no answer for these paths, so a request for one there gets a 404.
    const QString image = QStringLiteral("/books/bench/images/%1").arg(index);
    return QJsonObject{{QStringLiteral("token"), QStringLiteral("bench-p%1").arg(index)},
                       {QStringLiteral("index"), index},
                       {QStringLiteral("image"), QJsonObject{{QStringLiteral("webp"), image + QStringLiteral(".webp")},
                                                             {QStringLiteral("jpeg"), image + QStringLiteral(".jpg")}}},
                       {QStringLiteral("info"), QJsonObject{{QStringLiteral("width"), 1000},
                                                            {QStringLiteral("height"), 1414},
                                                            {QStringLiteral("margin"), QJsonArray{120, 90, 120, 90}}}},
                       {QStringLiteral("elements_v2"), elements}};
}

QByteArray bookJson()
{
    QJsonArray pages;
    for (int i = 0; i < kPages; ++i)
        pages.append(makePage(i));
    return QJsonDocument(QJsonObject{{QStringLiteral("pages_count"), kPages},
                                     {QStringLiteral("version"), QStringLiteral("v2")},
                                     {QStringLiteral("dir"), QStringLiteral("rtl")},
                                     {QStringLiteral("token"), QStringLiteral("bench")},
                                     {QStringLiteral("status"), QStringLiteral("ready")},
                                     {QStringLiteral("pages"), pages}})
        .toJson(QJsonDocument::Compact);
}

// The server lives on its own thread, so that preparing its answers does not hold up the event
// loop whose gaps are measured. Each iteration opens the book in an empty store, and the largest
// gap of all iterations becomes the counter.
void BM_FirstOpeningGuiStall(benchmark::State &state)
{
    const QByteArray book = bookJson();
    state.counters["book_MB"] = double(book.size()) / 1e6;
    QThread serverThread;
    serverThread.start();
    QObject anchor;
    // A functor invoked with this object as context runs in the object's thread; that is how the
    // server is made, and later deleted, on serverThread.
    anchor.moveToThread(&serverThread);
    test::MiniHttpServer *server = nullptr;
    QString base;
    // The blocking call returns only once the lambda has run, so server and base, captured by
    // reference, are set before they are used below.
    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            server = new test::MiniHttpServer();
            server->setHandler([book](const test::MiniHttpServer::Request &r) {
                test::MiniHttpServer::Response out;
                if (r.target.endsWith("/e-books/bench/v2"))
                    out.body = book;
                else if (r.target.endsWith("/annotations"))
                    out.body = "[]";
                else
                    out.status = 404;
                return out;
            });
            server->start();
            base = server->baseUrl();
        },
        Qt::BlockingQueuedConnection);
    net::ServiceContext::instance().setBaseAddress(base);
    net::ServiceContext::instance().setTokenProvider([] { return QStringLiteral("bench-token"); });
    net::ServiceContext::instance().setMacIdProvider([] { return QStringLiteral("bench-device"); });
    const QJsonObject entry{{QStringLiteral("id"), 1},
                            {QStringLiteral("token"), QStringLiteral("entry-bench")},
                            {QStringLiteral("last_read_page_index"), 0},
                            {QStringLiteral("expire_at"), 0},
                            {QStringLiteral("created_at"), 0},
                            {QStringLiteral("updated_at"), 0},
                            {QStringLiteral("book"), QJsonObject{{QStringLiteral("token"), QStringLiteral("bench")},
                                                                 {QStringLiteral("pages_count"), kPages},
                                                                 {QStringLiteral("e_book"),
                                                                  QJsonObject{{QStringLiteral("pages_count"), kPages},
                                                                              {QStringLiteral("version"), QStringLiteral("v2")}}}}}};
    // As at start-up: the owner that keeps annotations and the service in step is made with the
    // application, not when the reader opens (its first making loads the request layer's pieces).
    reader::AnnotationSync::instance();
    double worst = 0;
    for (auto _ : state) {
        // A new folder each time keeps the book stored by one iteration from being found by the
        // next, which would no longer be a first opening.
        QTemporaryDir dir;
        reader::ReaderStore::instance()->openAt(dir.path());
        reader::ReaderAccount::instance()->reset();
        reader::ReaderAccount::instance()->setLibrary({entry});

        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        beat.setInterval(1);
        // A gap includes the timer's own 1 ms interval: beats at 5 ms and 21 ms give 16 ms. Since
        // last starts at 0, the first gap runs from clock.start() and so covers the controller's
        // creation, runInit() and runReady(), which all run before the event loop does.
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        clock.start();
        beat.start();
        auto *reader = new reader::ReaderController();
        reader->setRouteArguments({{QStringLiteral("book"), entry.toVariantMap()}});
        // As at start-up: the page images are fetched through the application's one fetcher.
        shell::ServiceRegistry::instance()->put<shell::PageImageFetcher>(new download::DownloadController);
        shell::ServiceRegistry::instance()->put(reader);
        reader->runInit();
        reader->runReady();
        QEventLoop loop;
        QTimer poll;
        // The poll shares the GUI thread with the heartbeat, so its handler must stay short or it
        // would add to the gaps.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (reader->opening()->state() == QLatin1String("success"))
                loop.quit();
        });
        poll.start(5);
        // Ends the wait after 60 s if the book never opens; the state read after the loop, not the
        // way it ended, decides whether the opening succeeded.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        // Stopped before the teardown, so that clearing and closing do not count as stalls.
        beat.stop();
        const bool opened = reader->opening()->state() == QLatin1String("success");
        shell::ServiceRegistry::instance()->clear();
        // No event loop is running here to carry out deleteLater() calls, so pending deletions are
        // delivered by hand, before the store is closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Must come before the end of the iteration, where dir removes the folder the store was
        // opened in.
        reader::ReaderStore::instance()->closeAll();
        if (!opened) {
            // The library requires leaving the loop after SkipWithError; break rather than return,
            // so that the server and its thread are still shut down below.
            state.SkipWithError("the book did not open");
            break;
        }
        // Nanoseconds to milliseconds, keeping the maximum: gaps of 9, 14 and 11 ms report 14, not
        // their mean.
        worst = std::max(worst, double(longest) / 1e6);
    }
    state.counters["gui_stall_max_ms"] = worst;
    // Has to run before quit(): the blocking call needs serverThread's event loop to still be
    // processing events.
    QMetaObject::invokeMethod(&anchor, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    // Destroying a QThread that is still running aborts the program, so the thread must have
    // finished before this function returns.
    serverThread.wait();
}
// The time column covers the whole iteration, set-up and teardown included; the stall itself is in
// gui_stall_max_ms.
BENCHMARK(BM_FirstOpeningGuiStall)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the GUI thread used to spend in one piece on the first opening.
void BM_ParseAndDecodeWholeBook(benchmark::State &state)
{
    // Generated outside the loop, so only parsing and decoding are timed.
    const QByteArray book = bookJson();
    for (auto _ : state) {
        const QJsonDocument doc = QJsonDocument::fromJson(book);
        records::EbookModelPtr ebook = records::EbookModel::fromJson(doc.object());
        benchmark::DoNotOptimize(ebook);
    }
}
BENCHMARK(BM_ParseAndDecodeWholeBook)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object is made, because its constructor chooses the platform
    // plugin; no display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
