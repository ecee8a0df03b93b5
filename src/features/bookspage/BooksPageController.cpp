/*
 * Drives one book page, from the token it is opened with to reading, buying, bookmarking and
 * sharing the book. Opening starts three independent requests, for the details, the similar books
 * and the publisher's books, and each fills its own models when it is answered. Page requests go
 * through whenAnswered, which drops answers that arrive after the page is closed or destroyed;
 * adding to the basket does its own check because the shop counter must be updated even then.
 * Buying and bookmarking first send a guest to sign in, with a return to this same page.
 */
#include "features/bookspage/BooksPageController.h"

#include "core/LastingContext.h"
#include "core/Formatting.h"
#include "core/PersianDigits.h"
#include "core/html/HtmlAllowList.h"
#include "net/ServiceContext.h"
#include "shell/AccountController.h"
#include "shell/Routing.h"
#include "shell/ServiceRegistry.h"
#include "shell/ShopState.h"
#include "shell/cart/ShoppingCartRepositoryImp.h"
#include "shell/Timers.h"
#include "shell/Tools.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrent>

namespace pagora::bookspage {

namespace {
const QString kTokenKey = QStringLiteral("token");
const QString kCanBuyKey = QStringLiteral("canBuy");
const QString kBookKey = QStringLiteral("book");
const QString kIsPreviewKey = QStringLiteral("isPreview");

// The details with their description already reduced to what the page shows.
struct PreparedDetails
{
    // The whole result travels along, so a failure reaches the page thread too, with the two
    // fields below left at their defaults.
    net::Result<records::BooksPageModel> result;
    QString aboutHtml;
    bool showAbout = false;
};

// Runs on a worker thread, so it works only on its argument and touches nothing of the page.
PreparedDetails prepare(const net::Result<records::BooksPageModel> &result)
{
    PreparedDetails prepared{result, {}, false};
    if (result.isOk()) {
        prepared.aboutHtml = core::HtmlAllowList::sanitize(result.value().description.value_or(QString()));
        // Measured on the text without tags, so markup around almost nothing does not open an
        // empty section: two characters stay hidden, three are shown.
        prepared.showAbout = core::HtmlAllowList::stripTags(prepared.aboutHtml).size() > 2;
    }
    return prepared;
}
} // namespace

BooksPageController::BooksPageController(std::shared_ptr<BooksRepositoryImp> books,
                                         std::shared_ptr<shell::BookmarkRepositoryImp> bookmarks, QObject *parent)
    : BaseController(parent)
    , m_books(books ? std::move(books) : std::make_shared<BooksRepositoryImp>())
    , m_bookmarks(bookmarks ? std::move(bookmarks) : std::make_shared<shell::BookmarkRepositoryImp>())
    , m_facts(new LabelValueModel(this))
    , m_authors(new LabelValueModel(this))
    , m_similar(new BookTilesModel(this))
    , m_publisher(new BookTilesModel(this))
    , m_buyOptions(new BuyOptionsModel(this))
{
}

BooksPageController::~BooksPageController() = default;

template <typename T, typename F>
QFuture<void> BooksPageController::whenAnswered(QFuture<T> future, F fn)
{
    // The application object outlives every request; the page may not, so it is only looked at
    // through a guard (a page left while its answer travels simply ignores the answer).
    QPointer<BooksPageController> guard(this);
    // The handler gets the page as a parameter instead of capturing it, so it can reach the page
    // only after this check. The returned future finishes even when the answer is dropped.
    return future.then(core::lastingContext(), [guard, fn](const T &answer) {
        if (guard && !guard->isClosed())
            fn(guard.data(), answer);
    });
}

void BooksPageController::open(const QVariantMap &arguments)
{
    // The token is stored before the signals and requests, since they, the share address and the
    // later actions all work from it.
    m_token = arguments.value(kTokenKey).toString();
    // A missing argument means the book may be bought; only an explicit false, as the basket
    // screen passes, turns it off.
    m_canBuy = arguments.contains(kCanBuyKey) ? arguments.value(kCanBuyKey).toBool() : true;
    emit argumentsChanged();
    emit detailsChanged();
    getBooksInfo(m_token);
    getSimilarBooksFromCache(m_token);
    getPublisherBooksFromCache(m_token);
}

void BooksPageController::retry()
{
    // Ignored while loading, so repeated presses do not stack requests. Only the details are asked
    // for again; the two book rows are left as they are.
    if (!isLoading())
        getBooksInfo(m_token);
}

QFuture<void> BooksPageController::getBooksInfo(const QString &token)
{
    setIsLoading(true);
    // A description is the service's text of any length and depth: it is reduced on a worker, so
    // that neither the reduction nor (since what comes out is bounded) the layout holds the page.
    QFuture<PreparedDetails> prepared = m_books->getBooksInfo(token).then(QtFuture::Launch::Async, &prepare);
    // Back from the worker, the answer is applied through the guard, and the page's fields and
    // models are changed only here.
    return whenAnswered(prepared,
                        [](BooksPageController *self, const PreparedDetails &answer) {
                            // A failure keeps what was there: nothing on the first opening, which
                            // the screen shows as the error page with its retry.
                            if (answer.result.isOk())
                                self->setDetails(answer.result.value(), answer.aboutHtml, answer.showAbout);
                            // Set after a failure too: it tells a page whose first answer has come
                            // from one still waiting for it.
                            self->m_fetchedOnce = true;
                            self->setIsLoading(false);
                            // Emitted last, so that readers find the new details, the fetched mark
                            // and the ended loading together.
                            emit self->detailsChanged();
                        });
}

QFuture<void> BooksPageController::getSimilarBooksFromCache(const QString &token)
{
    m_similarLoading = true;
    emit listsChanged();
    return whenAnswered(m_books->getSimilarBooksFromCache(token),
                        [](BooksPageController *self, const net::Result<BooksRepositoryImp::Tiles> &result) {
                            // A failed request only ends the loading state; the row keeps what it
                            // had and no message is shown.
                            if (result.isOk())
                                self->m_similar->append(result.value());
                            self->m_similarLoading = false;
                            emit self->listsChanged();
                        });
}

QFuture<void> BooksPageController::getPublisherBooksFromCache(const QString &token)
{
    m_publisherLoading = true;
    emit listsChanged();
    return whenAnswered(m_books->getPublisherBooksFromCache(token),
                        [](BooksPageController *self, const net::Result<BooksRepositoryImp::Tiles> &result) {
                            // Handled like the similar books, with its own loading flag, so either
                            // row can finish first.
                            if (result.isOk())
                                self->m_publisher->append(result.value());
                            self->m_publisherLoading = false;
                            emit self->listsChanged();
                        });
}

void BooksPageController::setDetails(const records::BooksPageModel &book, const QString &aboutHtml, bool showAbout)
{
    // Kept whole, because the title, the cover, the bookmark and the preview are later read from
    // this record.
    m_booksInfo = book;
    m_hasEBook = book.hasEBook;
    m_aboutHtml = aboutHtml;
    m_showAbout = showAbout;

    // An absent number gives an empty text, not a zero.
    const auto persian = [](const auto &value) {
        return value ? core::replaceFarsiNumber(QString::number(*value)) : QString();
    };
    // One author is named in the row itself. With none or several the row shows the general word,
    // and the names are left to the authors sheet.
    QString authorsValue = QStringLiteral("مشاهده");
    if (book.authors.size() == 1)
        authorsValue = book.authors.first().title.value_or(QString());
    m_facts->setRows({
        {QStringLiteral("ناشر"), book.publisherTitle.value_or(QString()), false},
        {QStringLiteral("نویسندگان"), authorsValue, true},
        {QStringLiteral("سال انتشار"), persian(book.year), false},
        {QStringLiteral("تعداد صفحات"), book.hasEBook ? persian(book.eBookPagesCount) : QString(), false},
        {QStringLiteral("فرمت کتاب"), QStringLiteral("PGX"), false},
        {QStringLiteral("نوبت چاپ"), persian(book.nobatChap), false},
        {QStringLiteral("شابک"), core::replaceFarsiNumber(book.isbn.value_or(QString())), false},
        {QStringLiteral("قیمت نسخه الکترونیک"), checkPrice(book.ebookPrice), false},
        {QStringLiteral("قیمت نسخه چاپی"), checkPrice(book.printPrice), false},
    });

    QList<LabelValueModel::Row> authors;
    for (const records::BookAuthor &author : book.authors) {
        // Two labels only: an author who is not a writer is listed as a translator.
        authors.append({(author.isWriter() ? QStringLiteral("نویسنده") : QStringLiteral("مترجم")) + QLatin1Char(':'),
                        author.title.value_or(QString()), false});
    }
    m_authors->setRows(authors);
    m_buyOptions->setBook(book);
    // The new record brings its own bookmark flag, which may differ from the one shown.
    emit bookmarkChanged();
}

QString BooksPageController::title() const
{
    // Missing details and an empty title both fall back to the dots, so the heading is not blank
    // while loading.
    const QString t = m_booksInfo ? m_booksInfo->title.value_or(QString()) : QString();
    return t.isEmpty() ? QStringLiteral("...") : t;
}

QString BooksPageController::coverPath() const
{
    if (!m_booksInfo || !m_booksInfo->frontCover)
        return {};
    return m_booksInfo->frontCover->medium.value_or(QString());
}

QString BooksPageController::mainButtonText() const
{
    // The label follows the same hasBook test as pressMainButton, so the text and the action
    // agree.
    return hasBook() ? QStringLiteral("مطالعه در کتابخوان") : QStringLiteral("خرید");
}

QString BooksPageController::shareUrl() const
{
    return net::ServiceContext::instance().baseAddress() + QStringLiteral("/books/") + m_token;
}

QString BooksPageController::checkPrice(const std::optional<qint64> &price)
{
    // No price and the value -1 both read as unavailable; 0 is a real price here and is formatted
    // like the others.
    if (!price || *price == -1)
        return QStringLiteral("ناموجود");
    return core::formatToman(*price);
}

void BooksPageController::showBuyOptions()
{
    // Opening an open sheet changes nothing and sends no signal, as with the other sheet methods
    // below.
    if (m_buySheetOpen)
        return;
    m_buySheetOpen = true;
    emit sheetsChanged();
}

void BooksPageController::closeBuyOptions()
{
    if (!m_buySheetOpen)
        return;
    m_buySheetOpen = false;
    emit sheetsChanged();
}

void BooksPageController::chooseOption(int option)
{
    const QString kind = BuyOptionsModel::kindOf(option);
    // An option without a purchase kind is ignored, and so is a second choice while an add is
    // running, so one tap cannot become two requests.
    if (kind.isEmpty() || m_adding)
        return;
    // The choice is stored before addToBasket, because setAdding passes it to the options model
    // together with the busy flag.
    m_selectedOption = option;
    emit basketChanged();
    m_buyOptions->setSelection(m_selectedOption, m_adding);
    addToBasket(kind, m_token);
}

void BooksPageController::setAdding(bool adding)
{
    if (m_adding != adding) {
        m_adding = adding;
        emit basketChanged();
    }
    // Passed on even when the flag is unchanged, since the selected option may have changed by
    // itself.
    m_buyOptions->setSelection(m_selectedOption, m_adding);
}

QFuture<bool> BooksPageController::addToBasket(const QString &type, const QString &token)
{
    setAdding(true);
    // The page may be gone when the answer comes, so the handler holds a guard and not the page
    // itself.
    QPointer<BooksPageController> guard(this);
    // The basket's own endpoints, shared with the basket screen.
    return shell::ShoppingCartRepositoryImp().addToBasket(type, token)
        .then(core::lastingContext(), [guard](const net::Result<records::BasketModel> &result) {
            // Done before the page check: the counter belongs to the whole shop, and the service
            // has taken the book whether or not the page is still open.
            if (result.isOk())
                shell::ShopState::instance()->setBasketCount(int(result.value().orders.size()));
            if (!guard || guard->isClosed())
                return false;
            // A refused add says nothing: the sheet stays open and the row gets its mark back.
            if (result.isOk()) {
                guard->closeBuyOptions();
                // The sheet closes at once and the basket opens kBasketDelayMs later. The timer is
                // tied to the page through its context argument.
                shell::Timers::instance()->singleShot(kBasketDelayMs, guard.data(), [] {
                    shell::pgPushNamed(QStringLiteral("/ShoppingCartScreen"));
                });
            }
            // Reached after success and refusal alike, so the options can be chosen again.
            guard->setAdding(false);
            return result.isOk();
        });
}

void BooksPageController::goToReaderHasBook()
{
    auto *account = shell::ServiceRegistry::instance()->find<shell::AccountController>();
    if (account && !m_token.isEmpty()) {
        for (const records::LibraryBookModel &entry : account->library()) {
            // The reader is given the library's own entry, not this page's details, so owning the
            // book is not enough: it must be in the account's library list. Otherwise the message
            // below is shown.
            if (entry.bookToken() == m_token) {
                shell::pgPushNamed(QStringLiteral("/Reader"), {{kBookKey, entry.toMap()}});
                return;
            }
        }
    }
    shell::Tools::showDialog(QStringList{notInLibraryMessage()});
}

void BooksPageController::openPreview()
{
    // Without an e-book there is nothing to preview; the button stays but does nothing.
    if (!m_hasEBook || m_previewOpening || !m_booksInfo)
        return;
    m_previewOpening = true;
    emit previewOpeningChanged();
    // The preview gets the page's own record, with a flag that tells the reader it is a preview.
    shell::pgPushNamed(QStringLiteral("/Reader"),
                       {{kBookKey, m_booksInfo->toJson().toVariantMap()}, {kIsPreviewKey, true}});
    m_previewOpening = false;
    emit previewOpeningChanged();
}

bool BooksPageController::askGuestToSignIn()
{
    // An empty token marks a guest. True means the user has been sent to sign in and the caller
    // must stop; false means it may go on.
    if (!net::ServiceContext::instance().token().isEmpty())
        return false;
    // A guest's request would be refused by the service (and its refusal signs out, back home,
    // without a word): the guest is asked to sign in first.
    shell::Tools::showDialog(QStringList{QStringLiteral("برای خرید و نشان کردن کتاب ابتدا وارد حساب کاربری خود شوید")});
    // Both opening arguments go along, so the page reached after signing in shows the same book
    // with the same right to buy.
    shell::pgPushNamed(QStringLiteral("/Login"),
                       shell::Routing::signInReturningTo(QStringLiteral("/BooksPageScreen"),
                                                         {{kTokenKey, m_token}, {kCanBuyKey, m_canBuy}}));
    return true;
}

void BooksPageController::pressMainButton()
{
    // A book the user has opens the reader. Otherwise the details must be loaded, and the guest
    // question comes last in the condition because asking it already shows a dialog and leaves the
    // page.
    if (hasBook())
        goToReaderHasBook();
    else if (!isLoading() && m_booksInfo && !askGuestToSignIn())
        showBuyOptions();
}

void BooksPageController::toggleBookMark()
{
    // The guest question is last here too, so a tap before the details arrive or during a running
    // change does nothing and asks nothing.
    if (!m_booksInfo || bookmarkLoading() || askGuestToSignIn())
        return;
    if (m_booksInfo->bookmark)
        removeBookmark(m_token);
    else
        addBookMark(m_token);
}

QFuture<void> BooksPageController::addBookMark(const QString &token)
{
    return changeBookmark(token, true);
}

QFuture<void> BooksPageController::removeBookmark(const QString &token)
{
    return changeBookmark(token, false);
}

QFuture<void> BooksPageController::changeBookmark(const QString &token, bool on)
{
    // The loading state goes up before the request, so toggleBookMark can turn away further taps
    // until the answer.
    setBookmarkState(net::StateStatus::loading);
    // The mark shows the new state at once; a failed request leaves it as the user set it.
    setBookmarkFlag(on);
    const shell::BookmarkCommand command{token};
    auto request = on ? m_bookmarks->addBookmarks(command) : m_bookmarks->deleteBookmarks(command);
    return whenAnswered(std::move(request),
                        [on](BooksPageController *self, const net::Result<shell::BookmarkRepositoryImp::Books> &result) {
                            // The flag is set again because a fetch of the details may have
                            // replaced the record meanwhile; if it still agrees, setBookmarkFlag
                            // returns without a signal.
                            if (result.isOk())
                                self->setBookmarkFlag(on);
                            // Success here marks the request as answered, whatever the answer was;
                            // it takes the page out of loading.
                            self->setBookmarkState(net::StateStatus::success);
                        });
}

void BooksPageController::setBookmarkFlag(bool on)
{
    // Without details there is no record to mark, and an unchanged flag sends no signal.
    if (!m_booksInfo || m_booksInfo->bookmark == on)
        return;
    m_booksInfo->bookmark = on;
    emit bookmarkChanged();
}

void BooksPageController::setBookmarkState(net::StateStatus::Status state)
{
    if (m_bookmarkState == state)
        return;
    m_bookmarkState = state;
    emit bookmarkChanged();
}

void BooksPageController::showAllAuthors()
{
    if (m_authorsSheetOpen)
        return;
    m_authorsSheetOpen = true;
    emit sheetsChanged();
}

void BooksPageController::closeAuthors()
{
    if (!m_authorsSheetOpen)
        return;
    m_authorsSheetOpen = false;
    emit sheetsChanged();
}

void BooksPageController::tapFact(int row)
{
    // The row number comes from the screen and is checked against the current rows before it is
    // used. Only the authors row is marked tappable, so a valid tap opens the authors sheet.
    if (row >= 0 && row < m_facts->count() && m_facts->rows().at(row).tappable)
        showAllAuthors();
}

void BooksPageController::share()
{
    if (m_token.isEmpty())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(shareUrl());
    shell::Tools::showDialog(QStringList{sharedMessage()});
}

void BooksPageController::openBook(const QString &token)
{
    // Only the token is passed on, so the new page falls back to allowing purchase, even from a
    // page opened without it.
    if (!token.isEmpty())
        shell::pgPushNamed(QStringLiteral("/BooksPageScreen"), {{kTokenKey, token}});
}

QString BooksPageController::sharedMessage()
{
    return QStringLiteral("نشانی کتاب رونوشت شد");
}

QString BooksPageController::notInLibraryMessage()
{
    return QStringLiteral("این کتاب در کتابخانه شما موجود نمی باشد");
}

} // namespace pagora::bookspage
