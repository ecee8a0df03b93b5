#include "core/layout/ReadingOrder.h"

#include "core/layout/PageLayouter.h"

namespace pagora::core {

QList<LayoutWord> ReadingOrder::pageWords(const QList<QList<LayoutSourceWord>> &elements)
{
    // The order does not depend on the display size: it only scales the pixel boxes.
    const PageLayout layout = PageLayouter::runOcrDataComputations(elements, QSizeF(1, 1));
    QList<LayoutWord> words;
    words.reserve(layout.readingOrder.size());
    for (const int i : layout.readingOrder)
        words.append(layout.words.at(i));
    return words;
}

} // namespace pagora::core
