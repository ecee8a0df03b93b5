/*
 * Stores objects and factories under type-and-tag keys, makes objects on lookup and takes them
 * through init, ready, close and deletion. Registration and lookup both end in adopt(), which
 * starts an object's life; removal takes the entry out and hands it to dispose(), which ends it.
 * Keys registered during a recording are noted so that release() can remove them together.
 * Deletion also depends on a process-wide table of holders, filled by keepWhile(), that postpones
 * it while a holder is alive.
 */
#include "shell/ServiceRegistry.h"

#include "shell/Timers.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QSet>

Q_LOGGING_CATEGORY(lcRegistry, "pagora.shell.registry")

namespace pagora::shell {

ServiceRegistry *ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return &registry;
}

void ServiceRegistry::adopt(QObject *object)
{
    // Returned to QML by find(): the registry, not the JavaScript collector, decides its life.
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    if (auto *controller = qobject_cast<Controller *>(object)) {
        controller->runInit();
        // Ready runs from the event loop, after the code that registered or looked up the
        // controller has returned; one deleted by then is skipped.
        QPointer<Controller> guard(controller);
        QMetaObject::invokeMethod(
            controller, [guard] { if (guard) guard->runReady(); }, Qt::QueuedConnection);
    }
}

void ServiceRegistry::record(const QString &key)
{
    // Only the innermost recording gets the key, so nested recordings do not share registrations.
    if (!m_recorders.isEmpty())
        m_recorders.last()->append(key);
}

QObject *ServiceRegistry::putObject(const QString &key, QObject *object, const QMetaObject *meta,
                                    bool permanent)
{
    // Looking up through findObject() means that a put over an unused lazy entry runs its factory,
    // keeps that instance and deletes the one passed in.
    if (QObject *existing = findObject(key)) {
        if (object && object != existing)
            delete object;
        return existing;
    }
    if (!object)
        return nullptr;
    Entry entry;
    entry.kind = Kind::Instance;
    entry.permanent = permanent;
    entry.instance = object;
    entry.className = QString::fromLatin1(meta->className());
    // Everything after the first "#" is the tag: "X#a#b" gives "a#b", and "X#" gives an empty tag.
    entry.tag = key.section(QLatin1Char('#'), 1, -1);
    // Inserted before adopt(), so init code that looks up its own key finds this object.
    m_entries.insert(key, entry);
    if (!permanent)
        record(key);
    adopt(object);
    return object;
}

void ServiceRegistry::addFactory(const QString &key, Factory factory, const QMetaObject *meta,
                                 bool everyLookup)
{
    // The first registration wins. An instance entry whose object was deleted elsewhere counts as
    // free and is overwritten below.
    if (isRegisteredKey(key))
        return;
    Entry entry;
    entry.kind = everyLookup ? Kind::Factory : Kind::Lazy;
    entry.factory = std::move(factory);
    entry.className = QString::fromLatin1(meta->className());
    entry.tag = key.section(QLatin1Char('#'), 1, -1);
    m_entries.insert(key, entry);
    record(key);
}

QObject *ServiceRegistry::findObject(const QString &key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    switch (it->kind) {
    case Kind::Instance:
        if (!it->instance) {
            // Deleted behind the registry's back: treat as never registered.
            qCWarning(lcRegistry) << "registered instance was deleted elsewhere:" << it->className;
            m_entries.erase(it);
            return nullptr;
        }
        return it->instance;
    case Kind::Lazy: {
        // Unlike an instance entry, a lazy one survives the deletion of its object: the pointer is
        // null again and the factory makes another.
        if (it->instance)
            return it->instance;
        QObject *made = it->factory();
        it->instance = made;
        adopt(made);
        return made;
    }
    case Kind::Factory: {
        QObject *made = it->factory();
        // Remembered so that removing the entry can close and delete every object it made; those
        // already gone read as null and are skipped.
        it->made.append(made);
        adopt(made);
        return made;
    }
    }
    return nullptr;
}

bool ServiceRegistry::isRegisteredKey(const QString &key) const
{
    auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd())
        return false;
    return it->kind != Kind::Instance || it->instance;
}

namespace {

// Objects released while something still shows them, and what shows them.
struct Holds
{
    // A key exists only while its list has a holder, so deleteWhenFree() need only test for the
    // key.
    QHash<QObject *, QList<QObject *>> holders;
    QSet<QObject *> released;
};

Holds &holds()
{
    static Holds h;
    return h;
}

// Deletes a released object now, or once the last of its holders is gone.
void deleteWhenFree(QObject *object)
{
    if (holds().holders.contains(object))
        holds().released.insert(object);
    else
        object->deleteLater();
}

} // namespace

