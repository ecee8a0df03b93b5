/*
 * Carries a page's words to a finished layout in a fixed sequence: flatten them into one list,
 * group them into lines, snap and widen their boxes, then scale to pixels. The later steps change
 * that one list in place and the lines refer to it by index, so words must not be added, removed
 * or reordered once lines exist. Pixel boxes come last because they are computed from the adjusted
 * fractions.
 */
#include "core/layout/PageLayouter.h"

#include "core/layout/LineLayout.h"

#include <algorithm>
#include <cmath>

namespace pagora::core {

QList<LayoutWord> PageLayouter::setWordsMaped(const QList<QList<LayoutSourceWord>> &elements)
{
    QList<LayoutWord> words;
    int parNumber = 0;
    for (int e = 0; e < elements.size(); ++e) {
        const QList<LayoutSourceWord> &source = elements.at(e);
        if (source.isEmpty())
            continue;
        for (int k = 0; k < source.size(); ++k) {
            const auto box = WordBox::fromBoundary(source.at(k).boundary);
            if (!box)
                continue;
            LayoutWord w;
            w.str = source.at(k).str;
            w.x0 = box->x0;
            w.y0 = box->y0;
            w.x1 = box->x1;
            w.y1 = box->y1;
            w.dir = source.at(k).dir;
            w.sourceElement = e;
            w.parNumber = parNumber;
            // Counts the words left out above too: when the second of three has no box, the others
            // get 0 and 2.
            w.wordNumber = k;
            words.append(w);
        }
        // Also reached when no word of the element had a usable box, so such an element still uses
        // up a number.
        ++parNumber;
    }
    return words;
}

QList<int> PageLayouter::fillWordsGaps(const QList<PageLine> &lines, QList<LayoutWord> &words)
{
    QList<int> order;
    int previous = -1;
    for (const PageLine &line : lines) {
        for (const int i : line.words) {
            LayoutWord &w = words[i];
            const int home = LineLayout::probeLine(w, lines);
            if (home >= 0) {
                w.y0 = lines.at(home).top;
                w.y1 = lines.at(home).bottom;
            }
            if (previous >= 0) {
                // Positive only when this word ends to the left of the previous one, as in
                // right-to-left reading. With the previous x0 at 0.50 and x1 at 0.47 the gap is
                // 0.03, so x1 becomes 0.50; a word further right gives a negative gap and keeps
                // its width.
                const double gap = words.at(previous).x0 - w.x1;
                if (gap > 0 && gap < kGapToFill - LineLayout::kTolerance)
                    w.x1 = words.at(previous).x0;
            }
            w.whiteSpace = true;
            w.selected = false;
            order.append(i);
            previous = i;
        }
    }
    return order;
}

void PageLayouter::computePixelBoxes(const QList<PageLine> &lines, QList<LayoutWord> &words,
                                     const QSizeF &size)
{
    const double width = size.width();
    const double height = size.height();
    for (const PageLine &line : lines) {
        for (const int i : line.words) {
            LayoutWord &w = words[i];
            // The two x values may come in either order, so the left edge is the smaller one and
            // the width an absolute difference.
            w.left = width * std::min(w.x0, w.x1);
            w.width = width * std::abs(w.x1 - w.x0);
            w.height = height * std::abs(w.y1 - w.y0);
            w.top = height * w.y0;
        }
    }
}

PageLayout PageLayouter::runOcrDataComputations(QList<LayoutWord> words, const QSizeF &size)
{
    PageLayout layout;
    layout.words = std::move(words);
    layout.lines = LineLayout::getSortedWordsInLines(layout.words, size);
    layout.readingOrder = fillWordsGaps(layout.lines, layout.words);
    computePixelBoxes(layout.lines, layout.words, size);
    return layout;
}

PageLayout PageLayouter::runOcrDataComputations(const QList<QList<LayoutSourceWord>> &elements,
                                                const QSizeF &size)
{
    return runOcrDataComputations(setWordsMaped(elements), size);
}

} // namespace pagora::core
