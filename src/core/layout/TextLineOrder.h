#pragma once

#include "core/layout/LayoutWord.h"

#include <QList>

namespace pagora::core {

// The order of the words of one text line as it is read, the logical order of bidirectional
// text. In a right-to-left paragraph the line reads right to left, and a run of left-to-right
// words inside it (an English term in a Persian sentence) reads left to right, neutral words
// (numbers, signs) between two of its words included; neutral words at the line's right end next
// to such a run read with it. A left-to-right paragraph reads the other way round. A word's
// direction is its `dir` ("ltr", else right to left); a word without any letter is neutral
// whatever its `dir`. Words stand in the line by their left edges: the OCR engine's boxes are
// sometimes stretched to the right over their neighbours, their left edges rarely.
class TextLineOrder
{
public:
    // Whether a paragraph (indexes into `words`) reads right to left: its words of strong
    // direction are mostly right to left (a tie counts as right to left); without any such word,
    // the majority of their `dir`.
    static bool readsRightToLeft(const QList<int> &paragraph, const QList<LayoutWord> &words);
    // `line` indexes into `words`; returns the same indexes in reading order.
    static QList<int> order(const QList<int> &line, const QList<LayoutWord> &words, bool rightToLeft);
};

} // namespace pagora::core
