#pragma once

// Where a laid-out word of the reader's current page shows, in the coordinates of the page
// pointer area ("pagePointer"), through the view's page placement, zoom and pan. Tests read the
// place to press there; nothing is done on the user's behalf.

#include "features/reader/ReaderController.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/view/ReaderView.h"

#include <QPointF>
#include <QVariantMap>

namespace pagora::test {

inline QPointF pointerPointOfWord(const reader::ReaderController *reader, const QVariantMap &word)
{
    const auto *view = reader->view();
    const QSizeF laidOut = reader->layout()->layoutSize(reader->pageIndex());
    const double sx = view->pageDisplayWidth() / laidOut.width();
    const double sy = view->pageDisplayHeight() / laidOut.height();
    const QPointF inPage((word.value(QStringLiteral("left")).toDouble() + word.value(QStringLiteral("width")).toDouble() / 2) * sx,
                         (word.value(QStringLiteral("top")).toDouble() + word.value(QStringLiteral("height")).toDouble() / 2) * sy);
    const QPointF area(view->pageLeft() + inPage.x(), view->pageTop() + inPage.y());
    const QPointF c = view->viewCenter();
    return (area - c) * view->viewScale() + c + view->panOffset();
}

} // namespace pagora::test
