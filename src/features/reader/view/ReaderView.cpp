/*
 * Fits the current page into the window, keeps zoom and pan within bounds, and turns buttons,
 * wheel turns and keys into page changes. Paging requests pass through setPage, which announces
 * the jump and then runs pageSettled, the same entry used when the gallery reports a page; that
 * step resets the zoom before the page is fitted. Two zoom values run side by side: m_zoomScale
 * feeds the label and the next key step, while m_viewScale drives the drawn transform and the pan
 * limits. Changes to scale, centre or area are followed by clampPan, so the pan offset always
 * suits the current transform.
 */
#include "features/reader/view/ReaderView.h"

#include "core/PersianDigits.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/ReaderController.h"
#include "features/reader/opening/ReaderOpening.h"
#include "features/reader/view/ReaderSelection.h"
#include "features/reader/search/ReaderToolbar.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace pagora::reader {

ReaderView::ReaderView(ReaderController *reader)
    : QObject(reader), m_reader(reader), m_toolbar(new ReaderToolbar(reader))
{
    // With the starting window of 680 by 900 the page area is 680 by 844, so the centre begins at
    // (330, 372).
    m_viewCenter = QPointF(m_windowSize.width() / 2 - 10, pageArea().height() / 2 - 50);
}

// A width set here lasts only until the next calculatePageOffsets, which overwrites it.
void ReaderView::setPageDisplayWidth(double width)
{
    if (qFuzzyCompare(m_pageDisplayWidth, width))
        return;
    m_pageDisplayWidth = width;
    emit pageDisplayChanged();
}

void ReaderView::setPageDisplayHeight(double height)
{
    if (qFuzzyCompare(m_pageDisplayHeight, height))
        return;
    m_pageDisplayHeight = height;
    emit pageDisplayChanged();
}

// A null page or missing size information gives 0, which calculatePageOffsets takes as a page
// without shape. The placement is not recomputed here, so a refit has to follow, as in fitPage.
void ReaderView::setPageImageSize(const records::EbookPageModelPtr &page)
{
    m_pageImageWidth = page && page->info ? page->info->width().value_or(0) : 0;
    m_pageImageHeight = page && page->info ? page->info->height().value_or(0) : 0;
    emit pageDisplayChanged();
}

void ReaderView::setSelectedToolbar(const QString &tool)
{
    if (m_selectedToolbar == tool)
        return;
    qDebug().noquote() << "selectedToolbar:" << tool;
    m_selectedToolbar = tool;
    emit selectedToolbarChanged();
}

void ReaderView::setToolbarPage(int page)
{
    if (m_toolbarPage == page)
        return;
    m_toolbarPage = page;
    emit toolbarPageChanged();
}

void ReaderView::setDeviceHeight(double height)
{
    // A window that is not laid out yet reports no height; the last real one stays.
    if (height <= 0 || qFuzzyCompare(m_deviceHeight, height))
        return;
    m_deviceHeight = height;
    emit deviceHeightChanged();
}

void ReaderView::scrollToPage(int page)
{
    // A negative page counts as page 0; with a height of 900, page 3 starts at 2700.
    const double offset = m_deviceHeight * std::max(0, page);
    // qFuzzyCompare is unreliable when one value is 0, which is the offset of the first page, so
    // both sides are shifted by 1.
    if (qFuzzyCompare(m_scrollOffset + 1, offset + 1))
        return;
    m_scrollOffset = offset;
    emit scrollOffsetChanged();
}

QString ReaderView::zoomLabel() const
{
    // The cast drops the fraction: the fitted zoom of 1.001 reads 100, and one step up, 1.101,
    // reads 110.
    return QStringLiteral("% ") + core::replaceFarsiNumber(QString::number(static_cast<int>(m_zoomScale * 100)));
}

QString ReaderView::persianDigits(const QVariant &value) const
{
    return core::replaceFarsiNumber(value.toString());
}

void ReaderView::setToolbarOpen(bool open)
{
    if (m_toolbarOpen == open)
        return;
    m_toolbarOpen = open;
    emit toolbarOpenChanged();
}

void ReaderView::setMenuTabIndex(int index)
{
    if (m_menuTabIndex == index)
        return;
    m_menuTabIndex = index;
    emit menuTabIndexChanged();
}

