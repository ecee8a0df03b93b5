#pragma once

#include <QString>

#include <optional>

namespace pagora::core {

// What the page map needs to know of one annotation record.
struct AnnotationEntry
{
    QString token; // empty: not (yet) known to the service and not a temporary one either
    QString type;
    std::optional<int> pageIndex;

    bool isBookmark() const { return type == QLatin1String("bookmark"); }
};

} // namespace pagora::core
