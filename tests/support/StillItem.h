#pragma once

// Waiting for a control to come to rest before a test presses it, in windows whose animations run
// on the wall clock.
//
// Comparing an item's place at two moments is not enough: on a busy machine the window may draw
// no frame between them, and a box that has just been told to rise still sits where it started
// (once below the window's edge, so the press went nowhere). Nor is comparing two frames: two
// frames drawn back to back can fall between two ticks of the animation clock. Here every
// comparison spans some wall time, in which a running animation ticks, and then a frame the
// window has really drawn.

#include <QElapsedTimer>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace pagora::test {

inline QPointF sceneCentreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

inline double effectiveOpacityOf(const QQuickItem *item)
{
    double opacity = 1;
    for (const QQuickItem *i = item; i; i = i->parentItem())
        opacity *= i->opacity();
    return opacity;
}

// Asks the window for a frame and waits until it has been drawn.
inline bool drawOneFrame(QQuickWindow *window, int wallMs)
{
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    return swapped.count() > 0 || swapped.wait(wallMs);
}

// Longer than two ticks of the animation clock (one a frame, some 16 ms).
inline constexpr int kStillStepMs = 40;

// True once the item is shown (visible, mostly opaque), its middle lies inside the window, and
// that middle stayed put over two such steps; false when that does not happen within wallMs.
inline bool waitUntilStill(QQuickWindow *window, QQuickItem *item, int wallMs = 5000)
{
    // An item deleted while the events run (a Loader's old one, say) is never pressed.
    const QPointer<QQuickItem> alive(item);
    if (!window || !item)
        return false;
    QElapsedTimer wall;
    wall.start();
    const QRectF inside(0, 0, window->width(), window->height());
    QPointF last(-1e9, -1e9);
    int stillSteps = 0;
    for (bool first = true; wall.elapsed() < wallMs; first = false) {
        if (!first)
            QTest::qWait(kStillStepMs);
        if (!drawOneFrame(window, int(std::max<qint64>(1, wallMs - wall.elapsed()))))
            return false;
        if (!alive)
            return false;
        const QPointF centre = sceneCentreOf(item);
        const bool shown = item->isVisible() && effectiveOpacityOf(item) > 0.6 && inside.contains(centre);
        stillSteps = shown && centre == last ? stillSteps + 1 : 0;
        last = centre;
        if (stillSteps >= 2)
            return true;
    }
    return false;
}

} // namespace pagora::test
