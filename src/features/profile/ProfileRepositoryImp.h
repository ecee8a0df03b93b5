#pragma once

#include "net/Result.h"

#include <QFuture>
#include <QJsonObject>

#include <functional>
#include <optional>

namespace pagora::profile {

// Fetches the signed-in user's profile. Through the request layer, so a refused token signs out
// there as every other call does.
class ProfileRepositoryImp
{
public:
    // The profile as the service sends it; a failure or an answer that is not an object fails.
    QFuture<net::Result<QJsonObject>> getprofile();

    // What AuthController.getProfile runs: the profile, or nothing when it could not be had.
    static std::function<QFuture<std::optional<QJsonObject>>()> profileLoader();
};

} // namespace pagora::profile
