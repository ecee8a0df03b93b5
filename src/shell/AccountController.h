#pragma once

#include "records/LibraryBookModel.h"
#include "shell/ConnectionController.h"
#include "shell/Controller.h"

#include <QJsonObject>
#include <QList>
#include <QVariantMap>

#include <optional>

namespace pagora::storage {
class RecordStore;
}

namespace pagora::shell {

// The shared account record of account, library and reader: the user, the reader's access token,
// the library list, the open book's position, the preview book, the transient-message guard and
// the connection flag. Registered permanently at start-up.
class AccountController : public pagora::shell::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered at start-up")
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(QString userTitle READ userTitle NOTIFY userTitleChanged)
    Q_PROPERTY(bool hasAuthToken READ hasAuthToken NOTIFY authTokenChanged)
    Q_PROPERTY(int toastCount READ toastCount WRITE setToastCount NOTIFY toastCountChanged)
    Q_PROPERTY(QVariantMap user READ user NOTIFY userChanged)
    Q_PROPERTY(QVariantList library READ libraryList NOTIFY libraryChanged)
    Q_PROPERTY(int currentBookIndex READ currentBookIndex WRITE setCurrentBookIndex NOTIFY currentBookIndexChanged)
    Q_PROPERTY(bool previewFlag READ previewFlag WRITE setPreviewFlag NOTIFY previewFlagChanged)
    Q_PROPERTY(int location READ location WRITE updateLocation NOTIFY locationChanged)
    Q_PROPERTY(pagora::shell::ConnectionController *connectionStat READ connectionStat CONSTANT)

public:
    // The record collection of the sign-in copy and its keys; "auth" itself is kept in the
    // SecretStore, never in a plain record.
    static inline const QString kAuthCollection = QStringLiteral("auth");

    explicit AccountController(QObject *parent = nullptr);

    void onInit() override;

    QString url() const;
    QString userTitle() const { return m_userTitle; }
    // The reader's access token (never shown to QML or logged).
    QString authToken() const { return m_authToken; }
    bool hasAuthToken() const { return !m_authToken.isEmpty(); }
    int toastCount() const { return m_toastCount; }
    void setToastCount(int count);
    QVariantMap user() const { return m_user; }
    const QList<records::LibraryBookModel> &library() const { return m_library; }
    QVariantList libraryList() const;
    int currentBookIndex() const { return m_currentBookIndex; }
    void setCurrentBookIndex(int index);
    const std::optional<records::LibraryBookModel> &previewBook() const { return m_previewBook; }
    void setPreviewBook(const std::optional<records::LibraryBookModel> &book) { m_previewBook = book; }
    bool previewFlag() const { return m_previewFlag; }
    void setPreviewFlag(bool flag);
    int location() const { return m_location; }
    ConnectionController *connectionStat() const { return m_connection; }

    // Sets authToken and installs it as "Authorization" of the reader's requests.
    void setAuth(const QString &token);
    // Takes the user's JSON form; userTitle follows its "title".
    Q_INVOKABLE void setUser(const QVariantMap &user);
    void setUser(const QJsonObject &user) { setUser(user.toVariantMap()); }
    void setLibrary(const QList<records::LibraryBookModel> &library);
    Q_INVOKABLE void updateLocation(int index);

    // Applies the stored sign-in token when there is one; otherwise prints "actual login".
    void getUserFromCache();
    // Applies the stored token whatever it is and returns it.
    QString readUserFromCache();
    // After a sign-in or registration: keeps the answer's "user" and "auth" and the phone under
    // the collection "auth", then applies them.
    void setResInCache(const QJsonObject &response, const QString &phone);

    // The reader of the open book; every reader view goes through this.
    Q_INVOKABLE QObject *getReaderControllerByPreviewFlag() const;

signals:
    void userTitleChanged();
    void authTokenChanged();
    void toastCountChanged();
    void userChanged();
    void libraryChanged();
    void currentBookIndexChanged();
    void previewFlagChanged();
    void locationChanged();

private:
    storage::RecordStore *store() const;

    QString m_userTitle;
    QString m_authToken;
    int m_toastCount = -1;
    QVariantMap m_user{{QStringLiteral("title"), QStringLiteral("loading")}};
    QList<records::LibraryBookModel> m_library;
    int m_currentBookIndex = 0;
    std::optional<records::LibraryBookModel> m_previewBook;
    bool m_previewFlag = false;
    int m_location = 0;
    ConnectionController *m_connection = nullptr;
};

} // namespace pagora::shell
