#pragma once

// The first visible item of a tree with the given objectName, for tests and benchmarks that look
// for a control by name without the road harness (which also weighs opacity and clipping).

#include <QQuickItem>
#include <QString>

namespace pagora::test {

inline QQuickItem *findVisible(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findVisible(child, name))
            return found;
    }
    return nullptr;
}

} // namespace pagora::test
