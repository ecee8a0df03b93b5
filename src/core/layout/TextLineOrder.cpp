/*
 * Finds the reading order of a line by sorting its words by position, taking them in the
 * paragraph's direction and then reversing each run of the other direction. The direction is an
 * argument of the ordering step, so one decision can serve all lines of a paragraph. Both steps
 * classify words the same way, with words lacking a strong letter as neutral.
 */
#include "core/layout/TextLineOrder.h"

#include <algorithm>

namespace pagora::core {

namespace {

enum class Direction { Left, Right, Neutral };

bool hasStrongLetter(const QString &text)
{
    for (const QChar c : text) {
        const QChar::Direction d = c.direction();
        // Digits and punctuation have other Unicode classes, so a word such as "12" has no strong
        // letter.
        if (d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL)
            return true;
    }
    return false;
}

Direction directionOf(const LayoutWord &w)
{
    if (!hasStrongLetter(w.str))
        return Direction::Neutral;
    return w.isLtr() ? Direction::Left : Direction::Right;
}

} // namespace

bool TextLineOrder::readsRightToLeft(const QList<int> &paragraph, const QList<LayoutWord> &words)
{
    int lefts = 0;
    int rights = 0;
    for (const int i : paragraph) {
        const Direction d = directionOf(words.at(i));
        lefts += d == Direction::Left ? 1 : 0;
        rights += d == Direction::Right ? 1 : 0;
    }
    if (lefts == 0 && rights == 0) {
        for (const int i : paragraph)
            (words.at(i).isLtr() ? lefts : rights) += 1;
    }
    return rights >= lefts;
}

QList<int> TextLineOrder::order(const QList<int> &line, const QList<LayoutWord> &words, bool rightToLeft)
{
    // Left to right on the page.
    QList<int> visual = line;
    // With equal left edges the narrower word comes first; the stable sort leaves words with equal
    // edges in the order given.
    std::stable_sort(visual.begin(), visual.end(), [&words](int a, int b) {
        const WordBox x = words.at(a).box();
        const WordBox y = words.at(b).box();
        return x.minX() != y.minX() ? x.minX() < y.minX() : x.maxX() < y.maxX();
    });
    const Direction major = rightToLeft ? Direction::Right : Direction::Left;
    const Direction minor = rightToLeft ? Direction::Left : Direction::Right;

    // In the line's own direction.
    QList<int> seq = visual;
    if (rightToLeft)
        std::reverse(seq.begin(), seq.end());
    QList<Direction> dirs;
    for (const int i : seq)
        dirs.append(directionOf(words.at(i)));
    const qsizetype n = seq.size();

    QList<int> out;
    // The end of a run of the other direction: the last of its words before a word of the
    // line's own direction (neutral words after it stay outside).
    auto runEnd = [&](qsizetype from) {
        // Neutral words are passed over without moving the end, so they join the run only when
        // another minor word follows. For minor, neutral, minor, neutral, major starting at 0 the
        // end is 2.
        qsizetype last = from;
        for (qsizetype k = from; k < n && dirs.at(k) != major; ++k) {
            if (dirs.at(k) == minor)
                last = k;
        }
        return last;
    };
    auto emitReversed = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = to; k >= from; --k)
            out.append(seq.at(k));
    };

    qsizetype i = 0;
    // Handles neutral words at the right end of the line. If the page shows R A B 12, with A and B
    // left-to-right, seq is 12 B A R and this step emits A B 12, leaving R to the loop; the loop
    // alone would give 12 A B R.
    if (rightToLeft && n > 0 && dirs.first() == Direction::Neutral) {
        qsizetype first = 0;
        while (first < n && dirs.at(first) == Direction::Neutral)
            ++first;
        if (first < n && dirs.at(first) == minor) {
            const qsizetype end = runEnd(first);
            emitReversed(0, end);
            i = end + 1;
        }
    }
    while (i < n) {
        if (dirs.at(i) != minor) {
            out.append(seq.at(i));
            ++i;
            continue;
        }
        const qsizetype end = runEnd(i);
        emitReversed(i, end);
        i = end + 1;
    }
    return out;
}

} // namespace pagora::core
