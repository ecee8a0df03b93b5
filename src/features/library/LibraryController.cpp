/*
 * Runs the library tab: loads the user's books, shows them, and starts, pauses or deletes their
 * stored copies. A load goes from the cached list to the service's answer; each list passes
 * through setLibraryRes into the list model and the account, after which the stored-page records
 * are read into the storing states that the storer also works on. Loads share m_loadGeneration, by
 * which an overtaken one sees that it must leave the list and the load state alone. onInit has to
 * run first, as it finds the sign-in and connection objects and gives the storer its folder.
 */
#include "core/WhenAlive.h"
#include "core/LastingContext.h"
#include "features/library/LibraryController.h"

#include "features/library/LibraryLayout.h"
#include "features/library/LibraryRepositoryImp.h"
#include "records/BookDownloadInfo.h"
#include "shell/AccountController.h"
#include "shell/AuthController.h"
#include "shell/ClientConfig.h"
#include "shell/ConnectionController.h"
#include "shell/Navigator.h"
#include "shell/Routing.h"
#include "shell/ShopState.h"
#include "shell/RouteArgs.h"
#include "shell/ServiceRegistry.h"
#include "shell/SignOut.h"
#include "shell/Timers.h"
#include "shell/Tools.h"
#include "storage/RecordStore.h"
#include "storage/SearchIndexCollection.h"
#include "storage/StoredPages.h"

#include <QLoggingCategory>
#include <QPromise>

#include <memory>

Q_LOGGING_CATEGORY(lcLibrary, "pagora.library")

