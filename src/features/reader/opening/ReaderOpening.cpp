/*
 * Opens a book or a preview and then decides which page is loaded when. onReady settles token and
 * page count, makeBookReady takes the stored document or fetches and stores it, and openBook
 * restores the last page, registers the page controllers and lands. Landing loads the current
 * page, then its neighbours a second later; page turns enter at onPageChanged and join the same
 * path. A stored book may open with part of its pages, and loads that need the others wait in
 * m_waitingForPages until fillPages merges them. Answers can come after onClose, so the handlers
 * that deliver books and pages test m_closed first.
 */
#include "features/reader/opening/ReaderOpening.h"

#include "core/WhenAlive.h"
#include "features/reader/opening/AccountsRepo.h"
#include "features/reader/opening/ReaderOpeningHelpers.h"
#include "features/reader/view/PaperController.h"
#include "features/reader/ReaderAccount.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/ReaderController.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/ReaderLog.h"
#include "features/reader/view/ReaderSelection.h"
#include "features/reader/opening/ReaderStore.h"
#include "features/reader/view/ReaderView.h"
#include "net/failures/Failures.h"
#include "shell/ServiceRegistry.h"
#include "shell/Timers.h"
#include "shell/Tools.h"
#include "storage/StoredPages.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace pagora::reader {

using opening::kPreviewPages;
using opening::pageTag;
using opening::timers;

namespace {
// Both are compared as text with the image and data status of a PaperController, so they must be
// spelled as it spells them.
const QString kDone = QStringLiteral("done");
const QString kInitial = QStringLiteral("initial");
} // namespace

ReaderOpening::ReaderOpening(ReaderController *reader) : QObject(reader), m_reader(reader)
{
    m_openedAtMs = timers()->nowMs();
}

