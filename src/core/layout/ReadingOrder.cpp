#include "core/layout/ReadingOrder.h"

#include "core/layout/ColumnReader.h"
#include "core/layout/PageLayouter.h"

namespace pagora::core {

QList<LayoutWord> ReadingOrder::pageWords(const QList<QList<LayoutSourceWord>> &elements)
{
    // The words as the OCR engine boxed them: the layout snaps heights to its lines and widens
    // words towards their neighbours, which would blur the whitespace the order is found from.
    const QList<LayoutWord> found = PageLayouter::setWordsMaped(elements);
    // The numbering is the layout's, whatever the order; it does not depend on the display size.
    const PageLayout layout = PageLayouter::runOcrDataComputations(found, QSizeF(1, 1));
    QList<LayoutWord> words;
    words.reserve(found.size());
    for (const QList<int> &line : ColumnReader(found).lines()) {
        for (const int i : line)
            words.append(layout.words.at(i));
    }
    return words;
}

} // namespace pagora::core
