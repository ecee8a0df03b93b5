/*
 * Builds the nested body of the profile update, with the names and the four choices under "user"
 * and the contact fields beside it. Empty texts are sent as they are, while a choice without a
 * token becomes null.
 */
#include "features/profile/EditProfileCommand.h"

namespace pagora::profile {

QJsonObject EditProfileCommand::toJson() const
{
    const QJsonObject user{
        {QStringLiteral("city"), city.toJson()},
        {QStringLiteral("degree"), degree.toJson()},
        {QStringLiteral("study_field"), studyField.toJson()},
        {QStringLiteral("university"), university.toJson()},
        {QStringLiteral("firstname"), firstName},
        {QStringLiteral("lastname"), lastName},
    };
    return {
        {QStringLiteral("address"), address},
        {QStringLiteral("email"), email},
        {QStringLiteral("postal_code"), postalCode},
        {QStringLiteral("user"), user},
    };
}

} // namespace pagora::profile
