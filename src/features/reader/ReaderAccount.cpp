/*
 * Answers the reader's questions about the library, open book, preview and connection, either from
 * the shell's AccountController or from its own members. The controller is looked up again on each
 * access, so one registered later takes over without further setup. Library entries and the
 * preview cross that border as JSON and are converted to and from LibraryBookModel. With a
 * controller present, setLibrary leaves the local list alone, while the other setters write both
 * places.
 */
#include "features/reader/ReaderAccount.h"

#include "records/LibraryBookModel.h"
#include "shell/AccountController.h"
#include "shell/ConnectionController.h"
#include "shell/ServiceRegistry.h"

namespace pagora::reader {

ReaderAccount *ReaderAccount::instance()
{
    // Created on the first call and shared by the whole process; callers must not delete it.
    static ReaderAccount account;
    return &account;
}

namespace {
shell::AccountController *shared()
{
    return shell::ServiceRegistry::instance()->find<shell::AccountController>();
}

QJsonObject toEntry(const records::LibraryBookModel &model)
{
    return model.toJson();
}

std::optional<records::LibraryBookModel> fromEntry(const QJsonObject &entry)
{
    return records::LibraryBookModel::fromJson(entry);
}
} // namespace

QList<QJsonObject> ReaderAccount::library() const
{
    if (shell::AccountController *account = shared()) {
        // Each call converts the whole library, so loops should take the list once, as indexOfBook
        // does.
        QList<QJsonObject> list;
        for (const records::LibraryBookModel &model : account->library())
            list.append(toEntry(model));
        return list;
    }
    return m_library;
}

void ReaderAccount::setLibrary(const QList<QJsonObject> &library)
{
    if (shell::AccountController *account = shared()) {
        QList<records::LibraryBookModel> models;
        for (const QJsonObject &entry : library) {
            // Entries that can't be read as a model are skipped and later ones move up: if the
            // second of three fails, the third goes from index 2 to 1.
            if (auto model = fromEntry(entry))
                models.append(*model);
        }
        account->setLibrary(models);
        return;
    }
    m_library = library;
}

int ReaderAccount::currentBookIndex() const
{
    if (shell::AccountController *account = shared())
        return account->currentBookIndex();
    return m_currentBookIndex;
}

void ReaderAccount::setCurrentBookIndex(int index)
{
    if (shell::AccountController *account = shared())
        account->setCurrentBookIndex(index);
    m_currentBookIndex = index;
}

QJsonObject ReaderAccount::previewBook() const
{
    if (shell::AccountController *account = shared())
        return account->previewBook() ? toEntry(*account->previewBook()) : QJsonObject();
    return m_previewBook;
}

void ReaderAccount::setPreviewBook(const QJsonObject &entry)
{
    if (shell::AccountController *account = shared())
        account->setPreviewBook(fromEntry(entry));
    m_previewBook = entry;
}

bool ReaderAccount::previewFlag() const
{
    if (shell::AccountController *account = shared())
        return account->previewFlag();
    return m_previewFlag;
}

void ReaderAccount::setPreviewFlag(bool flag)
{
    if (shell::AccountController *account = shared())
        account->setPreviewFlag(flag);
    m_previewFlag = flag;
}

bool ReaderAccount::isConnected() const
{
    // An installed source wins over the controller's connection state, and the stored flag answers
    // only when neither is there.
    if (m_connected)
        return m_connected();
    if (shell::AccountController *account = shared(); account && account->connectionStat())
        return account->connectionStat()->isConnected();
    return m_isConnected;
}

void ReaderAccount::setConnected(bool connected)
{
    // Read before the writes below, since they can change what isConnected returns; read
    // afterwards, the change would go unnoticed and no signal would be sent.
    const bool was = isConnected();
    if (shell::AccountController *account = shared(); account && account->connectionStat())
        account->connectionStat()->setIsConnected(connected);
    m_isConnected = connected;
    if (was != connected)
        emit connectedChanged(connected);
}

QJsonObject ReaderAccount::libraryEntry(int index) const
{
    const QList<QJsonObject> list = library();
    // An index out of range gives an empty object, for which bookToken returns an empty string and
    // pagesCount 0.
    if (index < 0 || index >= list.size())
        return {};
    return list.at(index);
}

int ReaderAccount::indexOfBook(const QString &token) const
{
    const QList<QJsonObject> list = library();
    for (int i = 0; i < list.size(); ++i) {
        // An entry without a token reads as an empty string, so searching for an empty token finds
        // the first such entry.
        if (bookToken(list.at(i)) == token)
            return i;
    }
    return -1;
}

QString ReaderAccount::bookToken(const QJsonObject &entry)
{
    return entry.value(QStringLiteral("book")).toObject().value(QStringLiteral("token")).toString();
}

int ReaderAccount::pagesCount(const QJsonObject &entry)
{
    const QJsonObject book = entry.value(QStringLiteral("book")).toObject();
    const QJsonValue ebookCount = book.value(QStringLiteral("e_book")).toObject().value(QStringLiteral("pages_count"));
    // The e_book count wins whenever it is a number, even 0: 120 there and 300 on the book gives
    // 120, while a null there gives 300.
    if (ebookCount.isDouble())
        return ebookCount.toInt();
    return book.value(QStringLiteral("pages_count")).toInt(0);
}

QString ReaderAccount::ebookVersion(const QJsonObject &entry)
{
    const QJsonValue v = entry.value(QStringLiteral("book")).toObject().value(QStringLiteral("e_book")).toObject().value(
        QStringLiteral("version"));
    if (v.isString())
        return v.toString();
    // The version may be a JSON number; 2 becomes "2" and 1.5 becomes "1.5", with at most six
    // significant digits kept.
    if (v.isDouble())
        return QString::number(v.toDouble());
    return {};
}

void ReaderAccount::reset()
{
    // Only the local values and the connection source are reset; the controller keeps its state
    // and connectedChanged is not emitted.
    m_library.clear();
    m_currentBookIndex = 0;
    m_previewBook = {};
    m_previewFlag = false;
    m_isConnected = true;
    m_connected = nullptr;
}

} // namespace pagora::reader
