/*
 * Turns a laid-out word into a map keyed by the record's JSON names, so the caller can copy the
 * results back.
 */
#include "core/layout/LayoutWord.h"

namespace pagora::core {

QVariantMap LayoutWord::toVariantMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("str"), str);
    // The corners stay in page fractions, in the order x0, y0, x1, y1, while "left", "top",
    // "width" and "height" below are pixels on the displayed page.
    map.insert(QStringLiteral("boundary"), QVariantList{x0, y0, x1, y1});
    if (!dir.isEmpty())
        map.insert(QStringLiteral("dir"), dir);
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("line"), line);
    map.insert(QStringLiteral("parNumber"), parNumber);
    map.insert(QStringLiteral("wordNumber"), wordNumber);
    map.insert(QStringLiteral("whiteSpace"), whiteSpace);
    map.insert(QStringLiteral("selected"), selected);
    map.insert(QStringLiteral("wordInLine"), wordInLine);
    map.insert(QStringLiteral("col"), col);
    map.insert(QStringLiteral("width"), width);
    map.insert(QStringLiteral("height"), height);
    map.insert(QStringLiteral("top"), top);
    map.insert(QStringLiteral("left"), left);
    map.insert(QStringLiteral("highlighted"), highlighted);
    return map;
}

} // namespace pagora::core
