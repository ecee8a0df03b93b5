#pragma once

#include "shell/Controller.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <type_traits>
#include <typeinfo>

namespace pagora::shell {

// The process-wide home of controllers, keyed by (type, tag). The registry owns what it holds:
// removal runs Controller::onClose() and deletes the instance. GUI thread only.
//
//   put          registers an instance now; an instance already registered under the key stays,
//                is returned, and the new one is deleted (so put doubles as get-or-register)
//   putPermanent like put, but remove() refuses it (the start-up controllers)
//   lazyPut      registers a factory; the instance is made at the first find()
//   create       registers a factory; every find() makes a new instance
//   find         the instance (making it for a lazy entry), or nullptr when nothing is registered
//
// Registrations made while a route's binding runs are recorded by the Navigator and released
// when that route leaves the stack.
class ServiceRegistry
{
public:
    using Factory = std::function<QObject *()>;

    static ServiceRegistry *instance();

    template<class T> T *put(T *object, const QString &tag = {})
    {
        checkType<T>();
        return static_cast<T *>(putObject(key<T>(tag), object, &T::staticMetaObject, false));
    }
    template<class T> T *putPermanent(T *object, const QString &tag = {})
    {
        checkType<T>();
        return static_cast<T *>(putObject(key<T>(tag), object, &T::staticMetaObject, true));
    }
    template<class T> void lazyPut(std::function<T *()> factory, const QString &tag = {})
    {
        checkType<T>();
        addFactory(key<T>(tag), [factory] { return static_cast<QObject *>(factory()); },
                   &T::staticMetaObject, false);
    }
    template<class T> void lazyPut(const QString &tag = {})
    {
        lazyPut<T>(std::function<T *()>([] { return new T(); }), tag);
    }
    template<class T> void create(std::function<T *()> factory, const QString &tag = {})
    {
        checkType<T>();
        addFactory(key<T>(tag), [factory] { return static_cast<QObject *>(factory()); },
                   &T::staticMetaObject, true);
    }
    template<class T> void create(const QString &tag = {})
    {
        create<T>(std::function<T *()>([] { return new T(); }), tag);
    }
    template<class T> T *find(const QString &tag = {})
    {
        checkType<T>();
        return static_cast<T *>(findObject(key<T>(tag)));
    }
    template<class T> bool isRegistered(const QString &tag = {}) const
    {
        checkType<T>();
        return isRegisteredKey(key<T>(tag));
    }
    // Removes a non-permanent registration, running onClose() on what it made. False when absent
    // or permanent.
    template<class T> bool remove(const QString &tag = {})
    {
        checkType<T>();
        return removeKey(key<T>(tag), false, 0);
    }

    // For QML and for code that knows only a class name: the class name may be given with or
    // without its namespace ("LoginController" or "pagora::features::LoginController").
    QObject *findByName(const QString &className, const QString &tag = {});
    bool isRegisteredByName(const QString &className, const QString &tag = {}) const;

    // Route scoping (used by the Navigator): while recording, every new non-permanent
    // registration key is appended to *keys.
    void beginRecording(QStringList *keys);
    void endRecording();
    // Removes the given registrations (onClose() at once); deletion waits deleteDelayMs on the
    // Timers service so a screen sliding out never binds to a deleted controller.
    void release(const QStringList &keys, int deleteDelayMs);

    // A released object is deleted only once `holder` is gone too: the screen made with a
    // controller keeps it while it slides out, however long that takes.
    static void keepWhile(QObject *object, QObject *holder);

    // Removes everything, permanent entries too (tests and shutdown).
    void clear();
    QStringList keys() const;

    template<class T> static QString key(const QString &tag = {})
    {
        return QString::fromLatin1(typeid(T).name()) + QLatin1Char('#') + tag;
    }

private:
    enum class Kind { Instance, Lazy, Factory };
    struct Entry
    {
        Kind kind = Kind::Instance;
        bool permanent = false;
        QPointer<QObject> instance;
        Factory factory;
        QList<QPointer<QObject>> made;
        QString className;
        QString tag;
    };

    template<class T> static void checkType()
    {
        static_assert(std::is_base_of_v<QObject, T>, "the registry holds QObject-derived types");
    }

    QObject *putObject(const QString &key, QObject *object, const QMetaObject *meta, bool permanent);
    void addFactory(const QString &key, Factory factory, const QMetaObject *meta, bool everyLookup);
    QObject *findObject(const QString &key);
    bool isRegisteredKey(const QString &key) const;
    bool removeKey(const QString &key, bool force, int deleteDelayMs);
    void adopt(QObject *object);
    void record(const QString &key);
    static void dispose(const Entry &entry, int deleteDelayMs);
    QString keyForName(const QString &className, const QString &tag) const;

    QHash<QString, Entry> m_entries;
    QList<QStringList *> m_recorders;
};

} // namespace pagora::shell
