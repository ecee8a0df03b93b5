// Typing a store-search query up to the first results drawn, against pagora-store, next to the
// bare request's round trip for the same query. The 500 ms debounce is taken off (virtual time
// jumps over it), so the figure is what the client adds to the service: decoding, the result
// model, the highlight spans and the frame that shows the rows. Reported as a ratio (target at
// most 1.2).
#include "features/search/SearchApi.h"
#include "features/search/SearchController.h"
#include "net/ServiceContext.h"
#include "shell/VirtualTimers.h"
#include "support/StoreProcess.h"
#include "ui/cpp/Fonts.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)

using namespace pagora;

namespace {

test::StoreProcess *g_store = nullptr;
QString g_word;

bool waitUntil(const std::function<bool()> &done, int ms = 20000)
{
    QElapsedTimer wall;
    wall.start();
    while (!done()) {
        if (wall.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

void BM_BareRequestRoundTrip(benchmark::State &state)
{
    for (auto _ : state) {
        auto future = search::SearchApi(search::SearchApiType::fastSearch, g_word).request();
        if (!waitUntil([&] { return future.isFinished(); }) || !future.result().isOk()) {
            state.SkipWithError("the service did not answer");
            break;
        }
    }
}

void BM_TypedQueryToFirstResultsDrawn(benchmark::State &state)
{
    shell::VirtualTimers timers;
    shell::Timers::setInstance(&timers);
    search::SearchController controller;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("pageController"), QVariant::fromValue<QObject *>(&controller)}});
    engine.loadData("import QtQuick\nimport QtQuick.Controls\n"
                    "ApplicationWindow { id: w; required property QtObject pageController; visible: true;"
                    " width: 800; height: 900\n"
                    "  Loader { id: l; anchors.fill: parent }\n"
                    "  Component.onCompleted: l.setSource(\"qrc:/qt/qml/Pagora/Features/StoreSearchBar.qml\","
                    " {controller: w.pageController}) }\n");
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window || !QTest::qWaitForWindowExposed(window)) {
        state.SkipWithError("no window");
        shell::Timers::setInstance(nullptr);
        return;
    }
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { ++frames; });
    controller.setSearchFocus(true);
    int round = 0;
    for (auto _ : state) {
        // A different text each round so every round is a new search; the same word leads it.
        const QString text = g_word + (round++ % 2 ? QStringLiteral(" ") : QString());
        controller.setText(text);
        timers.advance(search::SearchController::kDebounceMs);
        if (!waitUntil([&] { return controller.searchState() == search::SearchController::Success; })) {
            state.SkipWithError("no results");
            break;
        }
        const int seen = frames;
        window->update();
        if (!waitUntil([&] { return frames > seen; })) {
            state.SkipWithError("no frame");
            break;
        }
        state.PauseTiming();
        controller.setText(QStringLiteral("x"));
        timers.advance(search::SearchController::kDebounceMs);
        waitUntil([&] { return controller.searchState() != search::SearchController::Loading; });
        state.ResumeTiming();
    }
    shell::Timers::setInstance(nullptr);
}

} // namespace

BENCHMARK(BM_BareRequestRoundTrip)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TypedQueryToFirstResultsDrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef PAGORA_STORE_BIN_PATH
    if (qEnvironmentVariableIsEmpty("PAGORA_STORE_BIN"))
        qputenv("PAGORA_STORE_BIN", PAGORA_STORE_BIN_PATH);
#endif
    QGuiApplication app(argc, argv);
    ui::installFonts();
    test::StoreProcess store;
    if (!store.start()) {
        fprintf(stderr, "pagora-store did not start: %s\n", qPrintable(store.errorString()));
        return 1;
    }
    g_store = &store;
    net::ServiceContext::instance().setBaseAddress(store.baseUrl());
    // A word every demo title shares, so the search always finds something.
    auto first = search::SearchApi(search::SearchApiType::fastSearch, QString()).request();
    waitUntil([&] { return first.isFinished(); });
    const QJsonArray data = first.result().isOk() ? first.result().value().json().toObject().value("data").toArray() : QJsonArray();
    g_word = data.isEmpty() ? QStringLiteral("کتاب")
                            : data.first().toObject().value("data").toObject().value("title").toString().split(' ').first();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
