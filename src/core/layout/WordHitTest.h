#pragma once

#include "core/layout/PageLayout.h"
#include "core/layout/WordBox.h"

#include <QPointF>
#include <QVariantMap>

namespace pagora::core {

// Which word lies under a point of the displayed page, and word identity by box.
class WordHitTest
{
public:
    // Pixels.
    static constexpr double kEdgeTolerance = 1e-6;

    struct Hit
    {
        int word = -1; // index into PageLayout::words, -1 when none
        int line = -1; // index into PageLayout::lines, -1 when none

        bool found() const { return word >= 0; }
        // {"word": word map or null, "line": line map or null}
        QVariantMap toVariantMap(const PageLayout &layout) const;
    };

    // The first word (in the page's word order) whose pixel box holds the point, edges
    // included, with the page line it was numbered in.
    static Hit findTargetWordIfExists(const PageLayout &layout, const QPointF &position);
    // True when the box of one word contains the box of the other.
    static bool areWordsTheSame(const WordBox &a, const WordBox &b);
    static bool areWordsTheSame(const LayoutWord &a, const LayoutWord &b);
};

} // namespace pagora::core
