/*
 * Drives one opening of the reader, from entry to exit, and passes page, layout, annotation and
 * search calls on to the part that holds the matching state. The parts are built with this
 * controller as their argument, so they can reach each other and the shared services through it.
 * onInit hooks application quit, onReady hands the route's arguments to the opening part, and
 * onClose ends the session. Route removal and quitting meet in onReaderCloseEvent, where a flag
 * lets the closing work run a single time.
 */
#include "features/reader/ReaderController.h"

#include "features/reader/view/PaperController.h"
#include "features/reader/ReaderAccount.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/ReaderEvents.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/ReaderLog.h"
#include "features/reader/opening/ReaderOpening.h"
#include "features/reader/search/ReaderSearch.h"
#include "features/reader/view/ReaderSelection.h"
#include "features/reader/opening/ReaderStore.h"
#include "features/reader/view/ReaderView.h"
#include "shell/Navigator.h"
#include "shell/Timers.h"

#include <QCoreApplication>

namespace pagora::reader {

// Members are initialised in declaration order, so a part's constructor must not use a part
// declared after it, nor the use case, arguments or flags, which come last.
ReaderController::ReaderController(QObject *parent)
    : shell::Controller(parent),
      m_opening(new ReaderOpening(this)),
      m_layout(new ReaderLayout(this)),
      m_annotations(new ReaderAnnotations(this)),
      m_search(new ReaderSearch(this)),
      m_selection(new ReaderSelection(this)),
      m_view(new ReaderView(this)),
      m_export(new ReaderAnnotationExport(this))
{
}

ReaderController::~ReaderController() = default;

ReaderStore *ReaderController::store() const
{
    // Looked up on each call; the controller keeps no pointer of its own.
    return ReaderStore::instance();
}

ReaderAccount *ReaderController::account() const
{
    return ReaderAccount::instance();
}

void ReaderController::onInit()
{
    // The screen stays awake while a book is open; the window layer reads this from the reader's presence.
    qCDebug(lcReader) << "reader opened";
    // Closing the window while reading ends the process without leaving the route.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &ReaderController::onReaderCloseEvent);
}

void ReaderController::onReady()
{
    ReaderEvents::logScreens(QStringLiteral("reader_screen"));
    QVariantMap arguments = m_routeArguments;
    // An empty map counts as not given, so arguments set beforehand win only if they hold at least
    // one entry. Without a navigator the opening part receives the empty map.
    if (arguments.isEmpty()) {
        if (shell::Navigator *navigator = shell::Navigator::instance())
            arguments = navigator->currentArguments();
    }
    m_opening->onReady(arguments);
}

void ReaderController::onClose()
{
    // Comes first because it reads the opening time and book token from m_opening, which then
    // handles its own close.
    onReaderCloseEvent();
    m_opening->onClose();
}

void ReaderController::onReaderCloseEvent()
{
    if (m_closeEventSent)
        return;
    // Set before the work starts, so a second call, such as onClose followed by aboutToQuit,
    // returns at once and neither logs nor closes again.
    m_closeEventSent = true;
    // Both values must come from the same millisecond clock: opened at 5000 and left at 65000
    // gives 60000.
    const qint64 spent = shell::Timers::instance()->nowMs() - m_opening->openedAt();
    ReaderEvents::logScreens(QStringLiteral("reader_screen_out"),
                             {{QStringLiteral("time"), ReaderEvents::durationText(spent)},
                              {QStringLiteral("bookToken"), m_opening->bookToken()}});
    m_opening->closeDb();
}

double ReaderController::getDeviceheight() const
{
    return m_view->deviceHeight();
}

void ReaderController::onPageChanged(int page)
{
    m_opening->onPageChanged(page);
}

void ReaderController::landOnCurrentPage(int page)
{
    m_opening->landOnCurrentPage(page);
}

void ReaderController::loadCurrentPage(int page, PaperController *paper)
{
    m_opening->loadCurrentPage(page, paper);
}

void ReaderController::handleGetPrevAndNextPapers(int page)
{
    m_opening->handleGetPrevAndNextPapers(page);
}

void ReaderController::loadPage(int page, int libraryIndex, bool layOut,
                                std::function<void(records::EbookPageModelPtr)> done)
{
    m_opening->loadPage(page, libraryIndex, layOut, std::move(done));
}

void ReaderController::setPageDataInCacheOnlyIf(const QString &bookToken, int page, PaperController *paper)
{
    m_opening->setPageDataInCacheOnlyIf(bookToken, page, paper);
}

PaperController *ReaderController::getPaperController(int page) const
{
    return m_opening->getPaperController(page);
}

QString ReaderController::getSelectedBookToken() const
{
    return m_opening->getSelectedBookToken();
}

void ReaderController::runHeavyShit(int page, records::EbookPageModelPtr pageModel,
                                    std::function<void(records::EbookPageModelPtr)> done)
{
    m_layout->runHeavyShit(page, std::move(pageModel), std::move(done));
}

void ReaderController::getBookAllAnnotations()
{
    m_annotations->getBookAllAnnotations();
}

void ReaderController::createAnnotationsDataForPage(int page)
{
    m_annotations->createAnnotationsDataForPage(page);
}

void ReaderController::setBookmark(int page, bool on)
{
    m_search->setBookmark(page, on);
}

void ReaderController::setBookMark(int page)
{
    // Differs from setBookmark only in the capital M, and takes no wanted state; check which one a
    // caller means.
    m_search->setBookMark(page);
}

void ReaderController::setHighlightsOnPage(int page)
{
    // With no search results the call ends here and the search part is not asked to touch the
    // page.
    if (!m_search->searchPagedData().isEmpty())
        m_search->setHighlightsOnPage(page);
}

void ReaderController::letsSearch(int page)
{
    m_search->letsSearch(page);
}

void ReaderController::setSearchText(const QString &text)
{
    m_search->setSearchText(text);
}

bool ReaderController::isPreview() const
{
    return m_opening->isPreview();
}

QString ReaderController::bookToken() const
{
    return m_opening->bookToken();
}

int ReaderController::pageIndex() const
{
    return m_opening->pageIndex();
}

int ReaderController::pagesCount() const
{
    return m_opening->pagesCount();
}

records::EbookModelPtr ReaderController::currentEbook() const
{
    return m_opening->currentEbook();
}

bool ReaderController::isConnected() const
{
    // Answered by the account instance, not by state kept for this opening.
    return account()->isConnected();
}

} // namespace pagora::reader
