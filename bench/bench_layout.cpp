// Layout of a 500-word page against a plain sort of the same words.
//
// BM_LayoutPage500 and BM_SortBaseline500 give the two figures (median of the repetitions);
// BM_LayoutToSortRatio times both inside one run and reports layout / sort as "ratio".

#include "core/layout/LayoutWord.h"
#include "core/layout/PageLayouter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

using namespace pagora::core;

namespace {

// A page like the demo books: 25 visual lines of 20 words, the middle ten lines in two
// columns, a few Latin words, small jitter in the boxes. Words come element by element.
QList<LayoutWord> makePage()
{
    std::uint32_t seed = 12345;
    auto jitter = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (double(seed >> 8) / double(1u << 24) - 0.5) * 0.002;
    };
    QList<LayoutWord> words;
    for (int line = 0; line < 25; ++line) {
        const double top = 0.06 + line * 0.035;
        const bool twoColumns = line >= 8 && line < 18;
        for (int k = 0; k < 20; ++k) {
            LayoutWord w;
            w.str = QStringLiteral("w%1").arg(words.size());
            double right = 0.92 - k * 0.041;
            if (twoColumns && k >= 10)
                right -= 0.1; // the gutter, wider than a column cut
            w.x1 = right + jitter();
            w.x0 = w.x1 - 0.035;
            w.y0 = top + jitter();
            w.y1 = w.y0 + 0.022;
            w.dir = (k % 9 == 4) ? QStringLiteral("ltr") : ((k % 13 == 7) ? QString() : QStringLiteral("rtl"));
            w.parNumber = line;
            w.wordNumber = k;
            words.append(w);
        }
    }
    return words;
}

const QSizeF kSize(900, 1270);

void sortBaseline(QList<LayoutWord> &words)
{
    std::sort(words.begin(), words.end(), [](const LayoutWord &a, const LayoutWord &b) {
        if (a.y0 != b.y0)
            return a.y0 < b.y0;
        return a.x1 > b.x1;
    });
}

void BM_LayoutPage500(benchmark::State &state)
{
    const QList<LayoutWord> page = makePage();
    for (auto _ : state) {
        PageLayout layout = PageLayouter::runOcrDataComputations(page, kSize);
        benchmark::DoNotOptimize(layout.lines.data());
    }
    state.counters["words"] = double(page.size());
    // 15 one-column lines and 10 cut in two: 35 page lines.
    state.counters["lines"] = double(PageLayouter::runOcrDataComputations(page, kSize).lines.size());
}

void BM_SortBaseline500(benchmark::State &state)
{
    const QList<LayoutWord> page = makePage();
    for (auto _ : state) {
        QList<LayoutWord> words = page;
        sortBaseline(words);
        benchmark::DoNotOptimize(words.data());
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_LayoutToSortRatio(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const QList<LayoutWord> page = makePage();
    std::vector<double> layoutUs;
    std::vector<double> sortUs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        PageLayout layout = PageLayouter::runOcrDataComputations(page, kSize);
        benchmark::DoNotOptimize(layout.lines.data());
        const auto t1 = Clock::now();
        QList<LayoutWord> words = page;
        sortBaseline(words);
        benchmark::DoNotOptimize(words.data());
        const auto t2 = Clock::now();
        layoutUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        sortUs.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    const double l = median(layoutUs);
    const double s = median(sortUs);
    state.counters["layout_us"] = l;
    state.counters["sort_us"] = s;
    state.counters["ratio"] = s > 0 ? l / s : 0;
}

} // namespace

BENCHMARK(BM_LayoutPage500)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SortBaseline500)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LayoutToSortRatio)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
