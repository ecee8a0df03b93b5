/*
 * Exports a page line as a keyed map in which full word maps replace the word indexes, so the
 * caller must pass the same word list the indexes were made for.
 */
#include "core/layout/PageLine.h"

namespace pagora::core {

QVariantMap PageLine::toVariantMap(const QList<LayoutWord> &pageWords) const
{
    QVariantList wordMaps;
    wordMaps.reserve(words.size());
    for (const int i : words) {
        // An index outside the list is dropped silently, so the map can hold fewer words than the
        // line.
        if (i >= 0 && i < pageWords.size())
            wordMaps.append(pageWords.at(i).toVariantMap());
    }
    QVariantMap map;
    map.insert(QStringLiteral("line"), line);
    map.insert(QStringLiteral("originalLine"), originalLine);
    map.insert(QStringLiteral("col"), col);
    map.insert(QStringLiteral("words"), wordMaps);
    map.insert(QStringLiteral("top"), top);
    map.insert(QStringLiteral("bottom"), bottom);
    map.insert(QStringLiteral("left"), left);
    map.insert(QStringLiteral("right"), right);
    map.insert(QStringLiteral("rtls"), rtls);
    map.insert(QStringLiteral("ltrs"), ltrs);
    map.insert(QStringLiteral("leftX"), leftX);
    map.insert(QStringLiteral("topX"), topX);
    map.insert(QStringLiteral("rightX"), rightX);
    map.insert(QStringLiteral("bottomX"), bottomX);
    return map;
}

} // namespace pagora::core
