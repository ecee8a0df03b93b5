#pragma once

#include "core/layout/LayoutWord.h"
#include "core/layout/PageLayout.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSizeF>

namespace pagora::core {

// Reads the layout's input straight from a page object as the service sends it
// ({"index", "info": {"width", "height", …}, "elements_v2": [{"words": [{"str",
// "boundary", "dir"}, …]}, …]}), for tools and checks that have no records at hand.
class PageJson
{
public:
    // The words of every element; an element without a "words" list gives an empty entry.
    // A word whose boundary is not a list of numbers counts as having no boundary.
    static QList<QList<LayoutSourceWord>> elements(const QJsonObject &page);
    // info.width × info.height when both are positive numbers, else `fallback`.
    static QSizeF pageSize(const QJsonObject &page, const QSizeF &fallback);
    // The page lines as JSON objects with the keyed form of PageLine::toVariantMap.
    static QJsonArray linesToJson(const PageLayout &layout);
};

} // namespace pagora::core
