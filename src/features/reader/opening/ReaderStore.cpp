/*
 * Keeps what the reader remembers about a book (its document, last page, download progress,
 * annotations and page images) as records in a RecordStore, and answers through futures. Reads and
 * writes get their store from recordStore(), which settles on one store and keeps using it. Page
 * images have a collection for each book, while the other records share one collection and are
 * told apart by keys made from the book token. Reads check the stored type before converting, so a
 * missing record or one of another type comes back as an empty result.
 */
#include "features/reader/opening/ReaderStore.h"

#include "features/reader/ReaderLog.h"
#include "records/BookDownloadInfo.h"
#include "records/EbookImages.h"
#include "shell/ServiceRegistry.h"
#include "shell/ToastModel.h"
#include "storage/RecordStore.h"

#include <QDir>
#include <QtConcurrent>
#include <QStandardPaths>

namespace pagora::reader {

using storage::RecordStore;

ReaderStore *ReaderStore::instance()
{
    static ReaderStore store;
    return &store;
}

namespace {
// The user hears once of a collection file that had to be set aside or cannot be written; the
// log has the details.
void tellTheUser(RecordStore *store)
{
    // The store is both sender and context, so the connection ends with the store and the toast is
    // shown from the thread the store lives in.
    QObject::connect(store, &RecordStore::problem, store, [](const QString &, storage::StoreProblem kind) {
        switch (kind) {
        case storage::StoreProblem::SetAside:
            shell::ToastModel::instance()->show(
                QStringLiteral("داده‌های ذخیره‌شده آسیب دیده بود؛ نسخهٔ آسیب‌دیده کنار گذاشته شد و ذخیره از نو ادامه دارد"));
            break;
        case storage::StoreProblem::Unwritable:
            shell::ToastModel::instance()->show(
                QStringLiteral("ذخیره ممکن نیست: پروندهٔ داده‌ها فقط‌خواندنی است یا اجازهٔ نوشتن ندارد"));
            break;
        case storage::StoreProblem::Locked:
            shell::ToastModel::instance()->show(
                QStringLiteral("ذخیره انجام نشد: پروندهٔ داده‌ها در دست برنامهٔ دیگری است"));
            break;
        }
    });
}
} // namespace

void ReaderStore::setRecordStore(RecordStore *store)
{
    // Setting the store already in use adds no second connection, which would show each message
    // twice. Null is accepted: the next recordStore() call then looks for a store again.
    if (store && store != m_store)
        tellTheUser(store);
    m_store = store;
}

void ReaderStore::openAt(const QString &folder)
{
    // The earlier own store finishes its work and is gone before the new one opens, so the two
    // never work on the same folder together.
    closeAll();
    m_own = new RecordStore();
    m_own->registerDefaultCodecs();
    m_own->open(folder);
    tellTheUser(m_own);
    m_store = m_own;
}

// Ends only the store made by openAt(). One passed in or found in the registry belongs to others
// and stays in use.
void ReaderStore::closeAll()
{
    if (m_own) {
        // Queued work is finished before the store is deleted below.
        m_own->waitForIdle();
        // Cleared only when it points at the store about to be deleted; a store set since then is
        // kept.
        if (m_store == m_own)
            m_store = nullptr;
        delete m_own;
        m_own = nullptr;
    }
}

RecordStore *ReaderStore::recordStore()
{
    // One store per folder: two stores on the same files would each keep their own order, and a
    // read through one could miss a write still queued in the other.
    if (!m_store) {
        m_store = shell::ServiceRegistry::instance()->find<RecordStore>();
        if (m_store)
            tellTheUser(m_store);
    }
    if (!m_store) {
        // An unset and an empty variable both lead to the application data folder. With /tmp/p as
        // its value, the records go to /tmp/p/records.
        QString folder = qEnvironmentVariable("PAGORA_DATA_DIR");
        if (folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        openAt(QDir(folder).filePath(QStringLiteral("records")));
    }
    return m_store;
}

namespace {

template <typename T>
std::optional<T> valueAs(const QVariant &value)
{
    if (!value.isValid() || !value.canConvert<T>())
        return std::nullopt;
    // canConvert() also accepts types that merely convert, such as a string asked for as an int,
    // so the exact type is required as well.
    if (value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return value.value<T>();
}

// Accepts the integer types a number may come back as: putLastPage() writes a qint64 while callers
// want an int. Text, doubles and an invalid value give nullopt.
std::optional<int> intOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toInt();
    default:
        return std::nullopt;
    }
}

} // namespace

QFuture<records::EbookModelPtr> ReaderStore::ebook(const QString &bookToken)
{
    // The continuation has no context object, so it may run on the thread that finishes the read;
    // callers that touch interface objects must return to their own thread first.
    return recordStore()->get(ebooksCollection(), ebookKey(bookToken)).then([](const QVariant &value) {
        return valueAs<records::EbookModelPtr>(value).value_or(nullptr);
    });
}

QFuture<ReaderStore::StagedEbook> ReaderStore::stagedEbook(const QString &bookToken)
{
    const QString collection = ebooksCollection();
    const QString key = ebookKey(bookToken);
    const QString lastPage = lastPageKey(bookToken);
    // The document's bytes and the last page are read in one worker job, so the pages decoded
    // first are chosen without a second trip through the queue.
    return recordStore()->onWorker([collection, key, lastPage](storage::RecordStoreWorker &w) -> StagedEbook {
        QByteArray bytes;
        if (w.getBytes(collection, key, bytes) != storage::StoredValue::Status::Found)
            return nullptr;
        // The pages the reader shows first: the one it lands on and those on either side.
        const int page = intOf(w.get(collection, lastPage).value()).value_or(0);
        // A last page of 7 asks for 7, 8 and 6. With none stored the list is 0, 1 and -1, so it
        // can name a page the book does not have. The bytes are moved to spare a copy of the whole
        // document.
        std::optional<storage::StagedEbookRecord> record =
            storage::StagedEbookRecord::read(w.registry(), std::move(bytes), {page, page + 1, page - 1});
        if (!record) {
            qCWarning(lcReader) << "damaged record in" << collection << "under" << key;
            return nullptr;
        }
        // Shared and const, so the caller and the later decoding in remainingPages() can hold the
        // same record on different threads.
        return std::make_shared<const storage::StagedEbookRecord>(std::move(*record));
    });
}

QFuture<std::optional<QList<records::EbookPageModelPtr>>> ReaderStore::remainingPages(StagedEbook record)
{
    // The lambda holds its own reference, keeping the record alive until decoding ends. A null
    // record gives nullopt.
    auto decode = [record] {
        return record ? record->rest() : std::nullopt;
    };
    if (!m_remainingGate)
        return QtConcurrent::run(decode);
    // With a gate set, decoding waits for it to finish, and Async sends the work to the thread
    // pool instead of the thread that finished the gate.
    return m_remainingGate->then(QtFuture::Launch::Async, decode);
}

QFuture<bool> ReaderStore::putEbook(const QString &bookToken, records::EbookModelPtr ebook)
{
    return recordStore()->put(ebooksCollection(), ebookKey(bookToken), QVariant::fromValue(ebook));
}

QFuture<std::optional<int>> ReaderStore::lastPage(const QString &bookToken)
{
    return recordStore()->get(ebooksCollection(), lastPageKey(bookToken)).then([](const QVariant &value) {
        return intOf(value);
    });
}

QFuture<bool> ReaderStore::putLastPage(const QString &bookToken, int page)
{
    return recordStore()->put(ebooksCollection(), lastPageKey(bookToken), QVariant::fromValue<qint64>(page));
}

QFuture<std::optional<StoredDownloadInfo>> ReaderStore::downloadInfo(const QString &bookToken)
{
    return recordStore()->get(ebooksCollection(), downloadInfoKey(bookToken)).then([](const QVariant &value) {
        const std::optional<records::BookDownloadInfo> info = valueAs<records::BookDownloadInfo>(value);
        if (!info)
            return std::optional<StoredDownloadInfo>();
        StoredDownloadInfo out;
        for (qint64 page : info->dones())
            out.dones.append(static_cast<int>(page));
        // An absent page count becomes 0, so 0 here can mean unknown. A missing record is
        // different: it gives nullopt above.
        out.pagesCount = static_cast<int>(info->pagesCount().value_or(0));
        out.downloadProgress = info->progressOrZero();
        return std::optional<StoredDownloadInfo>(out);
    });
}

QFuture<bool> ReaderStore::putDownloadInfo(const QString &bookToken, const StoredDownloadInfo &info)
{
    QList<qint64> dones;
    for (int page : info.dones)
        dones.append(page);
    const records::BookDownloadInfo record(dones, info.pagesCount, info.downloadProgress);
    return recordStore()->put(ebooksCollection(), downloadInfoKey(bookToken), QVariant::fromValue(record));
}

QFuture<std::optional<QList<records::AnnotaionModel>>> ReaderStore::annotations(const QString &bookToken)
{
    return recordStore()->get(ebooksCollection(), annotationsKey(bookToken)).then([](const QVariant &value) {
        using List = QList<records::AnnotaionModel>;
        // No stored list gives nullopt, while a stored empty list gives an empty list. Items of
        // another type are skipped: five items with one foreign give four annotations.
        if (value.typeId() != QMetaType::QVariantList)
            return std::optional<List>();
        List list;
        for (const QVariant &item : value.toList()) {
            if (item.metaType() == QMetaType::fromType<records::AnnotaionModel>())
                list.append(item.value<records::AnnotaionModel>());
        }
        return std::optional<List>(list);
    });
}

QFuture<bool> ReaderStore::putAnnotations(const QString &bookToken, const QList<records::AnnotaionModel> &annotations)
{
    // Each annotation is wrapped separately because annotations() expects a QVariantList and
    // checks the type item by item. The whole list sits under one key, so pass all of the book's
    // annotations, not only new ones.
    QVariantList list;
    for (const records::AnnotaionModel &a : annotations)
        list.append(QVariant::fromValue(a));
    return recordStore()->put(ebooksCollection(), annotationsKey(bookToken), list);
}

QFuture<std::optional<QByteArray>> ReaderStore::image(const QString &bookToken, int page)
{
    return recordStore()->get(imagesCollection(bookToken), imageKey(bookToken, page)).then([](const QVariant &value) {
        const std::optional<records::EbookImages> image = valueAs<records::EbookImages>(value);
        // An image record without bytes counts as no image.
        if (!image || image->bytes().isEmpty())
            return std::optional<QByteArray>();
        return std::optional<QByteArray>(image->bytes());
    });
}

QFuture<bool> ReaderStore::putImage(const QString &bookToken, int page, const QByteArray &bytes)
{
    return recordStore()->put(imagesCollection(bookToken), imageKey(bookToken, page),
                              QVariant::fromValue(records::EbookImages(bytes)));
}

QFuture<QStringList> ReaderStore::keys(const QString &collection)
{
    return recordStore()->keys(collection);
}

bool ReaderStore::isCollectionOpen(const QString &name)
{
    return recordStore()->isCollectionOpen(name);
}

QFuture<void> ReaderStore::close(const QString &bookToken)
{
    RecordStore *store = recordStore();
    // This collection is shared between books, so it closes for the others too. The returned
    // future follows the closing of the images collection and drops its result.
    store->closeCollection(ebooksCollection());
    return store->closeCollection(imagesCollection(bookToken)).then([](bool) {});
}

} // namespace pagora::reader
