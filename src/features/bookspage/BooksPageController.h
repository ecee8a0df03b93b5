#pragma once

#include "features/bookspage/BookTilesModel.h"
#include "features/bookspage/BooksRepositoryImp.h"
#include "features/bookspage/BuyOptionsModel.h"
#include "features/bookspage/LabelValueModel.h"
#include "net/StateStatus.h"
#include "records/BooksPageModel.h"
#include "shell/BaseController.h"
#include "shell/bookmark/BookmarkRepositoryImp.h"

#include <QFuture>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace pagora::bookspage {

// One book page: its details, the two rows of other books, the bookmark, the buy options and the
// ways into the reader. Every opened page has its own controller (the route makes a new one per
// lookup), so two book pages on the stack never share state.
class BooksPageController : public pagora::shell::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its route")
    Q_PROPERTY(QString token READ token NOTIFY argumentsChanged)
    Q_PROPERTY(bool canBuy READ canBuy NOTIFY argumentsChanged)
    // The details request has answered at least once (until then the placeholder page shows).
    Q_PROPERTY(bool fetchedOnce READ fetchedOnce NOTIFY detailsChanged)
    // Details are there to show; false after a failed request (the error page with a retry).
    Q_PROPERTY(bool hasDetails READ hasDetails NOTIFY detailsChanged)
    Q_PROPERTY(QString title READ title NOTIFY detailsChanged)
    Q_PROPERTY(QString coverPath READ coverPath NOTIFY detailsChanged)
    Q_PROPERTY(bool showAbout READ showAbout NOTIFY detailsChanged)
    Q_PROPERTY(QString aboutHtml READ aboutHtml NOTIFY detailsChanged)
    Q_PROPERTY(bool hasBook READ hasBook NOTIFY detailsChanged)
    Q_PROPERTY(bool hasFile READ hasFile NOTIFY detailsChanged)
    Q_PROPERTY(bool hasEBook READ hasEBook NOTIFY detailsChanged)
    Q_PROPERTY(bool showPreviewButton READ showPreviewButton NOTIFY detailsChanged)
    Q_PROPERTY(QString mainButtonText READ mainButtonText NOTIFY detailsChanged)
    Q_PROPERTY(QString shareUrl READ shareUrl NOTIFY argumentsChanged)
    Q_PROPERTY(pagora::bookspage::LabelValueModel *facts READ facts CONSTANT)
    Q_PROPERTY(pagora::bookspage::LabelValueModel *authors READ authors CONSTANT)
    Q_PROPERTY(pagora::bookspage::BookTilesModel *similarBooksFromCache READ similarBooks CONSTANT)
    Q_PROPERTY(pagora::bookspage::BookTilesModel *publisherBoksFromCache READ publisherBooks CONSTANT)
    Q_PROPERTY(pagora::bookspage::BuyOptionsModel *buyOptions READ buyOptions CONSTANT)
    Q_PROPERTY(bool similarLoading READ similarLoading NOTIFY listsChanged)
    Q_PROPERTY(bool publisherLoading READ publisherLoading NOTIFY listsChanged)
    Q_PROPERTY(bool previewOpening READ previewOpening NOTIFY previewOpeningChanged)
    Q_PROPERTY(bool adding READ adding NOTIFY basketChanged)
    Q_PROPERTY(int selectedOption READ selectedOption NOTIFY basketChanged)
    Q_PROPERTY(bool buySheetOpen READ buySheetOpen NOTIFY sheetsChanged)
    Q_PROPERTY(bool authorsSheetOpen READ authorsSheetOpen NOTIFY sheetsChanged)
    Q_PROPERTY(bool bookmark READ bookmark NOTIFY bookmarkChanged)
    Q_PROPERTY(bool bookmarkLoading READ bookmarkLoading NOTIFY bookmarkChanged)

