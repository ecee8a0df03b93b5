/*
 * Sends one lookup request and hands fromJson to net::toModel as the parser. An empty array is a
 * valid answer without entries, while a body that is no array gives nullopt.
 */
#include "features/profile/LookupRepositoryImp.h"

#include "features/profile/LookupApi.h"
#include "net/RepositoryCall.h"

#include <QJsonArray>
#include <QJsonObject>

namespace pagora::profile {

std::optional<QList<NameAndValue>> LookupRepositoryImp::fromJson(const QJsonValue &json)
{
    if (!json.isArray())
        return std::nullopt;
    QList<NameAndValue> list;
    for (const QJsonValue &entry : json.toArray()) {
        const QJsonObject object = entry.toObject();
        const QJsonValue title = object.value(QLatin1String("title"));
        const QJsonValue token = object.value(QLatin1String("token"));
        // An entry that is no object was read as an empty one, so it is dropped here too. An empty
        // title is kept.
        if (!title.isString() || !token.isString() || token.toString().isEmpty())
            continue;
        list.append({title.toString(), token.toString()});
    }
    return list;
}

QFuture<net::Result<QList<NameAndValue>>> LookupRepositoryImp::lookup(LookupApiType type, const QString &text)
{
    return net::toModel<QList<NameAndValue>>(LookupApi(type, text).request(), &LookupRepositoryImp::fromJson);
}

} // namespace pagora::profile
