/*
 * Fills a folder with the demo store's data: page images and JSON, book files, archives, covers
 * and an index, catalogue.json. generateCatalogue() leaves a complete folder alone; otherwise it
 * takes a lock, clears the old output, composes the books in parallel and then goes through them
 * one by one. Each book's pages are rendered on the thread pool, and their results go to a
 * background task that packs the book while the next one is drawn. Worker errors travel back as
 * strings, where empty means success. The index is removed first and written last, so isComplete()
 * can take it as the sign of a finished run.
 */
#include "generator/CatalogueGenerator.h"

#include "generator/ArchiveWriter.h"
#include "generator/BookCatalogue.h"
#include "generator/BookComposer.h"
#include "generator/CoverPainter.h"
#include "generator/EbookJson.h"
#include "generator/GuiSupport.h"
#include "generator/PageRenderer.h"
#include "generator/PersianText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QtConcurrent>

#include <atomic>

namespace pagora::storegen {

Q_LOGGING_CATEGORY(lcStoreGen, "pagora.storegen", QtInfoMsg)

namespace {

// Stored in catalogue.json and compared by isComplete(). Raise it whenever the generated output
// changes, or folders built earlier will go on being used as they are.
constexpr int kGeneratorVersion = 3;
constexpr int kWebpQuality = 60;
constexpr int kWebpSecQuality = 70;
constexpr int kJpegQuality = 72;

// Filled in two steps: spec and folder on the calling thread, then plan by a worker. Page jobs and
// the packing task point at these objects, so the list holding them must not grow or be destroyed
// while such work runs.
struct Book
{
    BookSpec spec;
    BookPlan plan;
    QString folder;
};

struct PageJob
{
    const Book *book = nullptr;
    int page = 0;
};

// What a page leaves in memory once its images are on disk. The JSON and text are kept because
// finishBook() joins them into the whole-book files.
struct PageOutput
{
    QByteArray json;
    QString text;
    QString error;
};

// QSaveFile writes to a temporary file and renames it on commit, so the target path gets the whole
// content or is left as it was. A short write counts as a failure. The error pointer may be null.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Unlike writeFile(), this writes straight to the final path, so an interrupted run can leave a
// partial image. That folder is rebuilt on the next run because its catalogue.json is not there
// yet.
bool writeImage(const QImage &image, const QString &path, const char *format, int quality, QString *error)
{
    QImageWriter writer(path, format);
    writer.setQuality(quality);
    if (!writer.write(image)) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
        return false;
    }
    return true;
}

// Where the time goes, summed over all workers (printed with QT_LOGGING_RULES=pagora.storegen.debug=true).
std::atomic<qint64> g_renderNs{0};
std::atomic<qint64> g_encodeNs{0};

// Runs on several pool threads at once. Each job reads its Book without changing it and writes
// only files named after its own page number, counted from 0; the atomic time counters are the
// only shared state it changes.
PageOutput renderPage(const PageJob &job)
{
    PageOutput out;
    QElapsedTimer timer;
    timer.start();
    const Book &book = *job.book;
    const PagePlan &plan = book.plan.pages.at(job.page);
    RenderedPage rendered = PageRenderer::render(book.plan, plan, PersianText::stableHash(book.spec.token));
    g_renderNs += timer.nsecsElapsed();
    timer.restart();
    const QString images = book.folder + QStringLiteral("/images/");
    const QString name = QString::number(job.page);
    QString error;
    // The && chain stops at the first failure, so the error text belongs to the file that failed
    // and later files are not tried.
    bool ok = writeImage(rendered.image, images + name + QStringLiteral(".webp"), "webp", kWebpQuality, &error)
        && writeImage(rendered.image, images + name + QStringLiteral(".jpg"), "jpeg", kJpegQuality, &error);
    if (ok && EbookJson::isOcrVersion(book.spec.version)) {
        // The "sec" image of an OCR book: the same page, grey and a little crisper.
        const QImage grey = rendered.image.convertToFormat(QImage::Format_Grayscale8);
        ok = writeImage(grey, images + QStringLiteral("sec/") + name + QStringLiteral(".webp"), "webp",
                        kWebpSecQuality, &error);
    }
    out.json = QJsonDocument(EbookJson::page(book.spec, job.page, rendered.elements)).toJson(QJsonDocument::Compact);
    if (ok)
        ok = writeFile(book.folder + QStringLiteral("/pages/") + name + QStringLiteral(".json"), out.json, &error);
    out.text = rendered.text;
    // This span covers building the page JSON and writing the files as well as encoding the
    // images.
    g_encodeNs += timer.nsecsElapsed();
    if (!ok)
        out.error = error;
    return out;
}

// Needs every page of the book rendered first, as the archive reads their images back from disk.
// The list index is taken as the page number, so pages must be in order. Returns the first error,
// or an empty string on success.
QString finishBook(const Book &book, const QList<PageOutput> &pages)
{
    QList<QByteArray> pageJson;
    QJsonArray texts;
    pageJson.reserve(pages.size());
    for (qsizetype i = 0; i < pages.size(); ++i) {
        pageJson.append(pages.at(i).json);
        texts.append(QJsonObject{{QStringLiteral("page"), int(i)}, {QStringLiteral("text"), pages.at(i).text}});
    }
    QString error;
    if (!writeFile(book.folder + QStringLiteral("/ebook.json"),
                   EbookJson::ebook(book.spec, pageJson, book.plan.toc), &error)
        || !writeFile(book.folder + QStringLiteral("/preview.json"),
                      EbookJson::ebook(book.spec, pageJson, book.plan.toc, EbookJson::kPreviewPages), &error)
        || !writeFile(book.folder + QStringLiteral("/text.json"),
                      QJsonDocument(texts).toJson(QJsonDocument::Compact), &error))
        return error;

    // The archive carries the image the reader would fetch for the page: webpSec for an OCR book.
    const bool ocr = EbookJson::isOcrVersion(book.spec.version);
    QList<ArchiveWriter::Entry> entries;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QString file = book.folder + (ocr ? QStringLiteral("/images/sec/") : QStringLiteral("/images/"))
            + QString::number(i) + QStringLiteral(".webp");
        // Page 3 of the calculus book becomes "3-pgb01calculus.webp", read from images/3.webp;
        // page 3 of the physics book is named the same way but read from images/sec/3.webp.
        entries.append({QString::number(i) + QStringLiteral("-") + book.spec.token + QStringLiteral(".webp"), file});
    }
    if (!ArchiveWriter::write(book.folder + QStringLiteral("/archive.zip"), entries, &error))
        return error;
    return QString();
}

