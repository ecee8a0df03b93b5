#pragma once

#include "generator/PagePlan.h"

#include <QImage>
#include <QJsonArray>
#include <QString>

namespace pagora::storegen {

// One page drawn, with the OCR data the reader gets for it.
struct RenderedPage
{
    QImage image;
    // elements_v2: one element per fragment (words in logical order, boxes in page fractions),
    // one element without words for a figure.
    QJsonArray elements;
    // The page's words in element order joined by single spaces (the in-book search text).
    QString text;
    int wordCount = 0;
};

// Draws a planned page on an offscreen image and measures every word from the shaped glyph runs,
// so a word box is exactly where the glyphs are drawn. Safe to run on worker threads, one page
// per call.
class PageRenderer
{
public:
    static RenderedPage render(const BookPlan &book, const PagePlan &page, quint64 seed);

    // Rounds a page fraction for the JSON output (five decimals keep well under a pixel).
    static double fraction(double value);
};

} // namespace pagora::storegen
