#include "core/layout/ColumnReader.h"

#include "core/layout/TextLineOrder.h"

#include <algorithm>

namespace pagora::core {

namespace {

double centreX(const LayoutWord &w)
{
    return (w.box().minX() + w.box().maxX()) / 2;
}

double centreY(const LayoutWord &w)
{
    return (w.box().minY() + w.box().maxY()) / 2;
}

} // namespace

ColumnReader::ColumnReader(const QList<LayoutWord> &words)
    : m_words(words)
    , m_metrics(ReadingMetrics::measure(words))
{
    int ltrs = 0;
    for (const LayoutWord &w : words)
        ltrs += w.isLtr() ? 1 : 0;
    m_rightToLeft = words.size() - ltrs >= ltrs;
}

QList<QList<int>> ColumnReader::lines() const
{
    QList<int> all;
    for (int i = 0; i < m_words.size(); ++i)
        all.append(i);
    QList<QList<int>> out;
    readRegion(all, out);
    return out;
}

void ColumnReader::readRegion(const QList<int> &region, QList<QList<int>> &out) const
{
    if (region.isEmpty())
        return;
    if (readColumns(region, out))
        return;

    // Whitespace across the region wider than line spacing parts it into blocks, each read on its
    // own: a heading or a full-width paragraph no longer hides the gutter of the columns under it.
    // Consecutive blocks whose gutters line up are one set of columns that happen to break their
    // paragraphs at the same height, unless the whitespace between them is tall enough for a
    // figure.
    const QList<QList<int>> parts = bands(region);
    QList<QList<int>> blocks;
    double blockBottom = -1e9;
    for (const QList<int> &part : parts) {
        double top = 1e9;
        double bottom = -1e9;
        for (const int i : part) {
            top = std::min(top, m_words.at(i).box().minY());
            bottom = std::max(bottom, m_words.at(i).box().maxY());
        }
        if (blocks.isEmpty() || top - blockBottom > m_metrics.minBlockGap())
            blocks.append(part);
        else
            blocks.last() += part;
        blockBottom = std::max(blockBottom, bottom);
    }
    if (blocks.size() < 2) {
        readBands(region, out);
        return;
    }
    QList<QList<int>> merged{blocks.first()};
    for (qsizetype k = 1; k < blocks.size(); ++k) {
        const QList<int> joined = merged.last() + blocks.at(k);
        // Both must be columns on their own: a page number or a centred line standing in the
        // gutter's strip below the columns would otherwise be read as a column of its own.
        if (verticalGap(merged.last(), blocks.at(k)) <= m_metrics.maxColumnBreak() && !gutters(merged.last()).isEmpty()
            && !gutters(blocks.at(k)).isEmpty() && !gutters(joined).isEmpty())
            merged.last() = joined;
        else
            merged.append(blocks.at(k));
    }
    for (const QList<int> &block : merged)
        readRegion(block, out);
}

double ColumnReader::verticalGap(const QList<int> &above, const QList<int> &below) const
{
    double bottom = -1e9;
    for (const int i : above)
        bottom = std::max(bottom, m_words.at(i).box().maxY());
    double top = 1e9;
    for (const int i : below)
        top = std::min(top, m_words.at(i).box().minY());
    return top - bottom;
}

bool ColumnReader::readColumns(const QList<int> &region, QList<QList<int>> &out) const
{
    const QList<Gap> found = gutters(region);
    if (found.isEmpty())
        return false;
    QList<QList<int>> columns(found.size() + 1);
    for (const int i : region) {
        const double x = centreX(m_words.at(i));
        qsizetype column = 0;
        while (column < found.size() && x > found.at(column).from)
            ++column;
        columns[column].append(i);
    }
    if (m_rightToLeft)
        std::reverse(columns.begin(), columns.end());
    for (const QList<int> &column : columns)
        readRegion(column, out);
    return true;
}

void ColumnReader::readBands(const QList<int> &region, QList<QList<int>> &out) const
{
    // No gutter through the whole region and no wide whitespace across it: a full-width line may
    // still sit right above (or below) columns. Runs of consecutive bands that share a strip of
    // whitespace are tried as blocks of their own.
    const QList<QList<int>> parts = bands(region);
    double left = 1e9;
    double right = -1e9;
    for (const int i : region) {
        left = std::min(left, m_words.at(i).box().minX());
        right = std::max(right, m_words.at(i).box().maxX());
    }
    // The block's lines read in the block's direction, as a paragraph's lines do: a Persian line
    // that is mostly an English name still reads right to left.
    const bool rightToLeft = TextLineOrder::readsRightToLeft(region, m_words);
    qsizetype start = 0;
    while (start < parts.size()) {
        QList<Gap> shared = freeX(parts.at(start), left, right);
        qsizetype end = start + 1;
        while (!shared.isEmpty() && end < parts.size()) {
            const QList<Gap> next = freeX(parts.at(end), left, right);
            QList<Gap> both;
            for (const Gap &a : shared) {
                for (const Gap &b : next) {
                    const Gap g{std::max(a.from, b.from), std::min(a.to, b.to)};
                    if (g.to - g.from >= m_metrics.minGutter())
                        both.append(g);
                }
            }
            if (both.isEmpty())
                break;
            shared = both;
            ++end;
        }
        QList<int> run;
        for (qsizetype k = start; k < end; ++k)
            run += parts.at(k);
        if (end - start < parts.size() && readColumns(run, out)) {
            start = end;
            continue;
        }
        readLines(parts.at(start), rightToLeft, out);
        ++start;
    }
}

void ColumnReader::readLines(const QList<int> &region, bool rightToLeft, QList<QList<int>> &out) const
{
    // Lines by the page's typical line height, not by the union of their words' boxes: the union
    // of a line grows with every tall word and ends up swallowing the next line's small words.
    QList<int> byCentre = region;
    std::stable_sort(byCentre.begin(), byCentre.end(),
                     [this](int a, int b) { return centreY(m_words.at(a)) < centreY(m_words.at(b)); });
    QList<QList<int>> found;
    double sum = 0;
    for (const int i : byCentre) {
        const double y = centreY(m_words.at(i));
        if (!found.isEmpty() && y - sum / found.last().size() <= m_metrics.sameLine()) {
            found.last().append(i);
            sum += y;
            continue;
        }
        found.append(QList<int>{i});
        sum = y;
    }
    for (const QList<int> &line : found)
        out.append(TextLineOrder::order(line, m_words, rightToLeft));
}

QList<ColumnReader::Gap> ColumnReader::freeX(const QList<int> &region, double left, double right) const
{
    QList<Gap> spans;
    for (const int i : region)
        spans.append({m_words.at(i).box().minX(), m_words.at(i).box().maxX()});
    std::sort(spans.begin(), spans.end(), [](const Gap &a, const Gap &b) { return a.from < b.from; });
    QList<Gap> free;
    double reach = left;
    for (const Gap &s : spans) {
        if (s.from - reach >= m_metrics.minGutter())
            free.append({reach, s.from});
        reach = std::max(reach, s.to);
    }
    if (right - reach >= m_metrics.minGutter())
        free.append({reach, right});
    return free;
}

QList<ColumnReader::Gap> ColumnReader::gutters(const QList<int> &region) const
{
    double left = 1e9;
    double right = -1e9;
    for (const int i : region) {
        left = std::min(left, m_words.at(i).box().minX());
        right = std::max(right, m_words.at(i).box().maxX());
    }
    QList<Gap> found;
    for (const Gap &g : freeX(region, left, right)) {
        if (g.from <= left || g.to >= right)
            continue;
        QList<int> before;
        QList<int> after;
        for (const int i : region)
            (centreX(m_words.at(i)) < g.from ? before : after).append(i);
        // A gutter has columns on both sides. Word spaces of neighbouring lines line up now and
        // then, the wider spaces of justified text more often: a strip hardly wider than a space
        // counts only with four lines on either side, a wider one with two.
        const int lines = g.to - g.from >= 2 * m_metrics.minGutter() ? 2 : 4;
        if (lineCount(before) >= lines && lineCount(after) >= lines)
            found.append(g);
    }
    return found;
}

QList<QList<int>> ColumnReader::bands(const QList<int> &region) const
{
    QList<int> byTop = region;
    std::stable_sort(byTop.begin(), byTop.end(), [this](int a, int b) {
        return m_words.at(a).box().minY() < m_words.at(b).box().minY();
    });
    QList<QList<int>> out;
    double bottom = -1e9;
    for (const int i : byTop) {
        const WordBox box = m_words.at(i).box();
        if (out.isEmpty() || box.minY() > bottom)
            out.append(QList<int>());
        out.last().append(i);
        bottom = out.last().size() == 1 ? box.maxY() : std::max(bottom, box.maxY());
    }
    return out;
}

int ColumnReader::lineCount(const QList<int> &region) const
{
    QList<double> centres;
    for (const int i : region)
        centres.append(centreY(m_words.at(i)));
    std::sort(centres.begin(), centres.end());
    int count = 0;
    double first = -1e9;
    for (const double y : centres) {
        if (y - first > m_metrics.sameLine()) {
            ++count;
            first = y;
        }
    }
    return count;
}

} // namespace pagora::core
