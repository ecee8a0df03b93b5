// Where a page image may be fetched from: a path under the service, or a full address on the
// service's own origin or its image host. Anything else would tell another host, in clear text
// perhaps, which book and page the user reads; it is refused.

#include "net/ServiceContext.h"

#include <QTest>

using pagora::net::ServiceContext;

// Each row gives an image address and what addressOf() must return for it; an empty string means
// refused.
class TestImageAddresses : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The two bases differ in scheme, host and port, so a row can match one of them in part
        // and still have to be refused.
        QVERIFY(ServiceContext::instance().setBaseAddress(QStringLiteral("http://127.0.0.1:8080")));
        QVERIFY(ServiceContext::instance().setImageBase(QStringLiteral("https://images.pagora.example")));
    }
    // The context outlives the test object, so its addresses are dropped after every row.
    void cleanup() { ServiceContext::instance().reset(); }

    void addressOf_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("fetched");
        QTest::newRow("path under the service") << "/books/bk/images/3.webp"
                                                << "http://127.0.0.1:8080/books/bk/images/3.webp";
        QTest::newRow("full address on the service") << "http://127.0.0.1:8080/books/bk/images/3.webp"
                                                     << "http://127.0.0.1:8080/books/bk/images/3.webp";
        QTest::newRow("full address on the image host") << "https://images.pagora.example/books/bk/3.webp"
                                                        << "https://images.pagora.example/books/bk/3.webp";
        // Host case and the default port 443 don't change the origin, so this matches; the address
        // comes back as written, not normalised.
        QTest::newRow("image host, explicit default port") << "https://IMAGES.pagora.example:443/b/3.webp"
                                                           << "https://IMAGES.pagora.example:443/b/3.webp";
        QTest::newRow("another host over http") << "http://tracker.example/books/bk/images/3.webp" << "";
        QTest::newRow("another host over https") << "https://tracker.example/books/bk/images/3.webp" << "";
        // The port is part of the origin: 9090 is not 8080, though the host is the same.
        QTest::newRow("the service's host on another port") << "http://127.0.0.1:9090/books/bk/3.webp" << "";
        QTest::newRow("the image host over plain http") << "http://images.pagora.example/books/bk/3.webp" << "";
        QTest::newRow("a path that moves the host") << "@tracker.example/books/bk/3.webp" << "";
        // Joined straight to the base, the 0 would extend the port from 8080 to 80800.
        QTest::newRow("a path that moves the port") << "0/books/bk/3.webp" << "";
        // Scheme, host and port all match here; the user info alone is the reason to refuse.
        QTest::newRow("a user name before the service") << "http://u:p@127.0.0.1:8080/books/bk/3.webp" << "";
    }
    void addressOf()
    {
        QFETCH(QString, image);
        QFETCH(QString, fetched);
        // A null QString equals an empty one, so either counts as a refusal.
        QCOMPARE(ServiceContext::instance().addressOf(image), fetched);
    }
};

// No application object is created; the test only compares strings and needs no event loop.
QTEST_APPLESS_MAIN(TestImageAddresses)
#include "tst_image_addresses.moc"
