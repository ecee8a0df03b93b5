/*
 * Answers word queries for one book at a time from an index shared read-only with worker threads.
 * A query runs at once when its book's index is loaded; otherwise it is parked with a promise
 * while the stored index is looked up, or built from the e-book document when that lookup yields
 * none. Both ways end in ready(), which publishes the index and releases the parked queries. The
 * pool tasks work on captured copies and never touch the members.
 */
#include "features/reader/search/LocalBookSearch.h"

#include "core/WhenAlive.h"
#include "features/reader/opening/PageSourceWords.h"
#include "features/reader/ReaderLog.h"
#include "features/reader/opening/ReaderStore.h"
#include "storage/RecordStore.h"
#include "storage/SearchIndexCollection.h"

#include <QtConcurrent>

#include <utility>

namespace pagora::reader {

namespace {

using IndexPtr = std::shared_ptr<const core::BookTextIndex>;

struct Built
{
    IndexPtr index;
    QByteArray bytes;
};

Built buildFrom(const records::EbookModelPtr &ebook)
{
    if (!ebook)
        return {};
    QList<core::IndexedPage> pages;
    pages.reserve(ebook->pages.size());
    for (int i = 0; i < ebook->pages.size(); ++i) {
        const records::EbookPageModelPtr &page = ebook->pages.at(i);
        if (!page)
            continue;
        // A page without a number of its own takes its place in the document, gaps counted: with a
        // null entry at place 1, the page at place 2 is numbered 2, not 1.
        const int pageIndex = static_cast<int>(page->index.value_or(i));
        pages.append(core::BookTextIndex::indexPage(pageIndex, PageSourceWords::of(*page)));
    }
    auto index = std::make_shared<const core::BookTextIndex>(std::move(pages));
    return {index, index->toBytes()};
}

} // namespace

LocalBookSearch::LocalBookSearch(QObject *parent) : QObject(parent) {}

QFuture<QList<core::PageHits>> LocalBookSearch::run(IndexPtr index, const QString &query)
{
    if (!index)
        return QtFuture::makeReadyFuture(QList<core::PageHits>{});
    // The captured pointer keeps the index alive for the task even if prepare() drops m_index for
    // another book meanwhile.
    return QtConcurrent::run([index, query] { return index->search(query); });
}

QFuture<QList<core::PageHits>> LocalBookSearch::find(const QString &bookToken, const QString &query)
{
    if (m_index && m_token == bookToken)
        return run(m_index, query);
    auto promise = std::make_shared<QPromise<QList<core::PageHits>>>();
    promise->start();
    // Parked before prepare(), because without a record store prepare() calls ready() at once,
    // which empties the list.
    m_waiting.append({query, promise});
    prepare(bookToken);
    return promise->future();
}

void LocalBookSearch::prepare(const QString &bookToken)
{
    // An attempt that found nothing leaves both m_index and m_loading unset, so the next call for
    // the same book tries again.
    if (bookToken.isEmpty() || (m_token == bookToken && (m_index || m_loading)))
        return;
    m_token = bookToken;
    m_index.reset();
    m_loading = true;
    storage::RecordStore *store = ReaderStore::instance()->records();
    if (!store) {
        ready(bookToken, nullptr);
        return;
    }
    auto stored = store->lookup(storage::SearchIndexCollection::name(bookToken), storage::SearchIndexCollection::key())
                      .then(QtFuture::Launch::Async, [](const storage::StoredValue &value) -> IndexPtr {
                          // A value of another type, or bytes that do not decode, count as no
                          // index and lead to build().
                          if (!value.found() || value.value().typeId() != QMetaType::QByteArray)
                              return nullptr;
                          std::optional<core::BookTextIndex> index = core::BookTextIndex::fromBytes(value.value().toByteArray());
                          return index ? std::make_shared<const core::BookTextIndex>(std::move(*index)) : nullptr;
                      });
    core::whenAlive(stored, this, [this, bookToken](IndexPtr index) {
        if (index)
            ready(bookToken, index);
        else
            build(bookToken);
    });
}

void LocalBookSearch::build(const QString &bookToken)
{
    ++m_builds;
    auto built = ReaderStore::instance()->ebook(bookToken).then(QtFuture::Launch::Async, [](records::EbookModelPtr ebook) { return buildFrom(ebook); });
    core::whenAlive(built, this, [this, bookToken](const Built &result) {
        if (result.index) {
            if (storage::RecordStore *store = ReaderStore::instance()->records())
                store->put(storage::SearchIndexCollection::name(bookToken), storage::SearchIndexCollection::key(),
                           QVariant(result.bytes));
        } else {
            qCInfo(lcReader) << "no stored document to search in";
        }
        ready(bookToken, result.index);
    });
}

void LocalBookSearch::ready(const QString &bookToken, IndexPtr index)
{
    // A late answer for a book left behind must not replace the state of the current one.
    if (bookToken != m_token)
        return;
    m_loading = false;
    m_index = index;
    // Emptied before any promise finishes: with a null index the answers are ready at once, and a
    // continuation may call find() while this loop runs.
    const QList<Waiting> waiting = std::exchange(m_waiting, {});
    for (const Waiting &w : waiting) {
        auto promise = w.promise;
        run(index, w.query).then([promise](const QList<core::PageHits> &hits) {
            promise->addResult(hits);
            promise->finish();
        });
    }
    if (index)
        emit indexReady();
}

} // namespace pagora::reader