void ReaderOpening::setState(const QString &state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

// Signals even when the page is already the current one, unlike setState.
void ReaderOpening::setCurrent(int page)
{
    m_pageIndex = page;
    m_currentPage = page;
    emit currentPageChanged();
}

QVariantList ReaderOpening::toc() const
{
    QVariantList list;
    if (!m_currentEbook || !m_currentEbook->toc)
        return list;
    for (const records::TocModel &entry : *m_currentEbook->toc)
        list.append(entry.toMap());
    return list;
}

// Tries the slot with the page's own number first and accepts it if its model has no index or the
// right one. Otherwise it scans for the index, since loadPage may append a fetched page anywhere:
// page 7 in slot 3 is found this way. Null means the book or the page's model is not there.
records::EbookPageModelPtr ReaderOpening::pageModel(int page) const
{
    if (!m_currentEbook || page < 0)
        return nullptr;
    const auto &pages = m_currentEbook->pages;
    if (page < pages.size() && pages.at(page) && pages.at(page)->index.value_or(page) == page)
        return pages.at(page);
    for (const auto &model : pages) {
        if (model && model->index.value_or(-1) == page)
            return model;
    }
    return nullptr;
}

// An empty string means there is no image to start, and the loading code tests for it.
QString ReaderOpening::imageLocation(int page) const
{
    const records::EbookPageModelPtr model = pageModel(page);
    if (!model || !model->image)
        return {};
    const records::EbookImageModel &image = *model->image;
    if (m_isPreview)
        return image.jpeg().value_or(QString());
    // The webpSec image is used only if openBook chose that kind and the page has one; otherwise
    // the plain webp serves.
    if (m_imageKind == QLatin1String("webpSec") && image.webpSec())
        return *image.webpSec();
    return image.webp().value_or(QString());
}

void ReaderOpening::onReady(const QVariantMap &arguments)
{
    m_isPreview = arguments.value(QStringLiteral("isPreview")).toBool();
    const QVariant bookArg = arguments.value(QStringLiteral("book"));
    // The book may arrive as a JSON object or as a map; anything else ends up as an empty entry.
    QJsonObject entry = bookArg.metaType() == QMetaType::fromType<QJsonObject>()
        ? bookArg.value<QJsonObject>()
        : QJsonObject::fromVariantMap(bookArg.toMap());
    if (m_isPreview) {
        m_pagesCount = kPreviewPages;
        emit openedChanged();
        makePreviewReady(entry);
        return;
    }
    const QString tokenArg = arguments.value(QStringLiteral("bookToken")).toString();
    ReaderAccount *account = m_reader->account();
    // If a token is given and the library knows it, the library's entry replaces the one passed
    // in. If not, the passed entry stands.
    if (!tokenArg.isEmpty()) {
        const int at = account->indexOfBook(tokenArg);
        if (at >= 0)
            entry = account->libraryEntry(at);
    }
    // At least one page, so a missing count of 0 becomes 1 for now; openBook then takes the
    // document's count.
    m_pagesCount = std::max(1, ReaderAccount::pagesCount(entry));
    m_bookToken = ReaderAccount::bookToken(entry);
    emit openedChanged();
    // On the next turn of the event loop, once the screen that asked is built.
    timers()->singleShot(0, this, [this, entry] {
        // Looked up when the timer fires, so that the index fits the library as it is then. It is
        // negative for a book that is not in the library.
        const int position = m_reader->account()->indexOfBook(m_bookToken);
        makeBookReady(position, entry, [] {});
    });
}

QFuture<ReaderStore::StagedEbook> ReaderOpening::getEbookFromCache(const QString &bookToken)
{
    return ReaderStore::instance()->stagedEbook(bookToken);
}

QFuture<bool> ReaderOpening::setEbookInCache(const QString &bookToken, records::EbookModelPtr ebook)
{
    return ReaderStore::instance()->putEbook(bookToken, std::move(ebook));
}

QFuture<net::Result<records::EbookModelPtr>> ReaderOpening::getEbookFromApi(const QString &bookToken)
{
    // The token is the only field set; the rest of the command keeps its defaults.
    EbooksCommand command;
    command.bookToken = bookToken;
    return m_reader->ebookUsecase().getEBook(command);
}

QFuture<records::EbookModelPtr> ReaderOpening::getPreview(const QString &bookToken)
{
    return AccountsRepo::getPreview(bookToken);
}

QFuture<std::optional<int>> ReaderOpening::getLastPageFromCache()
{
    return ReaderStore::instance()->lastPage(m_bookToken);
}

QFuture<std::optional<StoredDownloadInfo>> ReaderOpening::getBookDownloadInfoFromCache(const QString &bookToken)
{
    return ReaderStore::instance()->downloadInfo(bookToken);
}

QFuture<bool> ReaderOpening::setBookDownloadInfoInCache(const QString &bookToken, const StoredDownloadInfo &info)
{
    return ReaderStore::instance()->putDownloadInfo(bookToken, info);
}

// Tries the store first and the service second. The entry and index are put in m_openArgs, from
// which heavyTask and openBook read them back.
void ReaderOpening::makeBookReady(int index, const QJsonObject &entry, std::function<void()> finish)
{
    m_openArgs = {{QStringLiteral("index"), index}, {QStringLiteral("book"), entry.toVariantMap()}};
    // A copy for the nested handlers, so the book is fetched and stored under the token that was
    // looked up.
    const QString token = m_bookToken;
    core::whenAlive(getEbookFromCache(token), this, [=, this](const ReaderStore::StagedEbook &stored) {
        if (m_closed)
            return;
        if (stored) {
            // Opening comes first because it sets m_currentEbook: remainingPagesArrived compares
            // that with the head and discards the pages if they differ.
            proceedWithEbook(index, stored->head(), finish);
            takeRemainingPages(stored);
            return;
        }
        core::whenAlive(getEbookFromApi(token), this, [=, this](const net::Result<records::EbookModelPtr> &result) {
            if (m_closed)
                return;
            if (!result.isOk()) {
                qCInfo(lcReader) << "e-book fetch failed:" << result.failure().name()
                                 << "status" << result.failure().statusCode();
                // The dialog gets the messages as separate entries, openFailed as one string
                // joined by spaces. A status of 403 alone is enough for the second message,
                // whatever type the failure has.
                QStringList messages{QString::fromUtf8(kFetchFailedMessage)};
                // The service refuses a book the user may no longer read: a rental that ended.
                if (result.failure().statusCode() == 403 || result.failure().is<net::ForbiddenException>())
                    messages.append(QString::fromUtf8(kRentalEndedMessage));
                setState(QStringLiteral("error"));
                shell::Tools::showDialog(messages);
                emit openFailed(messages.join(QLatin1Char(' ')));
                return;
            }
            const records::EbookModelPtr ebook = result.value();
            // Stored before anything writes into it, so the worker never reads a changing document.
            core::whenAlive(setEbookInCache(token, ebook), this, [=, this](bool) {
                // The store's answer is not looked at, so a book that could not be stored still
                // opens.
                if (!m_closed)
                    proceedWithEbook(index, ebook, finish);
            });
        });
    });
}

void ReaderOpening::proceedWithEbook(int index, records::EbookModelPtr ebook, std::function<void()> finish)
{
    m_openArgs.insert(QStringLiteral("ebook"), QVariant::fromValue(ebook));
    openBookInBackground(ebook, finish);
    Q_UNUSED(index);
}

// Runs on the calling thread: heavyTask and openBook follow directly, and the first wait is
// openBook's lookup of the last page.
void ReaderOpening::openBookInBackground(records::EbookModelPtr ebook, std::function<void()> finish)
{
    // The index comes from m_openArgs, so makeBookReady must have filled it. A missing key would
    // read as 0, which is a valid library index.
    heavyTask(m_openArgs.value(QStringLiteral("index")).toInt(), ebook, finish);
}

void ReaderOpening::heavyTask(int index, records::EbookModelPtr ebook, std::function<void()> finish)
{
    openBook(index, ebook, finish);
}

// Sets up everything known from the entry and the document at once, then waits for the stored page
// number and lands there. The book and its image kind must be set before landing, because
// imageLocation reads both.
void ReaderOpening::openBook(int index, records::EbookModelPtr ebook, std::function<void()> finish)
{
    m_reader->selection()->closeTextToolbar();
    m_paperControllers.clear();
    m_firstLayoutDone = false;
    const QJsonObject entry = QJsonObject::fromVariantMap(m_openArgs.value(QStringLiteral("book")).toMap());
    // Any version that begins with "ocr" selects webpSec for the whole book; imageLocation still
    // falls back for single pages.
    m_imageKind = ReaderAccount::ebookVersion(entry).startsWith(QLatin1String("ocr")) ? QStringLiteral("webpSec")
                                                                                    : QStringLiteral("webp");
    m_currentEbook = ebook;
    // A library entry without a page count takes the document's.
    if (ReaderAccount::pagesCount(entry) <= 0)
        m_pagesCount = std::max<int>(1, static_cast<int>(ebook->pages_count.value_or(ebook->pages.size())));
    m_selectedBookIndex = index;
    emit selectedBookIndexChanged();
    m_reader->account()->setCurrentBookIndex(index);
    m_reader->account()->setPreviewFlag(false);
    emit openedChanged();

    core::whenAlive(getLastPageFromCache(), this, [=, this](std::optional<int> stored) {
        if (m_closed)
            return;
        // A stored page beyond the end is pulled back: 40 in a book of 30 pages becomes 29. With
        // nothing stored the book opens at page 0.
        const int page = std::clamp(stored.value_or(0), 0, std::max(0, m_pagesCount - 1));
        m_startPage = page;
        emit startPageChanged();
        setCurrent(page);
        m_scrollPage = page;
        m_reader->view()->fitPage(page);
        m_reader->view()->scrollToPage(page);
        m_reader->view()->setToolbarPage(page);
        // Needed before landing: getPaperController returns null for a page that is not
        // registered, and landOnCurrentPage would then do nothing.
        initialControllers();
        // The pages replace the loading view once the book's marks are in (at the latest 150 ms
        // after landing): the first page shows with them, and a press on it meets them.
        auto shown = std::make_shared<bool>(false);
        // Held through a shared pointer because show must be able to cut a connection that is made
        // only after show itself exists.
        auto marksIn = std::make_shared<QMetaObject::Connection>();
        auto show = [this, finish, shown, marksIn] {
            QObject::disconnect(*marksIn);
            // Both the signal and the timer call this. The exchange lets the first one through and
            // stops the other, so finish runs at most once.
            if (std::exchange(*shown, true) || m_closed)
                return;
            setState(QStringLiteral("success"));
            m_reader->view()->setSelectedToolbar(QStringLiteral("paging"));
            if (finish)
                finish();
        };
        *marksIn = connect(m_reader->annotations(), &ReaderAnnotations::annotationsLoaded, this, show);
        // Asked for after the connection is made, so that marks delivered at once are not missed.
        m_reader->getBookAllAnnotations();
        m_reader->selection()->resetSelectionColor();
        landOnCurrentPage(m_pageIndex);
        timers()->singleShot(150, this, show);
    });
}

// m_registeredPages is both the guard against registering twice and the range that
// getPaperController accepts. Registration is skipped until releaseControllers has set it back to
// 0.
void ReaderOpening::initialControllers()
{
    if (m_registeredPages > 0)
        return;
    auto *registry = shell::ServiceRegistry::instance();
    // The registry holds the factories, so they keep a QPointer, which turns null if the reader is
    // destroyed before them.
    QPointer<ReaderController> reader(m_reader);
    for (int i = 0; i < m_pagesCount; ++i) {
        registry->lazyPut<PaperController>(std::function<PaperController *()>([reader, i] {
                                               return new PaperController(reader, i);
                                           }),
                                           pageTag(i));
    }
    m_registeredPages = m_pagesCount;
}

// Counts by what was registered and not by m_pagesCount, which openBook can change.
void ReaderOpening::releaseControllers()
{
    auto *registry = shell::ServiceRegistry::instance();
    for (int i = 0; i < m_registeredPages; ++i)
        registry->remove<PaperController>(pageTag(i));
    m_registeredPages = 0;
    m_paperControllers.clear();
}

// Null for a page outside the registered range, so callers have to check. Before
// initialControllers and after releaseControllers that is so for any page.
PaperController *ReaderOpening::getPaperController(int page) const
{
    if (page < 0 || page >= m_registeredPages)
        return nullptr;
    return shell::ServiceRegistry::instance()->find<PaperController>(pageTag(page));
}

QString ReaderOpening::getSelectedBookToken() const
{
    return m_bookToken;
}

void ReaderOpening::setPageInCache(int page)
{
    // A preview leaves no last page behind, and without a token there is no key to store one
    // under.
    if (m_isPreview || m_bookToken.isEmpty())
        return;
    ReaderStore::instance()->putLastPage(m_bookToken, page);
}

void ReaderOpening::landOnCurrentPage(int page)
{
    PaperController *paper = getPaperController(page);
    if (!paper)
        return;
    m_reader->setBookMark(page);
    // With image and data both done there is nothing to download, so the pause below is skipped.
    if (paper->imageStatus() == kDone && paper->dataStatus() == kDone) {
        loadCurrentPage(page, paper);
        return;
    }
    // The controller may be removed during the pause; the guard then turns null and nothing is
    // loaded.
    QPointer<PaperController> guard(paper);
    // A short pause first: a page the reader turns past within it (holding a key, dragging the
    // slider) is never started, only the one the turning stops on.
    timers()->singleShot(kLandingPauseMs, this, [this, page, guard] {
        if (guard)
            loadCurrentPage(page, guard);
    });
}

void ReaderOpening::loadCurrentPage(int page, PaperController *paper)
{
    m_scrollPage = page;
    // The reader may have moved on during the pause. Turning from 3 over 4 to 5 leaves calls for 3
    // and 4 that end here, and page 5 alone is started.
    if (m_currentPage != page || !paper)
        return;
    const QString location = imageLocation(page);
    // A failed image counts as not started, so coming back to the page tries it again.
    const bool needsStart = paper->dataStatus() == kInitial || paper->imageStatus() == kInitial
        || paper->imageStatus() == QLatin1String("failed");
    if (needsStart && !location.isEmpty()) {
        paper->initPage(location, m_currentEbook, m_reader->account()->currentBookIndex(), true, page, m_isPreview);
    } else if (paper->dataStatus() == kDone && !m_reader->layout()->isLaidOut(page)) {
        // A page prepared as a neighbour is laid out once it becomes current.
        m_reader->runHeavyShit(page, pageModel(page), [](records::EbookPageModelPtr) {});
    }
    // The delay gives the current page a head start over the preparing of its neighbours.
    timers()->singleShot(1000, this, [this, page] { handleGetPrevAndNextPapers(page); });
}

// In a book of 10 pages, page 0 prepares 1, page 4 prepares 5 and then 3, and page 9 prepares 8
// unless its image is already downloading. The next page goes first.
void ReaderOpening::handleGetPrevAndNextPapers(int page)
{
    auto prepare = [this](int neighbour) {
        PaperController *paper = getPaperController(neighbour);
        const QString location = imageLocation(neighbour);
        if (!paper || location.isEmpty())
            return;
        // Passes false where loadCurrentPage passes true: a neighbour is not laid out until it
        // becomes current.
        paper->initPage(location, m_currentEbook, m_selectedBookIndex, false, neighbour, m_isPreview);
    };
    if (page < m_pagesCount - 1) {
        prepare(page + 1);
        if (page >= 1)
            prepare(page - 1);
    } else if (page >= 1) {
        PaperController *previous = getPaperController(page - 1);
        if (previous && previous->imageStatus() != QLatin1String("downloading"))
            prepare(page - 1);
    }
}

// Delivers a page's model from the preview, from the open book or from the service, or queues the
// request while stored pages are still being decoded. done gets null when no model with words can
// be had; if the reader closes while the service is asked, it is not called.
void ReaderOpening::loadPage(int page, int libraryIndex, bool layOut,
                             std::function<void(records::EbookPageModelPtr)> done)
{
    Q_UNUSED(libraryIndex);
    // A preview has nothing to fetch, so a missing model is answered with null at once. Its pages
    // are laid out whatever layOut says.
    if (m_isPreview) {
        const records::EbookPageModelPtr model = pageModel(page);
        if (!model) {
            done(nullptr);
            return;
        }
        m_reader->runHeavyShit(page, model, done);
        return;
    }
    const records::EbookPageModelPtr model = pageModel(page);
    if (!model && m_pagesPending) {
        // The stored book's other pages are being decoded: this page's words come with them.
        m_waitingForPages.append([=, this] { loadPage(page, libraryIndex, layOut, done); });
        return;
    }
    // A model may be there without elements, for instance with just its image; its words are then
    // fetched like those of a missing page.
    if (!model || model->elements_v2.isEmpty()) {
        EbooksCommand command;
        command.bookToken = m_bookToken;
        command.pageIndex = page;
        core::whenAlive(m_reader->ebookUsecase().getEbookPages(command), this, [=, this](const net::Result<records::EbookPageModelPtr> &result) {
                if (m_closed)
                    return;
                // A page that arrives without elements is treated like a failed fetch and does not
                // replace the model in the book.
                if (!result.isOk() || !result.value() || result.value()->elements_v2.isEmpty()) {
                    done(nullptr);
                    return;
                }
                records::EbookPageModelPtr fetched = result.value();
                // Without its index a page appended below could not be found by pageModel once its
                // slot differs from its number.
                if (!fetched->index)
                    fetched->index = page;
                if (m_currentEbook) {
                    bool replaced = false;
                    // Replaces the slot in the shared book itself, so the next loadPage finds the
                    // words in hand and other holders of the book see them too.
                    for (auto &slot : m_currentEbook->pages) {
                        if (slot && slot->index.value_or(-1) == page) {
                            slot = fetched;
                            replaced = true;
                            break;
                        }
                    }
                    if (!replaced)
                        m_currentEbook->pages.append(fetched);
                }
                if (layOut)
                    m_reader->runHeavyShit(page, fetched, done);
                else
                    done(fetched);
            });
        return;
    }
    if (layOut)
        m_reader->runHeavyShit(page, model, done);
    else
        done(model);
}

void ReaderOpening::onPageChanged(int page)
{
    if (page < 0 || page >= m_pagesCount)
        return;
    // Read once, so both tests below use the tool as it was before the annotation box was cleared.
    const QString tool = m_reader->view()->selectedToolbar();
    static const QStringList keepBox{QStringLiteral("menu"), QStringLiteral("bookmark"), QStringLiteral("search"),
                                     QStringLiteral("annotations")};
    // An open annotation box goes with the page it was on, and with it its selection and the
    // colour it had put in hand (on the page it belongs to, before the new one is current).
    if (!keepBox.contains(tool) && m_reader->selection()->annotationBoxVisible())
        m_reader->selection()->clearAndCloseAnnotation(true);
    m_reader->view()->resetZoom();
    m_reader->view()->setToolbarPage(page);
    setPageInCache(page);
    // Must come before landing, because loadCurrentPage drops any page that is not the current
    // one.
    setCurrent(page);
    // The model is null while this page is among those still being decoded; fillPages then fits
    // and lands on it again.
    m_reader->view()->setPageImageSize(pageModel(page));
    m_reader->selection()->resetPoints();
    m_reader->view()->fitPage(page);
    if (!keepBox.contains(tool))
        m_reader->selection()->closeAnnotationBox();
    landOnCurrentPage(page);
}

// Records a page as stored only when the registered controller reports 100 percent and both its
// statuses are done; otherwise nothing happens.
void ReaderOpening::setPageDataInCacheOnlyIf(const QString &bookToken, int page, PaperController *paper)
{
    Q_UNUSED(paper);
    if (m_isPreview || bookToken.isEmpty())
        return;
    // The document's own page count goes before m_pagesCount, which may come from the library
    // entry.
    const int count = m_currentEbook ? static_cast<int>(m_currentEbook->pages_count.value_or(m_pagesCount)) : m_pagesCount;
    if (page < 0 || page >= count)
        return;
    PaperController *controller = getPaperController(page);
    if (!controller || controller->process() != 100 || controller->imageStatus() != kDone
        || controller->dataStatus() != kDone)
        return;
    QPointer<PaperController> guard(controller);
    // Runs on a later turn of the event loop, after the present call has returned, and the guard
    // covers a controller removed in between.
    timers()->singleShot(1, this, [guard] {
        if (guard)
            guard->markImageReady();
    });
    // At a fraction of 1 the whole book is already recorded, so there is nothing to add.
    if (m_storedFraction >= 1)
        return;
    recordStoredPage(bookToken, page);
}

void ReaderOpening::recordStoredPage(const QString &bookToken, int page)
{
    // One step on the store's worker: the page is named only when its image is there, and the
    // whole-book download's updates of the same record can never be overwritten by this one.
    storage::StoredPages pages(ReaderStore::instance()->records());
    core::whenAlive(pages.markStored(bookToken, {page}, m_pagesCount), this,
                    [this](const std::optional<records::BookDownloadInfo> &record) {
                        // Without a record the fraction keeps its last value and no signal is
                        // sent.
                        if (!record)
                            return;
                        const double fraction = record->progressOrZero();
                        if (m_storedFraction != fraction) {
                            m_storedFraction = fraction;
                            emit storedFractionChanged();
                        }
                    });
}

void ReaderOpening::takeRemainingPages(const ReaderStore::StagedEbook &stored)
{
    if (!stored->hasRest())
        return;
    // Set before the request goes out, so that loadPage queues calls for missing pages and does
    // not ask the service for them one by one.
    m_pagesPending = true;
    // The pointer also serves as identity: pages that arrive after another book was opened are
    // told apart by it.
    const records::EbookModelPtr ebook = stored->head();
    core::whenAlive(ReaderStore::instance()->remainingPages(stored), this,
                    [this, ebook](const std::optional<QList<records::EbookPageModelPtr>> &pages) {
                        remainingPagesArrived(ebook, pages);
                    });
}

void ReaderOpening::remainingPagesArrived(const records::EbookModelPtr &ebook,
                                          const std::optional<QList<records::EbookPageModelPtr>> &pages)
{
    if (m_closed || ebook != m_currentEbook) {
        m_pagesPending = false;
        return;
    }
    // An empty list is still a valid answer; only a missing value means damage.
    if (pages) {
        fillPages(ebook, *pages);
        return;
    }
    // As a damaged record read whole would be: the book is fetched again and stored in its place.
    qCWarning(lcReader) << "the stored e-book's other pages are damaged; the e-book is fetched again";
    // m_pagesPending stays true during this fetch, so calls for missing pages go on waiting for
    // it.
    const QString token = m_bookToken;
    core::whenAlive(getEbookFromApi(token), this, [=, this](const net::Result<records::EbookModelPtr> &result) {
        if (m_closed)
            return;
        if (!result.isOk() || !result.value()) {
            // Nothing to merge, but the waiting calls are released; each then asks the service for
            // its own page.
            fillPages(ebook, {});
            return;
        }
        const records::EbookModelPtr fetched = result.value();
        // Stored before its pages are merged into the open book, where loading may write into
        // them.
        core::whenAlive(setEbookInCache(token, fetched), this, [=, this](bool) {
            if (!m_closed)
                fillPages(ebook, fetched->pages);
        });
    });
}

void ReaderOpening::fillPages(const records::EbookModelPtr &ebook, const QList<records::EbookPageModelPtr> &pages)
{
    // Cleared before the waiting calls resume, or loadPage would queue a page that is still
    // missing once more.
    m_pagesPending = false;
    if (ebook != m_currentEbook)
        return;
    const bool currentHadModel = pageModel(m_currentPage) != nullptr;
    // Filled in place, on this thread, so every holder of the book sees every page; a page
    // already here (decoded first, laid out, or fetched meanwhile) stays the one it is.
    QList<records::EbookPageModelPtr> all = pages;
    // Sized to the longer list so no page of either is lost. With A and C open in slots 0 and 2
    // and a, b, c, d arriving, the result is A, b, C, d.
    all.resize(std::max(all.size(), ebook->pages.size()));
    for (qsizetype i = 0; i < ebook->pages.size(); ++i) {
        if (ebook->pages.at(i))
            all[i] = ebook->pages.at(i);
    }
    ebook->pages = all;
    // Taken out of the member before they run, so a resumed call cannot change the list being
    // walked.
    const QList<std::function<void()>> waiting = std::exchange(m_waitingForPages, {});
    for (const std::function<void()> &resume : waiting)
        resume();
    // A page turned to before its model was there had no image to start: it lands again.
    if (!currentHadModel && pageModel(m_currentPage)) {
        // The fit is repeated as well, since the one made at the page turn had no model to go by.
        m_reader->view()->fitPage(m_currentPage);
        landOnCurrentPage(m_currentPage);
    }
}

// Controllers already destroyed are left out, so the list can be shorter than m_paperControllers
// and a position in it is not a page number.
QList<PaperController *> ReaderOpening::paperControllers() const
{
    QList<PaperController *> out;
    for (const QPointer<PaperController> &paper : m_paperControllers) {
        if (paper)
            out.append(paper);
    }
    return out;
}

void ReaderOpening::closeDb()
{
    if (!m_bookToken.isEmpty())
        ReaderStore::instance()->close(m_bookToken);
}

void ReaderOpening::onClose()
{
    // The collections were closed by the reader's close event; only the pages go here.
    m_closed = true;
    m_previewScrollAttached = false;
    // From here getPaperController returns null, so a neighbour timer that still fires prepares
    // nothing.
    releaseControllers();
}

} // namespace pagora::reader
