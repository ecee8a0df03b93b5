/*
 * Takes one page of the book from a queued reset to a shown image and its lines. initPage chains
 * init, which resets the state, and startUp, which looks for the image in the ReaderStore and,
 * outside a preview, downloads it when no bytes are held. continueWithData then loads the lines
 * without waiting for the download. The image status decides which of these steps may run, so its
 * changes must keep their order. A transport error re-enters startUp through setFail until the
 * retries run out. The annotation and word lists at the end are separate from this flow.
 */
#include "features/reader/view/PaperController.h"

#include "core/WhenAlive.h"
#include "features/reader/ReaderAccount.h"
#include "features/reader/ReaderController.h"
#include "features/reader/ReaderLog.h"
#include "features/reader/opening/ReaderOpening.h"
#include "features/reader/opening/ReaderStore.h"
#include "net/ServiceContext.h"
#include "shell/PageImageFetcher.h"
#include "shell/ServiceRegistry.h"
#include "shell/Timers.h"

namespace pagora::reader {

namespace {
const QString kInitial = QStringLiteral("initial");
const QString kDownloading = QStringLiteral("downloading");
const QString kDone = QStringLiteral("done");
const QString kFailed = QStringLiteral("failed");
} // namespace

PaperController::PaperController(ReaderController *reader, int page, QObject *parent)
    : shell::Controller(parent), m_reader(reader), m_page(page)
{
}

void PaperController::setImageStatus(const QString &status)
{
    if (m_imageStatus == status)
        return;
    m_imageStatus = status;
    emit imageStatusChanged();
}

void PaperController::setProcessValue(int process)
{
    if (m_process == process)
        return;
    m_process = process;
    emit processChanged();
}

void PaperController::setImagePathSafeReady(const QString &value)
{
    if (m_imagePathSafeReady == value)
        return;
    m_imagePathSafeReady = value;
    emit imagePathSafeReadyChanged();
}

void PaperController::setDataStatus(const QString &status)
{
    if (m_dataStatus == status)
        return;
    m_dataStatus = status;
    emit dataStatusChanged();
}

// Signals without comparing, so setting equal lines still makes the view read them again.
void PaperController::setParagraphs(const QVariantList &paragraphs)
{
    m_paragraphs = paragraphs;
    emit paragraphsChanged();
}

// The preview flag wins over libraryIndex: in a preview the index is not looked at.
QString PaperController::bookTokenFor(int libraryIndex) const
{
    ReaderAccount *account = ReaderAccount::instance();
    const QJsonObject entry = account->previewFlag() ? account->previewBook() : account->libraryEntry(libraryIndex);
    const QString token = ReaderAccount::bookToken(entry);
    // A book opened from outside the library list still has its own token.
    if (token.isEmpty() && m_reader)
        return m_reader->bookToken();
    return token;
}

void PaperController::init(const QString &imagePath, records::EbookModelPtr ebook, std::function<void()> then)
{
    if (m_imagePath != imagePath) {
        m_imagePath = imagePath;
        emit imagePathChanged();
    }
    // The reset is queued, so the rest of the caller runs before it, and work that needs the reset
    // state belongs in `then`. A finished image or a running download keeps its status and
    // progress.
    shell::Timers::instance()->singleShot(0, this, [this, ebook, then] {
        if (m_imageStatus != kDone && m_imageStatus != kDownloading) {
            setImageStatus(kInitial);
            setProcessValue(0);
            // Lines already laid out stay valid; only a page without them loads its data again.
            if (m_paragraphs.isEmpty())
                setDataStatus(kInitial);
        } else if (m_imageStatus == kDone && ebook) {
            // Only the status is taken from the book model here, not the lines. With the data
            // marked done, continueWithData takes its delayed branch instead of calling loadPage.
            for (const auto &pageModel : ebook->pages) {
                // A page model without an index counts as -1 and so matches no page numbered from
                // 0.
                if (pageModel && pageModel->index.value_or(-1) == m_page) {
                    const QVariantList lines = pageModel->paragraphs.toList();
                    if (!lines.isEmpty())
                        setDataStatus(kDone);
                    break;
                }
            }
        }
        if (then)
            then();
    });
}

void PaperController::initPage(const QString &imagePath, records::EbookModelPtr ebook, int libraryIndex,
                               bool isCurrent, int page, bool isPreview)
{
    init(imagePath, ebook, [this, isCurrent, libraryIndex, isPreview, page] {
        startUp(isCurrent, true, libraryIndex, isPreview, page);
    });
}

// Goes on with the image according to its status. A running download skips the store and goes
// straight to the data; the other statuses read the store first, and the data step follows in the
// callback of that read.
void PaperController::startUp(bool isCurrent, bool layOut, int libraryIndex, bool isPreview, int page)
{
    Q_UNUSED(layOut);
    if (!m_reader)
        return;
    const QString bookToken = bookTokenFor(libraryIndex);
    if (m_imageStatus == kDone && !m_imageBytes.isEmpty())
        return;
    // Done is listed too because the status can be done without bytes: continueWithData sets it
    // for a preview that has lines. The store is then asked for the bytes.
    if (m_imageStatus == kInitial || m_imageStatus == kFailed || m_imageStatus == kDone) {
        // One store read at a time. A second call during the read ends here, and the read goes on
        // with the arguments of the first call.
        if (m_imageReadPending)
            return;
        m_imageReadPending = true;
        // The arguments are captured by value because the callback can run after startUp has
        // returned. The reader is tested again for the same reason.
        core::whenAlive(ReaderStore::instance()->image(bookToken, m_page), this, [=, this](const std::optional<QByteArray> &bytes) {
            m_imageReadPending = false;
            if (!m_reader)
                return;
            if (bytes && !bytes->isEmpty()) {
                m_imageBytes = *bytes;
                setImagePathSafeReady(bookToken);
                setDownloadedStatus(kDone, m_page);
            } else {
                setDownloadedStatus(kInitial, m_page);
            }
            if (!isPreview) {
                // Tests the bytes held by the page, not the answer of the store, so an image set
                // earlier is enough even when the store had none. The status is then put back to
                // done, since the empty answer had set it to initial.
                if (m_imageBytes.isEmpty()) {
                    startImageDownload(m_reader);
                } else {
                    setDownloadedStatus(kDone, m_page);
                    setProcess(m_reader, true);
                }
            }
            continueWithData(isCurrent, libraryIndex, isPreview, page, bookToken);
        });
        return;
    }
    continueWithData(isCurrent, libraryIndex, isPreview, page, bookToken);
}

// Initial data is loaded whatever the image does. Data that is past initial is only refreshed when
// the image is done; in the remaining cases, such as done data with an image still downloading,
// nothing happens.
void PaperController::continueWithData(bool isCurrent, int libraryIndex, bool isPreview, int page,
                                       const QString &bookToken)
{
    if (!m_reader)
        return;
    if (m_dataStatus == kInitial) {
        m_reader->loadPage(m_page, libraryIndex, true, [this, isPreview, bookToken](records::EbookPageModelPtr model) {
            // The data status stays initial here, so a later start-up asks for the page again.
            if (!model || !m_reader)
                return; // no text layer for this page
            const QVariantList lines = model->paragraphs.toList();
            if (!lines.isEmpty()) {
                setParagraphs(lines);
                setDataStatus(kDone);
                // A preview starts no download of its own, so having lines is what marks its image
                // done.
                if (isPreview)
                    setImageStatus(kDone);
            } else {
                // An empty page counts as done as well, which keeps continueWithData from loading
                // it again until init resets the status.
                setDataStatus(kDone);
            }
            m_reader->setPageDataInCacheOnlyIf(bookToken, m_page, this);
        });
    } else if (m_imageStatus == kDone) {
        shell::Timers::instance()->singleShot(150, this, [this, isCurrent, page, bookToken] {
            if (!m_reader)
                return;
            m_reader->setPageDataInCacheOnlyIf(bookToken, m_page, this);
            // Only the page that was current at start-up and was called with its own number does
            // the heavier work. The lines are replaced only if a model comes back, but the
            // neighbouring pages are handled either way.
            if (isCurrent && page == m_page) {
                m_reader->runHeavyShit(m_page, m_reader->opening()->pageModel(m_page),
                                       [this](records::EbookPageModelPtr model) {
                                           if (!m_reader)
                                               return;
                                           if (model)
                                               setParagraphs(model->paragraphs.toList());
                                           m_reader->handleGetPrevAndNextPapers(m_page);
                                       });
            }
        });
    }
    Q_UNUSED(libraryIndex);
}

// Does not fill m_imageBytes; the download handler calls setImageBytes before this.
void PaperController::setImageInCache(const QByteArray &bytes, const QString &bookToken)
{
    ReaderStore::instance()->putImage(bookToken, m_page, bytes);
    setImagePathSafeReady(bookToken);
    setImageStatus(kDone);
}

void PaperController::startImageDownload(ReaderController *reader)
{
    if (!reader)
        return;
    // Without a connection the page fails at once and no retry is started from here.
    if (!reader->isConnected()) {
        setFailPage(m_page);
        return;
    }
    if (m_imageStatus == kDownloading)
        return;
    auto *fetcher = shell::ServiceRegistry::instance()->find<shell::PageImageFetcher>();
    if (!fetcher) {
        qCWarning(lcReader) << "no page image fetcher registered";
        setFailPage(m_page);
        return;
    }
    // Set before the fetcher is called, so that a result reported during startDownload is not
    // overwritten with downloading.
    setImageStatus(kDownloading);
    // The location is a path under the service base address (a full address is taken as it is).
    fetcher->startDownload(m_page, net::ServiceContext::instance().addressOf(m_imagePath), imageSink(reader));
}

shell::PageImageSink PaperController::imageSink(ReaderController *reader)
{
    // The handlers capture this page as a plain pointer and the reader through a QPointer. Those
    // that need the reader test it first and do nothing once it is gone.
    QPointer<ReaderController> readerGuard(reader);
    shell::PageImageSink sink;
    sink.guard = this;
    sink.pagesCount = reader->pagesCount();
    sink.hasImage = [this] { return !imageBytes().isEmpty() || imageStatus() == kDone; };
    sink.onAlreadyLoaded = [this, readerGuard] {
        if (readerGuard)
            setProcess(readerGuard, false);
    };
    sink.onStarted = [this] { setDownloadedStatusOnly(kDownloading, m_page); };
    // A rejection fails the data as well as the image. The data status changes at once, the image
    // status when the timer of setFailPage fires.
    sink.onRejected = [this] {
        setFailPage(m_page);
        setDataStatus(kFailed);
    };
    // The bytes are stored before setImageInCache reports done, so code reacting to that signal
    // already finds them in imageBytes().
    sink.onImage = [this, readerGuard](const QByteArray &bytes, const QString &bookToken) {
        if (!readerGuard)
            return;
        setImageBytes(bytes);
        setImageInCache(bytes, bookToken);
        setProcess(readerGuard, false);
    };
    sink.onFailed = [this] { setFailPage(m_page); };
    // Of the failure handlers, only this one leads to another attempt.
    sink.onTransportError = [this, readerGuard](const QString &) {
        if (readerGuard)
            setFail(readerGuard, false);
    };
    return sink;
}

void PaperController::setProcess(ReaderController *reader, bool layOut)
{
    Q_UNUSED(layOut);
    setProcessValue(100);
    setImageStatus(kDone);
    QPointer<ReaderController> guard(reader);
    shell::Timers::instance()->singleShot(1000, this, [this, guard] {
        if (!guard)
            return;
        guard->setPageDataInCacheOnlyIf(guard->getSelectedBookToken(), m_page, this);
        // Replaces the book token that startUp or setImageInCache put in this property with the
        // location of the image.
        setImagePathSafeReady(m_imagePath);
    });
}

void PaperController::setDownloadedStatus(const QString &status, int page)
{
    Q_UNUSED(page);
    setImageStatus(status);
    // Full progress belongs to a finished image only; a page about to load shows none yet.
    if (status == kDone)
        setProcessValue(100);
}

// Leaves the progress alone even when the status is done, unlike setDownloadedStatus.
void PaperController::setDownloadedStatusOnly(const QString &status, int page)
{
    Q_UNUSED(page);
    setImageStatus(status);
}

// Counts a failure and tries again while the count is at most 3. Starting from 0, failures one to
// three each call startUp again and the fourth sets failed. setFailPage raises the same counter,
// so after two of its failures only one retry is left.
void PaperController::setFail(ReaderController *reader, bool layOut)
{
    QPointer<ReaderController> guard(reader);
    const records::EbookModelPtr ebook = reader ? reader->currentEbook() : nullptr;
    // The page is reset first so the failure marks below are what remains.
    init(m_imagePath, ebook, [this, guard, layOut] {
        ++m_retries;
        setProcessValue(-1);
        // retries is announced by processChanged too. On a repeated failure the progress is
        // already -1 and the setter stays silent, so without this line the new count would go
        // unnoticed.
        emit processChanged();
        if (m_retries > 3) {
            setImageStatus(kFailed);
            qCInfo(lcReader) << "page" << m_page << "failed after" << m_retries << "attempts";
            return;
        }
        // init leaves a downloading status as it is. It has to become initial here, or startUp
        // would skip the store read and the new download with it.
        setImageStatus(kInitial);
        if (!guard)
            return;
        const bool isCurrent = guard->opening()->startPage() == m_page;
        startUp(isCurrent, layOut, guard->opening()->selectedBookIndex(), false, m_page);
    });
}

// Ends the attempt without a retry. A later startUp can still begin again, because it accepts the
// failed status.
void PaperController::setFailPage(int page)
{
    Q_UNUSED(page);
    shell::Timers::instance()->singleShot(0, this, [this] {
        ++m_retries;
        setProcessValue(-1);
        emit processChanged();
        setImageStatus(kFailed);
    });
}

void PaperController::setBookmark(bool on)
{
    if (m_bookmarked == on)
        return;
    m_bookmarked = on;
    emit bookmarkedChanged();
}

void PaperController::setStructuredAnnotations(const QVariantList &list)
{
    m_pageAnnotations = list;
    emit pageAnnotationsChanged();
}

void PaperController::setStructuredAnnotationsText(const QVariantList &list)
{
    m_pageNoteAnnotations = list;
    emit pageNoteAnnotationsChanged();
}

namespace {
// Gives the first match or -1. An entry without a token reads as an empty one, so it matches an
// empty token.
int indexOfToken(const QVariantList &list, const QString &token)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).toMap().value(QStringLiteral("token")).toString() == token)
            return i;
    }
    return -1;
}

