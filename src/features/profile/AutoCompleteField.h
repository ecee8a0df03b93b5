/*
 * Ties the inherited suggestion model to the study_fields lookup and leaves the rest to the base
 * class, which also makes a repository when none is given.
 */
#pragma once

#include "features/profile/AutoCompleteProvider.h"

namespace pagora::profile {

// The field of study picker's suggestions.
class AutoCompleteField : public AutoCompleteProvider
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by EditProfileControlles")

public:
    explicit AutoCompleteField(std::shared_ptr<LookupRepositoryImp> repository = {}, QObject *parent = nullptr)
        : AutoCompleteProvider(LookupApiType::study_fields, std::move(repository), parent)
    {
    }
};

} // namespace pagora::profile
