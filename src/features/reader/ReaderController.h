#pragma once

#include "features/reader/opening/EbookUsecase.h"
#include "features/reader/annotations/ReaderAnnotationExport.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/view/PaperController.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/opening/ReaderOpening.h"
#include "features/reader/search/ReaderSearch.h"
#include "features/reader/view/ReaderSelection.h"
#include "features/reader/view/ReaderView.h"
#include "shell/Controller.h"

#include <QJsonObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>

namespace pagora::reader {

class ReaderAccount;
class ReaderStore;

// The reader screen's controller: one per opening of "/Reader". It is a façade over parts that
// each own their state — opening and pages, layout, annotations, search and bookmarks, selection
// and tools, view and zoom — and keeps the operation names the rest of the product uses.
class ReaderController : public pagora::shell::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader route")
    Q_PROPERTY(pagora::reader::ReaderOpening *opening READ opening CONSTANT)
    Q_PROPERTY(pagora::reader::ReaderLayout *layout READ layout CONSTANT)
    Q_PROPERTY(pagora::reader::ReaderAnnotations *annotations READ annotations CONSTANT)
    Q_PROPERTY(pagora::reader::ReaderSearch *search READ search CONSTANT)
    Q_PROPERTY(pagora::reader::ReaderSelection *selection READ selection CONSTANT)
    Q_PROPERTY(pagora::reader::ReaderView *view READ view CONSTANT)
    Q_PROPERTY(pagora::reader::ReaderAnnotationExport *annotationExport READ annotationExport CONSTANT)

public:
    explicit ReaderController(QObject *parent = nullptr);
    ~ReaderController() override;

    ReaderOpening *opening() const { return m_opening; }
    ReaderLayout *layout() const { return m_layout; }
    ReaderAnnotations *annotations() const { return m_annotations; }
    ReaderSearch *search() const { return m_search; }
    ReaderSelection *selection() const { return m_selection; }
    ReaderView *view() const { return m_view; }
    ReaderAnnotationExport *annotationExport() const { return m_export; }

    // Services the parts share.
    EbookUsecase &ebookUsecase() { return m_ebookUsecase; }
    void setEbookUsecase(EbookUsecase usecase) { m_ebookUsecase = std::move(usecase); }
    ReaderStore *store() const;
    ReaderAccount *account() const;

    // The route's arguments; read from the navigator in onReady when not given before.
    void setRouteArguments(const QVariantMap &arguments) { m_routeArguments = arguments; }
    QVariantMap routeArguments() const { return m_routeArguments; }

    void onInit() override;
    void onReady() override;
    void onClose() override;
    // The reader is left (route removed or application quitting): records "reader_screen_out"
    // with the reading time and closes the book's collections. Runs once per opening.
    Q_INVOKABLE void onReaderCloseEvent();
    // Height of the reader's window (logical pixels); pages are stacked this far apart.
    Q_INVOKABLE double getDeviceheight() const;

    // Opening and pages.
    Q_INVOKABLE void onPageChanged(int page);
    void landOnCurrentPage(int page);
    void loadCurrentPage(int page, PaperController *paper);
    void handleGetPrevAndNextPapers(int page);
    void loadPage(int page, int libraryIndex, bool layOut, std::function<void(records::EbookPageModelPtr)> done);
    void setPageDataInCacheOnlyIf(const QString &bookToken, int page, PaperController *paper);
    Q_INVOKABLE pagora::reader::PaperController *getPaperController(int page) const;
    QString getSelectedBookToken() const;

    // Layout.
    void runHeavyShit(int page, records::EbookPageModelPtr pageModel,
                      std::function<void(records::EbookPageModelPtr)> done);

    // Annotations, search and bookmarks (forwarded to their parts).
    void getBookAllAnnotations();
    void createAnnotationsDataForPage(int page);
    Q_INVOKABLE void setBookmark(int page, bool on);
    void setBookMark(int page);
    void setHighlightsOnPage(int page);
    void letsSearch(int page);
    Q_INVOKABLE void setSearchText(const QString &text);

    // Facts the parts ask of each other.
    bool isPreview() const;
    QString bookToken() const;
    int pageIndex() const;
    int pagesCount() const;
    records::EbookModelPtr currentEbook() const;
    bool isConnected() const;

private:
    ReaderOpening *m_opening;
    ReaderLayout *m_layout;
    ReaderAnnotations *m_annotations;
    ReaderSearch *m_search;
    ReaderSelection *m_selection;
    ReaderView *m_view;
    ReaderAnnotationExport *m_export;
    EbookUsecase m_ebookUsecase;
    QVariantMap m_routeArguments;
    bool m_routeArgumentsGiven = false;
    bool m_closeEventSent = false;
};

} // namespace pagora::reader
