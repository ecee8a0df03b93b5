#pragma once

#include "core/layout/LayoutWord.h"

#include <QList>
#include <QVariantMap>

namespace pagora::core {

// One reading-order line (a column segment of a visual line) of a laid-out page.
struct PageLine
{
    int line = 0;         // number in reading order, from 1
    int originalLine = 0; // index of the visual line it was cut from
    int col = 0;          // segment number within that visual line, from 1
    QList<int> words;     // indexes into the page's word list, in reading order
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
    int rtls = 0;
    int ltrs = 0;
    // Box in pixels of the displayed page.
    double leftX = 1.0;
    double topX = 1.0;
    double rightX = 1.0;
    double bottomX = 1.0;

    // The keyed form read by selection, annotations and drawing: "line", "originalLine",
    // "col", "words" (word maps), "top", "bottom", "left", "right", "rtls", "ltrs",
    // "leftX", "topX", "rightX", "bottomX".
    QVariantMap toVariantMap(const QList<LayoutWord> &pageWords) const;
};

} // namespace pagora::core
