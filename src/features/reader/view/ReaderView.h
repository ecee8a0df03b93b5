#pragma once

#include "records/EbookPageModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointF>
#include <QSizeF>
#include <QString>

namespace pagora::reader {

class ReaderController;
class ReaderToolbar;

// The page view's state: the window the reader is shown in, the placement of the fitted page,
// zoom and pan, paging, the dark page mode and which tool or menu is open. The screen draws from
// these values and reports the window size and the gallery's settled page back.
//
// The page area is the window less the reader's app bar. A point p of the unzoomed page area is
// shown at (p − viewCenter) × viewScale + viewCenter + panOffset; `mapToPageArea` undoes exactly
// that, so hit-testing and drawing share one transform.
class ReaderView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader route")
    Q_PROPERTY(double pageDisplayWidth READ pageDisplayWidth WRITE setPageDisplayWidth NOTIFY pageDisplayChanged)
    Q_PROPERTY(double pageDisplayHeight READ pageDisplayHeight WRITE setPageDisplayHeight NOTIFY pageDisplayChanged)
    Q_PROPERTY(double pageImageWidth READ pageImageWidth NOTIFY pageDisplayChanged)
    Q_PROPERTY(double pageImageHeight READ pageImageHeight NOTIFY pageDisplayChanged)
    Q_PROPERTY(double pageLeft READ pageLeft NOTIFY pageDisplayChanged)
    Q_PROPERTY(double pageTop READ pageTop NOTIFY pageDisplayChanged)
    Q_PROPERTY(double pageRight READ pageRight NOTIFY pageDisplayChanged)
    Q_PROPERTY(double pageBottom READ pageBottom NOTIFY pageDisplayChanged)
    Q_PROPERTY(QString selectedToolbar READ selectedToolbar WRITE setSelectedToolbar NOTIFY selectedToolbarChanged)
    Q_PROPERTY(int toolbarPage READ toolbarPage WRITE setToolbarPage NOTIFY toolbarPageChanged)
    // Height of the reader's window in logical pixels; the screen binds it to its window.
    Q_PROPERTY(double deviceHeight READ deviceHeight WRITE setDeviceHeight NOTIFY deviceHeightChanged)
    // Where the stacked page list starts: page p lies at p × deviceHeight.
    Q_PROPERTY(double scrollOffset READ scrollOffset NOTIFY scrollOffsetChanged)
    Q_PROPERTY(double windowWidth READ windowWidth NOTIFY windowSizeChanged)
    Q_PROPERTY(double windowHeight READ windowHeight NOTIFY windowSizeChanged)
    Q_PROPERTY(bool wideLayout READ wideLayout NOTIFY windowSizeChanged)
    Q_PROPERTY(double zoomScale READ zoomScale NOTIFY zoomChanged)
    Q_PROPERTY(double viewScale READ viewScale NOTIFY zoomChanged)
    Q_PROPERTY(QPointF viewCenter READ viewCenter NOTIFY zoomChanged)
    Q_PROPERTY(QPointF panOffset READ panOffset NOTIFY zoomChanged)
    Q_PROPERTY(double maxZoom READ maxZoom CONSTANT)
    Q_PROPERTY(double minZoom READ minZoom CONSTANT)
    // "% " and the zoom in Persian digits, as the zoom strip shows it.
    Q_PROPERTY(QString zoomLabel READ zoomLabel NOTIFY zoomChanged)
    Q_PROPERTY(bool isDarkPage READ isDarkPage NOTIFY isDarkPageChanged)
    Q_PROPERTY(bool toolbarOpen READ toolbarOpen WRITE setToolbarOpen NOTIFY toolbarOpenChanged)
    Q_PROPERTY(int menuTabIndex READ menuTabIndex WRITE setMenuTabIndex NOTIFY menuTabIndexChanged)
    Q_PROPERTY(pagora::reader::ReaderToolbar *toolbar READ toolbar CONSTANT)
    Q_MOC_INCLUDE("features/reader/search/ReaderToolbar.h")

public:
    static constexpr double kAppBarHeight = 56;
    static constexpr double kWideAbove = 650;
    static constexpr double kFittedZoom = 1.001;

    explicit ReaderView(ReaderController *reader);

    ReaderToolbar *toolbar() const { return m_toolbar; }