namespace pagora::library {

using records::BookDownloadInfo;
using records::LibraryBookModel;

namespace {

// The cached library lies beside the phone number its key is made from: for the number "123" the
// list is under "123-library".
const QString kAuthCollection = QStringLiteral("auth");
const QString kEbooksCollection = QStringLiteral("ebooks");

// All or nothing: one item of another type makes the whole value unusable, so a partly read list
// is not taken for the library. An empty list is still a result and differs from nullopt: in
// getLibrary the first replaces the shown books, the second leaves them.
std::optional<QList<LibraryBookModel>> libraryFrom(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<LibraryBookModel> list;
    for (const QVariant &item : value.toList()) {
        // Tests the exact type, because value() would give a default-made book for an item it
        // can't convert.
        if (item.metaType() != QMetaType::fromType<LibraryBookModel>())
            return std::nullopt;
        list.append(item.value<LibraryBookModel>());
    }
    return list;
}

} // namespace

LibraryController::LibraryController(QObject *parent)
    : shell::Controller(parent)
{
}

LibraryController::~LibraryController() = default;

void LibraryController::onInit()
{
    shell::ServiceRegistry *registry = shell::ServiceRegistry::instance();
    m_auth = registry->find<shell::AuthController>();
    m_account = registry->find<shell::AccountController>();
    if (m_account)
        m_connection = m_account->connectionStat();
    // These connections only pass the change on so that the properties are read again; neither
    // starts a load.
    if (m_auth)
        connect(m_auth, &shell::AuthController::isLoggedInChanged, this, &LibraryController::isLoggedInChanged);
    if (m_connection)
        connect(m_connection, &shell::ConnectionController::isConnectedChanged, this,
                &LibraryController::isConnectedChanged);
    // A folder set through setDocumentsPath before this point is kept; the configured one fills an
    // empty path.
    if (m_documentsPath.isEmpty())
        m_documentsPath = shell::ClientConfig::current().dataDir();
    m_storer.setDocumentsPath(m_documentsPath);
    connect(&m_storer, &BookStorer::failed, this, [](const QString &, const QString &message) {
        shell::Tools::showDialog(QStringList{message});
    });
    // A settled purchase brings new books: fetch the list again so they show at once.
    connect(shell::ShopState::instance(), &shell::ShopState::libraryReloadRequested, this, &LibraryController::reload);
}

// Counts on onInit having set m_auth; while that is null isLoggedIn() is false and no load starts.
void LibraryController::onReady()
{
    if (isLoggedIn())
        getLibrary();
}

// Makes a running load stale: its callbacks then finish their future without touching the list.
// Storing jobs are not stopped here.
void LibraryController::onClose()
{
    ++m_loadGeneration;
}

bool LibraryController::isLoggedIn() const
{
    return m_auth && m_auth->isLoggedIn();
}

// A missing connection object counts as online, so requests are still tried. isLoggedIn() goes the
// other way and takes a missing object as signed out.
bool LibraryController::isConnected() const
{
    return !m_connection || m_connection->isConnected();
}

storage::RecordStore *LibraryController::store() const
{
    return shell::ServiceRegistry::instance()->find<storage::RecordStore>();
}

void LibraryController::setGrid(bool value)
{
    if (m_isGrid == value)
        return;
    m_isGrid = value;
    emit isGridChanged();
}

// One signal serves both properties, so a change of the message alone is announced too. Leaving
// out the message clears the earlier one.
void LibraryController::setLoadState(LoadState state, const QString &message)
{
    if (m_loadState == state && m_errorMessage == message)
        return;
    m_loadState = state;
    m_errorMessage = message;
    emit loadStateChanged();
}

int LibraryController::columnsFor(double width) const
{
    return LibraryLayout::columnsFor(width);
}

int LibraryController::rowHeightFor(double width) const
{
    return LibraryLayout::rowHeightFor(width);
}

double LibraryController::gridBoxHeight(double width, int books) const
{
    return LibraryLayout::gridBoxHeight(width, books);
}

double LibraryController::loadingBoxHeight(double width) const
{
    return LibraryLayout::loadingBoxHeight(width);
}

// Two reads in a row: the phone number, then the list under the key made from it. m_phone is set
// on the way and writeCachedLibrary needs it, so a load reads before it writes. The result is
// nullopt without a store, without a number, or when the value is unusable.
QFuture<std::optional<QList<LibraryBookModel>>> LibraryController::readCachedLibrary()
{
    using Cached = std::optional<QList<LibraryBookModel>>;
    // A QPromise can't be copied; the shared pointer lets the nested callbacks hold it until the
    // last one is done.
    auto promise = std::make_shared<QPromise<Cached>>();
    QFuture<Cached> result = promise->future();
    promise->start();
    storage::RecordStore *recordStore = store();
    if (!recordStore) {
        promise->addResult(Cached());
        promise->finish();
        return result;
    }
    const QPointer<LibraryController> self(this);
    core::whenAlive(recordStore->get(kAuthCollection, QStringLiteral("phone")), self, [this, recordStore, promise](QVariant phone) {
        const QString number = phone.typeId() == QMetaType::QString ? phone.toString() : QString();
        m_phone = number;
        if (number.isEmpty()) {
            promise->addResult(Cached());
            promise->finish();
            return;
        }
        core::whenAlive(recordStore->get(kAuthCollection, cacheKeyFor(number)), QPointer<LibraryController>(this),
                     [promise](QVariant value) {
                         // A damaged or foreign value counts as no cache.
                         promise->addResult(libraryFrom(value));
                         promise->finish();
                     });
    });
    return result;
}

// Without a phone number there is no key, so the fetched list then stays in memory only.
void LibraryController::writeCachedLibrary(const QList<LibraryBookModel> &list)
{
    storage::RecordStore *recordStore = store();
    if (!recordStore || m_phone.isEmpty())
        return;
    QVariantList values;
    for (const LibraryBookModel &book : list)
        values.append(QVariant::fromValue(book));
    // The removal has to come before the put: both use the same key, and the other order would
    // drop the list just written.
    recordStore->remove(kAuthCollection, cacheKeyFor(m_phone));
    recordStore->put(kAuthCollection, cacheKeyFor(m_phone), values);
}

QFuture<void> LibraryController::getLibrary(bool keepLoading)
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> result = promise->future();
    promise->start();
    // Each load takes the next number. If load 1 is waiting when load 2 starts, the member is 2,
    // and the callbacks of load 1 find 1 != 2 and stop.
    const int generation = ++m_loadGeneration;
    setLoadState(LoadState::Loading);
    const QPointer<LibraryController> self(this);

