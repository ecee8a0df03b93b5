#pragma once

#include "core/layout/LayoutWord.h"

#include <QList>

namespace pagora::core {

// The order of the words of one text line as it is read, the logical order of bidirectional
// text: a line whose words of strong direction are mostly right to left reads right to left,
// and a run of left-to-right words inside it (an English term in a Persian sentence) reads left
// to right, neutral words (numbers, signs) between two of its words included; neutral words at
// the line's right end next to such a run read with it. A line mostly left to right reads the
// other way round. A word's direction is its `dir` ("ltr", else right to left); a word without
// any letter is neutral whatever its `dir`. A line of neutral words only follows the majority
// of their `dir`. Words stand in the line by their left edges: the OCR engine's boxes are
// sometimes stretched to the right over their neighbours, their left edges rarely.
class TextLineOrder
{
public:
    // `line` indexes into `words`; returns the same indexes in reading order.
    static QList<int> order(const QList<int> &line, const QList<LayoutWord> &words);
};

} // namespace pagora::core