    double pageDisplayWidth() const { return m_pageDisplayWidth; }
    void setPageDisplayWidth(double width);
    double pageDisplayHeight() const { return m_pageDisplayHeight; }
    void setPageDisplayHeight(double height);
    double pageImageWidth() const { return m_pageImageWidth; }
    double pageImageHeight() const { return m_pageImageHeight; }
    double pageLeft() const { return m_pageLeft; }
    double pageTop() const { return m_pageTop; }
    double pageRight() const { return m_pageRight; }
    double pageBottom() const { return m_pageBottom; }
    void setPageImageSize(const records::EbookPageModelPtr &page);
    QString selectedToolbar() const { return m_selectedToolbar; }
    Q_INVOKABLE void setSelectedToolbar(const QString &tool);
    int toolbarPage() const { return m_toolbarPage; }
    Q_INVOKABLE void setToolbarPage(int page);
    double deviceHeight() const { return m_deviceHeight; }
    void setDeviceHeight(double height);
    double scrollOffset() const { return m_scrollOffset; }
    // Places the page list at the given page.
    void scrollToPage(int page);

    double windowWidth() const { return m_windowSize.width(); }
    double windowHeight() const { return m_windowSize.height(); }
    bool wideLayout() const { return m_windowSize.width() > kWideAbove; }
    double zoomScale() const { return m_zoomScale; }
    double viewScale() const { return m_viewScale; }
    QPointF viewCenter() const { return m_viewCenter; }
    QPointF panOffset() const { return m_panOffset; }
    double maxZoom() const { return 5.0; }
    double minZoom() const { return 1.0; }
    QString zoomLabel() const;
    // Digits as the reader shows them (Persian).
    Q_INVOKABLE QString persianDigits(const QVariant &value) const;
    bool isDarkPage() const { return m_isDarkPage; }
    bool toolbarOpen() const { return m_toolbarOpen; }
    Q_INVOKABLE void setToolbarOpen(bool open);
    int menuTabIndex() const { return m_menuTabIndex; }
    void setMenuTabIndex(int index);

    // Fits the current page into a window of this size (the page area is the window less the
    // app bar): as tall as the area when the area is relatively wider than the page, centred
    // horizontally; else as wide as the area, hanging from its top.
    Q_INVOKABLE void calculatePageOffsets(double windowWidth, double windowHeight);
    Q_INVOKABLE void pageResize(double windowWidth, double windowHeight);
    // Re-reads the page's size and refits it into the last known window.
    void fitPage(int page);

    // Zoom as the strip's buttons and the keys ask for it (x = 1 is the fitted page).
    Q_INVOKABLE void zoomByPercent(double x);
    // Sets the zoomable view's scale only.
    Q_INVOKABLE void zoom(double x);
    // "+" or "-"; ignored while the annotation box's note field is open.
    Q_INVOKABLE void keyboardPressed(const QString &key);
    void resetZoom();
    // Moves a zoomed page by a pointer drag (pixels on screen); the page never leaves the view.
    Q_INVOKABLE void panBy(double dx, double dy);
    // The point of the unzoomed page area shown at this point of the gallery.
    Q_INVOKABLE QPointF mapToPageArea(const QPointF &galleryPoint) const;

    // Paging. setPage jumps the gallery and makes the page current.
    Q_INVOKABLE void setPage(int page);
    Q_INVOKABLE void goNext();
    Q_INVOKABLE void goPrev();
    // A wheel turn: towards the reader (dy > 0) the next page, away the previous one.
    Q_INVOKABLE void onScrollEventForPage(double dy);
    // Desktop paging keys in the book's reading direction (right to left: Left is forward).
    Q_INVOKABLE bool pagingKeyPressed(int key);
    // The gallery came to rest on this page (after a swipe or a jump).
    Q_INVOKABLE void pageSettled(int page);
    Q_INVOKABLE void darkPage();

signals:
    void pageDisplayChanged();
    void selectedToolbarChanged();
    void toolbarPageChanged();
    void deviceHeightChanged();
    void scrollOffsetChanged();
    void windowSizeChanged();
    void zoomChanged();
    void isDarkPageChanged();
    void toolbarOpenChanged();
    void menuTabIndexChanged();
    // The page view should show this page (a jump from paging, contents or a search result).
    void jumpToPage(int page);

private:
    void setZoomScale(double scale);
    void clampPan();
    QSizeF pageArea() const;

    ReaderController *m_reader;
    ReaderToolbar *m_toolbar;
    double m_pageDisplayWidth = 600;
    double m_pageDisplayHeight = 848;
    double m_pageImageWidth = 1;
    double m_pageImageHeight = 1;
    double m_pageLeft = 0;
    double m_pageTop = 0;
    double m_pageRight = 0;
    double m_pageBottom = 0;
    QString m_selectedToolbar;
    int m_toolbarPage = 0;
    // The window's start height until the screen reports its own.
    double m_deviceHeight = 900;
    double m_scrollOffset = 0;
    QSizeF m_windowSize{680, 900};
    double m_zoomScale = kFittedZoom;
    double m_viewScale = 1.0;
    QPointF m_viewCenter;
    QPointF m_panOffset;
    bool m_isDarkPage = false;
    bool m_toolbarOpen = false;
    int m_menuTabIndex = 0;
};

} // namespace pagora::reader
