// A 300 KB page image through the record store (get and put, waiting for each result) against
// the same bytes read and written as a plain file. Prints the store/file ratios at the end. The
// reads are of a stored book (its collection closed once since it was written); the hand-over
// to the store's thread alone is BM_StoreGetAbsent.
#include "records/EbookImages.h"
#include "records/RecordKeys.h"
#include "storage/RecordStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace pagora::records;
using namespace pagora::storage;

namespace {

// 64 images of 307,200 bytes make about 19.7 MB. The benchmarks go round these pages, so iteration
// 64 is back at page 0.
constexpr int kPages = 64;

// Built once and returned by reference, so the timed loops do not pay for making the bytes. They
// are pseudo-random, which leaves a compressor next to nothing to gain, and the same on every run.
const QByteArray &pageImage()
{
    static const QByteArray bytes = [] {
        QByteArray b(300 * 1024, Qt::Uninitialized);
        // The xorshift state must start non-zero: from 0 each shift and xor gives 0 again, and the
        // image would be all zeros.
        quint32 x = 2463534242u;
        for (char &c : b) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = char(x);
        }
        return b;
    }();
    return bytes;
}

struct Fixture
{
    QTemporaryDir dir;
    RecordStore store;
    RecordCollection images;

    Fixture()
    {
        store.registerDefaultCodecs();
        store.open(dir.path() + QStringLiteral("/store")).waitForFinished();
        images = store.collection(RecordKeys::imageCollection(QStringLiteral("bench")));
        for (int i = 0; i < kPages; ++i)
            images.put(RecordKeys::imageKey(QStringLiteral("bench"), i), QVariant::fromValue(EbookImages(pageImage())));
        // Read as a stored book is read when it is opened again: its pages in the collection's
        // file, not in the log of the latest writes.
        store.closeAll().waitForFinished();
    }

    // Lies beside the store's own directory, so both sides of the comparison work in the same
    // temporary directory.
    QString filePath(int page) const { return dir.path() + QStringLiteral("/bookPagebench-") + QString::number(page); }
};

// Made on the first call and shared by the benchmarks, which call it before their timed loops.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Every key already exists, so this measures replacing a record. Calling result() blocks until the
// put is done; without it only the queueing would be timed.
void BM_StorePut(benchmark::State &state)
{
    Fixture &f = fixture();
    int i = 0;
    for (auto _ : state) {
        QFuture<bool> done = f.images.put(RecordKeys::imageKey(QStringLiteral("bench"), i++ % kPages),
                                          QVariant::fromValue(EbookImages(pageImage())));
        benchmark::DoNotOptimize(done.result());
    }
    state.SetBytesProcessed(state.iterations() * pageImage().size());
}

void BM_StoreGet(benchmark::State &state)
{
    Fixture &f = fixture();
    // The puts measured before have left their pages in the log: closed again, as the store is.
    f.store.closeAll().waitForFinished();
    int i = 0;
    for (auto _ : state) {
        const QVariant v = f.images.get(RecordKeys::imageKey(QStringLiteral("bench"), i++ % kPages)).result();
        benchmark::DoNotOptimize(v.value<EbookImages>().bytes().size());
    }
    state.SetBytesProcessed(state.iterations() * pageImage().size());
}

// The hand-over alone: a key that is not there, so no bytes are read or decoded.
void BM_StoreGetAbsent(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.images.get(QStringLiteral("absent")).result().isValid());
}

void BM_FilePut(benchmark::State &state)
{
    Fixture &f = fixture();
    int i = 0;
    for (auto _ : state) {
        QFile file(f.filePath(i++ % kPages));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        benchmark::DoNotOptimize(file.write(pageImage()));
        // Inside the timed loop, so that bytes QFile may still buffer are handed to the system in
        // each iteration. Nothing here forces them on to the disk.
        file.close();
    }
    state.SetBytesProcessed(state.iterations() * pageImage().size());
}

void BM_FileGet(benchmark::State &state)
{
    Fixture &f = fixture();
    // Writes its own files first, so it also works when a filter leaves BM_FilePut out.
    for (int p = 0; p < kPages; ++p) {
        QFile file(f.filePath(p));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(pageImage());
    }
    int i = 0;
    for (auto _ : state) {
        QFile file(f.filePath(i++ % kPages));
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll().size());
    }
    state.SetBytesProcessed(state.iterations() * pageImage().size());
}

BENCHMARK(BM_StorePut)->UseRealTime();
BENCHMARK(BM_FilePut)->UseRealTime();
BENCHMARK(BM_StoreGet)->UseRealTime();
BENCHMARK(BM_FileGet)->UseRealTime();
BENCHMARK(BM_StoreGetAbsent)->UseRealTime();

// Keeps each benchmark's time per iteration so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> perIteration;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            // Skips aggregate rows such as the mean or median. With repetitions, a later run
            // replaces the earlier one under the same name.
            if (r.iterations > 0 && r.run_type == Run::RT_Iteration)
                perIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints nothing if either benchmark was filtered out or the file time is 0. With 300 for the
    // store and 150 for the file it prints 2.00.
    auto ratio = [&](const char *store, const char *file) {
        const auto s = reporter.perIteration.find(store);
        const auto f = reporter.perIteration.find(file);
        if (s != reporter.perIteration.end() && f != reporter.perIteration.end() && f->second > 0)
            std::printf("%s / %s = %.2f\n", store, file, s->second / f->second);
    };
    ratio("BM_StorePut/real_time", "BM_FilePut/real_time");
    ratio("BM_StoreGet/real_time", "BM_FileGet/real_time");
    benchmark::Shutdown();
    return 0;
}
