/*
 * Declares the state of one page that QML reads and the calls that change it. QML gets read-only
 * properties and, apart from setBookmark, changes nothing itself; the C++ side starts the page
 * with initPage and reports downloads through the sink. Image and data have separate statuses, so
 * lines can be there before the image and the other way round. Callbacks finish much of the work
 * later, so a status read right after a call may still be the old one.
 */
#pragma once

#include "records/EbookModel.h"
#include "shell/Controller.h"
#include "shell/PageImageFetcher.h"

#include <QByteArray>
#include <QPointer>
#include <QVariantList>

namespace pagora::reader {

class ReaderController;

// One page of the open book: its image (bytes and loading state), its laid-out lines and the
// drawing data of its annotations. Registered under the tag "page-" + index.
class PaperController : public pagora::shell::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader route")
    Q_PROPERTY(int page READ page CONSTANT)
    Q_PROPERTY(QString imagePath READ imagePath NOTIFY imagePathChanged)
    Q_PROPERTY(QString imageStatus READ imageStatus NOTIFY imageStatusChanged)
    Q_PROPERTY(int process READ process NOTIFY processChanged)
    Q_PROPERTY(QString imagePathSafeReady READ imagePathSafeReady NOTIFY imagePathSafeReadyChanged)
    Q_PROPERTY(QString dataStatus READ dataStatus NOTIFY dataStatusChanged)
    Q_PROPERTY(QVariantList paragraphs READ paragraphs NOTIFY paragraphsChanged)
    Q_PROPERTY(bool bookmarked READ bookmarked NOTIFY bookmarkedChanged)
    Q_PROPERTY(QVariantList pageAnnotations READ pageAnnotations NOTIFY pageAnnotationsChanged)
    Q_PROPERTY(QVariantList pageNoteAnnotations READ pageNoteAnnotations NOTIFY pageNoteAnnotationsChanged)
    Q_PROPERTY(QVariantList selectedWords READ selectedWords NOTIFY selectedWordsChanged)
    Q_PROPERTY(int retries READ retries NOTIFY processChanged)

public:
    PaperController(ReaderController *reader, int page, QObject *parent = nullptr);

    int page() const { return m_page; }
    QString imagePath() const { return m_imagePath; }
    QString imageStatus() const { return m_imageStatus; }
    int process() const { return m_process; }
    QByteArray imageBytes() const { return m_imageBytes; }
    // Sends no signal and leaves the status alone; setImageInCache is what announces the image
    // afterwards.
    void setImageBytes(const QByteArray &bytes) { m_imageBytes = bytes; }
    QString imagePathSafeReady() const { return m_imagePathSafeReady; }
    QString dataStatus() const { return m_dataStatus; }
    void setDataStatus(const QString &status);
    QVariantList paragraphs() const { return m_paragraphs; }
    void setParagraphs(const QVariantList &paragraphs);
    bool bookmarked() const { return m_bookmarked; }
    QVariantList pageAnnotations() const { return m_pageAnnotations; }
    QVariantList pageNoteAnnotations() const { return m_pageNoteAnnotations; }
    QVariantList selectedWords() const { return m_selectedWords; }
    int retries() const { return m_retries; }
    ReaderController *reader() const { return m_reader; }

    // Start-up of the page. `then` runs once the state is reset (after the next frame).
    void init(const QString &imagePath, records::EbookModelPtr ebook, std::function<void()> then = {});
    // `page` is compared with the page's own number, and the heavier work for the current page
    // runs only if they are equal.
    void initPage(const QString &imagePath, records::EbookModelPtr ebook, int libraryIndex, bool isCurrent, int page,
                  bool isPreview);
    // layOut has no effect here, nor in setProcess; setFail merely hands it on to this method.
    void startUp(bool isCurrent, bool layOut, int libraryIndex, bool isPreview, int page);

    void setImageInCache(const QByteArray &bytes, const QString &bookToken);
    void startImageDownload(ReaderController *reader);
    void setProcess(ReaderController *reader, bool layOut);
    void setDownloadedStatus(const QString &status, int page);
    void setDownloadedStatusOnly(const QString &status, int page);
    // Tries again until the retries are used up, then marks the image failed.
    void setFail(ReaderController *reader, bool layOut);
    // Marks the image failed without trying again. The number passed is not used; the page acts on
    // itself.
    void setFailPage(int page);

    Q_INVOKABLE void setBookmark(bool on);
    // This and the next setter replace the whole list and signal each time, even for an equal
    // list.
    void setStructuredAnnotations(const QVariantList &list);
    void setStructuredAnnotationsText(const QVariantList &list);
    void addToAnnotationVisual(const QVariantMap &data);
    // Passing nullopt removes the drawing; a map changes only the keys it holds.
    void updateAnnotationVisual(const QString &token, const std::optional<QVariantMap> &data);
    void addToAnnotationTextVisual(const QVariantMap &data);
    void updateAnnotationTextVisual(const QString &token, const std::optional<QVariantMap> &data);
    // The drawing data of the page's annotation (or, with note, of its note) with that token.
    std::optional<QVariantMap> drawingOf(const QString &token, bool note) const;
    void addWordModel(const QVariantMap &word);
    void removeWordModel(const QVariantMap &word);
    void clearSelectedWords();
    // The view shows the image from its location once it is ready.
    void markImageReady() { setImagePathSafeReady(m_imagePath); }

signals:
    void imagePathChanged();
    void imageStatusChanged();
    void processChanged();
    void imagePathSafeReadyChanged();
    void dataStatusChanged();
    void paragraphsChanged();
    void bookmarkedChanged();
    void pageAnnotationsChanged();
    void pageNoteAnnotationsChanged();
    void selectedWordsChanged();

private:
    // How the single-page fetch reports back to this page.
    shell::PageImageSink imageSink(ReaderController *reader);
    // Private, so other classes move the image status through the calls above, which set the
    // progress and bytes that belong to it.
    void setImageStatus(const QString &status);
    void setProcessValue(int process);
    void setImagePathSafeReady(const QString &value);
    void continueWithData(bool isCurrent, int libraryIndex, bool isPreview, int page, const QString &bookToken);
    QString bookTokenFor(int libraryIndex) const;

    // Becomes null when the reader is destroyed, which is why delayed callbacks test it before
    // use.
    QPointer<ReaderController> m_reader;
    int m_page;
    QString m_imagePath;
    // One of initial, downloading, done or failed. Done does not prove that m_imageBytes is
    // filled, as a preview with lines is marked done without them.
    QString m_imageStatus = QStringLiteral("initial");
    // Takes three values: 0 after a reset, 100 for a finished image and -1 after a failure.
    int m_process = 0;
    QByteArray m_imageBytes;
    // Holds the book token once the bytes are there and later the location of the image, so a
    // non-empty value is not always a location.
    QString m_imagePathSafeReady;
    QString m_dataStatus = QStringLiteral("initial");
    QVariantList m_paragraphs;
    bool m_bookmarked = false;
    QVariantList m_pageAnnotations;
    QVariantList m_pageNoteAnnotations;
    QVariantList m_selectedWords;
    // Counts failures over the whole life of the page; a successful load does not set it back.
    int m_retries = 0;
    // True from the start of a store read until its answer, which keeps a second startUp from
    // reading again.
    bool m_imageReadPending = false;
};

} // namespace pagora::reader
