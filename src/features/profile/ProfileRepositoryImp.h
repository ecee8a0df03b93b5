#pragma once

#include "features/profile/EditProfileCommand.h"
#include "features/profile/ProfileExtraModel.h"
#include "net/Result.h"

#include <QFuture>
#include <QJsonObject>

#include <functional>
#include <optional>

namespace pagora::profile {

// The profile calls of the signed-in user. Through the request layer, so a refused token signs
// out there as every other call does. Every failure comes back as a failed Result; the update and
// the upload keep the failure's kind (refused by the service, or no answer at all).
class ProfileRepositoryImp
{
public:
    virtual ~ProfileRepositoryImp() = default;

    // The profile as the service sends it; an answer that is not an object fails.
    virtual QFuture<net::Result<QJsonObject>> getprofile();
    // PUT of the command; the answer is the updated profile.
    virtual QFuture<net::Result<QJsonObject>> editProfile(const EditProfileCommand &command);
    // Multipart upload of a picture's bytes under the field "image"; the answer is the profile.
    virtual QFuture<net::Result<QJsonObject>> editProfilePic(const QString &fileName, const QByteArray &bytes,
                                                             const QString &mimeType);
    // The reading figures.
    virtual QFuture<net::Result<ProfileExtraModel>> getProfileExtra();

    // What AuthController.getProfile runs: the profile, or the request layer's typed failure.
    static std::function<QFuture<net::Result<QJsonObject>>()> profileLoader();
};

} // namespace pagora::profile