public:
    // How long after a successful add the basket opens (the sheet closes first).
    static constexpr int kBasketDelayMs = 50;

    explicit BooksPageController(std::shared_ptr<BooksRepositoryImp> books = {},
                                 std::shared_ptr<shell::BookmarkRepositoryImp> bookmarks = {},
                                 QObject *parent = nullptr);
    ~BooksPageController() override;

    // Reads "token" and "canBuy" and starts the three fetches side by side. The route calls it
    // with its arguments once the controller is made.
    Q_INVOKABLE void open(const QVariantMap &arguments);
    // The error page's button: asks for the details again.
    Q_INVOKABLE void retry();

    QString token() const { return m_token; }
    bool canBuy() const { return m_canBuy; }
    bool fetchedOnce() const { return m_fetchedOnce; }
    bool hasDetails() const { return m_booksInfo.has_value(); }
    const std::optional<records::BooksPageModel> &booksInfo() const { return m_booksInfo; }
    QString title() const;
    QString coverPath() const;
    bool showAbout() const { return m_showAbout; }
    QString aboutHtml() const { return m_aboutHtml; }
    bool hasBook() const { return m_booksInfo && m_booksInfo->hasBook; }
    bool hasFile() const { return m_booksInfo && m_booksInfo->hasFile; }
    bool hasEBook() const { return m_hasEBook; }
    bool showPreviewButton() const { return m_canBuy && !hasBook() && hasFile(); }
    QString mainButtonText() const;
    QString shareUrl() const;
    LabelValueModel *facts() const { return m_facts; }
    LabelValueModel *authors() const { return m_authors; }
    BookTilesModel *similarBooks() const { return m_similar; }
    BookTilesModel *publisherBooks() const { return m_publisher; }
    BuyOptionsModel *buyOptions() const { return m_buyOptions; }
    bool similarLoading() const { return m_similarLoading; }
    bool publisherLoading() const { return m_publisherLoading; }
    bool previewOpening() const { return m_previewOpening; }
    bool adding() const { return m_adding; }
    int selectedOption() const { return m_selectedOption; }
    bool buySheetOpen() const { return m_buySheetOpen; }
    bool authorsSheetOpen() const { return m_authorsSheetOpen; }
    bool bookmark() const { return m_booksInfo && m_booksInfo->bookmark; }
    net::StateStatus::Status bookmarkState() const { return m_bookmarkState; }
    bool bookmarkLoading() const { return m_bookmarkState == net::StateStatus::loading; }

    QFuture<void> getBooksInfo(const QString &token);
    QFuture<void> getSimilarBooksFromCache(const QString &token);
    QFuture<void> getPublisherBooksFromCache(const QString &token);

    // "ناموجود" for -1 (and for a price the service left out); otherwise the amount in Persian
    // digits with thousands separators and " تومان".
    static QString checkPrice(const std::optional<qint64> &price);

    Q_INVOKABLE void showBuyOptions();
    Q_INVOKABLE void closeBuyOptions();
    // A tap on a row of the buy sheet (its place, 0..4).
    Q_INVOKABLE void chooseOption(int option);
    // Puts the book in the basket as `type`; true when the service took it.
    QFuture<bool> addToBasket(const QString &type, const QString &token);
    Q_INVOKABLE void goToReaderHasBook();
    Q_INVOKABLE void openPreview();
    // The main button: the reader for an owned book, else the buy options.
    Q_INVOKABLE void pressMainButton();
    Q_INVOKABLE void toggleBookMark();
    QFuture<void> addBookMark(const QString &token);
    QFuture<void> removeBookmark(const QString &token);
    Q_INVOKABLE void showAllAuthors();
    Q_INVOKABLE void closeAuthors();
    // The facts card's authors row: the sheet, unless it names the only author.
    Q_INVOKABLE void tapFact(int row);
    // The book's address for sharing: to the clipboard, with a short message.
    Q_INVOKABLE void share();
    // Another book of the rows below: its own page.
    Q_INVOKABLE void openBook(const QString &token);

    static QString sharedMessage();
    static QString notInLibraryMessage();

signals:
    void argumentsChanged();
    void detailsChanged();
    void listsChanged();
    void previewOpeningChanged();
    void basketChanged();
    void sheetsChanged();
    void bookmarkChanged();

private:
    // True (and the sign-in screen opened, with a word) when nobody is signed in.
    bool askGuestToSignIn();

    // Runs fn with the answer on the GUI thread, unless this page has gone meanwhile.
    template <typename T, typename F>
    QFuture<void> whenAnswered(QFuture<T> future, F fn);
    void setDetails(const records::BooksPageModel &book, const QString &aboutHtml, bool showAbout);
    void setBookmarkFlag(bool on);
    void setBookmarkState(net::StateStatus::Status state);
    void setAdding(bool adding);
    QFuture<void> changeBookmark(const QString &token, bool on);

    std::shared_ptr<BooksRepositoryImp> m_books;
    std::shared_ptr<shell::BookmarkRepositoryImp> m_bookmarks;
    QString m_token;
    bool m_canBuy = true;
    bool m_fetchedOnce = false;
    std::optional<records::BooksPageModel> m_booksInfo;
    QString m_aboutHtml;
    bool m_showAbout = false;
    bool m_hasEBook = false;
    LabelValueModel *m_facts;
    LabelValueModel *m_authors;
    BookTilesModel *m_similar;
    BookTilesModel *m_publisher;
    BuyOptionsModel *m_buyOptions;
    bool m_similarLoading = false;
    bool m_publisherLoading = false;
    bool m_previewOpening = false;
    bool m_adding = false;
    int m_selectedOption = -1;
    bool m_buySheetOpen = false;
    bool m_authorsSheetOpen = false;
    net::StateStatus::Status m_bookmarkState = net::StateStatus::initial;
};

} // namespace pagora::bookspage