QSizeF ReaderView::pageArea() const
{
    return {m_windowSize.width(), std::max(0.0, m_windowSize.height() - kAppBarHeight)};
}

void ReaderView::calculatePageOffsets(double windowWidth, double windowHeight)
{
    // An empty window size is ignored and the last real one stays. The fit below still runs for an
    // unchanged size, because fitPage relies on that after loading a new page's measurements.
    if (windowWidth > 0 && windowHeight > 0 && QSizeF(windowWidth, windowHeight) != m_windowSize) {
        m_windowSize = QSizeF(windowWidth, windowHeight);
        setDeviceHeight(windowHeight);
        emit windowSizeChanged();
    }
    const QSizeF area = pageArea();
    const double w = area.width();
    const double h = area.height();
    m_viewCenter = QPointF(w / 2 - 10, h / 2 - 50);
    // A page without size information has no shape to fit: it is drawn as an empty box.
    const bool sized = m_pageImageWidth > 0 && m_pageImageHeight > 0 && h > 0;
    // Width over height. In an area of 680 by 844 (0.81), a page of 1000 by 1400 (0.71) takes the
    // full height and is about 603 wide, leaving some 38.6 on each side. In an area of 400 by 844
    // (0.47) it takes the full width, is 560 high and leaves a bottom value of 142.
    const double r = sized ? m_pageImageWidth / m_pageImageHeight : 0;
    if (!sized) {
        m_pageDisplayWidth = 0;
        m_pageDisplayHeight = 0;
        m_pageTop = m_pageBottom = m_pageLeft = m_pageRight = 0;
    } else if (w / h > r) {
        m_pageDisplayHeight = h;
        m_pageDisplayWidth = h * r;
        m_pageTop = -2;
        m_pageBottom = 0;
        m_pageLeft = m_pageRight = (w - m_pageDisplayWidth) / 2;
    } else {
        m_pageDisplayWidth = w;
        m_pageDisplayHeight = w / r;
        m_pageTop = 0;
        m_pageBottom = (h - m_pageDisplayHeight) / 2;
        m_pageLeft = m_pageRight = 0;
    }
    // The limits depend on the area and centre just changed, so an older pan offset may now lie
    // outside them.
    clampPan();
    emit pageDisplayChanged();
    emit zoomChanged();
}

void ReaderView::pageResize(double windowWidth, double windowHeight)
{
    calculatePageOffsets(windowWidth, windowHeight);
}

void ReaderView::fitPage(int page)
{
    // An index outside the book keeps the previous page's measurements, but the refit still
    // happens.
    if (page >= 0 && page < m_reader->pagesCount())
        setPageImageSize(m_reader->opening()->pageModel(page));
    calculatePageOffsets(m_windowSize.width(), m_windowSize.height());
}

// Emits nothing itself; zoomByPercent ends in zoom(), which sends zoomChanged for both scales.
void ReaderView::setZoomScale(double scale)
{
    m_zoomScale = scale;
}

void ReaderView::zoomByPercent(double x)
{
    if (!m_reader->selection()->disableGestures()) {
        const QSizeF area = pageArea();
        m_viewCenter = QPointF(area.width() / 2 - 10, area.height() / 2 - 50);
        if (m_zoomScale > maxZoom() || x > maxZoom()) {
            setZoomScale(maxZoom());
        } else if (m_zoomScale < minZoom() || x < minZoom()) {
            // One step down from the fitted 1.001 asks for 0.901: the zoom value becomes 1 and the
            // pan is dropped, while zoom() below still shrinks the view to 0.901.
            if (m_zoomScale < minZoom() + 0.01) {
                setZoomScale(minZoom());
                m_panOffset = {};
            } else {
                const double d = (m_zoomScale + (100 * x - 100)) / 100 / 4;
                setZoomScale(m_zoomScale + d > 1 ? m_zoomScale + d : kFittedZoom);
            }
        } else {
            setZoomScale(x);
        }
    }
    zoom(x);
}

void ReaderView::zoom(double x)
{
    // The view follows the asked factor, a step below the fitted page at the bottom, but never
    // beyond the largest zoom.
    m_viewScale = std::clamp(x, 0.9, maxZoom());
    clampPan();
    emit zoomChanged();
}

