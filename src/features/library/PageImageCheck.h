#pragma once

#include <QByteArray>
#include <QSize>

namespace pagora::library {

// Whether bytes taken from a book's archive are a page image the reader can show: a WebP, JPEG or
// PNG file whose header gives a size no printed page exceeds. Only the header is read (a page is
// checked in microseconds, not decoded), so a book's storing costs what it did; the reader's own
// decoding still copes with an image that breaks off after its header.
class PageImageCheck
{
public:
    // Either side at most this many pixels, and at most kMaxPixels in all: a printed page scanned
    // at 600 dpi fits well inside.
    static constexpr int kMaxSide = 16384;
    static constexpr qint64 kMaxPixels = qint64(48) * 1000 * 1000;

    static bool isPageImage(const QByteArray &bytes);
    // The size the image's header declares; invalid when the bytes are no page image.
    static QSize declaredSize(const QByteArray &bytes);
};

} // namespace pagora::library
