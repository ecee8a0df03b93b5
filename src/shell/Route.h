#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>

namespace pagora::shell {

// A route on a Navigator's stack. Unnamed routes (pushed by screen) have an empty name.
struct Route
{
    int id = 0;
    QString name;
    QUrl screen;
    QVariantMap arguments;
    // Registry keys made by the route's binding; released when the route leaves the stack.
    QStringList registrations;
    // What the screen is created with as its `controller` (none for a screen that takes none).
    QPointer<QObject> controller;

    // {id, name, screen, arguments} and, when the route has one, controller.
    QVariantMap toMap() const;
};

// Decides where a removing push stops: true keeps the route and everything below it.
using RoutePredicate = std::function<bool(const Route &)>;

} // namespace pagora::shell