void ReaderView::keyboardPressed(const QString &key)
{
    if (m_reader->annotations()->annotationBoxExpanded())
        return;
    if (key == QLatin1String("+"))
        zoomByPercent(m_zoomScale + 0.1);
    else if (key == QLatin1String("-"))
        zoomByPercent(m_zoomScale - 0.1);
}

void ReaderView::resetZoom()
{
    m_zoomScale = kFittedZoom;
    m_viewScale = 1.0;
    m_panOffset = {};
    emit zoomChanged();
}

void ReaderView::clampPan()
{
    const QSizeF area = pageArea();
    // At a scale of 1 or less this is 0, so all four limits collapse and the pan returns to zero.
    const double grow = std::max(0.0, m_viewScale - 1);
    // The zoomed area may move only as far as its edges stay outside the view.
    const double minX = -(area.width() - m_viewCenter.x()) * grow;
    // Left edge: (0 − centre) × scale + centre + pan must not exceed 0, so pan is at most centre ×
    // (scale − 1). With a width of 680, a centre of 330 and a scale of 2, x may run from -350 to
    // 330.
    const double maxX = m_viewCenter.x() * grow;
    const double minY = -(area.height() - m_viewCenter.y()) * grow;
    const double maxY = m_viewCenter.y() * grow;
    m_panOffset = QPointF(std::clamp(m_panOffset.x(), std::min(minX, maxX), std::max(minX, maxX)),
                          std::clamp(m_panOffset.y(), std::min(minY, maxY), std::max(minY, maxY)));
}

void ReaderView::panBy(double dx, double dy)
{
    if (m_viewScale <= 1.0)
        return;
    // The offset is added after scaling, so screen pixels go in undivided.
    m_panOffset += QPointF(dx, dy);
    clampPan();
    emit zoomChanged();
}

QPointF ReaderView::mapToPageArea(const QPointF &galleryPoint) const
{
    const double s = m_viewScale > 0 ? m_viewScale : 1.0;
    // At scale 2 with centre x 330 and no pan, gallery x 0 shows page area x 165.
    return (galleryPoint - m_viewCenter - m_panOffset) / s + m_viewCenter;
}

void ReaderView::setPage(int page)
{
    const int count = m_reader->pagesCount();
    // This check lets goNext and goPrev pass an index beyond either end: nothing happens there.
    if (page < 0 || page >= count)
        return;
    setToolbarPage(page);
    emit jumpToPage(page);
    pageSettled(page);
}

void ReaderView::goNext()
{
    setPage(m_reader->pageIndex() + 1);
}

void ReaderView::goPrev()
{
    setPage(m_reader->pageIndex() - 1);
}

// Counts from the toolbar's page, which setPage updates at once, so quick wheel turns build on
// each other.
void ReaderView::onScrollEventForPage(double dy)
{
    if (dy > 0 && m_toolbarPage + 1 < m_reader->pagesCount())
        setPage(m_toolbarPage + 1);
    else if (dy < 0 && m_toolbarPage > 0)
        setPage(m_toolbarPage - 1);
}

bool ReaderView::pagingKeyPressed(int key)
{
    const int last = m_reader->pagesCount() - 1;
    switch (key) {
    // The paging buttons point up for the previous page and down for the next: the arrow keys
    // of the same direction do the same.
    case Qt::Key_Left:
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        // Clamping means that a press on the last page settles that page again, resetting its
        // zoom. In an empty book the target is -1, which setPage refuses, yet the key still counts
        // as handled.
        setPage(std::min(last, m_reader->pageIndex() + 1));
        return true;
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        setPage(std::max(0, m_reader->pageIndex() - 1));
        return true;
    case Qt::Key_Home:
        setPage(0);
        return true;
    case Qt::Key_End:
        setPage(last);
        return true;
    default:
        return false;
    }
}

void ReaderView::pageSettled(int page)
{
    if (page < 0 || page >= m_reader->pagesCount())
        return;
    // Must precede the fit: clampPan would otherwise work with the previous page's scale.
    resetZoom();
    setToolbarPage(page);
    // A new page goes to the controller; settling on the current one only refits it.
    if (page != m_reader->pageIndex())
        m_reader->onPageChanged(page);
    else
        fitPage(page);
}

void ReaderView::darkPage()
{
    m_isDarkPage = !m_isDarkPage;
    emit isDarkPageChanged();
}

} // namespace pagora::reader
