#pragma once

// Lists what keeps a window's scene moving: running QML animations (a Behavior's too), repeating
// timers inside the scene (the vector-animation player advances its frames with one), busy
// indicators and animated images that are playing. Each entry names the object and the QML file
// and line it was declared at, so a failing check says where to look.
//
// Header-only: only the screen tests and benchmarks that link Qt Quick include it, and the shared
// test library stays free of Qt Quick.

#include <QMetaProperty>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QStringList>
#include <QTimer>

namespace pagora::test {

namespace runninganimations_detail {

inline QString where(const QObject *object)
{
    const QQmlContext *context = qmlContext(object);
    const QString file = context ? context->baseUrl().fileName() : QStringLiteral("?");
    const QString name = object->objectName().isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(object->objectName());
    return QStringLiteral("%1%2 in %3").arg(QString::fromLatin1(object->metaObject()->className()), name, file);
}

inline bool readBool(const QObject *object, const char *property)
{
    return object->metaObject()->indexOfProperty(property) >= 0 && object->property(property).toBool();
}

// The item an object belongs to: itself, or the nearest item among its QObject parents.
inline const QQuickItem *owningItem(const QObject *object)
{
    for (const QObject *o = object; o; o = o->parent()) {
        if (auto *item = qobject_cast<const QQuickItem *>(o))
            return item;
    }
    return nullptr;
}

inline bool seen(const QObject *object)
{
    const QQuickItem *item = owningItem(object);
    return !item || item->isVisible();
}

inline void collect(const QObject *object, QSet<const QObject *> &visited, QStringList &found)
{
    if (!object || visited.contains(object))
        return;
    visited.insert(object);
    const QMetaObject *meta = object->metaObject();
    bool animation = false;
    for (const QMetaObject *m = meta; m && !animation; m = m->superClass())
        animation = qstrcmp(m->className(), "QQuickAbstractAnimation") == 0;
    if (animation) {
        if (readBool(object, "running") && !readBool(object, "paused"))
            found << QStringLiteral("animation: ") + where(object);
    } else if (auto *timer = qobject_cast<const QTimer *>(object)) {
        if (timer->isActive() && !timer->isSingleShot() && owningItem(object))
            found << QStringLiteral("repeating timer of ") + where(owningItem(object));
    } else if (qobject_cast<const QQuickItem *>(object)) {
        const QByteArray cls(meta->className());
        if (cls.contains("BusyIndicator") && readBool(object, "running") && seen(object))
            found << QStringLiteral("busy indicator: ") + where(object);
        else if (cls.contains("AnimatedImage") && readBool(object, "playing") && seen(object))
            found << QStringLiteral("animated image: ") + where(object);
    }
    for (const QObject *child : object->children())
        collect(child, visited, found);
    if (auto *item = qobject_cast<const QQuickItem *>(object)) {
        for (const QQuickItem *child : item->childItems())
            collect(child, visited, found);
    }
}

} // namespace runninganimations_detail

// Everything that moves in the window now, one line each; empty on a still screen.
inline QStringList runningAnimations(const QQuickWindow *window)
{
    QSet<const QObject *> visited;
    QStringList found;
    runninganimations_detail::collect(window, visited, found);
    if (window)
        runninganimations_detail::collect(window->contentItem(), visited, found);
    return found;
}

} // namespace pagora::test
