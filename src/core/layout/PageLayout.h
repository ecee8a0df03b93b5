#pragma once

#include "core/layout/LayoutWord.h"
#include "core/layout/PageLine.h"

#include <QList>
#include <QVariantList>

namespace pagora::core {

// The result of laying out one page.
struct PageLayout
{
    // Every word of the page in element order, then word order (the page's word list),
    // carrying the numbering, snapped geometry and pixel boxes of the layout.
    QList<LayoutWord> words;
    // The page lines in reading order; their `words` index into `words`.
    QList<PageLine> lines;
    // Word indexes in reading order (line by line).
    QList<int> readingOrder;

    QList<LayoutWord> lineWords(int lineIndex) const;
    QVariantList linesToVariantList() const;
};

} // namespace pagora::core
