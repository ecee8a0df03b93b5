/*
 * Groups a page's words into text lines, cuts the lines at wide gaps into column segments, and
 * numbers lines and words in reading order. getSortedWordsInLines runs the steps, and each relies
 * on the one before: raw lines are built by vertical overlap, their words sorted, the lines split,
 * the segments ordered, and the final bounds and numbers written. Lines hold indexes into the
 * caller's word list, not words, so that list must keep its order throughout. The words themselves
 * are updated in place.
 */
#include "core/layout/LineLayout.h"

#include <algorithm>
#include <cmath>

namespace pagora::core {

namespace {

void growLine(RawLine &line, const LayoutWord &w)
{
    line.top = std::min(line.top, w.y0);
    line.bottom = std::max(line.bottom, w.y1);
    line.right = std::max(line.right, w.x1);
    line.left = std::min(line.left, w.x0);
}

// Bounds and counts again from the words the line still holds (after a word moved away).
void recomputeLine(RawLine &line, const QList<LayoutWord> &words)
{
    // Growing can only widen a line, so a line that lost a word is measured from scratch. If no
    // words remain, the old bounds stay, which is why probeLine skips empty raw lines.
    line.rtls = 0;
    line.ltrs = 0;
    bool first = true;
    for (const int i : line.words) {
        const LayoutWord &w = words.at(i);
        if (first) {
            line.top = w.y0;
            line.bottom = w.y1;
            line.right = w.x1;
            line.left = w.x0;
            first = false;
        } else {
            growLine(line, w);
        }
        (w.isLtr() ? line.ltrs : line.rtls) += 1;
    }
}

} // namespace

double LineLayout::overlapRatio(double y0, double y1, double top, double bottom)
{
    return (std::min(y1, bottom) - std::max(y0, top)) / (std::max(y1, bottom) - std::min(y0, top));
}

// The tolerance lets in a ratio that rounding has left just under the threshold.
bool LineLayout::isSameLine(double y0, double y1, double top, double bottom)
{
    const double ratio = overlapRatio(y0, y1, top, bottom);
    // NaN compares false, so a zero-height word never matches a zero-height line.
    return ratio >= kSameLineRatio - kTolerance;
}

// Returns the position of the first line that matches, not the best one, or -1.
int LineLayout::probeLine(const LayoutWord &word, const QList<PageLine> &lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (isSameLine(word.y0, word.y1, lines.at(i).top, lines.at(i).bottom))
            return i;
    }
    return -1;
}

int LineLayout::probeLine(const LayoutWord &word, const QList<RawLine> &lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        const RawLine &line = lines.at(i);
        if (!line.words.isEmpty() && isSameLine(word.y0, word.y1, line.top, line.bottom))
            return i;
    }
    return -1;
}

// Puts a word into the first line it overlaps enough, or into a new one, and keeps the line's
// bounds and direction counts in step. The result gives the line's position, whether the word was
// added to it, and whether the line is new. With `probe` nothing is changed and the position may
// be -1.
LineLayout::Placement LineLayout::findLineAndAddWord(QList<LayoutWord> &words, int wordIndex,
                                                     QList<RawLine> &lines, Pass pass, bool probe)
{
    LayoutWord &word = words[wordIndex];
    const int match = probeLine(word, lines);
    if (probe)
        return {match, false, false};

    // In the first pass no word has a line yet, so the search is skipped. Later passes must know
    // the old line, or a word could end up in two.
    int current = -1;
    if (pass != Pass::First) {
        for (int i = 0; i < lines.size() && current < 0; ++i) {
            if (lines.at(i).words.contains(wordIndex))
                current = i;
        }
    }

    if (match >= 0) {
        RawLine &line = lines[match];
        growLine(line, word);
        if (match == current)
            return {match, false, false};
        if (current >= 0) {
            // The word must leave the list before the recount, or its box and direction would
            // still count in the old line.
            lines[current].words.removeOne(wordIndex);
            recomputeLine(lines[current], words);
        }
        word.line = line.index;
        line.words.append(wordIndex);
        (word.isLtr() ? line.ltrs : line.rtls) += 1;
        return {match, true, false};
    }

    // A word that already has a line keeps it rather than being copied into a new one.
    if (current >= 0)
        return {current, false, false};

    RawLine line;
    // Numbers start at 1. Emptied lines stay in the list, so a number is never given twice.
    line.index = int(lines.size()) + 1;
    line.top = word.y0;
    line.bottom = word.y1;
    line.right = word.x1;
    line.left = word.x0;
    line.words = {wordIndex};
    line.rtls = word.isLtr() ? 0 : 1;
    line.ltrs = word.isLtr() ? 1 : 0;
    word.line = line.index;
    lines.append(line);
    return {int(lines.size()) - 1, true, true};
}

