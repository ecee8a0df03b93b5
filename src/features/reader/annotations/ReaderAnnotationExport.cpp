/*
 * Builds an export in three stages: write copies the book's details, annotations and page words,
 * then waits for the sync store's pending list, then hands plain copies to a worker that formats
 * and saves them. The result returns through the exported signal and the future, which exportTo
 * turns into a message. m_running counts exports between the copying and the result, so several
 * may overlap.
 */
#include "features/reader/annotations/ReaderAnnotationExport.h"

#include "core/WhenAlive.h"
#include "core/annotation/AnnotationExport.h"
#include "core/layout/ReadingOrder.h"
#include "features/reader/annotations/AnnotationSync.h"
#include "features/reader/opening/PageSourceWords.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/ReaderController.h"
#include "features/reader/ReaderLog.h"
#include "features/reader/opening/ReaderOpening.h"
#include "shell/ToastModel.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPromise>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QtConcurrent>

#include <memory>

namespace pagora::reader {

namespace {

const QString kJson = QStringLiteral("json");

using PageElements = QList<QList<core::LayoutSourceWord>>;

bool isRange(const QString &type)
{
    return type == QLatin1String("highlight") || type == QLatin1String("underline");
}

// Takes an author's title, or first and last name joined when the title is blank; trimming removes
// the stray space if one half is missing. Blank and repeated names are dropped, and the order is
// kept.
QStringList authorsOf(const QJsonObject &book)
{
    QStringList names;
    for (const QJsonValue &v : book.value(QStringLiteral("authors")).toArray()) {
        const QJsonObject author = v.toObject();
        QString name = author.value(QStringLiteral("title")).toString().trimmed();
        if (name.isEmpty())
            name = (author.value(QStringLiteral("firstname")).toString() + QLatin1Char(' ')
                    + author.value(QStringLiteral("lastname")).toString())
                       .trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

// Converts the records without touching any reader object, so it can run on the worker. Every
// annotation yields an entry: one whose range cannot be read, or a type not handled here, still
// goes out with its common fields.
QList<core::ExportedAnnotation> toExported(const QVariantList &annotations, const QHash<int, PageElements> &pages,
                                         const QSet<QString> &pendingIds)
{
    // Caches each page's ordered words, so a page with ten highlights is put in reading order
    // once. A page missing from the given map counts as having no words.
    QHash<int, QList<core::LayoutWord>> inReadingOrder;
    QList<core::ExportedAnnotation> out;
    for (const QVariant &value : annotations) {
        const QVariantMap map = value.toMap();
        core::ExportedAnnotation a;
        a.type = map.value(QStringLiteral("type")).toString();
        a.token = map.value(QStringLiteral("token")).toString();
        a.color = map.value(QStringLiteral("color")).toString();
        a.note = map.value(QStringLiteral("text")).toString();
        a.pageIndex = map.value(QStringLiteral("page_index")).toInt();
        // A note added without a connection has no token until the service answers.
        a.pending = a.token.isEmpty() || pendingIds.contains(a.token);
        const QVariant properties = map.value(QStringLiteral("properties"));
        core::WordRange range;
        if (isRange(a.type) && core::WordRange::fromProperties(properties, &range)) {
            auto it = inReadingOrder.find(a.pageIndex);
            if (it == inReadingOrder.end())
                it = inReadingOrder.insert(a.pageIndex, core::ReadingOrder::pageWords(pages.value(a.pageIndex)));
            // Position keeps -1 unless markedText reports a first index. For a note it is the y of
            // its point instead, so the two kinds of position are on different scales.
            int first = -1;
            a.range = range;
            a.text = core::AnnotationExport::markedText(*it, range, &first);
            a.position = first;
        } else if (a.type == QLatin1String("shape")) {
            const QVariantList points = properties.toMap().value(QStringLiteral("points")).toList();
            if (!points.isEmpty()) {
                const QVariantMap p = points.first().toMap();
                a.point = QPointF(p.value(QStringLiteral("x")).toDouble(), p.value(QStringLiteral("y")).toDouble());
                a.position = a.point->y();
            }
        }
        out.append(a);
    }
    return out;
}

// QSaveFile writes to a temporary file and replaces the target only in commit, so a failed or
// short write leaves an existing file of that name as it was.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

ReaderAnnotationExport::ReaderAnnotationExport(ReaderController *reader) : QObject(reader), m_reader(reader) {}

// Signals only when the count crosses zero: 0 to 1 and 1 to 0 notify, while a second export going
// from 1 to 2 and back stays silent.
void ReaderAnnotationExport::setRunning(int delta)
{
    const bool was = isExporting();
    m_running += delta;
    if (was != isExporting())
        emit isExportingChanged();
}

QUrl ReaderAnnotationExport::suggestedFile(const QString &format) const
{
    const QJsonObject entry = QJsonObject::fromVariantMap(m_reader->opening()->openArgs().value(QStringLiteral("book")).toMap());
    QString name = entry.value(QStringLiteral("book")).toObject().value(QStringLiteral("title")).toString().trimmed();
    // Characters no file system takes in a name.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    // Each forbidden or control character becomes a dash, so "A/B: C?" turns into "A-B- C-". The
    // length stays the same, and a title that was blank from the start gets the fallback name
    // below.
    for (QChar &c : name) {
        if (forbidden.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('-');
    }
    if (name.isEmpty())
        name = QStringLiteral("annotations");
    // Any format other than "json" gets the Markdown suffix, matching the choice write makes for
    // the content.
    name += format == kJson ? QStringLiteral(".json") : QStringLiteral(".md");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QUrl::fromLocalFile(QDir(folder).filePath(name));
}

void ReaderAnnotationExport::exportTo(const QUrl &file, const QString &format)
{
    const QString path = file.toLocalFile();
    // toLocalFile gives an empty path for a URL that is not a local file, so such a choice is
    // reported as a failure before any work starts.
    if (path.isEmpty()) {
        shell::ToastModel::instance()->show(QStringLiteral("ذخیرهٔ پرونده ممکن نشد"));
        return;
    }
    core::whenAlive(write(path, format), this, [](bool ok) {
        shell::ToastModel::instance()->show(ok ? QStringLiteral("یادداشت‌ها و نشانه‌ها ذخیره شد")
                                               : QStringLiteral("ذخیرهٔ پرونده ممکن نشد"));
    });
}

QFuture<bool> ReaderAnnotationExport::write(const QString &path, const QString &format)
{
    // Shared because QPromise cannot be copied and both nested callbacks need it after write has
    // returned. Should they be dropped unrun, destroying the last reference cancels the future, so
    // nobody waits on it forever.
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> result = promise->future();
    promise->start();

    const QJsonObject entry = QJsonObject::fromVariantMap(m_reader->opening()->openArgs().value(QStringLiteral("book")).toMap());
    const QJsonObject bookJson = entry.value(QStringLiteral("book")).toObject();
    core::ExportedBook book;
    book.token = m_reader->bookToken();
    book.title = bookJson.value(QStringLiteral("title")).toString();
    book.authors = authorsOf(bookJson);

    // This list is a snapshot: annotations changed while the pending list loads or the file is
    // written do not reach the export.
    const QVariantList annotations = m_reader->annotations()->allAnnotations();
    // Only the pages that hold marked text are copied.
    QHash<int, PageElements> pages;
    for (const QVariant &value : annotations) {
        const QVariantMap map = value.toMap();
        const int page = map.value(QStringLiteral("page_index")).toInt();
        if (!isRange(map.value(QStringLiteral("type")).toString()) || pages.contains(page))
            continue;
        // A page without a model is left out; its highlights are still exported, but with no words
        // to take their text from.
        if (const records::EbookPageModelPtr model = m_reader->opening()->pageModel(page))
            pages.insert(page, PageSourceWords::of(*model));
    }

    setRunning(+1);
    const QString bookToken = book.token;
    core::whenAlive(AnnotationSync::instance()->load(bookToken), this,
                    [this, promise, path, format, book, annotations, pages](const AnnotationSync::Loaded &loaded) {
                        // Only "add" operations mark an annotation as pending. One that is stored
                        // already and merely has another kind of change waiting is not marked.
                        QSet<QString> pendingIds;
                        for (const QVariant &op : loaded.pending) {
                            const QVariantMap map = op.toMap();
                            if (map.value(QStringLiteral("op")).toString() == QLatin1String("add"))
                                pendingIds.insert(map.value(QStringLiteral("id")).toString());
                        }
                        // The worker captures copies and not this, so it never reaches into the
                        // reader, even if the export object goes away meanwhile.
                        auto written = QtConcurrent::run([annotations, pages, pendingIds, format, book, path] {
                            const QList<core::ExportedAnnotation> list = toExported(annotations, pages, pendingIds);
                            const QByteArray bytes = format == kJson ? core::AnnotationExport::json(book, list)
                                                                     : core::AnnotationExport::markdown(book, list).toUtf8();
                            return writeWhole(path, bytes);
                        });
                        core::whenAlive(written, this, [this, promise, path](bool ok) {
                            if (!ok)
                                qCInfo(lcReader) << "annotations could not be written to the chosen file";
                            // The count drops before exported is emitted, so a listener already
                            // sees isExporting false unless another export is running. The future
                            // finishes last.
                            setRunning(-1);
                            emit exported(ok, path);
                            promise->addResult(ok);
                            promise->finish();
                        });
                    });
    return result;
}

} // namespace pagora::reader
