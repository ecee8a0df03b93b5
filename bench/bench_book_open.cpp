// Opening a book as the user does it: the whole client (app::Startup, real timers) signed in
// against pagora-store serving the demo catalogue; in the library a tap on the 320-page demo
// book's read button, then the time until its first page is on screen with its words laid out
// (the frame drawn after the page's image and text layer are both there). First the first
// opening (the e-book fetched from the service), then, after going back, the opening of the now
// stored book. Prints the figures and the lines of the benchmark table (scripts/bench.sh).
//
// The catalogue: $PAGORA_BENCH_CATALOGUE, else the one generated once into the temporary folder.
#include "WholeClientBench.h"
#include "app/composition/Startup.h"
#include "shell/Navigator.h"
#include "storage/SettingsStore.h"
#include "support/StoreProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdio>

using namespace pagora;
using namespace pagora::bench;

namespace {

const QString kBook = QStringLiteral("pgb01calculus");

int libraryIndexOf(const QString &baseUrl, const QString &token, const QString &bookToken)
{
    const QJsonArray data = getJson(baseUrl + QStringLiteral("/api/library"), token).value("data").toArray();
    for (int i = 0; i < data.size(); ++i) {
        if (data.at(i).toObject().value("book").toObject().value("token").toString() == bookToken)
            return i;
    }
    return -1;
}

class Client
{
public:
    explicit Client(QQuickWindow *window) : m_window(window) {}

    QQuickItem *item(const QString &name) const { return findVisible(m_window->contentItem(), name); }

    bool tap(const QString &name) { return bench::tap(m_window, name); }

    // The page's image is decoded and shown and its words are laid out.
    bool pageReady(int page) const
    {
        QQuickItem *image = item(QStringLiteral("pageImage%1").arg(page));
        QQuickItem *frame = item(QStringLiteral("pageFrame%1").arg(page));
        if (!image || !frame || image->property("status").toInt() != 1 /* Image.Ready */)
            return false;
        const QObject *paper = frame->parentItem() ? frame->parentItem()->property("paper").value<QObject *>() : nullptr;
        return paper && paper->property("dataStatus").toString() == QLatin1String("done");
    }

    // Milliseconds from the tap on `button` to the first frame drawn with page 0 ready.
    qint64 openAndTime(const QString &button)
    {
        if (!waitUntil([&] { return item(button) != nullptr; }))
            return -1;
        QElapsedTimer clock;
        clock.start();
        tap(button);
        if (!waitUntil([this] { return pageReady(0); }))
            return -1;
        bool drawn = false;
        QMetaObject::Connection c = QObject::connect(m_window, &QQuickWindow::frameSwapped, m_window,
                                                     [&drawn] { drawn = true; }, Qt::DirectConnection);
        m_window->update();
        waitUntil([&drawn] { return drawn; }, 5000);
        QObject::disconnect(c);
        return clock.elapsed();
    }

private:
    QQuickWindow *m_window;
};

} // namespace

int main(int argc, char *argv[])
{
#ifdef PAGORA_STORE_BIN_PATH
    if (qEnvironmentVariableIsEmpty("PAGORA_STORE_BIN"))
        qputenv("PAGORA_STORE_BIN", PAGORA_STORE_BIN_PATH);
#endif
    QGuiApplication app(argc, argv);
    QString catalogue = qEnvironmentVariable("PAGORA_BENCH_CATALOGUE");
    if (catalogue.isEmpty())
        catalogue = QDir::temp().filePath(QStringLiteral("pagora-bench-catalogue-v3"));
    if (!QFile::exists(catalogue + QStringLiteral("/catalogue.json"))) {
        std::fprintf(stderr, "no demo catalogue in %s (scripts/bench.sh makes it)\n", qPrintable(catalogue));
        return 1;
    }
    test::StoreProcess store;
    if (!store.start({}, catalogue)) {
        std::fprintf(stderr, "pagora-store did not start: %s\n", qPrintable(store.errorString()));
        return 1;
    }
    const QString token = store.signInDemo();
    const int index = libraryIndexOf(store.baseUrl(), token, kBook);
    if (index < 0) {
        std::fprintf(stderr, "the demo library has no %s\n", qPrintable(kBook));
        return 1;
    }
    QTemporaryDir dataDir;
    app::Startup startup(app);
    if (startup.start({QStringLiteral("pagora"), QStringLiteral("--data-dir"), dataDir.path(),
                       QStringLiteral("--service-url"), store.baseUrl()},
                      QProcessEnvironment())
        != -1)
        return 1;
    storage::SettingsStore::instance()->setValue(QStringLiteral("FIRST_TIME"), false);
    storage::SettingsStore::instance()->setValue(QStringLiteral("Token"), token);
    shell::Navigator *nav = shell::Navigator::instance();
    if (!waitUntil([nav] { return nav->currentRoute() == QLatin1String("/Home"); }))
        return 1;
    runFor(1500);
    Client client(startup.window());
    client.tap(QStringLiteral("homeTab1"));
    runFor(1500);
    const QString button = QStringLiteral("readButton%1").arg(index);
    const qint64 first = client.openAndTime(button);
    // Let the opening's own later steps (neighbours, storing the e-book) finish, then go back.
    runFor(4000);
    client.tap(QStringLiteral("readerBack"));
    if (!waitUntil([nav] { return nav->currentRoute() == QLatin1String("/Home"); }))
        std::fprintf(stderr, "the reader did not close (at %s)\n", qPrintable(nav->currentRoute()));
    runFor(1500);
    const qint64 again = client.openAndTime(button);
    std::printf("tap to first page drawn (%s): first opening %lld ms, stored book %lld ms\n", qPrintable(kBook),
                static_cast<long long>(first), static_cast<long long>(again));
    std::printf("figure | tap to first page, first opening | %lld | ms | goal | 1000\n", static_cast<long long>(first));
    std::printf("figure | tap to first page, stored book | %lld | ms | goal | 300\n", static_cast<long long>(again));
    return first < 0 || again < 0 ? 1 : 0;
}
