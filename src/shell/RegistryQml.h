#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pagora::shell {

// The ServiceRegistry as the QML singleton "Registry": screens look their controller up by class
// name, e.g. Registry.find("LoginController") or Registry.find("PaperController", "page-3").
class RegistryQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Registry)
    QML_SINGLETON

public:
    explicit RegistryQml(QObject *parent = nullptr);
    static RegistryQml *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE QObject *find(const QString &className, const QString &tag = {});
    Q_INVOKABLE bool isRegistered(const QString &className, const QString &tag = {}) const;
    // The controller outlives its release while the screen made with it is still there.
    Q_INVOKABLE void keepWhile(QObject *controller, QObject *screen);
};

} // namespace pagora::shell
