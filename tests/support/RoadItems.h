#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

namespace pagora::test {

// What a user can see of a window: items found by their objectName or accessible name, only
// where they show (visible, not transparent, not clipped away, inside the window), and the texts
// they show.
class RoadItems
{
public:
    // The first shown item named so (objectName, else Accessible.name), or nullptr.
    static QQuickItem *find(QQuickWindow *window, const QString &name);
    // Every item named so, shown or not (for "it is there but hidden" checks).
    static QList<QQuickItem *> findAll(QQuickWindow *window, const QString &name);
    // The part of the item the user sees, in window coordinates (empty when none).
    static QRectF shownRect(const QQuickItem *item);
    static bool isShown(const QQuickItem *item);
    // The texts shown in the window (labels, buttons, fields as they show them), top to bottom.
    static QStringList texts(QQuickWindow *window);
    // The text an item shows ("text", or a field's displayText), empty when it shows none.
    static QString textOf(const QQuickItem *item);
    static QString accessibleName(const QQuickItem *item);
    // A Text, TextInput or TextEdit (and what derives from them: Label, TextField, …).
    static bool isTextItem(const QQuickItem *item);
    // The nearest enclosing item that scrolls (a Flickable, ListView, ScrollView's flickable).
    static QQuickItem *scroller(const QQuickItem *item);
};

} // namespace pagora::test
