#pragma once

#include "features/library/BookStorer.h"
#include "features/library/LibraryBookListModel.h"
#include "records/LibraryBookModel.h"
#include "shell/Controller.h"

#include <QFuture>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace pagora::shell {
class AuthController;
class AccountController;
class ConnectionController;
}
namespace pagora::storage {
class RecordStore;
}

namespace pagora::library {

// The library tab's state: the user's books (fetched, and kept under the phone number in "auth"
// for offline starts), the grid or list view, and each book's stored copy.
class LibraryController : public pagora::shell::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its route")
    Q_PROPERTY(LoadState loadState READ loadState NOTIFY loadStateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY loadStateChanged)
    Q_PROPERTY(bool isGrid READ isGrid WRITE setGrid NOTIFY isGridChanged)
    Q_PROPERTY(pagora::library::LibraryBookListModel *books READ books CONSTANT)
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY isLoggedInChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)

public:
    enum class LoadState { Loading, Success, Empty, Error };
    Q_ENUM(LoadState)

    // Pull to refresh waits this long before reloading.
    static constexpr int kRefreshDelayMs = 675;

    explicit LibraryController(QObject *parent = nullptr);
    ~LibraryController() override;

    void onInit() override;
    void onReady() override;
    void onClose() override;

    LoadState loadState() const { return m_loadState; }
    QString errorMessage() const { return m_errorMessage; }
    bool isGrid() const { return m_isGrid; }
    Q_INVOKABLE void setGrid(bool value);
    LibraryBookListModel *books() { return &m_books; }
    bool isLoggedIn() const;
    bool isConnected() const;
    bool isRefreshing() const { return m_refreshing; }
    QString documentsPath() const { return m_documentsPath; }
    void setDocumentsPath(const QString &path)
    {
        m_documentsPath = path;
        m_storer.setDocumentsPath(path);
    }

    // The load sequence: the cached list first, then the service's when online. Finishes when
    // the load state is final.
    QFuture<void> getLibrary(bool keepLoading = false);
    // Resets the reader's selection and reloads, keeping the loading state until the answer.
    Q_INVOKABLE void reload();
    // Pull to refresh: after 675 ms, back to loading and reload; refreshFinished() at the end.
    Q_INVOKABLE void handleRefresh();
    void setLibraryRes(const QList<records::LibraryBookModel> &list);
    void initDlInfo();
    Q_INVOKABLE void initLibrary() { m_books.initLibrary(); }
    // Reads each book's stored-page record into its storing state.
    QFuture<void> checkBookDl();

    // Sizes from the window width.
    Q_INVOKABLE int columnsFor(double width) const;
    Q_INVOKABLE int rowHeightFor(double width) const;
    Q_INVOKABLE double gridBoxHeight(double width, int books) const;
    Q_INVOKABLE double loadingBoxHeight(double width) const;

    // The grid's read button: opens the book when online or when some of it is stored.
    Q_INVOKABLE void readBook(int row);
    // A list row: opens the book when online.
    Q_INVOKABLE void openFromList(int row);
    // The mouse is over a grid cell.
    Q_INVOKABLE void updateLocation(int row);
    // Deletes the book's stored copy; removeFinished(row) when done.
    Q_INVOKABLE void removeAllBookStoredData(int row);
    QFuture<void> removeAllBookStoredData(const records::LibraryBookModel &book);
    // The download button: offline it says so; otherwise it pauses a book being stored and
    // starts (or resumes) any other.
    Q_INVOKABLE void downloadTapped(int row);
    void initDownload(const records::LibraryBookModel &book);
    void pauseDownload(const records::LibraryBookModel &book);
    BookStorer *storer() { return &m_storer; }
    static QString offlineMessage();

    // The signed-out view's button.
    Q_INVOKABLE void openLogin();
    // The error view's confirmed sign-out: forgets the sign-in and shows the home's first tab.
    Q_INVOKABLE void signOut();

    // Messages the screen shows.
    static QString listNeedsConnectionMessage();
    static QString notStoredMessage();

signals:
    void loadStateChanged();
    void isGridChanged();
    void isLoggedInChanged();
    void isConnectedChanged();
    void isRefreshingChanged();
    void refreshFinished();
    void removeFinished(int row);
    // A new list or new storing states were read (tests wait on it).
    void libraryChecked();

private:
    void setLoadState(LoadState state, const QString &message = {});
    void openReader(const records::LibraryBookModel &book);
    storage::RecordStore *store() const;
    QString cacheKeyFor(const QString &phone) const { return phone + QStringLiteral("-library"); }
    QFuture<std::optional<QList<records::LibraryBookModel>>> readCachedLibrary();
    void writeCachedLibrary(const QList<records::LibraryBookModel> &list);

    LibraryBookListModel m_books;
    BookStorer m_storer{&m_books};
    LoadState m_loadState = LoadState::Loading;
    QString m_errorMessage;
    bool m_isGrid = true;
    bool m_refreshing = false;
    QString m_documentsPath;
    QString m_phone;
    int m_loadGeneration = 0;
    QPointer<shell::AuthController> m_auth;
    QPointer<shell::AccountController> m_account;
    QPointer<shell::ConnectionController> m_connection;
};

} // namespace pagora::library