void ServiceRegistry::keepWhile(QObject *object, QObject *holder)
{
    if (!object || !holder || object == holder)
        return;
    // Read before operator[] below, which inserts the key.
    const bool first = !holds().holders.contains(object);
    QList<QObject *> &list = holds().holders[object];
    if (list.contains(holder))
        return;
    list.append(holder);
    if (first) {
        QObject::connect(object, &QObject::destroyed, [object] {
            holds().holders.remove(object);
            holds().released.remove(object);
        });
    }
    // The object is the context: if it goes first, nothing is left to do.
    QObject::connect(holder, &QObject::destroyed, object, [object, holder] {
        auto it = holds().holders.find(object);
        if (it == holds().holders.end())
            return;
        it->removeAll(holder);
        if (!it->isEmpty())
            return;
        holds().holders.erase(it);
        // With holders A and B on a released object, A's end leaves B in the list and nothing
        // happens; B's end empties it and the object is deleted. One that was not released stays
        // alive.
        if (holds().released.remove(object))
            object->deleteLater();
    });
}

void ServiceRegistry::dispose(const Entry &entry, int deleteDelayMs)
{
    QList<QPointer<QObject>> objects = entry.made;
    if (entry.instance)
        objects.prepend(entry.instance);
    // All objects are closed before deletion is arranged for any, and the second loop tests the
    // pointers again because closing may have deleted some.
    for (const QPointer<QObject> &object : objects) {
        if (!object)
            continue;
        if (auto *controller = qobject_cast<Controller *>(object.data()))
            controller->runClose();
    }
    for (const QPointer<QObject> &object : objects) {
        if (!object)
            continue;
        if (deleteDelayMs <= 0) {
            deleteWhenFree(object);
        } else {
            QPointer<QObject> guard = object;
            // Holders are checked when the timer fires: with a delay of 300 ms and a holder that
            // lives 800 ms, the object goes after 800.
            Timers::instance()->singleShot(deleteDelayMs, nullptr, [guard] {
                if (guard)
                    deleteWhenFree(guard);
            });
        }
    }
}

bool ServiceRegistry::removeKey(const QString &key, bool force, int deleteDelayMs)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return false;
    if (it->permanent && !force)
        return false;
    // Copied and erased first, so close code that looks up or removes this key finds nothing
    // registered.
    const Entry entry = *it;
    m_entries.erase(it);
    dispose(entry, deleteDelayMs);
    return true;
}

QString ServiceRegistry::keyForName(const QString &className, const QString &tag) const
{
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        if (it->tag != tag)
            continue;
        const QString &name = it->className;
        // The "::" keeps matches to whole names: "LoginController" finds
        // "pagora::features::LoginController", but "Controller" does not. The hash has no set
        // order, so classes sharing a short name and tag need the full name.
        if (name == className || name.endsWith(QLatin1String("::") + className))
            return it.key();
    }
    return {};
}

QObject *ServiceRegistry::findByName(const QString &className, const QString &tag)
{
    const QString key = keyForName(className, tag);
    return key.isEmpty() ? nullptr : findObject(key);
}

bool ServiceRegistry::isRegisteredByName(const QString &className, const QString &tag) const
{
    const QString key = keyForName(className, tag);
    return !key.isEmpty() && isRegisteredKey(key);
}

void ServiceRegistry::beginRecording(QStringList *keys)
{
    // The list is not copied, so it must outlive the matching endRecording().
    m_recorders.append(keys);
}

void ServiceRegistry::endRecording()
{
    if (!m_recorders.isEmpty())
        m_recorders.removeLast();
}

void ServiceRegistry::release(const QStringList &keys, int deleteDelayMs)
{
    // Newest first, so a controller closes before the ones it was built on.
    for (auto it = keys.crbegin(); it != keys.crend(); ++it)
        removeKey(*it, false, deleteDelayMs);
}

void ServiceRegistry::clear()
{
    // A copy of the keys, since each removal changes the hash; a key that close code has already
    // removed is passed over.
    const QStringList all = m_entries.keys();
    for (const QString &key : all)
        removeKey(key, true, 0);
}

QStringList ServiceRegistry::keys() const
{
    return m_entries.keys();
}

} // namespace pagora::shell
