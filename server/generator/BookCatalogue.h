#pragma once

#include "generator/BookSpec.h"

#include <QList>

namespace pagora::storegen {

// The demo books. The small catalogue's books use the same tokens as the first books of the full
// one (with fewer pages), so tests and demos can name them either way.
class BookCatalogue
{
public:
    static QList<BookSpec> books(bool small);
    // Books sold only in print, in both catalogues: no pages, only their store facts and a cover.
    static QList<BookSpec> printOnly();
};

} // namespace pagora::storegen
