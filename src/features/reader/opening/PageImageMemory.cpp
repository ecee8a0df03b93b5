#include "features/reader/opening/PageImageMemory.h"

#include <QColorSpace>
#include <QList>
#include <QMutex>

#include <cstring>
#include <optional>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pagora::reader {

namespace {

#if defined(__linux__)
constexpr qsizetype kLargePage = qsizetype(2) * 1024 * 1024;
// Pages freed by this process go back to the host of a virtual machine (free page reporting),
// which then faults them in again, one small page at a time, when they are used next: tens of
// milliseconds for one image. So the memory of a let-go image waits here for the next one; a
// few spares cover a page turn's worth of images.
constexpr int kSpareMappings = 3;

struct Mapping
{
    void *address;
    size_t length;
};

class Spares
{
public:
    // A spare mapping of at least `length` bytes and less than twice that (a zoomed page's
    // memory is not tied up by a small one), or none.
    std::optional<Mapping> take(size_t length)
    {
        QMutexLocker lock(&m_mutex);
        for (qsizetype i = 0; i < m_free.size(); ++i) {
            const Mapping &m = m_free.at(i);
            if (m.length >= length && m.length < 2 * length)
                return m_free.takeAt(i);
        }
        return std::nullopt;
    }

    // Keeps the mapping; the oldest spare goes when there are too many (sizes change with the
    // window, and the newest fits best).
    void give(const Mapping &mapping)
    {
        Mapping dropped{nullptr, 0};
        {
            QMutexLocker lock(&m_mutex);
            m_free.append(mapping);
            if (m_free.size() > kSpareMappings)
                dropped = m_free.takeFirst();
        }
        if (dropped.address)
            munmap(dropped.address, dropped.length);
    }

private:
    QMutex m_mutex;
    QList<Mapping> m_free;
};

Spares &spares()
{
    // Never destroyed: images may be let go during the process's exit, after static objects.
    static Spares *instance = new Spares;
    return *instance;
}

void giveBack(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    spares().give(*mapping);
    delete mapping;
}
#endif

} // namespace

void PageImageMemory::keepDecodeBuffersInHeap()
{
#if defined(__GLIBC__)
    // Blocks up to 64 MB come from the heap (a page at scan size and its scaled copy fit many
    // times), and up to 256 MB of freed heap is kept rather than trimmed. Without this the
    // threshold adapts only after the first large free, and the pool threads' heaps still give
    // their pages back between two decodes.
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(once);
#endif
}

QImage PageImageMemory::onLargePages(const QImage &image)
{
#if defined(__linux__)
    if (image.isNull())
        return image;
    const qsizetype bytes = image.sizeInBytes();
    const size_t used = size_t((bytes + kLargePage - 1) / kLargePage * kLargePage);
    // One large page more than needed, so that the pixels can start on a large-page boundary.
    const size_t length = used + size_t(kLargePage);
    Mapping mapping{nullptr, 0};
    if (std::optional<Mapping> spare = spares().take(length)) {
        mapping = *spare;
    } else {
        void *address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (address == MAP_FAILED)
            return image;
        mapping = Mapping{address, length};
    }
    const auto start = (reinterpret_cast<quintptr>(mapping.address) + quintptr(kLargePage) - 1) & ~quintptr(kLargePage - 1);
    auto *pixels = reinterpret_cast<uchar *>(start);
    // Advice only: where large pages are off this is ordinary memory, which is still correct.
    madvise(pixels, used, MADV_HUGEPAGE);
    std::memcpy(pixels, image.constBits(), size_t(bytes));
    QImage kept(pixels, image.width(), image.height(), image.bytesPerLine(), image.format(), giveBack,
                new Mapping(mapping));
    kept.setDevicePixelRatio(image.devicePixelRatio());
    kept.setColorSpace(image.colorSpace());
    return kept;
#else
    return image;
#endif
}

} // namespace pagora::reader