// Tells whether the folder can be reused. A missing or unparsable index gives version 0 or no file
// and is rejected, and so is one built for the other catalogue size. For the books listed, only
// the cover, ebook.json and archive.zip are looked for; single page files are not checked.
bool isComplete(const QDir &root, bool small)
{
    QFile file(root.filePath(QStringLiteral("catalogue.json")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject catalogue = QJsonDocument::fromJson(file.readAll()).object();
    if (catalogue.value(QStringLiteral("version")).toInt() != kGeneratorVersion
        || catalogue.value(QStringLiteral("small")).toBool() != small)
        return false;
    const QJsonArray books = catalogue.value(QStringLiteral("books")).toArray();
    if (books.isEmpty())
        return false;
    const auto hasCover = [&root](const QString &token) {
        return !token.isEmpty() && root.exists(QStringLiteral("covers/") + token + QStringLiteral(".jpg"));
    };
    for (const QJsonValue &value : books) {
        const QString token = value.toObject().value(QStringLiteral("token")).toString();
        const QString folder = QStringLiteral("books/") + token;
        if (!hasCover(token) || !root.exists(folder + QStringLiteral("/ebook.json"))
            || !root.exists(folder + QStringLiteral("/archive.zip")))
            return false;
    }
    const QJsonArray printOnly = catalogue.value(QStringLiteral("print_only")).toArray();
    for (const QJsonValue &value : printOnly) {
        if (!hasCover(value.toObject().value(QStringLiteral("token")).toString()))
            return false;
    }
    return true;
}

// Logs the message, hands it to the caller if wanted and returns false, so an error path fits in
// one return statement.
bool fail(QString *error, const QString &message)
{
    qCWarning(lcStoreGen).noquote() << message;
    if (error)
        *error = message;
    return false;
}

} // namespace

int generatorVersion()
{
    return kGeneratorVersion;
}

// Returns true when the folder is complete, whether built now or found so; on that early return
// progress is not called. Otherwise progress, which may be empty, runs on the calling thread after
// each packed book, but not for the print-only ones.
bool generateCatalogue(const QString &dir, bool small, QString *error, const GenerationProgress &progress)
{
    if (!GuiSupport::ensureReady(error))
        return false;
    QDir root(dir);
    if (!root.mkpath(QStringLiteral(".")))
        return fail(error, QStringLiteral("cannot create %1").arg(dir));
    if (isComplete(root, small))
        return true;

    // Another process (a second test starting a store on the same cache folder) may be writing the
    // folder right now: wait for it, then use what it wrote. A lock left by a process that died is
    // taken over; the long stale time only covers a holder on another machine.
    QLockFile lock(root.filePath(QStringLiteral(".catalogue.lock")));
    lock.setStaleLockTime(30 * 60 * 1000);
    // Waits without a time limit. QLockFile unlocks in its destructor, so the lock covers the
    // whole rebuild and is released on every return below.
    if (!lock.lock())
        return fail(error, QStringLiteral("cannot lock %1: error %2").arg(dir).arg(int(lock.error())));
    if (isComplete(root, small))
        return true;

    // Only what this generator writes is removed; anything else in the folder stays.
    QFile::remove(root.filePath(QStringLiteral("catalogue.json")));
    // The index is already gone at this point, so a run stopped during the deletion leaves a
    // folder that isComplete() rejects.
    QDir(root.filePath(QStringLiteral("books"))).removeRecursively();
    QDir(root.filePath(QStringLiteral("covers"))).removeRecursively();
    if (!root.mkpath(QStringLiteral("covers")))
        return fail(error, QStringLiteral("cannot create %1/covers").arg(dir));

    QList<Book> books;
    for (const BookSpec &spec : BookCatalogue::books(small)) {
        Book book;
        book.spec = spec;
        book.folder = root.filePath(QStringLiteral("books/") + spec.token);
        // The folders must exist before any worker starts, because neither QSaveFile nor
        // QImageWriter creates missing parent folders.
        for (const char *sub : {"images", "pages"}) {
            if (!QDir().mkpath(book.folder + QLatin1Char('/') + QLatin1String(sub)))
                return fail(error, QStringLiteral("cannot create %1").arg(book.folder));
        }
        if (EbookJson::isOcrVersion(spec.version) && !QDir().mkpath(book.folder + QStringLiteral("/images/sec")))
            return fail(error, QStringLiteral("cannot create %1/images/sec").arg(book.folder));
        books.append(book);
    }

    // Composition is light (line breaking only) and runs one book per worker.
    QtConcurrent::blockingMap(books, [](Book &book) {
        // The composer keeps references to the spec and the text, so it is used and dropped within
        // this one expression. The plan is written into the list element itself.
        book.plan = BookComposer(book.spec, subjectText(book.spec.subjectKey)).compose();
    });

    // Book by book, so progress can be told as it goes: the pages of one book are drawn and
    // encoded on every core, while the book before it is packed (archive, cover) on the side.
    const auto paintCover = [&root](const BookSpec &spec) {
        QString coverError;
        const QString cover = root.filePath(QStringLiteral("covers/") + spec.token + QStringLiteral(".jpg"));
        if (!writeImage(CoverPainter::paint(spec), cover, "jpeg", 88, &coverError))
            return coverError.isEmpty() ? QStringLiteral("cannot write %1").arg(cover) : coverError;
        return QString();
    };
    // Runs on a pool thread and paints the cover only if the book's files were written. It reaches
    // paintCover and root by reference, so it has to end before this function returns.
    const auto finish = [&paintCover](const Book *book, QList<PageOutput> pages) {
        const QString bookError = finishBook(*book, pages);
        return bookError.isEmpty() ? paintCover(book->spec) : bookError;
    };
    // The counters are global to the process; without the reset a second call would add to the
    // first one's times.
    g_renderNs = 0;
    g_encodeNs = 0;
    int pageCount = 0;
    QJsonArray entries;
    QFuture<QString> packing;
    const Book *packed = nullptr;
    int booksDone = 0;
    // Collects the packing task, if one is pending, by blocking on its result. The index entry is
    // added only after success, and since one book is packed at a time, entries keep the order of
    // the list. The packed pointer is non-null exactly while a task waits to be collected, which
    // also keeps result() from being called on an empty future.
    const auto awaitPacking = [&]() -> bool {
        if (!packed)
            return true;
        const QString packError = packing.result();
        if (!packError.isEmpty())
            return fail(error, packError);
        entries.append(EbookJson::catalogueEntry(packed->spec, int(packed->plan.pages.size())));
        ++booksDone;
        if (progress)
            progress(booksDone, int(books.size()), packed->spec.title);
        packed = nullptr;
        return true;
    };
    for (const Book &book : std::as_const(books)) {
        QList<PageJob> jobs;
        for (int p = 0; p < book.plan.pages.size(); ++p)
            jobs.append({&book, p});
        pageCount += int(jobs.size());
        // blockingMapped() returns results in the order of the jobs, whichever page finishes
        // first; finishBook() depends on that.
        QList<PageOutput> outputs = QtConcurrent::blockingMapped(jobs, renderPage);
        for (const PageOutput &output : std::as_const(outputs)) {
            if (!output.error.isEmpty()) {
                // Destroying a QFuture does not wait for its task, so the wait must be explicit
                // here. If both this page and the previous book's packing failed, the page error
                // is the one reported.
                if (packed)
                    packing.waitForFinished(); // it uses this function's data
                return fail(error, output.error);
            }
        }
        // With books A, B and C: A is packed while B is drawn, then A is collected here before B's
        // packing starts. At most two books' page results are therefore held at a time.
        if (!awaitPacking())
            return false;
        packed = &book;
        packing = QtConcurrent::run(finish, &book, std::move(outputs));
    }
    // The loop collects only the book before the current one, so the last book's packing is still
    // pending here.
    if (!awaitPacking())
        return false;
    // The books sold only in print have no pages to draw; each still gets a cover of its own.
    QJsonArray printOnlyEntries;
    for (const BookSpec &spec : BookCatalogue::printOnly()) {
        const QString coverError = paintCover(spec);
        if (!coverError.isEmpty())
            return fail(error, coverError);
        // Kept in a list apart from the other books, because isComplete() asks these for a cover
        // only, not for ebook.json or an archive.
        printOnlyEntries.append(EbookJson::catalogueEntry(spec, 0));
    }
    qCDebug(lcStoreGen) << pageCount << "pages; drawing" << g_renderNs / 1000000 << "ms, encoding"
                        << g_encodeNs / 1000000 << "ms (summed over workers)";

    // Written last: its presence with this version marks the folder complete.
    const QJsonObject catalogue{{QStringLiteral("version"), kGeneratorVersion},
                                {QStringLiteral("small"), small},
                                {QStringLiteral("books"), entries},
                                {QStringLiteral("print_only"), printOnlyEntries}};
    QString writeError;
    // writeFile() puts the index in place in one step, so another process making the first check
    // without the lock does not read a half-written one.
    if (!writeFile(root.filePath(QStringLiteral("catalogue.json")),
                   QJsonDocument(catalogue).toJson(QJsonDocument::Indented), &writeError))
        return fail(error, writeError);
    return true;
}

} // namespace pagora::storegen
