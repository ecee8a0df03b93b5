// StoreProcess: the pagora-store executable started for tests on a free port with the small
// generated demo catalogue, and its admin helpers.
#include "support/StoreProcess.h"

#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

using pagora::test::StoreProcess;

namespace {

// What one request came to. A reply that carries no HTTP status leaves status at 0, since an unset
// attribute converts to 0, so comparing with 200 also fails when the connection does. Status and
// error are kept apart because a body that breaks off can follow a good status line; only error
// shows that.
struct Answer
{
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
};

// Sends a GET and blocks until the reply finishes, by running an event loop inside the spy's wait.
// The manager lives for one call, so no connection or cache carries over from one fetch to the
// next. The token goes into the header as it stands, with no scheme word before it.
Answer fetch(const QString &url, const QString &token = {})
{
    QNetworkAccessManager nam;
    QNetworkRequest request{QUrl(url)};
    if (!token.isEmpty())
        request.setRawHeader("authorization", token.toUtf8());
    QNetworkReply *reply = nam.get(request);
    // The signal arrives through the event loop, which runs only in wait(), so a spy made after
    // get() can't miss it.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    finished.wait(30000);
    // Everything is copied out before the reply is deleted.
    Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error(), reply->readAll()};
    delete reply;
    return a;
}

} // namespace

