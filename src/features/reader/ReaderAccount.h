#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace pagora::reader {

// The reader's view of the shared account record: the library list, the open book's position,
// the preview entry and the connection flag. When the shell's AccountController is registered
// every call goes to it; without one (tests of the reader alone) the values are kept here.
// Library entries are handled in their JSON form (a LibraryBookModel's toJson).
class ReaderAccount : public QObject
{
    Q_OBJECT
public:
    static ReaderAccount *instance();

    QList<QJsonObject> library() const;
    void setLibrary(const QList<QJsonObject> &library);
    QJsonObject libraryEntry(int index) const;
    // First entry whose book token is the given one; -1 when none.
    int indexOfBook(const QString &bookToken) const;

    int currentBookIndex() const;
    void setCurrentBookIndex(int index);

    QJsonObject previewBook() const;
    void setPreviewBook(const QJsonObject &entry);
    bool previewFlag() const;
    void setPreviewFlag(bool flag);

    bool isConnected() const;
    void setConnected(bool connected);
    // Lets the shell's connection state answer instead of the stored flag.
    void setConnectionSource(std::function<bool()> source) { m_connected = std::move(source); }

    // Helpers over the entry's free-form `book`.
    static QString bookToken(const QJsonObject &entry);
    static int pagesCount(const QJsonObject &entry);
    static QString ebookVersion(const QJsonObject &entry);

    void reset();

signals:
    // The connection came back (true) or went (false), as set through setConnected.
    void connectedChanged(bool connected);

private:
    QList<QJsonObject> m_library;
    int m_currentBookIndex = 0;
    QJsonObject m_previewBook;
    bool m_previewFlag = false;
    bool m_isConnected = true;
    std::function<bool()> m_connected;
};

} // namespace pagora::reader
