/*
 * Finds what lies under a point of the page being read by converting the point to laid-out page
 * pixels and testing it against stored boxes. annotationAt takes a gallery point and removes the
 * page's offset first, while wordAt expects a point already relative to the page; both then scale
 * through layoutPointOf. Nothing is kept between calls, and the current page index is read from
 * the reader each time.
 */
#include "features/reader/view/PageHitTest.h"

#include "features/reader/view/PaperController.h"
#include "features/reader/ReaderController.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/view/ReaderView.h"

#include <QRectF>

namespace pagora::reader {

QPointF PageHitTest::layoutPointOf(const ReaderController *reader, const QPointF &pagePoint)
{
    const ReaderView *view = reader->view();
    const QSizeF laidOut = reader->layout()->layoutSize(reader->pageIndex());
    // A page laid out 800 wide and shown 400 wide gives a factor of 2, so x = 100 becomes 200.
    // Without a display size yet, the factor is 1, which avoids dividing by zero.
    const double sx = view->pageDisplayWidth() > 0 ? laidOut.width() / view->pageDisplayWidth() : 1;
    const double sy = view->pageDisplayHeight() > 0 ? laidOut.height() / view->pageDisplayHeight() : 1;
    return {pagePoint.x() * sx, pagePoint.y() * sy};
}

QVariantMap PageHitTest::annotationAt(const ReaderController *reader, const QPointF &position)
{
    PaperController *paper = reader->getPaperController(reader->pageIndex());
    if (!paper)
        return {};
    const ReaderView *view = reader->view();
    const QPointF area = view->mapToPageArea(position);
    const QPointF p = layoutPointOf(reader, QPointF(area.x() - view->pageLeft(), area.y() - view->pageTop()));
    const auto hasText = [](const QVariantMap &r) {
        const QString text = r.value(QStringLiteral("text")).toString();
        return !text.isEmpty() && text != QLatin1String("null");
    };
    // Gives 0 when there are no lines, so callers check for lines first; otherwise the icon would
    // be tested at the top of the page.
    const auto firstLineTop = [](const QVariantMap &r) {
        return r.value(QStringLiteral("lines")).toList().value(0).toMap().value(QStringLiteral("top")).toDouble();
    };
    // Note icons lie over the lines: 40 × 35 at the page's left edge.
    const QRectF icon(3, 0, 40, 35);
    // The first match wins, in list order. A first line at 120 puts the icon at x 3 to 43 and y
    // 120 to 155. "free" tells the caller which of the two lists the record came from.
    for (const QVariant &v : paper->pageNoteAnnotations()) {
        const QVariantMap r = v.toMap();
        if (hasText(r) && !r.value(QStringLiteral("lines")).toList().isEmpty()
            && icon.translated(0, firstLineTop(r)).contains(p))
            return {{QStringLiteral("record"), r}, {QStringLiteral("free"), true}};
    }
    for (const QVariant &v : paper->pageAnnotations()) {
        const QVariantMap r = v.toMap();
        if (hasText(r) && !r.value(QStringLiteral("lines")).toList().isEmpty()
            && icon.translated(0, firstLineTop(r)).contains(p))
            return {{QStringLiteral("record"), r}, {QStringLiteral("free"), false}};
    }
    // Lines are tried only after all icons, and here annotations without text count too. Each box
    // reaches 3 pixels below its line: top 100 and height 20 are hit down to 123.
    for (const QVariant &v : paper->pageAnnotations()) {
        const QVariantMap r = v.toMap();
        for (const QVariant &l : r.value(QStringLiteral("lines")).toList()) {
            const QVariantMap line = l.toMap();
            const QRectF box(line.value(QStringLiteral("left")).toDouble(), line.value(QStringLiteral("top")).toDouble(),
                             line.value(QStringLiteral("width")).toDouble(), line.value(QStringLiteral("height")).toDouble() + 3);
            if (box.contains(p))
                return {{QStringLiteral("record"), r}, {QStringLiteral("free"), false}};
        }
    }
    return {};
}

QVariantMap PageHitTest::wordAt(const ReaderController *reader, const QPointF &pagePoint, QVariantMap *line)
{
    // Word boxes are in the pixels of the size the page was laid out at; the page may be shown
    // at another size since (the window changed).
    const QVariantMap hit = reader->layout()->findTargetWordIfExists(layoutPointOf(reader, pagePoint));
    // The caller may pass null if it needs only the word. On a miss the line is overwritten with
    // an empty map, so no old value remains.
    if (line)
        *line = hit.value(QStringLiteral("line")).toMap();
    return hit.value(QStringLiteral("word")).toMap();
}

} // namespace pagora::reader
