#pragma once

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

    QVariantMap toMap() const;
};

// Decides where a removing push stops: true keeps the route and everything below it.
using RoutePredicate = std::function<bool(const Route &)>;

} // namespace pagora::shell
