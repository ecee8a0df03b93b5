/*
 * Sends the profile requests and turns the JSON answers into a profile object or the reading
 * figures. Each call builds a ProfileApi for its endpoint, sets a body where one is needed and
 * attaches the decoding as a continuation, so the caller gets a future to wait on.
 */
#include "features/profile/ProfileRepositoryImp.h"

#include "features/profile/ProfileApi.h"
#include "net/MultipartBody.h"
#include "net/RepositoryCall.h"
#include "net/failures/ServerFailure.h"

namespace pagora::profile {

namespace {

// An array, a string or null gives no value, which profileAnswer() turns into a failure.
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
        // A successful answer with the wrong shape counts as a failure of the service, with no
        // text of its own.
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
    // The content type must come from the same MultipartBody as the bytes, because it names the
    // boundary that separates the parts.
    api.setRawBody(body.toBytes(), body.contentType());
    return profileAnswer(api.request());
}

QFuture<net::Result<ProfileExtraModel>> ProfileRepositoryImp::getProfileExtra()
{
    return net::toRecord<ProfileExtraModel>(ProfileApi(ProfileApiType::getProfileExtra).request());
}

// The returned function captures nothing, so it does not depend on a repository object staying
// alive, and each call sends a new request.
std::function<QFuture<net::Result<QJsonObject>>()> ProfileRepositoryImp::profileLoader()
{
    // Unlike the repository's own call, the failure stays typed: the start-up treats a refused
    // sign-in (400/401) and a lost connection differently.
    return [] {
        return ProfileApi(ProfileApiType::getProfile).request().then([](const net::Result<net::ApiResponse> &response) {
            if (!response.isOk())
                return net::Result<QJsonObject>::fail(response.failure());
            const QJsonValue json = response.value().json();
            // Checked here because toObject() would turn a wrong type into an empty object, which
            // would pass for a profile.
            if (!json.isObject())
                return net::Result<QJsonObject>::fail(net::ServerFailure(QString()));
            return net::Result<QJsonObject>::ok(json.toObject());
        });
    };
}

} // namespace pagora::profile