// Needs several passes because a line's bounds depend on the words met so far. Lines emptied by
// moves are returned too, and splitColumns drops them.
QList<RawLine> LineLayout::buildRawLines(QList<LayoutWord> &words)
{
    QList<RawLine> lines;
    for (int i = 0; i < words.size(); ++i)
        findLineAndAddWord(words, i, lines, Pass::First);
    // Lines have grown since the first pass; a word that now fits an earlier line joins it.
    for (int i = 0; i < words.size(); ++i)
        findLineAndAddWord(words, i, lines, Pass::Again);
    // Words without a direction get one more try, against the bounds the second pass has left.
    for (int i = 0; i < words.size(); ++i) {
        if (words.at(i).dir.isEmpty())
            findLineAndAddWord(words, i, lines, Pass::After);
    }
    for (const RawLine &line : lines) {
        if (!line.words.isEmpty())
            words[line.words.first()].line = line.index;
    }
    return lines;
}

// Sorts by right edge, with the left edge breaking ties; a line with as many words of either
// direction counts as right to left. Right edges 0.3, 0.9, 0.6 become 0.9, 0.6, 0.3 there, and
// 0.3, 0.6, 0.9 in a left-to-right line.
void LineLayout::orderLineWords(RawLine &line, const QList<LayoutWord> &words)
{
    const bool rtl = line.rtls >= line.ltrs;
    std::stable_sort(line.words.begin(), line.words.end(), [&](int a, int b) {
        const LayoutWord &wa = words.at(a);
        const LayoutWord &wb = words.at(b);
        if (rtl) {
            if (wa.x1 != wb.x1)
                return wa.x1 > wb.x1;
            return wa.x0 > wb.x0;
        }
        if (wa.x1 != wb.x1)
            return wa.x1 < wb.x1;
        return wa.x0 < wb.x0;
    });
}

// Expects each line's words already sorted, since it compares neighbours only. Each segment starts
// with the bounds and counts of its whole line; computeLineNewBoundaries replaces them later.
QList<PageLine> LineLayout::splitColumns(const QList<RawLine> &lines, const QList<LayoutWord> &words)
{
    QList<PageLine> segments;
    for (const RawLine &raw : lines) {
        if (raw.words.isEmpty())
            continue;
        PageLine segment;
        segment.originalLine = raw.index;
        segment.top = raw.top;
        segment.bottom = raw.bottom;
        segment.left = raw.left;
        segment.right = raw.right;
        segment.rtls = raw.rtls;
        segment.ltrs = raw.ltrs;
        segment.col = 1;
        // The gap is measured between the facing edges of neighbours in reading order:
        // right to left, this word's right edge against the previous word's left edge;
        // left to right, this word's left edge against the previous word's right edge.
        // (Measuring a left-to-right line the right-to-left way would add each word's
        // own width to the gap and cut nearly every Latin line into one-word columns.)
        const bool rtl = raw.rtls >= raw.ltrs;
        const LayoutWord *previous = nullptr;
        for (int k = 0; k < raw.words.size(); ++k) {
            const LayoutWord &w = words.at(raw.words.at(k));
            if (previous) {
                const double gap = rtl ? std::abs(w.x1 - previous->x0) : std::abs(w.x0 - previous->x1);
                if (gap > kColumnGap + kTolerance) {
                    // The list takes a copy, so the same object can go on as the next column.
                    // Words a, b, c, d with a wide gap after b give column 1 with a, b and column
                    // 2 with c, d, both with the same originalLine.
                    segments.append(segment);
                    segment.words.clear();
                    segment.col += 1;
                }
            }
            segment.words.append(raw.words.at(k));
            previous = &w;
        }
        segments.append(segment);
    }
    return segments;
}

