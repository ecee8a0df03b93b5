/*
 * Copies a page's words into plain values, one inner list for each element, in the order of the
 * page.
 */
#include "features/reader/opening/PageSourceWords.h"

namespace pagora::reader {

QList<QList<core::LayoutSourceWord>> PageSourceWords::of(const records::EbookPageModel &page)
{
    QList<QList<core::LayoutSourceWord>> elements;
    for (const records::EbookElementV2Model &element : page.elements_v2) {
        QList<core::LayoutSourceWord> words;
        // An element without words still adds an empty list, so index i here stays element i of
        // the page.
        if (element.hasWords()) {
            for (const records::WordModelPtr &word : element.words()) {
                // A null word becomes an empty one, which keeps the positions of the words after
                // it.
                if (word)
                    words.append(core::LayoutSourceWord{word->str.value_or(QString()), word->boundary, word->dir.value_or(QString())});
                else
                    words.append(core::LayoutSourceWord{});
            }
        }
        elements.append(words);
    }
    return elements;
}

} // namespace pagora::reader
