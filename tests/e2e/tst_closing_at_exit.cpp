// The whole client started here (offscreen) and closed as at the end of a run: every collection it
// wrote is closed, its log folded into its file, so nothing is left hanging in a "-wal" file.

#include "app/composition/Startup.h"
#include "shell/ServiceRegistry.h"
#include "shell/VirtualTimers.h"
#include "storage/RecordStore.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace pagora;

class TestClosingAtExit : public QObject
{
    Q_OBJECT

private slots:
    void collectionsAreFoldedAtExit()
    {
        QTemporaryDir dataDir;
        QVERIFY(dataDir.isValid());
        shell::VirtualTimers timers;
        shell::Timers::setInstance(&timers);
        auto client = std::make_unique<app::Startup>(*qApp);
        // No service is needed: the start-up check finds none and the client goes on offline.
        QCOMPARE(client->start({"pagora", "--data-dir", dataDir.path(), "--service-url", "http://127.0.0.1:9"},
                               QProcessEnvironment()),
                 -1);
        QVERIFY(client->window());
        auto *records = shell::ServiceRegistry::instance()->find<storage::RecordStore>();
        QVERIFY(records);
        // What a run writes: the account's records and a book's.
        QFuture<bool> user = records->put(QStringLiteral("auth"), QStringLiteral("user"), QByteArray(30000, 'u'));
        QFuture<bool> page = records->put(QStringLiteral("ebooks"), QStringLiteral("last-page-b"), qint64(7));
        QTRY_VERIFY(user.isFinished() && page.isFinished());
        QVERIFY(user.result() && page.result());
        const QString auth = dataDir.filePath(QStringLiteral("auth.db"));
        QVERIFY(QFileInfo(auth + QStringLiteral("-wal")).size() > 30000);

        client.reset();
        shell::Timers::setInstance(nullptr);

        const QStringList logs = QDir(dataDir.path()).entryList({QStringLiteral("*.db-wal")}, QDir::Files);
        QVERIFY2(logs.isEmpty(), qPrintable(logs.join(u' ')));
        QVERIFY(QFileInfo(auth).size() > 30000);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestClosingAtExit)
#include "tst_closing_at_exit.moc"
