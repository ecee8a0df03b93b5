#pragma once

#include "core/layout/LayoutWord.h"
#include "core/layout/PageLine.h"
#include "core/layout/RawLine.h"

#include <QList>
#include <QSizeF>

namespace pagora::core {

// Groups a page's words into reading-order lines. All functions are pure apart from the
// word and line lists they are handed.
class LineLayout
{
public:
    // A word belongs to a line when its vertical overlap ratio with it is at least this.
    static constexpr double kSameLineRatio = 0.4;
    // A horizontal gap wider than this (page width fraction) starts a new column segment.
    static constexpr double kColumnGap = 0.085;
    // Comparisons at the thresholds tolerate this much floating-point noise, so a ratio
    // written as exactly 0.4 joins and a gap written as exactly 0.085 does not split.
    static constexpr double kTolerance = 1e-9;

    enum class Pass { First, Again, After };

    struct Placement
    {
        int lineIndex = -1; // position of the line in the list, from 0; -1 when none
        bool added = false; // the word joined (or moved to) this line
        bool created = false;
    };

    // (min(y1, bottom) − max(y0, top)) / (max(y1, bottom) − min(y0, top)); NaN for 0/0.
    static double overlapRatio(double y0, double y1, double top, double bottom);
    static bool isSameLine(double y0, double y1, double top, double bottom);

    // Places one word among the raw lines (or, with probe, only finds its line).
    // Lines are tried in order; the first one with enough overlap grows to include the word.
    // A word already held by another line moves, so no word is ever in two lines; a word
    // that was placed before and now matches no line stays where it is.
    static Placement findLineAndAddWord(QList<LayoutWord> &words, int wordIndex,
                                        QList<RawLine> &lines, Pass pass, bool probe = false);
    // The first line (in list order) that the word overlaps enough, or -1.
    static int probeLine(const LayoutWord &word, const QList<PageLine> &lines);
    static int probeLine(const LayoutWord &word, const QList<RawLine> &lines);

    // The three placing passes: every word, every word again, then the words without direction.
    static QList<RawLine> buildRawLines(QList<LayoutWord> &words);
    // Sorts a raw line's words right to left (x1, then x0, descending) when its
    // right-to-left words are at least as many as its left-to-right ones, else left to right.
    static void orderLineWords(RawLine &line, const QList<LayoutWord> &words);
    // Cuts each (ordered) raw line at gaps wider than kColumnGap into column segments; the gap
    // is the distance between the facing edges of two neighbours in the line's reading order.
    static QList<PageLine> splitColumns(const QList<RawLine> &lines, const QList<LayoutWord> &words);
    // Groups consecutive visual lines with the same number of segments and, inside each
    // group, reads column 1 top to bottom, then column 2, …
    static QList<PageLine> readingOrder(const QList<PageLine> &segments);
    // Finishes one page line: bounds from its own words, direction counts, word numbering
    // and the pixel box for a page displayed at `size`.
    static void computeLineNewBoundaries(PageLine &line, int lineNumber, int wordsBefore,
                                         QList<LayoutWord> &words, const QSizeF &size);

    // All of the above: the page lines in reading order for a page displayed at `size`.
    static QList<PageLine> getSortedWordsInLines(QList<LayoutWord> &words, const QSizeF &size);
};

} // namespace pagora::core
