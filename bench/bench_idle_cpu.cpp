// What a still screen costs: the whole client (app::Startup, real timers, the platform it is given;
// under Xvfb that is xcb with the software rasteriser) is brought to one screen and left alone;
// then its own CPU time (user + system, every thread of the process) and the frames it draws are
// counted over ten seconds. pagora-store runs as a separate process and is not counted.
//
//   bench_idle_cpu <screen> [seconds]   screen: home | library | book | reader | minimised
//
// Prints the percentage of one core, the frames drawn, and the same as a line of the benchmark
// table (scripts/bench.sh).
#include "WholeClientBench.h"
#include "app/composition/Startup.h"
#include "shell/Navigator.h"
#include "storage/SettingsStore.h"
#include "support/RunningAnimations.h"
#include "support/StoreProcess.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using namespace pagora;
using namespace pagora::bench;

namespace {

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef PAGORA_STORE_BIN_PATH
    if (qEnvironmentVariableIsEmpty("PAGORA_STORE_BIN"))
        qputenv("PAGORA_STORE_BIN", PAGORA_STORE_BIN_PATH);
#endif
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString screen = args.value(1, QStringLiteral("home"));
    const int seconds = args.value(2, QStringLiteral("10")).toInt();
    const bool signedIn = screen != QLatin1String("home") && screen != QLatin1String("minimised");

    test::StoreProcess store;
    if (!store.start()) {
        std::fprintf(stderr, "pagora-store did not start: %s\n", qPrintable(store.errorString()));
        return 1;
    }
    const QString token = store.signInDemo();
    QTemporaryDir dataDir;
    app::Startup client(app);
    if (client.start({QStringLiteral("pagora"), QStringLiteral("--data-dir"), dataDir.path(),
                      QStringLiteral("--service-url"), store.baseUrl()},
                     QProcessEnvironment())
        != -1) {
        std::fprintf(stderr, "the client did not start\n");
        return 1;
    }
    storage::SettingsStore::instance()->setValue(QStringLiteral("FIRST_TIME"), false);
    if (signedIn)
        storage::SettingsStore::instance()->setValue(QStringLiteral("Token"), token);
    shell::Navigator *nav = shell::Navigator::instance();
    if (!waitUntil([nav] { return nav->currentRoute() == QLatin1String("/Home"); })) {
        std::fprintf(stderr, "the client did not reach the home screen (at %s)\n", qPrintable(nav->currentRoute()));
        return 1;
    }
    QQuickWindow *window = client.window();
    runFor(2000);
    if (screen == QLatin1String("library"))
        tap(window, QStringLiteral("homeTab1"));
    const QJsonArray library = getJson(store.baseUrl() + QStringLiteral("/api/library"), token).value("data").toArray();
    if (screen == QLatin1String("book")) {
        const QString bookToken = library.first().toObject().value("book").toObject().value("token").toString();
        nav->pushNamed(QStringLiteral("/BooksPageScreen"), {{QStringLiteral("token"), bookToken}});
    } else if (screen == QLatin1String("reader")) {
        nav->pushNamed(QStringLiteral("/Reader"), {{QStringLiteral("book"), library.first().toObject().toVariantMap()}});
    } else if (screen == QLatin1String("minimised")) {
        window->showMinimized();
    }
    // Let the screen load and its entrance animations end.
    runFor(5000);

    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; }, Qt::DirectConnection);
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = processCpuSeconds();
    runFor(seconds * 1000);
    const double cpu = processCpuSeconds() - cpuBefore;
    const double elapsed = double(wall.elapsed()) / 1000.0;
    for (const QString &line : test::runningAnimations(window))
        std::fprintf(stderr, "moving: %s\n", qPrintable(line));
    if (!qEnvironmentVariableIsEmpty("PAGORA_BENCH_SHOT"))
        window->grabWindow().save(qEnvironmentVariable("PAGORA_BENCH_SHOT"));
    std::printf("idle %s: %.2f %% of a core, %d frames in %.1f s (route %s)\n", qPrintable(screen),
                100.0 * cpu / elapsed, frames, elapsed, qPrintable(nav->currentRoute()));
    // The line scripts/bench.sh puts in its table; the goal is the baseline.
    std::printf("figure | idle CPU, %s | %.2f | %% core | goal | %d\n", qPrintable(screen), 100.0 * cpu / elapsed,
                screen == QLatin1String("minimised") ? 0 : 1);
    return 0;
}
