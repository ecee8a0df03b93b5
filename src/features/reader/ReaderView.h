#pragma once

#include "records/EbookPageModel.h"

#include <QObject>
#include <QString>

namespace pagora::reader {

class ReaderController;

// The page view's state that the reader core reads: the displayed page size, the selected tool
// and the page shown by the paging controls. The reader screen drives the rest.
class ReaderView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double pageDisplayWidth READ pageDisplayWidth WRITE setPageDisplayWidth NOTIFY pageDisplayChanged)
    Q_PROPERTY(double pageDisplayHeight READ pageDisplayHeight WRITE setPageDisplayHeight NOTIFY pageDisplayChanged)
    Q_PROPERTY(double pageImageWidth READ pageImageWidth NOTIFY pageDisplayChanged)
    Q_PROPERTY(double pageImageHeight READ pageImageHeight NOTIFY pageDisplayChanged)
    Q_PROPERTY(QString selectedToolbar READ selectedToolbar WRITE setSelectedToolbar NOTIFY selectedToolbarChanged)
    Q_PROPERTY(int toolbarPage READ toolbarPage WRITE setToolbarPage NOTIFY toolbarPageChanged)
    // Height of the reader's window in logical pixels; the screen binds it to its window.
    Q_PROPERTY(double deviceHeight READ deviceHeight WRITE setDeviceHeight NOTIFY deviceHeightChanged)
    // Where the stacked page list starts: page p lies at p × deviceHeight.
    Q_PROPERTY(double scrollOffset READ scrollOffset NOTIFY scrollOffsetChanged)

public:
    explicit ReaderView(ReaderController *reader);

    double pageDisplayWidth() const { return m_pageDisplayWidth; }
    void setPageDisplayWidth(double width);
    double pageDisplayHeight() const { return m_pageDisplayHeight; }
    void setPageDisplayHeight(double height);
    double pageImageWidth() const { return m_pageImageWidth; }
    double pageImageHeight() const { return m_pageImageHeight; }
    void setPageImageSize(const records::EbookPageModelPtr &page);
    QString selectedToolbar() const { return m_selectedToolbar; }
    void setSelectedToolbar(const QString &tool);
    int toolbarPage() const { return m_toolbarPage; }
    void setToolbarPage(int page);
    double deviceHeight() const { return m_deviceHeight; }
    void setDeviceHeight(double height);
    double scrollOffset() const { return m_scrollOffset; }
    // Places the page list at the given page.
    void scrollToPage(int page);

    void fitPage(int page);
    void resetZoom();

signals:
    void pageDisplayChanged();
    void selectedToolbarChanged();
    void toolbarPageChanged();
    void deviceHeightChanged();
    void scrollOffsetChanged();
    // The page view should show this page (a jump from contents or a search result).
    void jumpToPage(int page);

private:
    ReaderController *m_reader;
    double m_pageDisplayWidth = 600;
    double m_pageDisplayHeight = 848;
    double m_pageImageWidth = 0;
    double m_pageImageHeight = 0;
    QString m_selectedToolbar;
    int m_toolbarPage = 0;
    // The window's start height until the screen reports its own.
    double m_deviceHeight = 900;
    double m_scrollOffset = 0;
};

} // namespace pagora::reader
