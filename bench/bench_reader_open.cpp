// Opening a stored 300-page book up to its first laid-out page: the e-book document is read from
// the local record store (decoded on the store's worker) and page 0 is laid out into lines.
#include "core/layout/PageLayouter.h"
#include "records/EbookModel.h"
#include "storage/RecordStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace pagora;

namespace {

// A page of 30 right-to-left lines of 9 words, two elements per page.
QJsonObject makePage(int index)
{
    QJsonArray elements;
    for (int e = 0; e < 2; ++e) {
        QJsonArray words;
        for (int line = 0; line < 15; ++line) {
            // The second element continues below the first: e * 15 + line runs from 0 to 29, so
            // line tops go from 0.05 to 0.92. Each line is 0.02 high with a gap of 0.01, and the
            // last one ends at 0.94, inside the page.
            const double top = 0.05 + (e * 15 + line) * 0.03;
            for (int w = 0; w < 9; ++w) {
                // Word 0 sits at the right edge and later words move left: right edges go from
                // 0.95 down to 0.15. At 0.08 wide, that leaves 0.02 between neighbours.
                const double right = 0.95 - w * 0.1;
                words.append(QJsonObject{{QStringLiteral("str"), QStringLiteral("واژه%1").arg(w)},
                                         {QStringLiteral("boundary"), QJsonArray{right - 0.08, top, right, top + 0.02}},
                                         {QStringLiteral("dir"), QStringLiteral("rtl")}});
            }
        }
        // Both elements get the same box and type. The benchmark passes just the words on to the
        // layout, so these fields add to what is decoded but do not change the lines.
        elements.append(QJsonObject{{QStringLiteral("words"), words},
                                    {QStringLiteral("boundary"), QJsonArray{0.05, 0.05, 0.95, 0.95}},
                                    {QStringLiteral("dir"), QStringLiteral("rtl")},
                                    {QStringLiteral("type"), QStringLiteral("paragraph")}});
    }
    // These addresses are plain data in the record; the benchmark never loads an image.
    const QString image = QStringLiteral("http://127.0.0.1/books/bench/images/%1").arg(index);
    return QJsonObject{{QStringLiteral("index"), index},
                       {QStringLiteral("image"), QJsonObject{{QStringLiteral("webp"), image + QStringLiteral(".webp")},
                                                             {QStringLiteral("jpeg"), image + QStringLiteral(".jpg")}}},
                       {QStringLiteral("info"), QJsonObject{{QStringLiteral("width"), 1240},
                                                            {QStringLiteral("height"), 1754},
                                                            {QStringLiteral("margin"), QJsonArray{0, 0, 0, 0}}}},
                       {QStringLiteral("elements_v2"), elements}};
}

records::EbookModelPtr makeBook(int pages)
{
    QJsonArray list;
    for (int i = 0; i < pages; ++i)
        list.append(makePage(i));
    // Built through the JSON parser, so the stored model has the structure of a parsed document.
    return records::EbookModel::fromJson(QJsonObject{{QStringLiteral("pages_count"), pages},
                                                     {QStringLiteral("version"), QStringLiteral("v2")},
                                                     {QStringLiteral("dir"), QStringLiteral("rtl")},
                                                     {QStringLiteral("token"), QStringLiteral("bench")},
                                                     {QStringLiteral("status"), QStringLiteral("ok")},
                                                     {QStringLiteral("pages"), list}});
}

void BM_OpenStoredBookToFirstLaidOutPage(benchmark::State &state)
{
    // Everything up to the loop is setup and is not timed.
    QTemporaryDir dir;
    storage::RecordStore store;
    store.registerDefaultCodecs();
    store.open(dir.path());
    store.put(QStringLiteral("ebooks"), QStringLiteral("ebook-bench"), QVariant::fromValue(makeBook(300)));
    // Without this wait, writing the 300 pages could overlap the first timed read.
    store.waitForIdle();

    for (auto _ : state) {
        // Every iteration asks the store again and blocks until the answer is there, so the figure
        // includes the hand-over between threads as well as the decoding.
        QFuture<QVariant> read = store.get(QStringLiteral("ebooks"), QStringLiteral("ebook-bench"));
        read.waitForFinished();
        const auto ebook = read.result().value<records::EbookModelPtr>();
        // The pointer is null if the record is missing or holds another type, and first() needs at
        // least one page. After SkipWithError the loop has to be left by hand.
        if (!ebook || ebook->pages.isEmpty()) {
            state.SkipWithError("stored book did not read back");
            break;
        }
        QList<QList<core::LayoutSourceWord>> elements;
        for (const auto &element : ebook->pages.first()->elements_v2) {
            QList<core::LayoutSourceWord> words;
            // A word without text or direction is passed on with an empty string, so it still
            // reaches the layout.
            for (const auto &word : element.words())
                words.append(core::LayoutSourceWord{word->str.value_or(QString()), word->boundary, word->dir.value_or(QString())});
            elements.append(words);
        }
        // The whole book has been read by now, but just its first page is laid out, at a fixed
        // size of 600 by 848.
        const core::PageLayout layout = core::PageLayouter::runOcrDataComputations(elements, QSizeF(600, 848));
        benchmark::DoNotOptimize(layout.lines.size());
    }
}
BENCHMARK(BM_OpenStoredBookToFirstLaidOutPage)->Unit(benchmark::kMillisecond);

} // namespace

// Written out instead of using BENCHMARK_MAIN so that a QCoreApplication exists before any
// benchmark runs.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
