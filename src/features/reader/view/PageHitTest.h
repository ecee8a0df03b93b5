#pragma once

#include <QPointF>
#include <QVariantMap>

namespace pagora::reader {

class ReaderController;

// What lies under a point of the page gallery on the page being read: the laid-out page pixel,
// and the saved annotation drawn there (a note icon first, then a highlight's or underline's
// line). Word boxes and annotation lines are in the pixels of the size the page was laid out at.
class PageHitTest
{
public:
    // A point of the fitted page in the pixels of the laid-out page.
    static QPointF layoutPointOf(const ReaderController *reader, const QPointF &pagePoint);
    // {"record", "free"} of the annotation under a gallery point, or empty.
    static QVariantMap annotationAt(const ReaderController *reader, const QPointF &position);
    // The laid-out word at a point of the fitted page (empty when none), and its line.
    static QVariantMap wordAt(const ReaderController *reader, const QPointF &pagePoint, QVariantMap *line);
};

} // namespace pagora::reader
