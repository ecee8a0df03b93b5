/*
 * Looks up items in a window's item tree and works out which of them a user can see, and what text
 * they show. Searches walk the tree from the window's content item, and visibility is decided in
 * one place: the part of an item's rectangle left after its ancestors and the window have cut it.
 * Nothing is cached, so each call reads the scene as it stands.
 */
#include "support/RoadItems.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace pagora::test {

namespace {

// Parents are added before their children, hidden items included, so callers filter with isShown()
// themselves. An empty name is compared with objectName only, or each item lacking an accessible
// name would match.
void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
{
    if (item->objectName() == name || (!name.isEmpty() && RoadItems::accessibleName(item) == name))
        found.append(item);
    // A dialog or sheet (a Popup) is no item itself: what shows of it is its content, drawn over
    // the window while it is open.
    for (QObject *child : item->children()) {
        if (child->objectName() == name && child->inherits("QQuickPopup")) {
            if (auto *content = child->property("contentItem").value<QQuickItem *>())
                found.append(content);
        }
    }
    for (QQuickItem *child : item->childItems())
        collect(child, name, found);
}

void collectTexts(QQuickItem *item, QList<QPair<QRectF, QString>> &found)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (RoadItems::isTextItem(item)) {
        const QString text = RoadItems::textOf(item);
        const QRectF rect = RoadItems::shownRect(item);
        if (!text.isEmpty() && !rect.isEmpty())
            found.append({rect, text});
    }
    for (QQuickItem *child : item->childItems())
        collectTexts(child, found);
}

} // namespace

bool RoadItems::isTextItem(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

QList<QQuickItem *> RoadItems::findAll(QQuickWindow *window, const QString &name)
{
    QList<QQuickItem *> found;
    if (window)
        collect(window->contentItem(), name, found);
    return found;
}

// The first match in tree order that shows wins, so a hidden namesake earlier in the tree does not
// mask it.
QQuickItem *RoadItems::find(QQuickWindow *window, const QString &name)
{
    for (QQuickItem *item : findAll(window, name)) {
        if (isShown(item))
            return item;
    }
    return nullptr;
}

QRectF RoadItems::shownRect(const QQuickItem *item)
{
    if (!item || !item->window() || !item->isVisible())
        return {};
    QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (at->opacity() <= 0 || !at->isVisible())
            return {};
        // Only clipping ancestors cut the rectangle: an item from y 90 to 130 in a clipping list
        // that ends at y 100 keeps 90 to 100. Scrolled out wholly, it is left empty and counts as
        // not shown.
        if (at != item && at->clip())
            rect &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
    }
    rect &= QRectF(QPointF(0, 0), item->window()->size());
    return rect.isValid() ? rect : QRectF();
}

bool RoadItems::isShown(const QQuickItem *item)
{
    return !shownRect(item).isEmpty();
}

QString RoadItems::textOf(const QQuickItem *item)
{
    if (!item)
        return {};
    const QVariant display = item->property("displayText");
    // For an input the displayed text is taken, so a password field gives its mask characters, not
    // what was typed.
    if (display.isValid() && item->inherits("QQuickTextInput"))
        return display.toString();
    const QVariant text = item->property("text");
    return text.metaType().id() == QMetaType::QString ? text.toString() : QString();
}

QStringList RoadItems::texts(QQuickWindow *window)
{
    QList<QPair<QRectF, QString>> found;
    if (window)
        collectTexts(window->contentItem(), found);
    // Ordered by the top edge of the visible part; texts with equal tops stay in tree order,
    // whatever their horizontal place.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first.top() < b.first.top(); });
    QStringList list;
    for (const auto &entry : std::as_const(found))
        list.append(entry.second);
    return list;
}

QString RoadItems::accessibleName(const QQuickItem *item)
{
    // The Accessible attached object is a child of the item it describes.
    for (const QObject *child : item->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child->property("name").toString();
    }
    return {};
}

QQuickItem *RoadItems::scroller(const QQuickItem *item)
{
    // The search begins at the parent, so a list is never its own scroller, and the innermost
    // interactive one is returned.
    for (QQuickItem *at = item ? item->parentItem() : nullptr; at; at = at->parentItem()) {
        if (at->inherits("QQuickFlickable") && at->property("interactive").toBool())
            return at;
    }
    return nullptr;
}

} // namespace pagora::test
