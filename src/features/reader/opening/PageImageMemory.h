#pragma once

#include <QImage>

namespace pagora::reader {

// Memory for decoded page images. A page is several megabytes of pixels (7 MB fitted to a
// window, 9 MB at scan size), made on a pool thread and either kept for a few turns or dropped a
// moment later. Touching fresh memory costs one fault per 4 KiB page, and where faults are dear
// (measured in a virtual machine: 18 µs each, 35 ms for one page, three times the decode) that is
// most of a cold page show. So: the short-lived decode buffers stay in the heap to be used again,
// and the images that are kept live on large pages, one fault per 2 MiB.
class PageImageMemory
{
public:
    // Once per process, before the first decode: large blocks freed by the decoder stay in the
    // heap instead of going back to the system at every page.
    static void keepDecodeBuffersInHeap();

    // A copy of the image on memory advised for large pages; the image itself where the system
    // has no such advice. When the copy is let go its memory is kept for the next image of about
    // its size (a few at most), since memory given back to the system is dear to get again.
    static QImage onLargePages(const QImage &image);
};

} // namespace pagora::reader