// The tests share one running service and one sign-in. What a test changes in the service lasts
// into the next, so a test that sets a fault or a version state has to undo it.
class StoreProcessTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip or a failure here keeps the other tests from running, so they can count on a
        // started service and a token.
        if (qEnvironmentVariableIsEmpty("PAGORA_STORE_BIN"))
            QSKIP("PAGORA_STORE_BIN is not set");
        QVERIFY2(m_store.start(), qPrintable(m_store.errorString()));
        m_token = m_store.signInDemo();
        QVERIFY(!m_token.isEmpty());
    }

    void servesTheGeneratedCatalogue()
    {
        QVERIFY(m_store.baseUrl().startsWith(QLatin1String("http://127.0.0.1:")));
        const Answer library = fetch(m_store.baseUrl() + QStringLiteral("/api/library"), m_token);
        QCOMPARE(library.status, 200);
        const QJsonArray data = QJsonDocument::fromJson(library.body).object().value(QLatin1String("data")).toArray();
        // The same three books that, with the one sold only in print, make four in
        // everyBookHasACoverOfItsOwn().
        QCOMPARE(data.size(), 3);
        // Every page image address of an owned book is served.
        const QString book = data.at(0).toObject().value(QLatin1String("book")).toObject().value(QLatin1String("token")).toString();
        const Answer ebook = fetch(m_store.baseUrl() + QStringLiteral("/api/e-books/") + book + QStringLiteral("/v2"), m_token);
        QCOMPARE(ebook.status, 200);
        QVERIFY(!ebook.body.contains("{{BASE}}"));
        // A missing key or an empty array gives an empty string here rather than a crash, and the
        // prefix check below then fails.
        const QString image = QJsonDocument::fromJson(ebook.body).object().value(QLatin1String("pages")).toArray().at(0)
                                  .toObject().value(QLatin1String("image")).toObject().value(QLatin1String("webp")).toString();
        // A path under the service, joined to the base as it stands.
        QVERIFY2(image.startsWith(QLatin1String("/books/")), qPrintable(image));
        const Answer bytes = fetch(m_store.baseUrl() + image);
        QCOMPARE(bytes.status, 200);
        // WebP is a RIFF container, so the file opens with these four letters.
        QVERIFY(bytes.body.startsWith("RIFF"));
    }

    void everyBookHasACoverOfItsOwn()
    {
        // The books of the catalogue and the one sold only in print, each as its book page names
        // its cover; no two covers may be the same picture.
        QFile catalogue(StoreProcess::cachedCatalogueDir() + QStringLiteral("/catalogue.json"));
        QVERIFY(catalogue.open(QIODevice::ReadOnly));
        // Added by hand, since the catalogue file doesn't list it: 1 + 3 books gives the 4 checked
        // below.
        QStringList tokens{QStringLiteral("pgx-print-atlas")};
        const QJsonArray books = QJsonDocument::fromJson(catalogue.readAll()).object().value(QLatin1String("books")).toArray();
        for (const QJsonValue &book : books)
            tokens << book.toObject().value(QLatin1String("token")).toString();
        QCOMPARE(tokens.size(), 4);
        QHash<QByteArray, QString> seen;
        for (const QString &token : std::as_const(tokens)) {
            const Answer page = fetch(m_store.baseUrl() + QStringLiteral("/api/books/") + token, m_token);
            QCOMPARE(page.status, 200);
            const QJsonObject book = QJsonDocument::fromJson(page.body).object();
            QCOMPARE(book.value(QLatin1String("token")).toString(), token);
            const QString cover = book.value(QLatin1String("front_cover")).toObject().value(QLatin1String("medium")).toString();
            // Cover paths come without a leading slash, unlike the page images, so one is put in
            // between.
            const Answer image = fetch(m_store.baseUrl() + QLatin1Char('/') + cover);
            QCOMPARE(image.status, 200);
            // The two bytes that open every JPEG.
            QVERIFY2(image.body.startsWith("\xff\xd8"), qPrintable(token));
            // Keyed by the whole picture, so only byte-for-byte equal covers collide, and the
            // message can name both books.
            QVERIFY2(!seen.contains(image.body),
                     qPrintable(QStringLiteral("%1 shows the cover of %2").arg(token, seen.value(image.body))));
            seen.insert(image.body, token);
        }
    }

    void demoAccount()
    {
        QCOMPARE(StoreProcess::demoPhone(), QStringLiteral("09120000000"));
        QCOMPARE(StoreProcess::demoCode().size(), 6);
        QVERIFY(StoreProcess::demoPassword().size() >= 6);
    }

    void faultHelpers()
    {
        const QString version = m_store.baseUrl() + QStringLiteral("/api/get/version");
        // The fault lasts for one request: the first fetch uses it up and gets 503, the second
        // gets 200. Another request for the version in between would upset this.
        QVERIFY(m_store.forceStatus(QStringLiteral("version"), 503, 1));
        QCOMPARE(fetch(version).status, 503);
        QCOMPARE(fetch(version).status, 200);

        QVERIFY(m_store.cutBody(QStringLiteral("bookstore")));
        const Answer cut = fetch(m_store.baseUrl() + QStringLiteral("/bookstore"));
        // Checked by error, as the status may have arrived intact before the cut.
        QVERIFY(cut.error != QNetworkReply::NoError);
        QVERIFY(m_store.clearFaults());
        QCOMPARE(fetch(m_store.baseUrl() + QStringLiteral("/bookstore")).status, 200);

        QVERIFY(m_store.slowBody(QStringLiteral("bookstore"), 5, 4096));
        QCOMPARE(fetch(m_store.baseUrl() + QStringLiteral("/bookstore")).status, 200);
        QVERIFY(m_store.setLatency(10));
        QCOMPARE(fetch(version).status, 200);
        QVERIFY(m_store.clearFaults());

        QVERIFY(m_store.setVersionState(QStringLiteral("required")));
        QVERIFY(fetch(version).body.contains("\"required\""));
        // Put back because the service is shared with the other tests.
        QVERIFY(m_store.setVersionState(QStringLiteral("up to date")));
    }

    void stopEndsTheProcess()
    {
        // A second service, so that stopping it leaves m_store running.
        StoreProcess other;
        QVERIFY2(other.start(), qPrintable(other.errorString()));
        // Taken while the service runs, to ask the same address again after the stop.
        const QString base = other.baseUrl();
        QCOMPARE(fetch(base + QStringLiteral("/api/get/version")).status, 200);
        other.stop();
        QVERIFY(!other.isRunning());
        QVERIFY(fetch(base + QStringLiteral("/api/get/version")).error != QNetworkReply::NoError);
    }

private:
    StoreProcess m_store;
    QString m_token;
};

QTEST_GUILESS_MAIN(StoreProcessTest)
#include "tst_store_process.moc"
