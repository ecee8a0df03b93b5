#pragma once

#include <QThreadPool>

namespace pagora::reader {

// The threads that decode page images. Not the global pool: Qt spreads a large smooth scale or
// format conversion over the global pool, but only when the caller is not one of its threads,
// so a page decoded there is scaled on one core (a third slower than on the GUI thread).
class PageDecodePool
{
public:
    static QThreadPool *instance();
};

} // namespace pagora::reader
