#pragma once

#include "features/profile/LookupChoice.h"

#include <QJsonObject>
#include <QString>

namespace pagora::profile {

// The profile update, field by field from the editor's buffers.
struct EditProfileCommand
{
    QString address;
    QString email;
    QString postalCode;
    LookupChoice city;
    LookupChoice degree;
    LookupChoice studyField;
    LookupChoice university;
    QString firstName;
    QString lastName;

    // {"address", "email", "postal_code", "user": {"city", "degree", "study_field", "university",
    // "firstname", "lastname"}}.
    QJsonObject toJson() const;
};

} // namespace pagora::profile
