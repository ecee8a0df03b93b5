/*
 * Offers the text of one page as a list model, one row per line with its number and box. A new
 * controller, a new page or a layout signal for the current page leads to refresh, which copies
 * the page's words, has them ordered and grouped on a worker thread, and hands the rows to
 * setLines back on this object's side. A generation counter ties each result to the refresh that
 * asked for it.
 */
#include "features/reader/view/PageTextLines.h"

#include "core/WhenAlive.h"
#include "core/layout/ReadingOrder.h"
#include "features/reader/opening/PageSourceWords.h"
#include "features/reader/ReaderController.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/opening/ReaderOpening.h"

#include <QtConcurrent>

namespace pagora::reader {

PageTextLines::PageTextLines(QObject *parent) : QAbstractListModel(parent) {}

void PageTextLines::setController(ReaderController *controller)
{
    if (m_controller == controller)
        return;
    // Without this, pages laid out by the previous controller would still trigger a refresh here.
    if (m_laidOut)
        disconnect(m_laidOut);
    m_controller = controller;
    if (controller)
        m_laidOut = connect(controller->layout(), &ReaderLayout::pageLaidOut, this, &PageTextLines::pageLaidOut);
    emit controllerChanged();
    refresh();
}

void PageTextLines::setPage(int page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit pageChanged();
    refresh();
}

void PageTextLines::pageLaidOut(int page)
{
    // The page's words have arrived (or were read again): its text follows.
    if (page == m_page)
        refresh();
}

void PageTextLines::refresh()
{
    // Raised before the early return as well, so a result still under way cannot fill a list that
    // was just cleared. If page 4 starts as generation 7 and page 5 as 8, the result of 7 is
    // dropped however late it arrives.
    const int generation = ++m_generation;
    const records::EbookPageModelPtr model =
        m_controller && m_page >= 0 ? m_controller->opening()->pageModel(m_page) : records::EbookPageModelPtr();
    if (!model) {
        setLines({});
        return;
    }
    // A plain copy of the words leaves the GUI thread; the records stay here.
    const QList<QList<core::LayoutSourceWord>> elements = PageSourceWords::of(*model);
    // The worker captures only the copied words and not this object, which may be destroyed while
    // it runs.
    core::whenAlive(QtConcurrent::run([elements] { return linesOf(core::ReadingOrder::pageWords(elements)); }), this,
                    [this, generation](QList<Line> lines) {
                        if (generation == m_generation)
                            setLines(std::move(lines));
                    });
}

void PageTextLines::setLines(QList<Line> lines)
{
    // Compared before the rows are replaced but announced after the reset, so a listener that
    // reads the count gets the new one.
    const bool countChanges = lines.size() != m_lines.size();
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

QList<PageTextLines::Line> PageTextLines::linesOf(const QList<core::LayoutWord> &words)
{
    QList<Line> lines;
    bool open = false;
    for (const core::LayoutWord &word : words) {
        if (!open || lines.last().line != word.line) {
            lines.append(Line{word.line, QString(), QRectF()});
            open = true;
        }
        Line &line = lines.last();
        const QString text = word.str.trimmed();
        if (!text.isEmpty()) {
            if (!line.text.isEmpty())
                line.text += QLatin1Char(' ');
            line.text += text;
        }
        // The corners may come in either order, so the box is normalized before it is joined to
        // the line's. Empty words add no text or space but still widen the box.
        const QRectF box = QRectF(QPointF(word.x0, word.y0), QPointF(word.x1, word.y1)).normalized();
        line.box = line.box.isNull() ? box : line.box.united(box);
    }
    // A line of nothing but empty words has nothing to read.
    lines.removeIf([](const Line &line) { return line.text.isEmpty(); });
    return lines;
}

int PageTextLines::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

QVariant PageTextLines::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const Line &line = m_lines.at(index.row());
    switch (role) {
    case TextRole:
        return line.text;
    case LineRole:
        return line.line;
    case BoxRole:
        return line.box;
    default:
        return {};
    }
}

QHash<int, QByteArray> PageTextLines::roleNames() const
{
    return {{TextRole, "text"}, {LineRole, "line"}, {BoxRole, "box"}};
}

} // namespace pagora::reader
