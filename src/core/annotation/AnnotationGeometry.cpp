/*
 * Builds highlight rectangles line by line. Covered words are gathered into runs, a wide gap
 * starts a new run, and each run becomes one rectangle. Gaps are measured in page fractions (x0,
 * x1), while the rectangles are made from the pixel boxes.
 */
#include "core/annotation/AnnotationGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pagora::core {

namespace {

// Horizontal extent of neighbouring covered words. The limits start inverted so that the first
// word's edges replace them.
struct Run
{
    double left = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    int lastParagraph = 0;
};

} // namespace

QList<AnnotationRect> AnnotationGeometry::rectangles(const QList<AnnotationLine> &lines, const WordRange &range)
{
    QList<AnnotationRect> result;
    for (const AnnotationLine &line : lines) {
        const bool rtl = line.isRightToLeft();
        QList<Run> runs;
        double top = std::numeric_limits<double>::max();
        double bottom = std::numeric_limits<double>::lowest();
        const AnnotationWord *previous = nullptr;
        for (const AnnotationWord &word : line.words) {
            if (!range.contains(word.parNumber, word.wordNumber))
                continue;
            // The first covered word must start a run, since runs.last() below needs one to exist.
            bool startsRun = previous == nullptr;
            if (previous) {
                // In a right-to-left line the next word lies to the left, so its right edge is
                // compared with the previous left edge: 0.60 and 0.55 leave 0.05, above the limit,
                // and split the run.
                const double gap = rtl ? std::abs(previous->x0 - word.x1) : std::abs(previous->x1 - word.x0);
                startsRun = gap > kGapLimit;
            }
            if (startsRun)
                runs.append(Run{});
            Run &run = runs.last();
            run.left = std::min(run.left, word.left);
            run.right = std::max(run.right, word.left + word.width);
            run.lastParagraph = word.parNumber;
            top = std::min(top, word.top);
            bottom = std::max(bottom, word.top + word.height);
            previous = &word;
        }
        // A line without covered words has no runs, so the inverted top and bottom never reach a
        // rectangle.
        for (const Run &run : runs) {
            AnnotationRect rect;
            rect.left = run.left;
            rect.right = run.right;
            rect.width = run.right - run.left;
            rect.top = top;
            rect.bottom = bottom;
            rect.height = bottom - top;
            rect.paragraph = run.lastParagraph;
            rect.dir = rtl ? QStringLiteral("rtl") : QStringLiteral("ltr");
            rect.line = line.line;
            result.append(rect);
        }
    }
    return result;
}

} // namespace pagora::core
