#pragma once

#include <QByteArray>
#include <QMetaType>

namespace pagora::records {

// The stored bytes of one page image (an encoded WebP or JPEG file, exactly as fetched), kept in
// the collection "ebook-images" + book token under book token + "-image-" + page index.
class EbookImages
{
    Q_GADGET
public:
    EbookImages() = default;
    explicit EbookImages(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    const QByteArray &bytes() const { return m_bytes; }

    friend bool operator==(const EbookImages &, const EbookImages &) = default;

private:
    QByteArray m_bytes;
};

inline size_t qHash(const EbookImages &value, size_t seed = 0)
{
    return ::qHash(value.bytes(), seed);
}

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::EbookImages)
