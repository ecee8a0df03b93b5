#pragma once

#include "core/layout/LayoutWord.h"
#include "core/layout/ReadingMetrics.h"

#include <QList>

namespace pagora::core {

// Finds the text lines of a page in the order they are read, from the whitespace on the page:
//
// - A column gutter is a vertical strip without words that runs the whole height of a block,
//   with at least two lines on either side (four when the strip is hardly wider than a word
//   space); the block is read column by column, the right column first on a right-to-left page.
// - Blocks are separated by whitespace across the page taller than ordinary line spacing
//   (paragraph spacing, the space around a heading, an equation, a caption or a footnote); where
//   no such space parts a heading or other full-width line from the columns under it, runs of
//   lines that share a gutter still form a block of their own.
// - Lines are words whose vertical centres lie within half the page's typical line height of
//   each other, so a small word such as "و" sitting off the baseline stays in its line.
class ColumnReader
{
public:
    explicit ColumnReader(const QList<LayoutWord> &words);

    // The lines, each a list of word indexes in reading order.
    QList<QList<int>> lines() const;

private:
    struct Gap
    {
        double from = 0;
        double to = 0;
    };

    void readRegion(const QList<int> &region, QList<QList<int>> &out) const;
    void readBands(const QList<int> &region, QList<QList<int>> &out) const;
    void readLines(const QList<int> &region, bool rightToLeft, QList<QList<int>> &out) const;
    bool readColumns(const QList<int> &region, QList<QList<int>> &out) const;

    QList<Gap> freeX(const QList<int> &region, double left, double right) const;
    QList<Gap> gutters(const QList<int> &region) const;
    QList<QList<int>> bands(const QList<int> &region) const;
    int lineCount(const QList<int> &region) const;
    double verticalGap(const QList<int> &above, const QList<int> &below) const;

    const QList<LayoutWord> &m_words;
    ReadingMetrics m_metrics;
    bool m_rightToLeft = true;
};

} // namespace pagora::core
