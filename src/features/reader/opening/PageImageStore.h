#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QSize>
#include <QString>

namespace pagora::reader {

// The encoded bytes of the pages the reader has in hand, and the last few decoded images, shared
// between the GUI thread (which hands bytes in) and the decoding workers (which read them).
// Both are bounded: bytes for the pages around the one being read, images for a few turns.
class PageImageStore
{
public:
    static constexpr int kMaxBytes = 12;
    static constexpr int kMaxImages = 6;

    static PageImageStore &instance();

    void putBytes(const QString &key, const QByteArray &bytes);
    QByteArray bytes(const QString &key) const;
    bool hasBytes(const QString &key) const;

    // A decoded image for this key and size, when one is kept.
    bool image(const QString &key, const QSize &size, QImage *out) const;
    void putImage(const QString &key, const QSize &size, const QImage &image);

    // Decodes bytes to at most the requested size (0 means natural size), inverted for the
    // dark page mode; an empty image when the bytes are not an image.
    static QImage decode(const QByteArray &bytes, const QSize &requested, bool dark);

    void clear();

private:
    static QString imageKey(const QString &key, const QSize &size);

    mutable QMutex m_mutex;
    QHash<QString, QByteArray> m_bytes;
    QList<QString> m_bytesOrder;
    QHash<QString, QImage> m_images;
    QList<QString> m_imagesOrder;
};

} // namespace pagora::reader
