#pragma once

#include <QJSValue>
#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace pagora::shell {

class Navigator;

// The Routing helpers as the QML singleton "Routing".
class RoutingQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Routing)
    QML_SINGLETON
    Q_PROPERTY(pagora::shell::Navigator *root READ root CONSTANT)

public:
    explicit RoutingQml(QObject *parent = nullptr);
    static RoutingQml *create(QQmlEngine *, QJSEngine *);

    Navigator *root() const;

    Q_INVOKABLE bool pgPushNamed(const QString &name, const QVariantMap &arguments = {});
    // pgPushNamedAndRemoveUntil() pushes "/"; predicate (optional) is a function(route) that
    // receives {name, arguments} and returns true where the removal stops.
    Q_INVOKABLE bool pgPushNamedAndRemoveUntil(const QString &name = QStringLiteral("/"),
                                               const QJSValue &predicate = QJSValue(),
                                               const QVariantMap &arguments = {});
    Q_INVOKABLE void pgPushNamedReplacement();
    Q_INVOKABLE void pushNewScreen(const QUrl &screen, const QVariantMap &arguments = {},
                                   pagora::shell::Navigator *nearest = nullptr);
    Q_INVOKABLE bool pop(pagora::shell::Navigator *nearest = nullptr);
};

} // namespace pagora::shell