    // Step 5: whatever the request did, the list decides.
    auto finish = [this, promise, generation] {
        // Tested again although the callers have done so: setLibraryRes runs in between and emits
        // signals, and a listener could have started a newer load.
        if (generation == m_loadGeneration)
            setLoadState(m_books.count() == 0 ? LoadState::Empty : LoadState::Success);
        promise->finish();
    };

    core::whenAlive(readCachedLibrary(), self, [=, this](std::optional<QList<LibraryBookModel>> cached) {
        // A stale load still finishes its promise, since handleRefresh waits on the future to
        // clear its flag.
        if (generation != m_loadGeneration) {
            promise->finish();
            return;
        }
        if (cached) {
            setLibraryRes(*cached);
            // With keepLoading the cached books are already in the model, but the state stays
            // Loading until finish() settles it.
            if (!keepLoading)
                setLoadState(LoadState::Success);
        }
        // Offline, the cached list is the final one; with no cache the model keeps the books it
        // had.
        if (!isConnected()) {
            finish();
            return;
        }
        core::whenAlive(LibraryRepositoryImp().getLibrary(), self,
                     [=, this](net::Result<QList<LibraryBookModel>> answer) {
                         // The request took time, so the number is compared once more; an
                         // overtaken answer is neither shown nor written to the cache.
                         if (generation != m_loadGeneration) {
                             promise->finish();
                             return;
                         }
                         if (answer.isOk()) {
                             writeCachedLibrary(answer.value());
                             setLibraryRes(answer.value());
                         } else {
                             qCInfo(lcLibrary) << "library request failed:" << answer.failure().message();
                             setLoadState(LoadState::Error);
                         }
                         finish();
                     });
    });
    return result;
}

void LibraryController::reload()
{
    if (m_account) {
        m_account->setCurrentBookIndex(0);
        m_account->setPreviewFlag(false);
        m_account->setPreviewBook(std::nullopt);
    }
    getLibrary(true);
}

// The flag covers both the delay and the load, so further pulls in that time are dropped rather
// than queued.
void LibraryController::handleRefresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    emit isRefreshingChanged();
    // A pull is the user's "try again": while the service is thought gone, ask it now, so the
    // reload below already knows whether it is back.
    if (m_connection && !m_connection->isConnected())
        m_connection->checkNow();
    const QPointer<LibraryController> self(this);
    shell::Timers::instance()->singleShot(kRefreshDelayMs, this, [this, self] {
        setLoadState(LoadState::Loading);
        if (m_account) {
            m_account->setCurrentBookIndex(0);
            m_account->setPreviewFlag(false);
            m_account->setPreviewBook(std::nullopt);
        }
        // The future finishes after a good answer, a failed one, an offline load and an overtaken
        // one alike, so the flag is cleared in each of these cases.
        core::whenAlive(getLibrary(true), self, [this] {
            m_refreshing = false;
            emit isRefreshingChanged();
            emit refreshFinished();
        });
    });
}

// The model must have the list first, as initDlInfo() works on the model's books. An online load
// with a cache comes through here twice, once for each list.
void LibraryController::setLibraryRes(const QList<LibraryBookModel> &list)
{
    m_books.setBooks(list);
    if (m_account)
        m_account->setLibrary(list);
    initDlInfo();
}

void LibraryController::initDlInfo()
{
    // Gives new books a fresh state before the stored records are read into them; states already
    // there are kept.
    initLibrary();
    checkBookDl();
}

