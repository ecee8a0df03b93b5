#include "core/layout/ReadingMetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pagora::core {

namespace {

// When a page gives nothing to measure (a line of one word, a column of one word per line): a
// word space of 0.6 % of the page width (about 10 px on a page 1700 px wide), what body text at
// ordinary sizes has.
constexpr double kDefaultWordSpace = 0.006;
// A gutter is at least this wide whatever the spaces (about 14 px on a page 1700 px wide).
constexpr double kSmallestGutter = 0.008;

double median(QList<double> values, double fallback)
{
    if (values.isEmpty())
        return fallback;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double centreY(const LayoutWord &w)
{
    return (w.box().minY() + w.box().maxY()) / 2;
}

} // namespace

double ReadingMetrics::minGutter() const
{
    return std::max(1.6 * wordSpace, kSmallestGutter);
}

double ReadingMetrics::minBlockGap() const
{
    return std::max(lineGap, 0.0) + 0.4 * lineHeight;
}

double ReadingMetrics::maxColumnBreak() const
{
    return std::max(lineGap, 0.0) + 2.5 * lineHeight;
}

double ReadingMetrics::sameLine() const
{
    return 0.5 * lineHeight;
}

ReadingMetrics ReadingMetrics::measure(const QList<LayoutWord> &words)
{
    ReadingMetrics m;
    QList<double> heights;
    for (const LayoutWord &w : words)
        heights.append(w.box().maxY() - w.box().minY());
    m.lineHeight = median(heights, 0.0);

    // Each word's nearest neighbour on its left in the same line, and the nearest word under it
    // in the next few lines (a word at the foot of a block has none: block gaps are not line
    // spacing). Words in order of height on the page, so only near lines are compared.
    QList<int> byCentre;
    for (int i = 0; i < words.size(); ++i)
        byCentre.append(i);
    std::sort(byCentre.begin(), byCentre.end(),
              [&words](int a, int b) { return centreY(words.at(a)) < centreY(words.at(b)); });
    const double reach = 3 * m.lineHeight;
    QList<double> spaces;
    QList<double> gaps;
    for (qsizetype p = 0; p < byCentre.size(); ++p) {
        const LayoutWord &w = words.at(byCentre.at(p));
        const WordBox a = w.box();
        double space = std::numeric_limits<double>::max();
        double gap = std::numeric_limits<double>::max();
        qsizetype q = p;
        while (q > 0 && centreY(w) - centreY(words.at(byCentre.at(q - 1))) <= m.sameLine())
            --q;
        for (; q < byCentre.size(); ++q) {
            if (q == p)
                continue;
            const LayoutWord &o = words.at(byCentre.at(q));
            const double dy = centreY(o) - centreY(w);
            if (dy > reach)
                break;
            const WordBox b = o.box();
            if (std::abs(dy) <= m.sameLine()) {
                if (b.maxX() <= a.minX())
                    space = std::min(space, a.minX() - b.maxX());
            } else if (dy > 0 && b.minX() < a.maxX() && a.minX() < b.maxX()) {
                gap = std::min(gap, b.minY() - a.maxY());
            }
        }
        // Anything wider than this is a gutter or a margin, not a word space.
        if (space < 0.03)
            spaces.append(space);
        if (gap < std::numeric_limits<double>::max())
            gaps.append(gap);
    }
    m.wordSpace = median(spaces, kDefaultWordSpace);
    m.lineGap = median(gaps, 0.0);
    return m;
}

} // namespace pagora::core
