// Offline search inside a stored book: building the index of a 320-page book on one worker
// (target under 1 s), loading a stored index again, and a query's time to results (target under
// 20 ms). Figures only; nothing is asserted.
//
// The book: PAGORA_BENCH_EBOOK names an e-book document (the full demo catalogue's
// books/pgb01calculus/ebook.json, 320 pages); otherwise the pages of the cached small demo
// catalogue's calculus book are repeated up to 320 pages (real typeset Persian text and boxes);
// without either, generated pages of 300 words.
#include "core/layout/LayoutWord.h"
#include "core/layout/PageJson.h"
#include "core/search/BookTextIndex.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace pagora::core;

namespace {

constexpr int kPages = 320;
using Elements = QList<QList<LayoutSourceWord>>;

QList<Elements> syntheticPages()
{
    QList<Elements> pages;
    for (int p = 0; p < kPages; ++p) {
        QList<LayoutSourceWord> words;
        for (int line = 0; line < 30; ++line) {
            const double top = 0.05 + line * 0.03;
            for (int k = 0; k < 10; ++k) {
                const double right = 0.95 - k * 0.09;
                words.append({QStringLiteral("واژه%1").arg((p * 7 + line * 3 + k) % 500), {right - 0.08, top, right, top + 0.02},
                              QStringLiteral("rtl")});
            }
        }
        pages.append({words});
    }
    return pages;
}

QList<Elements> loadPages(QString *source)
{
    QString path = qEnvironmentVariable("PAGORA_BENCH_EBOOK");
    if (path.isEmpty())
        path = QDir::temp().filePath(QStringLiteral("pagora-store-catalogue-small-v2/books/pgb01calculus/ebook.json"));
    QFile file(path);
    QList<Elements> real;
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonArray pages = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("pages")).toArray();
        for (const QJsonValue &page : pages)
            real.append(PageJson::elements(page.toObject()));
    }
    if (real.isEmpty()) {
        *source = QStringLiteral("generated pages");
        return syntheticPages();
    }
    *source = QStringLiteral("%1 (%2 pages)").arg(path).arg(real.size());
    QList<Elements> pages;
    for (int p = 0; p < kPages; ++p)
        pages.append(real.at(p % real.size()));
    return pages;
}

const QList<Elements> &book()
{
    static const QList<Elements> pages = [] {
        QString source;
        QList<Elements> p = loadPages(&source);
        std::fprintf(stderr, "book: %s, %d pages\n", qPrintable(source), int(p.size()));
        return p;
    }();
    return pages;
}

BookTextIndex buildIndex()
{
    QList<IndexedPage> pages;
    const QList<Elements> &source = book();
    for (int p = 0; p < source.size(); ++p)
        pages.append(BookTextIndex::indexPage(p, source.at(p)));
    return BookTextIndex(std::move(pages));
}

const BookTextIndex &index()
{
    static const BookTextIndex built = buildIndex();
    return built;
}

void BM_BuildIndex320(benchmark::State &state)
{
    for (auto _ : state) {
        BookTextIndex built = buildIndex();
        benchmark::DoNotOptimize(built.pages().data());
    }
    state.counters["words"] = index().wordCount();
}

void BM_StoredIndexBytes(benchmark::State &state)
{
    QByteArray bytes;
    for (auto _ : state) {
        bytes = index().toBytes();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = double(bytes.size());
}

void BM_LoadStoredIndex(benchmark::State &state)
{
    const QByteArray bytes = index().toBytes();
    for (auto _ : state) {
        std::optional<BookTextIndex> loaded = BookTextIndex::fromBytes(bytes);
        benchmark::DoNotOptimize(loaded.has_value());
    }
}

// A phrase taken from the middle of the book, across a line break where there is one.
QString phrase()
{
    const IndexedPage &page = index().pages().at(index().pages().size() / 2);
    const int at = std::max(0, int(page.words.size()) / 2);
    if (page.words.size() < at + 3)
        return page.words.isEmpty() ? QStringLiteral("x") : page.words.first().str;
    return page.words.at(at).str + QLatin1Char(' ') + page.words.at(at + 1).str + QLatin1Char(' ')
        + page.words.at(at + 2).str;
}

void BM_QueryPhrase(benchmark::State &state)
{
    const QString query = phrase();
    int pages = 0;
    for (auto _ : state) {
        const QList<PageHits> hits = index().search(query);
        pages = int(hits.size());
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["pages_found"] = pages;
}

// The worst case of typing: one common letter, matched as the start of every word.
void BM_QueryOneLetter(benchmark::State &state)
{
    int pages = 0;
    for (auto _ : state) {
        const QList<PageHits> hits = index().search(QStringLiteral("ب"));
        pages = int(hits.size());
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["pages_found"] = pages;
}

} // namespace

BENCHMARK(BM_BuildIndex320)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoredIndexBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStoredIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryPhrase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryOneLetter)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
