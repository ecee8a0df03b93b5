/*
 * Finds the word under a point by scanning the pixel boxes of a layout, and compares words by
 * whether one box encloses the other. A hit holds only indexes, so it must be turned into a map
 * with the same layout it was found in.
 */
#include "core/layout/WordHitTest.h"

namespace pagora::core {

QVariantMap WordHitTest::Hit::toVariantMap(const PageLayout &layout) const
{
    QVariantMap map;
    // An index out of range gives an invalid QVariant, so the key is present even when there is
    // nothing to show.
    map.insert(QStringLiteral("word"),
               word >= 0 && word < layout.words.size() ? QVariant(layout.words.at(word).toVariantMap())
                                                        : QVariant());
    map.insert(QStringLiteral("line"),
               line >= 0 && line < layout.lines.size()
                   ? QVariant(layout.lines.at(line).toVariantMap(layout.words))
                   : QVariant());
    return map;
}

WordHitTest::Hit WordHitTest::findTargetWordIfExists(const PageLayout &layout, const QPointF &position)
{
    const double x = position.x();
    const double y = position.y();
    for (int i = 0; i < layout.words.size(); ++i) {
        const LayoutWord &w = layout.words.at(i);
        // Edges belong to the word; the tolerance absorbs the rounding of fraction × size,
        // so a point on the drawn edge is not lost to the last bit.
        if (w.left - kEdgeTolerance <= x && x <= w.left + w.width + kEdgeTolerance
            && w.top - kEdgeTolerance <= y && y <= w.top + w.height + kEdgeTolerance) {
            Hit hit;
            hit.word = i;
            const int lineIndex = w.line - 1;
            if (lineIndex >= 0 && lineIndex < layout.lines.size())
                hit.line = lineIndex;
            return hit;
        }
    }
    return {};
}

bool WordHitTest::areWordsTheSame(const WordBox &a, const WordBox &b)
{
    // Equal boxes match because edges count as inside; boxes that merely overlap in part do not.
    return a.contains(b) || b.contains(a);
}

bool WordHitTest::areWordsTheSame(const LayoutWord &a, const LayoutWord &b)
{
    return areWordsTheSame(a.box(), b.box());
}

} // namespace pagora::core
