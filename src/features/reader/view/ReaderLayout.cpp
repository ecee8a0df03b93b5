/*
 * Lays out each page's words once on the worker pool and keeps the result per page. runHeavyShit
 * copies the words, starts the worker and returns; finish then writes numbering and geometry into
 * the word records, stores the layout and brings annotations, highlights and search up to date
 * before pageLaidOut and the caller's callback. The queries read the stored layouts and give null
 * or empty results for a page that has none. Flags changed through mutableLayoutOf do not reach
 * the page's PaperController by themselves: refreshPage, or the caller, has to pass them on.
 */
#include "features/reader/view/ReaderLayout.h"

#include "core/WhenAlive.h"
#include "core/layout/PageLayouter.h"
#include "core/layout/WordHitTest.h"
#include "features/reader/opening/PageSourceWords.h"
#include "features/reader/view/PaperController.h"
#include "features/reader/ReaderController.h"
#include "features/reader/opening/ReaderOpening.h"
#include "features/reader/view/ReaderSelection.h"
#include "features/reader/view/ReaderView.h"

#include <QtConcurrent>

namespace pagora::reader {

ReaderLayout::ReaderLayout(ReaderController *reader) : QObject(reader), m_reader(reader) {}

bool ReaderLayout::isLaidOut(int page) const
{
    return m_layouts.contains(page);
}

// The pointer leads into the hash itself and may dangle after the next insert into m_layouts, so
// use it at once and do not keep it until another page finishes.
const core::PageLayout *ReaderLayout::layoutOf(int page) const
{
    auto it = m_layouts.constFind(page);
    return it == m_layouts.cend() ? nullptr : &*it;
}

core::PageLayout *ReaderLayout::mutableLayoutOf(int page)
{
    auto it = m_layouts.find(page);
    return it == m_layouts.end() ? nullptr : &*it;
}

void ReaderLayout::runHeavyShit(int page, records::EbookPageModelPtr pageModel,
                                std::function<void(records::EbookPageModelPtr)> done)
{
    // The key is tested, not its value: a page still running (true) and one already done (false)
    // both return here, and done is not called for the repeated request.
    if (m_layoutStarted.contains(page))
        return;
    m_layoutStarted.insert(page, true);
    ++m_runs;

    // A plain copy of the words goes to the worker; the records stay with the GUI thread.
    const QList<QList<core::LayoutSourceWord>> elements =
        pageModel ? PageSourceWords::of(*pageModel) : QList<QList<core::LayoutSourceWord>>{};
    // Read here because the view belongs to the GUI thread; the worker gets the size by value.
    const QSizeF size(m_reader->view()->pageDisplayWidth(), m_reader->view()->pageDisplayHeight());
    m_layoutSizes.insert(page, size);
    core::whenAlive(QtConcurrent::run([elements, size] { return core::PageLayouter::runOcrDataComputations(elements, size); })
        , this, [this, page, pageModel, done](core::PageLayout layout) {
            finish(page, pageModel, std::move(layout), done);
        });
}

void ReaderLayout::finish(int page, records::EbookPageModelPtr model, core::PageLayout layout,
                          std::function<void(records::EbookPageModelPtr)> done)
{
    // The numbering and geometry go back into the word records.
    if (model) {
        for (const core::LayoutWord &w : std::as_const(layout.words)) {
            // sourceElement and wordNumber lead back to the record a word was copied from. Numbers
            // without a record are skipped, such as wordNumber 5 in an element of 5 words.
            if (w.sourceElement < 0 || w.sourceElement >= model->elements_v2.size())
                continue;
            const auto &words = model->elements_v2.at(w.sourceElement).words();
            if (w.wordNumber < 0 || w.wordNumber >= words.size() || !words.at(w.wordNumber))
                continue;
            records::WordModel &record = *words.at(w.wordNumber);
            record.id = w.id;
            record.line = w.line;
            record.parNumber = w.parNumber;
            record.wordNumber = w.wordNumber;
            record.whiteSpace = w.whiteSpace;
            record.selected = w.selected;
            record.wordInLine = w.wordInLine;
            record.col = w.col;
            record.width = w.width;
            record.height = w.height;
            record.top = w.top;
            record.left = w.left;
            record.boundary = {w.x0, w.y0, w.x1, w.y1};
        }
    }
    // The layout is moved away here, so the write-back above has to come first and the lines below
    // are read from m_layouts.
    m_layouts.insert(page, std::move(layout));
    m_layoutStarted.insert(page, false);

    const int current = m_reader->pageIndex();
    // The page on show may be another than the one just laid out. Clearing after the insert covers
    // the new layout too when they are the same.
    clearFlags(current);
    const QVariantList lines = m_layouts.value(page).linesToVariantList();
    if (model)
        model->paragraphs = lines;
    if (PaperController *paper = m_reader->getPaperController(page))
        paper->setParagraphs(lines);
    m_reader->createAnnotationsDataForPage(page);
    m_reader->setHighlightsOnPage(current);
    m_reader->letsSearch(page);
    // Only the first layout resets box, selection and colour; pages that finish later leave the
    // reader's selection alone.
    if (!m_reader->opening()->firstLayoutDone()) {
        m_reader->selection()->closeAnnotationBox();
        m_reader->selection()->clearSelection();
        m_reader->selection()->resetSelectionColor();
        m_reader->opening()->setFirstLayoutDone(true);
    }
    emit pageLaidOut(page);
    if (done)
        done(model);
}

QSizeF ReaderLayout::layoutSize(int page) const
{
    // A page never started gives a default QSizeF of -1 by -1, which fails the check and falls
    // through to the current display size.
    const QSizeF size = m_layoutSizes.value(page);
    if (size.width() > 0 && size.height() > 0)
        return size;
    return {m_reader->view()->pageDisplayWidth(), m_reader->view()->pageDisplayHeight()};
}

QVariantList ReaderLayout::wordsByPage(int page) const
{
    QVariantList list;
    if (const core::PageLayout *layout = layoutOf(page)) {
        for (const core::LayoutWord &w : layout->words)
            list.append(w.toVariantMap());
    }
    return list;
}

QVariantList ReaderLayout::linesByPage(int page) const
{
    const core::PageLayout *layout = layoutOf(page);
    return layout ? layout->linesToVariantList() : QVariantList();
}

QVariantMap ReaderLayout::findTargetWordIfExists(const QPointF &position) const
{
    const core::PageLayout *layout = layoutOf(m_reader->pageIndex());
    // Both keys are present even without a layout, so a reader of the map finds null values and
    // not missing entries.
    if (!layout)
        return {{QStringLiteral("word"), QVariant()}, {QStringLiteral("line"), QVariant()}};
    return core::WordHitTest::findTargetWordIfExists(*layout, position).toVariantMap(*layout);
}

void ReaderLayout::refreshPage(int page)
{
    const core::PageLayout *layout = layoutOf(page);
    if (!layout)
        return;
    if (PaperController *paper = m_reader->getPaperController(page))
        paper->setParagraphs(layout->linesToVariantList());
}

// Changes the stored layout only; the word records and the PaperController keep what they had
// until refreshPage or another update.
void ReaderLayout::clearFlags(int page)
{
    core::PageLayout *layout = mutableLayoutOf(page);
    if (!layout)
        return;
    for (core::LayoutWord &w : layout->words) {
        w.highlighted = false;
        w.selected = false;
    }
}

} // namespace pagora::reader
