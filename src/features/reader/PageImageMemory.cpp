#include "features/reader/PageImageMemory.h"

#include <QColorSpace>

#include <cstring>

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

struct Mapping
{
    void *address;
    size_t length;
};

void unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->address, mapping->length);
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
    void *address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        return image;
    const auto start = (reinterpret_cast<quintptr>(address) + quintptr(kLargePage) - 1) & ~quintptr(kLargePage - 1);
    auto *pixels = reinterpret_cast<uchar *>(start);
    // Advice only: where large pages are off this is ordinary memory, which is still correct.
    madvise(pixels, used, MADV_HUGEPAGE);
    std::memcpy(pixels, image.constBits(), size_t(bytes));
    QImage kept(pixels, image.width(), image.height(), image.bytesPerLine(), image.format(), unmap,
                new Mapping{address, length});
    kept.setDevicePixelRatio(image.devicePixelRatio());
    kept.setColorSpace(image.colorSpace());
    return kept;
#else
    return image;
#endif
}

} // namespace pagora::reader
