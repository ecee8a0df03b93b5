#include "features/library/PageImageCheck.h"

#include <QBuffer>
#include <QImageReader>

namespace pagora::library {

QSize PageImageCheck::declaredSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    // The kind is taken from the bytes, never from a name the archive chose.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "webp" && format != "jpeg" && format != "png")
        return {};
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > kMaxSide || size.height() > kMaxSide
        || qint64(size.width()) * size.height() > kMaxPixels)
        return {};
    return size;
}

bool PageImageCheck::isPageImage(const QByteArray &bytes)
{
    return declaredSize(bytes).isValid();
}

} // namespace pagora::library
