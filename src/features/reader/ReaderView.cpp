/*
 * Keeps the geometry and tool state of the page view and signals changes to it. Sizes come in from
 * the screen and from page records, and scrollToPage turns a page number into an offset using the
 * window height stored at that moment.
 */
#include "features/reader/ReaderView.h"

#include "features/reader/ReaderController.h"

#include <algorithm>

namespace pagora::reader {

ReaderView::ReaderView(ReaderController *reader) : QObject(reader), m_reader(reader) {}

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

void ReaderView::setPageImageSize(const records::EbookPageModelPtr &page)
{
    // A missing page, info or dimension gives 0. The signal goes out even for an unchanged size.
    m_pageImageWidth = page && page->info ? page->info->width().value_or(0) : 0;
    m_pageImageHeight = page && page->info ? page->info->height().value_or(0) : 0;
    emit pageDisplayChanged();
}

void ReaderView::setSelectedToolbar(const QString &tool)
{
    if (m_selectedToolbar == tool)
        return;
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
    // Negative pages count as page 0. With a height of 900, page 2 starts at 1800.
    const double offset = m_deviceHeight * std::max(0, page);
    // qFuzzyCompare is unreliable when one side is 0, as at page 0, so both sides are shifted by
    // 1.
    if (qFuzzyCompare(m_scrollOffset + 1, offset + 1))
        return;
    m_scrollOffset = offset;
    emit scrollOffsetChanged();
}

void ReaderView::fitPage(int page)
{
    Q_UNUSED(page);
}

void ReaderView::resetZoom() {}

} // namespace pagora::reader
