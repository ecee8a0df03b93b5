#pragma once

#include <QString>

namespace pagora::profile {

// One entry of a picker: the name shown and the value kept (a lookup's title and token).
struct NameAndValue
{
    QString name;
    QString value;

    bool operator==(const NameAndValue &) const = default;
};

} // namespace pagora::profile
