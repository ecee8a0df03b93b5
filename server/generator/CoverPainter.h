#pragma once

#include "generator/BookSpec.h"

#include <QImage>

namespace pagora::storegen {

// Draws a book's front cover: subject colour, a geometric motif, title, authors and publisher.
class CoverPainter
{
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 900;

    static QImage paint(const BookSpec &spec);
};

} // namespace pagora::storegen
