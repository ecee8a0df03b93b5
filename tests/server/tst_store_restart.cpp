// pagora-store keeps its state in its data folder across restarts; --rebuild starts afresh.
#include "server/StoreTestServer.h"

#include <QtTest>

using pagora::test::StoreTestServer;

// Starts the server with different command-line options and checks what it keeps, writes or
// refuses. The restart test runs three servers in turn on one data folder; each has its own block,
// so its object is destroyed before the next one opens the folder. The other two tests start a
// single server each.
class StoreRestartTest : public QObject
{
    Q_OBJECT

private slots:
    void stateSurvivesARestart()
    {
        QTemporaryDir dir;
        const QStringList args{QStringLiteral("--data-dir"), dir.path()};
        QString token;
        {
            StoreTestServer store(args);
            QVERIFY2(store.ok(), qPrintable(store.error()));
            token = store.signIn();
            QCOMPARE(store.post(QStringLiteral("/api/bookmark/create"), {{QStringLiteral("book_id"), QStringLiteral("fx-gamma")}},
                                token)
                         .status,
                     200);
        }
        {
            StoreTestServer store(args);
            QVERIFY2(store.ok(), qPrintable(store.error()));
            // The sign-in and the bookmark are still there.
            QCOMPARE(store.get(QStringLiteral("/api/books/fx-gamma"), token).object().value(QLatin1String("bookmark")),
                     QJsonValue(QStringLiteral("true")));
        }
        {
            StoreTestServer store(QStringList(args) << QStringLiteral("--rebuild"));
            QVERIFY2(store.ok(), qPrintable(store.error()));
            // The token from the first run is unknown after the rebuild. Signing in again works
            // and shows the bookmark gone too.
            QCOMPARE(store.get(QStringLiteral("/api/library"), token).status, 401);
            const QString fresh = store.signIn();
            QCOMPARE(store.get(QStringLiteral("/api/books/fx-gamma"), fresh).object().value(QLatin1String("bookmark")),
                     QJsonValue(QStringLiteral("false")));
        }
    }

    void portFileHoldsTheChosenPort()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("port"));
        StoreTestServer store({QStringLiteral("--port-file"), file});
        QVERIFY(store.ok());
        QFile f(file);
        // Read as soon as the server reports ready, so the port must be in the file by then.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().trimmed().toInt(), store.port());
        QVERIFY(store.port() > 0);
    }

    void brokenCatalogueIsAnError()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("catalogue.json")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"version\": 1, \"books\": [{\"token\": \"../../etc\"}]}");
        // Closing writes out the buffered bytes; the server started next has to find the file
        // complete.
        f.close();
        StoreTestServer store({QStringLiteral("--catalogue-dir"), dir.path()});
        // The only book has a path for a token and is not accepted, which leaves the catalogue
        // empty and stops the start.
        QVERIFY(!store.ok());
        QVERIFY(store.error().contains(QLatin1String("no books")));
    }
};

QTEST_GUILESS_MAIN(StoreRestartTest)
#include "tst_store_restart.moc"
