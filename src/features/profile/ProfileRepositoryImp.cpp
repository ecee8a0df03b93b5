#include "features/profile/ProfileRepositoryImp.h"

#include "features/profile/ProfileApi.h"
#include "net/MultipartBody.h"
#include "net/RepositoryCall.h"

namespace pagora::profile {

namespace {

std::optional<QJsonObject> objectOf(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    return json.toObject();
}

// Like the common decoding step, but keeps the failure's kind: the editor tells a refused save
// from a service it could not reach.
QFuture<net::Result<QJsonObject>> profileAnswer(QFuture<net::Result<net::ApiResponse>> request)
{
    return request.then([](const net::Result<net::ApiResponse> &response) -> net::Result<QJsonObject> {
        if (!response.isOk())
            return response.failure();
        std::optional<QJsonObject> profile = objectOf(response.value().json());
        if (!profile)
            return net::ServerFailure(QString());
        return net::Result<QJsonObject>::ok(*profile);
    });
}

} // namespace

QFuture<net::Result<QJsonObject>> ProfileRepositoryImp::getprofile()
{
    return net::toModel<QJsonObject>(ProfileApi(ProfileApiType::getProfile).request(), objectOf);
}

QFuture<net::Result<QJsonObject>> ProfileRepositoryImp::editProfile(const EditProfileCommand &command)
{
    ProfileApi api(ProfileApiType::editProfile);
    api.setBody(command.toJson());
    return profileAnswer(api.request());
}

QFuture<net::Result<QJsonObject>> ProfileRepositoryImp::editProfilePic(const QString &fileName, const QByteArray &bytes,
                                                                      const QString &mimeType)
{
    net::MultipartBody body;
    body.addFile(QStringLiteral("image"), fileName, bytes, mimeType);
    ProfileApi api(ProfileApiType::editProfilePic);
    api.setRawBody(body.toBytes(), body.contentType());
    return profileAnswer(api.request());
}

QFuture<net::Result<ProfileExtraModel>> ProfileRepositoryImp::getProfileExtra()
{
    return net::toRecord<ProfileExtraModel>(ProfileApi(ProfileApiType::getProfileExtra).request());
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
