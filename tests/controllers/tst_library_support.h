#pragma once

// Shared set-up of the library tests: a signed-in demo account against a real pagora-store, the
// start-up controllers, a library controller with its own documents folder, and virtual time.

#include "tst_login_support.h"

#include "features/library/LibraryController.h"
#include "storage/StoredPages.h"

#include <QDir>
#include <QDirIterator>

namespace pagora::test {

class LibraryFixture : public AuthFixture
{
public:
    std::unique_ptr<QTemporaryDir> documents;
    library::LibraryController *library = nullptr;

    bool start()
    {
        // The home screen shows the other tabs' and the search's screens too: their bindings stay.
        ownRoutes << QStringLiteral("/Home") << QStringLiteral("/Library") << QStringLiteral("/ProfileTab")
                  << QStringLiteral("/StoreSearch");
        return startStore();
    }

    // Signs the demo user in as the client would have: token in the settings, phone in "auth".
    void signIn(bool keepPhone = true)
    {
        storage::SettingsStore::instance()->setValue(QStringLiteral("Token"), store->signInDemo());
        shell::ServiceRegistry::instance()->find<shell::AuthController>()->checkToken();
        if (keepPhone)
            records->put(QStringLiteral("auth"), QStringLiteral("phone"), StoreProcess::demoPhone());
    }

    void setOnline(bool online)
    {
        shell::ServiceRegistry::instance()->find<shell::AccountController>()->connectionStat()->setIsConnected(online);
    }

    library::LibraryController *openLibrary()
    {
        documents = std::make_unique<QTemporaryDir>();
        library = shell::ServiceRegistry::instance()->put(new library::LibraryController);
        library->setDocumentsPath(documents->path());
        return library;
    }

    bool loaded(int budgetMs = 5000)
    {
        return waitFor([this] {
            return library && library->loadState() != library::LibraryController::LoadState::Loading;
        }, budgetMs);
    }

    void closeLibrary()
    {
        shell::ServiceRegistry::instance()->remove<library::LibraryController>();
        library = nullptr;
        QCoreApplication::processEvents();
    }

    int rowOf(const QString &bookToken) const { return library->books()->rowOf(bookToken); }
    const library::DownloadModel &dl(const QString &bookToken) { return library->books()->download(bookToken); }

    // Waits until the storing of the book has ended.
    bool storedUntilIdle(const QString &bookToken, int budgetMs = 30000)
    {
        return waitFor([&] { return !library->storer()->isBusy(bookToken); }, budgetMs);
    }

    // The files of the documents folder (archive and page files).
    QStringList documentFiles() const
    {
        return QDir(documents->path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    QList<int> pagesPresent(const QString &bookToken)
    {
        QList<int> pages;
        const QString prefix = bookToken + QStringLiteral("-image-");
        QFuture<QStringList> keys = records->keys(storage::StoredPages::imagesCollection(bookToken));
        settle([&] { return keys.isFinished(); });
        for (const QString &key : keys.result()) {
            bool ok = false;
            const int page = key.mid(prefix.size()).toInt(&ok);
            if (ok)
                pages.append(page);
        }
        std::sort(pages.begin(), pages.end());
        return pages;
    }

    QList<int> recordedPages(const QString &bookToken)
    {
        QFuture<QVariant> value = records->get(QStringLiteral("ebooks"), storage::StoredPages::recordKey(bookToken));
        settle([&] { return value.isFinished(); });
        QList<int> pages;
        if (value.result().metaType() == QMetaType::fromType<records::BookDownloadInfo>()) {
            const QList<qint64> dones = value.result().value<records::BookDownloadInfo>().dones();
            for (qint64 p : dones)
                pages.append(int(p));
        }
        std::sort(pages.begin(), pages.end());
        return pages;
    }
};

} // namespace pagora::test
