#pragma once

#include "core/annotation/AnnotationLine.h"
#include "records/AnnotaionModel.h"

#include <QFuture>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace pagora::reader {

class ReaderController;

// A book's highlights, underlines, notes and bookmarks: loaded from the local copy or the service,
// kept per page, drawn over the laid-out lines, and changed locally first, then on the service.
// Annotations are held in their JSON form (the keys of AnnotaionModel).
class ReaderAnnotations : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader route")
    Q_PROPERTY(QVariantList allAnnotations READ allAnnotations NOTIFY allAnnotationsChanged)
    Q_PROPERTY(bool updatingAnnotation READ updatingAnnotation NOTIFY updatingAnnotationChanged)
    Q_PROPERTY(bool showUpdatedButtons READ showUpdatedButtons NOTIFY showUpdatedButtonsChanged)
    Q_PROPERTY(bool annotationDataIsNew READ annotationDataIsNew NOTIFY annotationDataIsNewChanged)
    // The boxes' data: set as a box's interaction state is entered, emptied as it is left.
    Q_PROPERTY(QVariantMap annotationBoxData READ annotationBoxData NOTIFY annotationBoxDataChanged)
    Q_PROPERTY(QVariantMap annotationBoxDataText READ annotationBoxDataText NOTIFY annotationBoxDataTextChanged)
    Q_PROPERTY(QString annotationBoxText READ annotationBoxText NOTIFY annotationBoxTextChanged)
    Q_PROPERTY(QString justText READ justText NOTIFY justTextChanged)
    Q_PROPERTY(bool annotationBoxExpanded READ annotationBoxExpanded NOTIFY annotationBoxExpandedChanged)

public:
    explicit ReaderAnnotations(ReaderController *reader);

    QVariantList allAnnotations() const { return m_allAnnotations; }
    QMap<int, QVariantList> pagedAnnotations() const { return m_pagedAnnotations; }
    bool updatingAnnotation() const { return m_updatingAnnotation; }
    bool showUpdatedButtons() const { return m_showUpdatedButtons; }
    bool annotationDataIsNew() const { return m_annotationDataIsNew; }
    QVariantMap annotationBoxData() const { return m_annotationBoxData; }
    void setAnnotationBoxData(const QVariantMap &data);
    QVariantMap annotationBoxDataText() const { return m_annotationBoxDataText; }
    void setAnnotationBoxDataText(const QVariantMap &data);
    QString annotationBoxText() const { return m_annotationBoxText; }
    QString justText() const { return m_justText; }
    bool annotationBoxExpanded() const { return m_annotationBoxExpanded; }
    // Service requests and store steps in flight, the sync's included (tests wait on this).
    int pendingRequests() const;
    // Local copy writes in flight.
    int pendingWrites() const;

    void getBookAllAnnotations();
    void createPagedAnnotations(const QVariantList &list);
    void createAnnotationsDataForPage(int page);
    std::optional<QVariantMap> createLineForAnn(const QVariantMap &annotation, int page) const;

    // The annotation a finished selection makes (start and end word maps), in the selection's
    // colour and type; empty without an end word.
    QVariantMap selectionData(const QVariantMap &startWord, const QVariantMap &endWord) const;
    // Builds annotationBoxData from a finished selection, and saves it at once when a highlight
    // colour is chosen.
    Q_INVOKABLE void highlight(const QVariantMap &startWord, const QVariantMap &endWord);
    // Saves what the annotation box holds (and the box no longer holds it).
    Q_INVOKABLE void addAnnotation();
    // Saves a new highlight, underline or bookmark; the box is not touched.
    void addAnnotationOf(QVariantMap data);
    Q_INVOKABLE void updateAnnotation();
    // done(true) when the service confirmed (or in a preview).
    void removeAnnotation(std::function<void(bool)> done = {});
    // The same for the annotation named by data's token (a bookmark, a note), the box untouched.
    void removeAnnotationOf(QVariantMap data, std::function<void(bool)> done = {});
    Q_INVOKABLE void removeAnnotationFromBox() { removeAnnotation(); }
    Q_INVOKABLE void AnnotationTexts();
    Q_INVOKABLE void addAnnotationTexts();
    Q_INVOKABLE void updateAnnotationTexts();
    Q_INVOKABLE void updateAnnotationText(const QString &text);
    Q_INVOKABLE void updateAnnotationJustText(const QString &text);
    Q_INVOKABLE void openAnnotationTextBoxToggle();

    // Writes the local copy "allAnnotations-" + token.
    void setBookAnnotationsMap();

    static QString colorText(quint32 argb);
    // A highlight or underline (the annotations the annotation box edits).
    static bool isMark(const QVariantMap &annotation);
    // The annotation of that token as it is held now; nullopt for an empty or unknown token.
    std::optional<QVariantMap> storedAnnotation(const QString &token) const;
    // The page's bookmark, also while it waits for the service.
    std::optional<QVariantMap> bookmarkOnPage(int page) const;
    void setDataIsNew(bool isNew);
    void setShowUpdatedButtons(bool show);

