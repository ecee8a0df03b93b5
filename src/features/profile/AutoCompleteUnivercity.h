/*
 * Sets the base model's lookup type to getUniversity and adds no behaviour of its own; a null
 * repository makes the base class create a fresh one.
 */
#pragma once

#include "features/profile/AutoCompleteProvider.h"

namespace pagora::profile {

// The university picker's suggestions.
class AutoCompleteUnivercity : public AutoCompleteProvider
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by EditProfileControlles")

public:
    explicit AutoCompleteUnivercity(std::shared_ptr<LookupRepositoryImp> repository = {}, QObject *parent = nullptr)
        : AutoCompleteProvider(LookupApiType::getUniversity, std::move(repository), parent)
    {
    }
};

} // namespace pagora::profile
