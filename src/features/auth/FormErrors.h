#pragma once

#include "net/CRUDOperationDS.h"

#include <QMap>
#include <QVariantMap>

namespace pagora::auth {

// Moves validation messages between the pure checks, the forms' results and QML.
class FormErrors
{
public:
    static void addAll(net::CRUDOperationDS &target, const QMap<QString, QString> &messages)
    {
        for (auto it = messages.cbegin(); it != messages.cend(); ++it)
            target.addNewErrorMessage(it.value(), it.key());
    }
    static QVariantMap toVariantMap(const net::CRUDOperationDS &result)
    {
        QVariantMap map;
        for (auto it = result.errors().cbegin(); it != result.errors().cend(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
};

} // namespace pagora::auth
