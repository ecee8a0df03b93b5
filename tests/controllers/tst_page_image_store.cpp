// Decoding page images: what the reader shows is exactly what the bytes hold, whatever memory
// the decoded pixels were moved to, and an image outlives the store that kept it.
#include "features/reader/opening/PageImageMemory.h"
#include "features/reader/opening/PageImageStore.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTest>

#if defined(Q_OS_LINUX)
#include <sys/resource.h>
#endif

using namespace pagora;

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

QImage scanLike(QImage::Format format, const QSize &size)
{
    QImage image(size, format);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int line = 0; line < size.height() / 40; ++line)
        painter.fillRect(size.width() - 60 - (line * 37) % 200, 20 + line * 40, 40 + (line * 53) % 300, 18,
                         QColor(20 + line % 3 * 40, 30, 60));
    return image;
}

// What a plain reader of the same bytes makes of them, at the same size.
QImage reference(const QByteArray &bytes, const QSize &requested, bool dark)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize natural = reader.size();
    if (requested.isValid() && (natural.width() > requested.width() || natural.height() > requested.height()))
        reader.setScaledSize(natural.scaled(requested, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (dark) {
        image = image.convertToFormat(QImage::Format_RGB32);
        image.invertPixels();
    }
    return image;
}

} // namespace

class TestPageImageStore : public QObject
{
    Q_OBJECT

private slots:
    void decodesAsThePlainReaderDoes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<bool>("dark");
        const QByteArray colour = encoded(scanLike(QImage::Format_RGB32, QSize(1240, 1754)), "JPEG");
        const QByteArray grey = encoded(scanLike(QImage::Format_Grayscale8, QSize(620, 877)), "PNG");
        const QByteArray clear = encoded(scanLike(QImage::Format_ARGB32, QSize(300, 420)), "PNG");
        QTest::newRow("scan fitted to the window") << colour << QSize(1136, 1608) << false;
        QTest::newRow("scan at natural size") << colour << QSize() << false;
        QTest::newRow("scan larger than natural (zoomed)") << colour << QSize(2480, 3508) << false;
        QTest::newRow("scan in the dark page mode") << colour << QSize(1136, 1608) << true;
        QTest::newRow("grey page") << grey << QSize(400, 566) << false;
        QTest::newRow("grey page, dark") << grey << QSize(400, 566) << true;
        QTest::newRow("page with transparency") << clear << QSize(300, 420) << false;
    }

    void decodesAsThePlainReaderDoes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, requested);
        QFETCH(bool, dark);
        const QImage expected = reference(bytes, requested, dark);
        QVERIFY(!expected.isNull());
        const QImage decoded = reader::PageImageStore::decode(bytes, requested, dark);
        QCOMPARE(decoded.size(), expected.size());
        QCOMPARE(decoded.format(), expected.format());
        QCOMPARE(decoded.bytesPerLine(), expected.bytesPerLine());
        QVERIFY(decoded == expected);
#if defined(Q_OS_LINUX)
        // Kept images start on a 2 MiB boundary, where the system can back them with large pages.
        QCOMPARE(reinterpret_cast<quintptr>(decoded.constBits()) % (2 * 1024 * 1024), quintptr(0));
#endif
    }

    void unreadableBytesGiveNoImage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not an image") << QByteArray("<html>502 Bad Gateway</html>");
        const QByteArray jpeg = encoded(scanLike(QImage::Format_RGB32, QSize(200, 280)), "JPEG");
        QTest::newRow("header only") << jpeg.left(20);
    }

    void unreadableBytesGiveNoImage()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(reader::PageImageStore::decode(bytes, QSize(100, 140), false).isNull());
    }

    void aShownImageOutlivesTheStoreAndItsCopiesStayApart()
    {
        reader::PageImageStore &store = reader::PageImageStore::instance();
        store.clear();
        const QByteArray bytes = encoded(scanLike(QImage::Format_RGB32, QSize(600, 840)), "JPEG");
        const QImage expected = reference(bytes, QSize(), false);
        store.putImage(QStringLiteral("p1"), QSize(), reader::PageImageStore::decode(bytes, QSize(), false));
        QImage shown;
        QVERIFY(store.image(QStringLiteral("p1"), QSize(), &shown));
        // The store lets go (cleared, or the page pushed out by later ones): what is on screen stays.
        store.clear();
        QVERIFY(shown == expected);
        // Drawing on a copy (a highlight burnt into an export, say) leaves the shown page as it was.
        QImage copy = shown;
        copy.setPixel(10, 10, qRgb(255, 0, 0));
        QVERIFY(shown == expected);
        QCOMPARE(copy.pixel(10, 10), qRgb(255, 0, 0));
    }

    // Paging lets images go all the time; the next page takes over their memory instead of
    // asking the system for fresh memory, which costs a fault per page touched (and on a virtual
    // machine, the host's faults behind it).
    void aLetGoImagesMemoryServesTheNext()
    {
#if !defined(Q_OS_LINUX)
        QSKIP("images live on memory of their own on Linux only");
#else
        const QImage page = scanLike(QImage::Format_RGB32, QSize(600, 840));
        QImage shown = reader::PageImageMemory::onLargePages(page);
        QVERIFY(shown == page);
        shown = QImage();
        rusage before{};
        rusage after{};
        getrusage(RUSAGE_THREAD, &before);
        const QImage next = reader::PageImageMemory::onLargePages(page);
        getrusage(RUSAGE_THREAD, &after);
        QCOMPARE(after.ru_minflt - before.ru_minflt, 0L);
        QVERIFY(next == page);
        // Memory in use is never handed out twice.
        const QImage other = reader::PageImageMemory::onLargePages(page.mirrored());
        QVERIFY(other.constBits() != next.constBits());
        QVERIFY(next == page);
        QVERIFY(other == page.mirrored());
#endif
    }

    void cleanup() { reader::PageImageStore::instance().clear(); }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestPageImageStore)
#include "tst_page_image_store.moc"
