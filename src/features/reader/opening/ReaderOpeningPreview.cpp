// Opening a preview: a fixed sample of the book's first pages, fetched whole with its page
// images, read by scrolling, and never kept as the book's document.

#include "features/reader/opening/ReaderOpening.h"

#include "core/WhenAlive.h"
#include "features/reader/opening/ReaderOpeningHelpers.h"
#include "features/reader/view/PaperController.h"
#include "features/reader/ReaderAccount.h"
#include "features/reader/ReaderController.h"
#include "features/reader/view/ReaderSelection.h"
#include "features/reader/view/ReaderView.h"
#include "shell/ServiceRegistry.h"

#include <QJsonObject>

#include <cmath>

namespace pagora::reader {

using opening::kPreviewPages;
using opening::pageTag;
using opening::timers;

void ReaderOpening::makePreviewReady(const QJsonObject &book)
{
    QJsonObject entry = book;
    // A store book page record becomes a library entry around it.
    if (!book.contains(QStringLiteral("book"))) {
        entry = QJsonObject{{QStringLiteral("id"), book.value(QStringLiteral("id"))},
                            {QStringLiteral("token"), book.value(QStringLiteral("token"))},
                            {QStringLiteral("created_at"), book.value(QStringLiteral("created_at"))},
                            {QStringLiteral("updated_at"), book.value(QStringLiteral("updated_at"))},
                            {QStringLiteral("last_read_page_index"), 0},
                            {QStringLiteral("expire_at"), QJsonValue::Null},
                            {QStringLiteral("book"), book}};
    }
    m_previewEntry = entry;
    m_isPreview = true;
    if (m_pagesCount != kPreviewPages) {
        m_pagesCount = kPreviewPages;
        emit openedChanged();
    }
    const QString token = ReaderAccount::bookToken(entry);
    core::whenAlive(getPreview(token), this, [=, this](records::EbookModelPtr ebook) mutable {
        if (m_closed)
            return;
        if (!ebook) {
            setState(QStringLiteral("success"));
            return;
        }
        // The sample is never kept as the book's document: a later purchase must open the whole
        // book, not these pages, and nothing of a preview counts as stored.
        QJsonObject bookJson = entry.value(QStringLiteral("book")).toObject();
        bookJson.insert(QStringLiteral("e_book"), ebook->toJson());
        entry.insert(QStringLiteral("book"), bookJson);
        m_previewEntry = entry;
        m_openArgs.insert(QStringLiteral("ebook"), QVariant::fromValue(ebook));
        m_openArgs.insert(QStringLiteral("book"), entry.toVariantMap());
        m_reader->account()->setPreviewFlag(true);
        m_reader->account()->setPreviewBook(entry);
        m_bookToken = token;
        emit openedChanged();
        openPreview(ebook);
        setState(QStringLiteral("success"));
    });
}

void ReaderOpening::openPreview(records::EbookModelPtr ebook)
{
    m_paperControllers.clear();
    m_firstLayoutDone = false;
    m_currentEbook = ebook;
    m_selectedBookIndex = -1;
    emit selectedBookIndexChanged();
    m_reader->account()->setCurrentBookIndex(-1);
    m_startPage = 0;
    emit startPageChanged();
    setCurrent(0);
    m_scrollPage = 0;
    m_reader->view()->setToolbarPage(0);
    m_reader->view()->fitPage(0);
    m_reader->view()->scrollToPage(0);
    initialPreview(m_previewEntry);
    m_reader->getBookAllAnnotations();
    m_reader->selection()->resetSelectionColor();
    landOnCurrentPage(0);
    m_reader->view()->fitPage(0);
    timers()->singleShot(200, this, [this] { m_reader->view()->setSelectedToolbar(QStringLiteral("paging")); });
    m_previewScrollAttached = true;
}

void ReaderOpening::onPreviewScroll(double offset)
{
    if (!m_previewScrollAttached || m_closed)
        return;
    const double height = m_reader->getDeviceheight();
    if (height <= 0 || offset < 0)
        return;
    // Pages are stacked one screen height apart (page p starts at p × height); the page that
    // holds the middle of the screen is the one being read.
    const int page = static_cast<int>(std::floor((offset + height / 2) / height));
    if (page == m_scrollPage || page >= m_pagesCount || !getPaperController(page))
        return;
    // Taken at once: the scroll reports many positions before the page has loaded.
    m_scrollPage = page;
    onPageChanged(page);
}

void ReaderOpening::initialPreview(const QJsonObject &entry)
{
    Q_UNUSED(entry);
    if (!m_paperControllers.isEmpty() || !m_currentEbook || m_currentEbook->pages.isEmpty())
        return;
    auto *registry = shell::ServiceRegistry::instance();
    // Pages a short preview lacks get no controller.
    const int count = std::min<int>(m_pagesCount, static_cast<int>(m_currentEbook->pages.size()));
    for (int i = 0; i < count; ++i) {
        auto *paper = registry->put(new PaperController(m_reader, i), pageTag(i));
        const records::EbookPageModelPtr model = pageModel(i);
        if (model && model->image && model->image->jpeg()) {
            paper->init(*model->image->jpeg(), m_currentEbook);
            m_paperControllers.append(paper);
        }
    }
    m_registeredPages = count;
}

} // namespace pagora::reader