// Neighbouring lines with the same number of segments form a block that is read column by column.
// With segment counts 1, 2, 2, 1 the two middle lines are read as both first columns, then both
// second columns. Segments of one line must be adjacent in the input.
QList<PageLine> LineLayout::readingOrder(const QList<PageLine> &segments)
{
    // Segments per visual line, in the order the visual lines come.
    QList<QPair<int, int>> counts; // originalLine, segments
    for (const PageLine &s : segments) {
        if (counts.isEmpty() || counts.last().first != s.originalLine)
            counts.append({s.originalLine, 0});
        counts.last().second += 1;
    }

    QList<PageLine> ordered;
    ordered.reserve(segments.size());
    QList<PageLine> group;
    int groupCount = -1;
    qsizetype at = 0;
    // Only the inside of a block is sorted; blocks keep the order in which their lines came.
    auto flush = [&] {
        std::stable_sort(group.begin(), group.end(), [](const PageLine &a, const PageLine &b) {
            if (a.col != b.col)
                return a.col < b.col;
            return a.bottom < b.bottom;
        });
        ordered.append(group);
        group.clear();
    };
    for (const auto &[original, count] : counts) {
        // A different count ends the block, so a full-width line is not mixed into the columns
        // below it.
        if (count != groupCount && !group.isEmpty())
            flush();
        groupCount = count;
        for (int k = 0; k < count; ++k)
            group.append(segments.at(at++));
    }
    if (!group.isEmpty())
        flush();
    return ordered;
}

// Must run after readingOrder, because the line and word numbers written here follow the final
// order.
void LineLayout::computeLineNewBoundaries(PageLine &line, int lineNumber, int wordsBefore,
                                          QList<LayoutWord> &words, const QSizeF &size)
{
    if (!line.words.isEmpty()) {
        line.right = words.at(line.words.first()).x1;
        line.left = words.at(line.words.last()).x0;
        line.top = words.at(line.words.first()).y0;
        line.bottom = words.at(line.words.first()).y1;
    }
    // The counts copied from the raw line cover all its columns, so this segment's own words are
    // counted again.
    line.rtls = 0;
    line.ltrs = 0;
    for (int k = 0; k < line.words.size(); ++k) {
        LayoutWord &w = words[line.words.at(k)];
        line.top = std::min(line.top, w.y0);
        line.bottom = std::max(line.bottom, w.y1);
        (w.isLtr() ? line.ltrs : line.rtls) += 1;
        w.wordInLine = k + 1;
        w.line = lineNumber;
        // Ids run on through the page: after a first line of 5 words, the second line starts with
        // id 6.
        w.id = wordsBefore + w.wordInLine;
        w.col = line.col;
    }
    const double width = size.width();
    const double height = size.height();
    line.leftX = width * std::min(line.left, line.right);
    // Fractions become pixels here, and topX and bottomX hold vertical positions: a top of 0.25 on
    // a height of 800 gives 200.
    line.topX = height * line.top;
    line.rightX = line.leftX + width * std::abs(line.right - line.left);
    line.bottomX = line.topX + height * std::abs(line.bottom - line.top);
    line.line = lineNumber;
}

// `size` is the displayed page in pixels and affects only the pixel bounds, not the grouping. An
// empty word list gives an empty result.
QList<PageLine> LineLayout::getSortedWordsInLines(QList<LayoutWord> &words, const QSizeF &size)
{
    QList<RawLine> raw = buildRawLines(words);
    for (RawLine &line : raw)
        orderLineWords(line, words);
    QList<PageLine> lines = readingOrder(splitColumns(raw, words));
    int wordsBefore = 0;
    for (int i = 0; i < lines.size(); ++i) {
        computeLineNewBoundaries(lines[i], i + 1, wordsBefore, words, size);
        wordsBefore += int(lines.at(i).words.size());
    }
    return lines;
}

} // namespace pagora::core
