// Which bytes taken from a book's archive count as a page image.

#include "features/library/PageImageCheck.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

using pagora::library::PageImageCheck;

namespace {

// Builds candidate pages in memory and compares the verdict of PageImageCheck on each with the
// expected one. encoded() makes real images in a named format, while pngClaiming() rewrites the
// header of a 4 by 4 PNG, so huge sizes can be tried without holding huge images. The data
// function supplies the rows and the slot of the same name judges one row per run.
QByteArray encoded(const QSize &size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (char c : bytes) {
        crc ^= quint8(c);
        // The lowest bit goes first: 0 - (crc & 1) is all ones when that bit is set and zero
        // otherwise, so the polynomial is mixed in only when a set bit is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header claims another size (the header's checksum made to match).
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png = encoded(QSize(4, 4), "PNG");
    // Signature (8), chunk length (4), "IHDR" (4), then width and height.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    // The checksum covers chunk type and data, 4 + 13 = 17 bytes from offset 12, and is stored
    // right behind them at 29.
    const quint32 crc = crc32(png.mid(12, 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

} // namespace

class TestPageImageCheck : public QObject
{
    Q_OBJECT

private slots:
    void pagesAreImagesOfAPageSize_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("page");
        QTest::newRow("jpeg") << encoded(QSize(600, 800), "JPEG") << true;
        QTest::newRow("png") << encoded(QSize(600, 800), "PNG") << true;
        // Without a WebP writer save() leaves the bytes empty, and the row would then expect empty
        // bytes to be a page.
        if (!encoded(QSize(6, 8), "WEBP").isEmpty())
            QTest::newRow("webp") << encoded(QSize(600, 800), "WEBP") << true;
        QTest::newRow("a page at 600 dpi") << pngClaiming(4960, 7016) << true;
        QTest::newRow("text") << QByteArray("/etc/passwd") << false;
        QTest::newRow("zeros") << QByteArray(1 << 16, '\0') << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("bmp") << encoded(QSize(60, 80), "BMP") << false;
        // This is just 1,000,000 pixels, far fewer than the accepted 4960 by 7016, so the width by
        // itself must rule it out.
        QTest::newRow("far too wide") << pngClaiming(100000, 10) << false;
        QTest::newRow("too many pixels") << pngClaiming(16000, 16000) << false;
    }

    void pagesAreImagesOfAPageSize()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, page);
        QCOMPARE(PageImageCheck::isPageImage(bytes), page);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestPageImageCheck)
#include "tst_page_image_check.moc"
