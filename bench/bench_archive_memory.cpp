// Memory while storing a large book: a 600 MB archive of real page images (JPEG of noise, which
// no compression shrinks) fetched from a plain HTTP server in another process, written to its
// file as it arrives, unpacked and moved into the book's image collection by the storer the
// library uses. Printed: the process's resident memory before (baseline) and its peak during the
// storing, and the difference (target: at most 100 MB). Nothing of the archive is kept in the
// repository: it is generated here into a temporary folder and removed afterwards.
// PAGORA_BENCH_ARCHIVE_MB sets the archive's size (default 600).

#include "features/library/BookStorer.h"
#include "features/library/LibraryBookListModel.h"
#include "net/ServiceContext.h"
#include "storage/RecordStore.h"
#include "support/ZipWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace pagora;

namespace {

// VmRSS or VmHWM of this process, in MB.
double memoryMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// A page of noise: about 1.5 MB as JPEG, like a dense scanned page.
QByteArray noisePage(quint32 seed)
{
    QImage image(1600, 2200, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int targetMb = qEnvironmentVariableIsSet("PAGORA_BENCH_ARCHIVE_MB") ? qEnvironmentVariableIntValue("PAGORA_BENCH_ARCHIVE_MB") : 600;
    QTemporaryDir work;
    const QString served = work.filePath(QStringLiteral("served"));
    QDir().mkpath(served + QStringLiteral("/api/zip"));

    // Twenty distinct pages, repeated under the page numbers: each entry is still a whole image.
    QList<QByteArray> pages;
    for (quint32 i = 0; i < 20; ++i)
        pages.append(noisePage(i + 1));
    const qint64 pageBytes = pages.first().size();
    const int pagesCount = int((qint64(targetMb) << 20) / pageBytes) + 1;
    QList<test::ZipEntry> entries;
    for (int n = 0; n < pagesCount; ++n)
        entries.append({QString::number(n) + QStringLiteral("-page.jpg"), pages.at(n % pages.size()), 0});
    const QString archive = served + QStringLiteral("/api/zip/download");
    if (!test::writeZip(archive, entries)) {
        std::printf("the archive could not be written\n");
        return 1;
    }
    entries.clear();
    pages.clear();
    std::printf("archive: %d pages, %.0f MB\n", pagesCount, double(QFile(archive).size()) / (1 << 20));

    // Served by another process, so its bytes are never in this one's memory.
    const quint16 port = freePort();
    QProcess server;
    server.start(QStringLiteral("python3"), {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port),
                                              QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                              QStringLiteral("--directory"), served});
    if (!server.waitForStarted(5000))
        return 1;
    for (int i = 0; i < 100; ++i) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        if (probe.waitForConnected(100))
            break;
        QThread::msleep(50);
    }
    net::ServiceContext::instance().setBaseAddress(QStringLiteral("http://127.0.0.1:") + QString::number(port));

    storage::RecordStore records;
    records.registerDefaultCodecs();
    records.open(work.filePath(QStringLiteral("records")));
    library::LibraryBookListModel books;
    const QJsonObject entry{{QStringLiteral("id"), 1},
                            {QStringLiteral("last_read_page_index"), 0},
                            {QStringLiteral("token"), QStringLiteral("entry")},
                            {QStringLiteral("expire_at"), 0},
                            {QStringLiteral("created_at"), 0},
                            {QStringLiteral("updated_at"), 0},
                            {QStringLiteral("book"), QJsonObject{{QStringLiteral("token"), QStringLiteral("big")},
                                                                 {QStringLiteral("pages_count"), pagesCount}}}};
    const std::optional<records::LibraryBookModel> book = records::LibraryBookModel::fromJson(entry);
    if (!book)
        return 1;
    books.setBooks({*book});
    library::BookStorer storer(&books);
    storer.setRecordStore(&records);
    storer.setDocumentsPath(work.filePath(QStringLiteral("documents")));
    QDir().mkpath(storer.documentsPath());
    QString failure;
    QObject::connect(&storer, &library::BookStorer::failed, [&failure](const QString &, const QString &m) { failure = m; });

    // Settled: the pool, the store's thread and the decoder are warm.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double baseline = memoryMb("VmRSS:");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    storer.initDownload(*book);
    while (storer.isBusy(QStringLiteral("big")) && clock.elapsed() < 900000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const double peak = memoryMb("VmHWM:");
    const double seconds = clock.elapsed() / 1000.0;
    const library::DownloadModel &stored = books.download(QStringLiteral("big"));
    server.kill();
    server.waitForFinished();
    records.waitForIdle();

    std::printf("stored: %.0f%% of the pages in %.1f s%s%s\n", stored.downloadProgress * 100, seconds,
                failure.isEmpty() ? "" : "; stopped: ", qPrintable(failure));
    std::printf("resident memory: baseline %.0f MB, peak %.0f MB, peak above baseline %.0f MB (target <= 100)\n",
                baseline, peak, peak - baseline);
    return stored.downloadProgress >= 1.0 ? 0 : 1;
}
