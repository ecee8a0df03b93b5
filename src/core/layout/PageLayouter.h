#pragma once

#include "core/layout/LayoutWord.h"
#include "core/layout/PageLayout.h"
#include "core/layout/PageLine.h"

#include <QList>
#include <QSizeF>

namespace pagora::core {

// Lays out one page's words: numbering, lines, gap filling and pixel boxes.
class PageLayouter
{
public:
    // Words to the right of the previous word by less than this (page width fraction)
    // are widened to touch it.
    static constexpr double kGapToFill = 0.05;

    // The page's words as one list, element by element. Elements without words are skipped
    // and do not count for `parNumber`; a word whose boundary has fewer than four numbers is
    // left out but keeps its neighbours' `wordNumber` (its position in the element).
    static QList<LayoutWord> setWordsMaped(const QList<QList<LayoutSourceWord>> &elements);

    // Snaps each word's height to its line and closes small gaps to the previous word;
    // returns the word indexes in reading order.
    static QList<int> fillWordsGaps(const QList<PageLine> &lines, QList<LayoutWord> &words);

    // Pixel left, top, width and height of every word of the lines, for a page shown at `size`.
    static void computePixelBoxes(const QList<PageLine> &lines, QList<LayoutWord> &words,
                                  const QSizeF &size);

    // The whole layout of a page displayed at `size` (pixels).
    static PageLayout runOcrDataComputations(QList<LayoutWord> words, const QSizeF &size);
    static PageLayout runOcrDataComputations(const QList<QList<LayoutSourceWord>> &elements,
                                             const QSizeF &size);
};

} // namespace pagora::core