// Copies just these five keys, and only those present in data. With color 1 and text "a" stored,
// data holding color 2 and a page number gives color 2 and text "a"; the page number is ignored.
QVariantMap mergedVisual(QVariantMap current, const QVariantMap &data)
{
    static const QStringList keys{QStringLiteral("color"), QStringLiteral("colorHex"), QStringLiteral("type"),
                                  QStringLiteral("text"), QStringLiteral("token")};
    for (const QString &key : keys) {
        if (data.contains(key))
            current.insert(key, data.value(key));
    }
    return current;
}
} // namespace

std::optional<QVariantMap> PaperController::drawingOf(const QString &token, bool note) const
{
    const QVariantList &list = note ? m_pageNoteAnnotations : m_pageAnnotations;
    const int at = indexOfToken(list, token);
    if (at < 0)
        return std::nullopt;
    return list.at(at).toMap();
}

// A drawing whose token is already listed is ignored, not updated; changes go through
// updateAnnotationVisual.
void PaperController::addToAnnotationVisual(const QVariantMap &data)
{
    if (indexOfToken(m_pageAnnotations, data.value(QStringLiteral("token")).toString()) >= 0)
        return;
    m_pageAnnotations.append(data);
    emit pageAnnotationsChanged();
}

// A map is merged into the drawing, while nullopt removes it. An unknown token changes nothing and
// sends no signal.
void PaperController::updateAnnotationVisual(const QString &token, const std::optional<QVariantMap> &data)
{
    const int at = indexOfToken(m_pageAnnotations, token);
    if (at < 0)
        return;
    if (data)
        m_pageAnnotations[at] = mergedVisual(m_pageAnnotations.at(at).toMap(), *data);
    else
        m_pageAnnotations.removeAt(at);
    emit pageAnnotationsChanged();
}

