#pragma once

#include "features/reader/opening/ReaderStore.h"
#include "net/Result.h"
#include "records/EbookModel.h"
#include "records/EbookPageModel.h"

#include <QDateTime>
#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace pagora::reader {

class PaperController;
class ReaderController;

// Opening a book or a preview, landing on the last page read, preparing the current page and its
// neighbours, and recording which pages are stored locally.
class ReaderOpening : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader route")
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isPreview READ isPreview NOTIFY openedChanged)
    Q_PROPERTY(QString bookToken READ bookToken NOTIFY openedChanged)
    Q_PROPERTY(QString imageKind READ imageKind NOTIFY openedChanged)
    Q_PROPERTY(int selectedBookIndex READ selectedBookIndex NOTIFY selectedBookIndexChanged)
    Q_PROPERTY(int pagesCount READ pagesCount NOTIFY openedChanged)
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY currentPageChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int startPage READ startPage NOTIFY startPageChanged)
    Q_PROPERTY(double storedFraction READ storedFraction NOTIFY storedFractionChanged)
    Q_PROPERTY(QVariantList toc READ toc NOTIFY openedChanged)

public:
    // Shown when the e-book cannot be fetched, and after it when the service refuses the book.
    static constexpr const char *kFetchFailedMessage = "خطا در دریافت ایبوک";
    static constexpr const char *kRentalEndedMessage = "مدت اجارهٔ این کتاب به پایان رسیده است.";
    // How long a page that is not ready waits before it is started (pages turned past go unstarted).
    static constexpr int kLandingPauseMs = 100;
    explicit ReaderOpening(ReaderController *reader);

    QString state() const { return m_state; }
    bool isPreview() const { return m_isPreview; }
    QString bookToken() const { return m_bookToken; }
    records::EbookModelPtr currentEbook() const { return m_currentEbook; }
    QJsonObject previewEntry() const { return m_previewEntry; }
    QString imageKind() const { return m_imageKind; }
    int selectedBookIndex() const { return m_selectedBookIndex; }
    int pagesCount() const { return m_pagesCount; }
    int pageIndex() const { return m_pageIndex; }
    int currentPage() const { return m_currentPage; }
    int startPage() const { return m_startPage; }
    int scrollPage() const { return m_scrollPage; }
    bool firstLayoutDone() const { return m_firstLayoutDone; }
    void setFirstLayoutDone(bool done) { m_firstLayoutDone = done; }
    double storedFraction() const { return m_storedFraction; }
    QVariantMap openArgs() const { return m_openArgs; }
    qint64 openedAt() const { return m_openedAtMs; }
    QVariantList toc() const;

    // The page model of a page of the open e-book, or nullptr.
    records::EbookPageModelPtr pageModel(int page) const;
    // The page's image location for the current image kind ("" when it has none).
    QString imageLocation(int page) const;

    void onReady(const QVariantMap &arguments);
    void makeBookReady(int index, const QJsonObject &entry, std::function<void()> finish);
    void openBookInBackground(records::EbookModelPtr ebook, std::function<void()> finish);
    void heavyTask(int index, records::EbookModelPtr ebook, std::function<void()> finish);
    void openBook(int index, records::EbookModelPtr ebook, std::function<void()> finish);
    void initialControllers();
    QFuture<ReaderStore::StagedEbook> getEbookFromCache(const QString &bookToken);
    QFuture<bool> setEbookInCache(const QString &bookToken, records::EbookModelPtr ebook);
    QFuture<net::Result<records::EbookModelPtr>> getEbookFromApi(const QString &bookToken);
    QFuture<records::EbookModelPtr> getPreview(const QString &bookToken);
    QFuture<std::optional<int>> getLastPageFromCache();
    QFuture<std::optional<StoredDownloadInfo>> getBookDownloadInfoFromCache(const QString &bookToken);
    QFuture<bool> setBookDownloadInfoInCache(const QString &bookToken, const StoredDownloadInfo &info);
    void setPageInCache(int page);
    void landOnCurrentPage(int page);
    void loadCurrentPage(int page, PaperController *paper);
    void handleGetPrevAndNextPapers(int page);
    void loadPage(int page, int libraryIndex, bool layOut, std::function<void(records::EbookPageModelPtr)> done);
    void onPageChanged(int page);
    void setPageDataInCacheOnlyIf(const QString &bookToken, int page, PaperController *paper);
    void makePreviewReady(const QJsonObject &book);
    void openPreview(records::EbookModelPtr ebook);
    void initialPreview(const QJsonObject &entry);
    // Listener of the page list's vertical scroll position while a preview is open: turns to the
    // page in the middle of the screen.
    Q_INVOKABLE void onPreviewScroll(double offset);
    // The page controllers made for a preview.
    QList<PaperController *> paperControllers() const;
    PaperController *getPaperController(int page) const;
    QString getSelectedBookToken() const;
    void closeDb();
    void onClose();

signals:
    void stateChanged();
    void openedChanged();
    void selectedBookIndexChanged();
    void currentPageChanged();
    void startPageChanged();
    void storedFractionChanged();
    // The e-book could not be had: the message is shown (a transient message) and the screen
    // leaves the reader.
    void openFailed(const QString &message);

private:
    void setState(const QString &state);
    void setCurrent(int page);
    void proceedWithEbook(int index, records::EbookModelPtr ebook, std::function<void()> finish);
    void releaseControllers();
    void recordStoredPage(const QString &bookToken, int page);
    // The stored book's pages that were not decoded for the first page arrive later.
    void takeRemainingPages(const ReaderStore::StagedEbook &stored);
    void remainingPagesArrived(const records::EbookModelPtr &ebook,
                               const std::optional<QList<records::EbookPageModelPtr>> &pages);
    void fillPages(const records::EbookModelPtr &ebook, const QList<records::EbookPageModelPtr> &pages);

    ReaderController *m_reader;
    QString m_state = QStringLiteral("loading");
    bool m_isPreview = false;
    QString m_bookToken;
    records::EbookModelPtr m_currentEbook;
    QJsonObject m_previewEntry;
    QString m_imageKind = QStringLiteral("jpeg");
    int m_selectedBookIndex = 0;
    int m_pagesCount = 1;
    int m_pageIndex = 0;
    int m_currentPage = 0;
    int m_startPage = 0;
    int m_scrollPage = 0;
    bool m_firstLayoutDone = false;
    double m_storedFraction = 0;
    QList<QPointer<PaperController>> m_paperControllers;
    int m_registeredPages = 0;
    QVariantMap m_openArgs;
    qint64 m_openedAtMs = 0;
    bool m_closed = false;
    bool m_previewScrollAttached = false;
    // While the stored book's other pages are decoded, a page without its model waits here.
    bool m_pagesPending = false;
    QList<std::function<void()>> m_waitingForPages;
};

} // namespace pagora::reader
