/*
 * Keeps encoded page bytes and decoded images in two bounded maps, each with a list that records
 * the order of insertion. The GUI thread and the workers share them under one mutex, while decode
 * works outside it and touches neither map.
 */
#include "features/reader/opening/PageImageStore.h"

#include "features/reader/opening/PageImageMemory.h"

#include <QBuffer>
#include <QImageReader>
#include <QMutexLocker>

namespace pagora::reader {

PageImageStore &PageImageStore::instance()
{
    static PageImageStore store;
    return store;
}

void PageImageStore::putBytes(const QString &key, const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    // Putting a key again makes it the newest; reading it does not. With 12 keys held, a
    // thirteenth drops the one put longest ago.
    m_bytesOrder.removeAll(key);
    m_bytesOrder.append(key);
    m_bytes.insert(key, bytes);
    while (m_bytesOrder.size() > kMaxBytes)
        m_bytes.remove(m_bytesOrder.takeFirst());
}

QByteArray PageImageStore::bytes(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_bytes.value(key);
}

bool PageImageStore::hasBytes(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_bytes.contains(key);
}

QString PageImageStore::imageKey(const QString &key, const QSize &size)
{
    // The size is part of the key, so a kept image serves only a request for exactly that size.
    return key + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
}

bool PageImageStore::image(const QString &key, const QSize &size, QImage *out) const
{
    QMutexLocker lock(&m_mutex);
    auto it = m_images.constFind(imageKey(key, size));
    if (it == m_images.cend())
        return false;
    *out = *it;
    return true;
}

void PageImageStore::putImage(const QString &key, const QSize &size, const QImage &image)
{
    const QString k = imageKey(key, size);
    QMutexLocker lock(&m_mutex);
    // The same order rule as for the bytes, with room for six images; light, dark and differently
    // sized images of one page each take a place.
    m_imagesOrder.removeAll(k);
    m_imagesOrder.append(k);
    m_images.insert(k, image);
    while (m_imagesOrder.size() > kMaxImages)
        m_images.remove(m_imagesOrder.takeFirst());
}

QImage PageImageStore::decode(const QByteArray &bytes, const QSize &requested, bool dark)
{
    PageImageMemory::keepDecodeBuffersInHeap();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize natural = reader.size();
    // Shrinks but does not enlarge: 2000x3000 asked for at 1000x1200 is read at 800x1200, and
    // 800x1000 stays as it is. One side of 0 is enough to get the natural size.
    if (requested.isValid() && requested.width() > 0 && requested.height() > 0 && natural.isValid()
        && (natural.width() > requested.width() || natural.height() > requested.height()))
        reader.setScaledSize(natural.scaled(requested, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (dark) {
        // A format without alpha, so the inversion works on plain colour values.
        image = image.convertToFormat(QImage::Format_RGB32);
        image.invertPixels();
    }
    return PageImageMemory::onLargePages(image);
}

void PageImageStore::clear()
{
    QMutexLocker lock(&m_mutex);
    m_bytes.clear();
    m_bytesOrder.clear();
    m_images.clear();
    m_imagesOrder.clear();
}

} // namespace pagora::reader