void PaperController::addToAnnotationTextVisual(const QVariantMap &data)
{
    if (indexOfToken(m_pageNoteAnnotations, data.value(QStringLiteral("token")).toString()) >= 0)
        return;
    m_pageNoteAnnotations.append(data);
    emit pageNoteAnnotationsChanged();
}

// Follows the same rules as updateAnnotationVisual, on the list of notes.
void PaperController::updateAnnotationTextVisual(const QString &token, const std::optional<QVariantMap> &data)
{
    const int at = indexOfToken(m_pageNoteAnnotations, token);
    if (at < 0)
        return;
    if (data)
        m_pageNoteAnnotations[at] = mergedVisual(m_pageNoteAnnotations.at(at).toMap(), *data);
    else
        m_pageNoteAnnotations.removeAt(at);
    emit pageNoteAnnotationsChanged();
}

void PaperController::addWordModel(const QVariantMap &word)
{
    m_selectedWords.append(word);
    emit selectedWordsChanged();
}

void PaperController::removeWordModel(const QVariantMap &word)
{
    const QVariant id = word.value(QStringLiteral("id"));
    // Removes every entry with this id, since addWordModel appends without looking for duplicates.
    const auto removed = m_selectedWords.removeIf([&id](const QVariant &w) { return w.toMap().value(QStringLiteral("id")) == id; });
    if (removed > 0)
        emit selectedWordsChanged();
}

void PaperController::clearSelectedWords()
{
    if (m_selectedWords.isEmpty())
        return;
    m_selectedWords.clear();
    emit selectedWordsChanged();
}

} // namespace pagora::reader