signals:
    void allAnnotationsChanged();
    void updatingAnnotationChanged();
    void showUpdatedButtonsChanged();
    void annotationDataIsNewChanged();
    void annotationBoxDataChanged();
    void annotationBoxDataTextChanged();
    void annotationBoxTextChanged();
    void justTextChanged();
    void annotationBoxExpandedChanged();
    void annotationsLoaded();
    void requestsSettled();

private:
    void setUpdating(bool updating);
    // The sync's answer for an add: the annotation known as id now has the service's token.
    void onConfirmed(const QString &bookToken, const QString &id, const QVariantMap &confirmed);
    // The sync gave up an add the service refused for good: it goes from the page too.
    void onRefused(const QString &bookToken, const QString &id);
    // The sync put back an annotation whose change or removal the service refused for good.
    void onRestored(const QString &bookToken, const QVariantMap &annotation);
    QVariantList withMeanwhile(const QVariantList &loaded, const QVariantList &pendingAdds) const;
    records::AnnotaionModel modelOf(const QVariantMap &annotation) const;
    // Writes the local copy (once it may be written) together with op in the pending list.
    QFuture<bool> saveWith(std::optional<QVariantMap> op);
    // The end of an update of a stored annotation: the page and the book hold data, and the change
    // from before goes to the pending list.
    void storeUpdate(int page, const QString &token, const QVariantMap &data, const QVariantMap &before);
    // After a highlight, underline or note is saved: a plain selection's new mark opens in its box,
    // otherwise the page stays in selection mode.
    void showSaved(int page, const QString &token, bool note);
    QString newTemporaryToken() const;
    QList<core::AnnotationLine> linesOf(int page) const;
    std::optional<QVariantMap> findInAll(const QString &token) const;
    // An annotation's own page; the shown page when it has none.
    int pageOf(const QVariantMap &annotation) const;
    bool replaceInAll(const QString &token, const QVariantMap &data, bool keepTimes);
    bool replaceInPage(int page, const QString &token, const QVariantMap &data, bool keepTimes);
    void removeEverywhere(int page, const QString &token);
    void requestStarted();
    void requestFinished();

    ReaderController *m_reader;
    QVariantList m_allAnnotations;
    QMap<int, QVariantList> m_pagedAnnotations;
    bool m_updatingAnnotation = false;
    bool m_showUpdatedButtons = false;
    bool m_annotationDataIsNew = false;
    QVariantMap m_annotationBoxData;
    QVariantMap m_annotationBoxDataText;
    QString m_annotationBoxText;
    QString m_justText;
    bool m_annotationBoxExpanded = false;
    int m_pendingRequests = 0;
    // The local copy is written only after it was read (or fetched) in this opening.
    bool m_copyWritable = false;
    // Each annotation as last read from the local copy, kept should it stop decoding strictly.
    QHash<QString, records::AnnotaionModel> m_stored;
};

} // namespace pagora::reader