// Rebuilds each book's progress from its record instead of trusting the saved figure. With 10
// pages and the recorded pages 0, 3, 3 and 12, the repeated 3 and the out-of-range 12 are skipped,
// donePages becomes 0 and 3, and the progress is 2 / 10 = 0.2.
QFuture<void> LibraryController::checkBookDl()
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> result = promise->future();
    promise->start();
    storage::RecordStore *recordStore = store();
    const QList<LibraryBookModel> books = m_books.books();
    // With no books no read would count down to zero, so the promise has to be finished here.
    if (!recordStore || books.isEmpty()) {
        promise->finish();
        emit libraryChecked();
        return result;
    }
    // One read per book, answered in order; the last one tells the screen.
    auto remaining = std::make_shared<int>(int(books.size()));
    const QPointer<LibraryController> self(this);
    for (const LibraryBookModel &book : books) {
        const QString token = book.bookToken();
        const int pagesCount = int(book.bookPagesCount());
        // Through the record's owner: a page whose image is missing is not counted.
        core::whenAlive(storage::StoredPages(recordStore).read(token), self,
                     [this, token, pagesCount, remaining, promise](std::optional<BookDownloadInfo> stored) {
                         DownloadModel &m = m_books.download(token);
                         // While a book is being stored its state is ahead of the record read
                         // here, and overwriting it could set the progress back.
                         if (!m.isDownloading) {
                             BookDownloadInfo info = stored ? *stored : BookDownloadInfo({}, pagesCount, 0.0);
                             // The list's page count goes first; the record's own count stands in
                             // when the list gives 0. If both are 0, no page passes the range test
                             // and the saved progress stays.
                             const int count = pagesCount > 0 ? pagesCount : int(info.pagesCount().value_or(0));
                             m.info = info;
                             m.downloadProgress = info.progressOrZero();
                             m.donePages.clear();
                             for (qint64 page : info.dones()) {
                                 if (page >= 0 && page < count && !m.donePages.contains(int(page)))
                                     m.donePages.append(int(page));
                             }
                             if (count > 0) {
                                 m.downloadProgress = double(m.donePages.size()) / count;
                                 m.info = BookDownloadInfo(info.dones(), count, m.downloadProgress);
                             }
                             m_books.changed(token);
                         }
                         // Counted down for skipped books too; otherwise the total would not reach
                         // zero and the future would stay open.
                         if (--*remaining == 0) {
                             promise->finish();
                             emit libraryChecked();
                         }
                     });
    }
    return result;
}

QString LibraryController::listNeedsConnectionMessage()
{
    return QStringLiteral("برای ورود به صفحه این کتاب باید یه اینترنت متصل شوید");
}

QString LibraryController::notStoredMessage()
{
    return QStringLiteral("این کتاب در محل ذخیره داخلی موجود نمی باشد. لطفا به اینترنت متصل شوید");
}

void LibraryController::openReader(const LibraryBookModel &book)
{
    shell::pgPushNamed(QStringLiteral("/Reader"), {{shell::RouteArgs::book, book.toMap()}});
}

// Offline, any progress above 0 is enough: one stored page of 200 gives 0.005 and the book opens.
void LibraryController::readBook(int row)
{
    const LibraryBookModel *book = m_books.bookAt(row);
    if (!book)
        return;
    const DownloadModel *m = m_books.findDownload(book->bookToken());
    const double progress = m ? m->downloadProgress : 0.0;
    if (isConnected() || progress > 0)
        openReader(*book);
    else
        shell::Tools::showDialog(QStringList{notStoredMessage()});
}

// Stricter than readBook(): stored pages don't count here, so offline a stored book gets the
// message as well.
void LibraryController::openFromList(int row)
{
    const LibraryBookModel *book = m_books.bookAt(row);
    if (!book)
        return;
    if (isConnected())
        openReader(*book);
    else
        shell::Tools::showDialog(QStringList{listNeedsConnectionMessage()});
}

void LibraryController::updateLocation(int row)
{
    if (m_account)
        m_account->updateLocation(row);
}

