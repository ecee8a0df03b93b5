/*
 * Binds the inherited suggestion model to the getCities lookup; an omitted repository is passed on
 * as null and the base class then makes its own.
 */
#pragma once

#include "features/profile/AutoCompleteProvider.h"

namespace pagora::profile {

// The city picker's suggestions.
class AutoCompleteCity : public AutoCompleteProvider
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by EditProfileControlles")

public:
    explicit AutoCompleteCity(std::shared_ptr<LookupRepositoryImp> repository = {}, QObject *parent = nullptr)
        : AutoCompleteProvider(LookupApiType::getCities, std::move(repository), parent)
    {
    }
};

} // namespace pagora::profile
