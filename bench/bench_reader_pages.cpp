// The page image path of the reader, each figure as a ratio measured in the same run:
// - turning to a neighbour decoded ahead (the image kept in the page image store) against
//   decoding that page cold: the turn only fetches the kept image;
// - a cold page show through the asynchronous provider (hand-over, worker decode, answer) against
//   decoding the same bytes alone (target at most 1.2×);
// - the longest GUI-thread step while paging through 50 pages (handing bytes over and asking for
//   the image; the decode runs on the pool): target at most 16 ms;
// - peak memory while paging through 320 pages: the kept bytes and images are bounded.
#include "features/reader/opening/PageDecodePool.h"
#include "features/reader/opening/PageImageProvider.h"
#include "features/reader/opening/PageImageStore.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickImageResponse>
#include <QThreadPool>

#include <algorithm>

using namespace pagora;

namespace {

// A page like the demo book's: a white A4-shaped scan with lines of dark text blocks.
QByteArray makePageBytes(int seed)
{
    QImage image(1240, 1754, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int line = 0; line < 40; ++line) {
        for (int word = 0; word < 9; ++word) {
            const int w = 60 + (seed * 7 + line * 13 + word * 29) % 60;
            painter.fillRect(1140 - word * 120 - w, 120 + line * 38, w, 22, QColor(30, 30, 30));
        }
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

const QSize kShown(1136, 1608);

// The provider's answer comes from the pool, and may well come before a spy on its finished()
// could be set up: wait for the pool itself, then let the answer's queued signal through.
void awaitAnswer()
{
    reader::PageDecodePool::instance()->waitForDone();
    QCoreApplication::processEvents();
}

// Asks the provider as Qt Quick does and waits for the answer; milliseconds.
double showThroughProvider(reader::PageImageProvider &provider, const QString &key)
{
    QElapsedTimer timer;
    timer.start();
    QQuickImageResponse *response = provider.requestImageResponse(key, kShown);
    awaitAnswer();
    QQuickTextureFactory *factory = response->textureFactory();
    const double ms = timer.nsecsElapsed() / 1e6;
    delete factory;
    delete response;
    return ms;
}

long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

void BM_PageImages(benchmark::State &state)
{
    reader::PageImageProvider provider;
    reader::PageImageStore &store = reader::PageImageStore::instance();
    // Sixteen pages, so that one page shown at a noisy moment of a virtual machine weighs less.
    QList<QByteArray> pages;
    for (int i = 0; i < 16; ++i)
        pages.append(makePageBytes(i));

    // A session's first decodes on each pool thread also grow that thread's heap, once, and its
    // first images take fresh memory; warm the pool and fill the store with pages the measurement
    // does not use, as a reading session does before any page far away is opened cold.
    const int warmPages = std::max(2 * reader::PageDecodePool::instance()->maxThreadCount(),
                                   reader::PageImageStore::kMaxImages + 2);
    // Each step as the measure's: the image decoded alone is still held while the page is shown.
    for (int i = 0; i < warmPages; ++i) {
        const QImage decoded = reader::PageImageStore::decode(pages.at(i % pages.size()), kShown, false);
        benchmark::DoNotOptimize(decoded.constBits());
        store.putBytes(QStringLiteral("warm-%1").arg(i), pages.at(i % pages.size()));
        showThroughProvider(provider, QStringLiteral("warm-%1").arg(i));
    }

    for (auto _ : state) {
        // Cold show against decoding alone, on the same bytes.
        double cold = 0;
        double alone = 0;
        double prepared = 0;
        for (int i = 0; i < pages.size(); ++i) {
            const QString key = QStringLiteral("bench-%1").arg(i);
            QElapsedTimer timer;
            timer.start();
            const QImage decoded = reader::PageImageStore::decode(pages.at(i), kShown, false);
            alone += timer.nsecsElapsed() / 1e6;
            benchmark::DoNotOptimize(decoded.constBits());
            store.putBytes(key, pages.at(i));
            cold += showThroughProvider(provider, key);
            // The same page again: decoded ahead, as a prepared neighbour is.
            prepared += showThroughProvider(provider, key);
        }
        state.counters["cold_show_ms"] = cold / pages.size();
        state.counters["decode_alone_ms"] = alone / pages.size();
        state.counters["cold_vs_decode_ratio"] = cold / alone;
        state.counters["prepared_turn_ms"] = prepared / pages.size();
        state.counters["prepared_vs_cold_ratio"] = prepared / cold;

        // Paging through 50 pages: the GUI thread only hands bytes over and asks; the longest step.
        double longestStep = 0;
        for (int p = 0; p < 50; ++p) {
            QElapsedTimer step;
            step.start();
            const QString key = QStringLiteral("turn-%1").arg(p);
            store.putBytes(key, pages.at(p % pages.size()));
            QQuickImageResponse *response = provider.requestImageResponse(key, kShown);
            longestStep = std::max(longestStep, step.nsecsElapsed() / 1e6);
            awaitAnswer();
            delete response->textureFactory();
            delete response;
        }
        state.counters["longest_gui_step_ms"] = longestStep;
        state.counters["longest_gui_step_vs_frame"] = longestStep / 16.0;

        // All 320 pages of the demo book: what is kept stays bounded.
        for (int p = 0; p < 320; ++p) {
            const QString key = QStringLiteral("book-%1").arg(p);
            store.putBytes(key, pages.at(p % pages.size()));
            showThroughProvider(provider, key);
        }
        state.counters["peak_rss_mb"] = peakRssKb() / 1024.0;
        state.counters["peak_rss_vs_200mb"] = peakRssKb() / 1024.0 / 200.0;
    }
}
BENCHMARK(BM_PageImages)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
