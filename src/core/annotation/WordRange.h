#pragma once

#include <QVariant>

namespace pagora::core {

// The words an annotation covers: from (startParagraph, startWord) to
// (endParagraph, endWord), both ends included.
struct WordRange
{
    int startParagraph = 0;
    int startWord = 0;
    int endParagraph = 0;
    int endWord = 0;

    bool contains(int paragraph, int word) const;

    // Reads `start` and `end` of an annotation's properties. A range whose ends
    // are missing or not whole numbers (notes, bookmarks) gives nothing.
    static bool fromProperties(const QVariant &properties, WordRange *out);
};

} // namespace pagora::core
