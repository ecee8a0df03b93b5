#pragma once

#include "core/layout/LayoutWord.h"

#include <QList>

namespace pagora::core {

// The measures of one page that the reading order compares against, taken from its words:
// boxes in page fractions, so heights and vertical gaps are fractions of the page height and
// horizontal gaps fractions of its width (the two are never compared with each other).
struct ReadingMetrics
{
    // Median height of a word: what "one line" means on this page.
    double lineHeight = 0;
    // Median whitespace between a line's neighbouring words.
    double wordSpace = 0;
    // Median whitespace between a word and the word of the next line under it.
    double lineGap = 0;

    // A vertical gutter between columns is wider than this; a word space is not.
    double minGutter() const;
    // Whitespace across a block taller than this separates blocks (paragraph spacing, the space
    // around a heading, an equation or a footnote); ordinary line spacing does not.
    double minBlockGap() const;
    // Columns whose paragraphs break at the same height go on past whitespace up to this tall;
    // taller whitespace (a figure without words) ends them.
    double maxColumnBreak() const;
    // Two words whose vertical centres are closer than this stand on the same line.
    double sameLine() const;

    static ReadingMetrics measure(const QList<LayoutWord> &words);
};

} // namespace pagora::core
