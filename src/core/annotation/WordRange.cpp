/*
 * Tests whether a word lies in a range and reads a range from a nested property map. Both ends are
 * inclusive, and words are compared only in the first and last paragraph.
 */
#include "core/annotation/WordRange.h"

#include <QVariantMap>

namespace pagora::core {

// Expects the start not to come after the end. For a range from paragraph 3, word 5 to paragraph
// 6, word 2: word 4 of paragraph 3 is outside, any word of paragraph 4 is inside, and word 2 of
// paragraph 6 is the last one inside.
bool WordRange::contains(int paragraph, int word) const
{
    if (paragraph > startParagraph && paragraph < endParagraph)
        return true;
    if (paragraph == endParagraph && paragraph != startParagraph)
        return word <= endWord;
    if (paragraph == startParagraph && paragraph != endParagraph)
        return word >= startWord;
    if (paragraph == startParagraph && paragraph == endParagraph)
        return word >= startWord && word <= endWord;
    return false;
}

namespace {

bool readInt(const QVariant &value, int *out)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        *out = value.toInt();
        return true;
    case QMetaType::Double: {
        const double d = value.toDouble();
        // Whole numbers may arrive as doubles: 3.0 is accepted as 3, while 3.5 is refused.
        if (d != static_cast<double>(static_cast<int>(d)))
            return false;
        *out = static_cast<int>(d);
        return true;
    }
    default:
        // Numbers given as text end here, and so do missing keys, which read as invalid variants.
        return false;
    }
}

bool readEnd(const QVariant &end, int *paragraph, int *word)
{
    if (end.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = end.toMap();
    return readInt(map.value(QStringLiteral("paragraph")), paragraph)
        && readInt(map.value(QStringLiteral("word")), word);
}

} // namespace

bool WordRange::fromProperties(const QVariant &properties, WordRange *out)
{
    if (properties.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = properties.toMap();
    // Filled locally, so *out stays untouched when either end cannot be read.
    WordRange range;
    if (!readEnd(map.value(QStringLiteral("start")), &range.startParagraph, &range.startWord))
        return false;
    if (!readEnd(map.value(QStringLiteral("end")), &range.endParagraph, &range.endWord))
        return false;
    *out = range;
    return true;
}

} // namespace pagora::core
