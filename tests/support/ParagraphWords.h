#pragma once

#include "core/layout/ReadingOrder.h"

#include <QList>
#include <QStringList>

namespace pagora::test {

// One paragraph of a page whose words stand on the given lines, right to left, top to bottom, in
// page fractions: the smallest page the text tests need.
inline QList<QList<core::LayoutSourceWord>> paragraph(const QList<QStringList> &lines)
{
    QList<core::LayoutSourceWord> words;
    for (int l = 0; l < lines.size(); ++l) {
        const double top = 0.1 + l * 0.05;
        for (int k = 0; k < lines.at(l).size(); ++k) {
            const double right = 0.9 - k * 0.1;
            words.append({lines.at(l).at(k), {right - 0.08, top, right, top + 0.03}, QStringLiteral("rtl")});
        }
    }
    return {words};
}

} // namespace pagora::test
