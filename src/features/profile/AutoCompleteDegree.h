/*
 * Fixes the base model's lookup type to getDegrees, so the inherited suggest() and clear() serve
 * degrees. Without a repository, the base class makes one.
 */
#pragma once

#include "features/profile/AutoCompleteProvider.h"

namespace pagora::profile {

// The degree picker's suggestions.
class AutoCompleteDegree : public AutoCompleteProvider
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by EditProfileControlles")

public:
    explicit AutoCompleteDegree(std::shared_ptr<LookupRepositoryImp> repository = {}, QObject *parent = nullptr)
        : AutoCompleteProvider(LookupApiType::getDegrees, std::move(repository), parent)
    {
    }
};

} // namespace pagora::profile
