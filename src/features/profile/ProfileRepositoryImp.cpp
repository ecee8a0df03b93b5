#include "features/profile/ProfileRepositoryImp.h"

#include "features/profile/ProfileApi.h"
#include "net/RepositoryCall.h"

namespace pagora::profile {

QFuture<net::Result<QJsonObject>> ProfileRepositoryImp::getprofile()
{
    return net::toModel<QJsonObject>(ProfileApi(ProfileApiType::getProfile).request(),
                                     [](const QJsonValue &json) -> std::optional<QJsonObject> {
                                         if (!json.isObject())
                                             return std::nullopt;
                                         return json.toObject();
                                     });
}

std::function<QFuture<std::optional<QJsonObject>>()> ProfileRepositoryImp::profileLoader()
{
    return [] {
        return ProfileRepositoryImp().getprofile().then([](const net::Result<QJsonObject> &result) {
            return result.isOk() ? std::optional<QJsonObject>(result.value()) : std::nullopt;
        });
    };
}

} // namespace pagora::profile
