#pragma once

#include "core/layout/LayoutWord.h"

#include <QList>

namespace pagora::core {

// The one place that says in which order the words of a page are read, for everything that reads
// a page's text rather than drawing it (search inside a stored book, export of marked text, the
// screen reader). It is found from the whitespace on the page (ColumnReader): columns, blocks and
// lines as a reader sees them, which the line layout's own order gets wrong on scanned pages with
// narrow gutters or small words off the baseline. The layout's numbering stays as it is: stored
// annotation ranges are counted with it.
class ReadingOrder
{
public:
    // The page's words (elements as they come, each a list of its words) in reading order, each
    // with the numbering the layout gives it (`parNumber`, `wordNumber`, `id`, `line`) and its box
    // as the layout leaves it. Pixel fields are not meaningful here.
    static QList<LayoutWord> pageWords(const QList<QList<LayoutSourceWord>> &elements);
};

} // namespace pagora::core
