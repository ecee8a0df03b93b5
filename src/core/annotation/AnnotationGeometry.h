#pragma once

#include "core/annotation/AnnotationLine.h"
#include "core/annotation/AnnotationRect.h"
#include "core/annotation/WordRange.h"

#include <QList>

namespace pagora::core {

// Turns a word range into rectangles over the laid-out lines of a page.
class AnnotationGeometry
{
public:
    // Two covered words further apart than this (page widths) are drawn as
    // separate rectangles, so a highlight does not bridge a column gap.
    static constexpr double kGapLimit = 0.035;

    // Rectangles of the range, line by line in the given order; empty when no
    // word of the page lies in the range. Within a line every rectangle shares
    // the common top and bottom of the covered words of that line.
    static QList<AnnotationRect> rectangles(const QList<AnnotationLine> &lines, const WordRange &range);
};

} // namespace pagora::core
