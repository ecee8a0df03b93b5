/*
 * Turns a chosen image file into a small JPEG held in memory, with the blocking work on a thread
 * pool thread. The checks run from cheap to costly: the file's size, its format, the declared
 * pixel count, then decoding, encoding and the size of the output. The first check to fail ends
 * the run with its message in error and jpeg empty, so a caller looks at error first.
 */
#include "features/profile/PicturePreparation.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QtConcurrent/QtConcurrentRun>

namespace pagora::profile {

namespace {

const QString kNotAPicture = QStringLiteral("فایل انتخاب شده تصویر نیست");
const QString kTooLarge = QStringLiteral("حجم تصویر انتخاب شده بیش از اندازه است");
const QString kUnreadable = QStringLiteral("فایل انتخاب شده خوانده نشد");

} // namespace

QFuture<PicturePreparation::Result> PicturePreparation::prepare(const QString &path)
{
    // The path is captured by value because the caller's string may be gone before the pool thread
    // starts.
    return QtConcurrent::run([path] { return prepareNow(path); });
}

PicturePreparation::Result PicturePreparation::prepareNow(const QString &path)
{
    Result result;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        result.error = kUnreadable;
        return result;
    }
    if (info.size() > kMaxFileBytes) {
        result.error = kTooLarge;
        return result;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        result.error = kNotAPicture;
        return result;
    }
    const QSize size = reader.size();
    // Widened before multiplying, since 50000 x 50000 would already overflow a 32-bit int.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels) {
        result.error = kTooLarge;
        return result;
    }
    // Scaling is set before read(), so 4000 x 3000 arrives as 2048 x 1536. The bound is square, so
    // a rotation from the picture's metadata cannot push a side over it.
    if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide))
        reader.setScaledSize(size.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) {
        result.error = kNotAPicture;
        return result;
    }
    QBuffer buffer(&result.jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(50);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
        result.error = kNotAPicture;
        // The buffer writes straight into result.jpeg, so a partly written picture has to be
        // dropped.
        result.jpeg.clear();
        return result;
    }
    if (result.jpeg.size() > kMaxUploadBytes) {
        result.error = kTooLarge;
        result.jpeg.clear();
        return result;
    }
    // Only the last suffix is replaced: "my.trip.png" becomes "my.trip.jpg".
    result.fileName = info.completeBaseName() + QStringLiteral(".jpg");
    return result;
}

} // namespace pagora::profile