void LibraryController::removeAllBookStoredData(int row)
{
    const LibraryBookModel *book = m_books.bookAt(row);
    if (!book)
        return;
    const QPointer<LibraryController> self(this);
    // The signal carries the row as it was at the call, even if a new list has moved the book
    // since. For a row without a book no signal comes.
    core::whenAlive(removeAllBookStoredData(*book), self, [this, row] { emit removeFinished(row); });
}

// Works in two passes for a book being stored: the first pauses it and waits for the storer's
// ended signal, then the method calls itself to do the deletion. The callback holds its own copy
// of the book, because the list may be replaced during the wait.
QFuture<void> LibraryController::removeAllBookStoredData(const LibraryBookModel &book)
{
    const QString token = book.bookToken();
    if (m_storer.isBusy(token)) {
        // Stop storing first, so no batch lands after the deletion.
        m_storer.pauseDownload(token);
        auto promise = std::make_shared<QPromise<void>>();
        QFuture<void> result = promise->future();
        promise->start();
        // The callback must cut its own connection, but the handle exists only once connect() has
        // returned; the shared pointer lets it be filled in afterwards.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(&m_storer, &BookStorer::ended, this, [this, book, token, promise, connection](const QString &ended) {
            // The storer reports the end of every book's job, so the others are passed over.
            if (ended != token)
                return;
            // Cut before the second pass, so that a later job of the same book doesn't set off
            // another deletion.
            disconnect(*connection);
            core::whenAlive(removeAllBookStoredData(book), QPointer<LibraryController>(this), [promise] { promise->finish(); });
        });
        return result;
    }
    // The state in memory is reset before the store is touched, so the screen shows the book as
    // not stored at once, and also when there is no store.
    DownloadModel &m = m_books.download(token);
    m.downloadProgress = 0.0;
    m.donePages.clear();
    m.info = BookDownloadInfo({}, int(book.bookPagesCount()), 0.0);
    m_books.changed(token);
    storage::RecordStore *recordStore = store();
    if (!recordStore)
        return QtFuture::makeReadyFuture();
    // Errors are left alone: what could be deleted is gone, and the book shows as not stored.
    recordStore->remove(kEbooksCollection, QStringLiteral("allAnnotations-") + token);
    recordStore->remove(kEbooksCollection, QStringLiteral("book-download-info-") + token);
    recordStore->remove(kEbooksCollection, QStringLiteral("ebook-") + token);
    // The offline search index is made from the stored words and goes with them.
    recordStore->deleteCollection(storage::SearchIndexCollection::name(token));
    // The returned future follows this last deletion; the four calls above are started without
    // being waited for. The bool result is dropped, so a failed deletion also ends as finished.
    return recordStore->deleteCollection(QStringLiteral("ebook-images") + token).then([](bool) {});
}

QString LibraryController::offlineMessage()
{
    return QStringLiteral("اتصال اینترنت برقرار نمی باشد");
}

void LibraryController::downloadTapped(int row)
{
    const LibraryBookModel *book = m_books.bookAt(row);
    if (!book)
        return;
    // Tested before the state is looked at, so an offline tap doesn't pause a running job either.
    if (!isConnected()) {
        shell::Tools::showDialog(QStringList{offlineMessage()});
        return;
    }
    const DownloadModel *m = m_books.findDownload(book->bookToken());
    if (m && m->isDownloading)
        pauseDownload(*book);
    else
        initDownload(*book);
}

void LibraryController::initDownload(const LibraryBookModel &book)
{
    m_storer.initDownload(book);
}

void LibraryController::pauseDownload(const LibraryBookModel &book)
{
    m_storer.pauseDownload(book.bookToken());
}

void LibraryController::openLogin()
{
    shell::pgPushNamed(QStringLiteral("/Login"));
}

void LibraryController::signOut()
{
    // The full sign-out (the "auth" collection with the cached library goes too), then back to
    // the home screen's first tab.
    shell::SignOut::deleteAuthCollection().then(core::lastingContext(), [] { shell::Routing::afterSignOut(); });
}

} // namespace pagora::library
