/*
 * Keeps the bookmark list in step with the service: opening and pulling both end in getBookMarks,
 * while a removal changes the list first and settles it when the answer arrives. Answers come back
 * through a guarded pointer, so one that arrives after the screen closed is dropped. The rows live
 * in the list model, which this controller owns as its child.
 */
#include "features/bookmark/BookmarkController.h"

#include "core/LastingContext.h"
#include "shell/Routing.h"
#include "shell/Timers.h"

#include <QPointer>

namespace pagora::bookmark {

BookmarkController::BookmarkController(std::shared_ptr<shell::BookmarkRepositoryImp> repository, QObject *parent)
    : BaseController(parent)
    , m_repository(repository ? std::move(repository) : std::make_shared<shell::BookmarkRepositoryImp>())
    , m_bookmarks(new BookmarkListModel(this))
{
}

BookmarkController::~BookmarkController() = default;

void BookmarkController::onInit()
{
    getBookMarks();
}

QFuture<void> BookmarkController::getBookMarks()
{
    setIsLoading(true);
    QPointer<BookmarkController> guard(this);
    return m_repository->getBookmarks().then(
        core::lastingContext(), [guard](const net::Result<shell::BookmarkRepositoryImp::Books> &result) {
            if (!guard || guard->isClosed())
                return;
            // A failed list leaves the previous one.
            if (result.isOk())
                guard->m_bookmarks->setBooks(result.value());
            guard->setIsLoading(false);
        });
}

QFuture<void> BookmarkController::removeFromBookMark(const QString &token)
{
    std::optional<records::BooksPageModel> taken = m_bookmarks->takeAt(m_bookmarks->indexOf(token));
    // indexOf gives -1 for an unknown token and takeAt gives nothing for -1, so no request is sent
    // and the future is already finished.
    if (!taken)
        return QtFuture::makeReadyFuture();
    QPointer<BookmarkController> guard(this);
    const records::BooksPageModel book = *taken;
    return m_repository->deleteBookmarks(shell::BookmarkCommand{token})
        .then(core::lastingContext(), [guard, book](const net::Result<shell::BookmarkRepositoryImp::Books> &result) {
            if (!guard || guard->isClosed())
                return;
            // A successful answer is itself a list of books and replaces all the rows, not just
            // the removed one.
            if (result.isOk())
                guard->m_bookmarks->setBooks(result.value());
            else
                guard->m_bookmarks->append(book);
        });
}

void BookmarkController::pullToRefresh()
{
    // Further pulls during the pause are ignored. The flag drops before the fetch starts, so it
    // covers the 675 ms wait and not the request.
    if (m_refreshing)
        return;
    m_refreshing = true;
    emit refreshingChanged();
    shell::Timers::instance()->singleShot(kPullCompleteMs, this, [this] {
        m_refreshing = false;
        emit refreshingChanged();
        getBookMarks();
    });
}

void BookmarkController::scrollListener(double offset, bool inRange)
{
    if (!inRange)
        return;
    // An offset of exactly 150 hides the button; 150.5 shows it.
    setGoTop(offset > kGoTopOffset);
}

void BookmarkController::setGoTop(bool on)
{
    if (m_goTop == on)
        return;
    m_goTop = on;
    emit goTopChanged();
}

void BookmarkController::openBook(const QString &token)
{
    if (!token.isEmpty())
        shell::pgPushNamed(QStringLiteral("/BooksPageScreen"), {{QStringLiteral("token"), token}});
}

} // namespace pagora::bookmark
