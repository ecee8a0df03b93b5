#pragma once

#include <QJsonValue>

namespace pagora::records {

// The store's yes/no flags of a book page ("bookmark", "has_book", "has_file"): set only by the
// text "true". The service also sends JSON booleans, and a JSON true counts as not set, as does a
// missing key or any other value.
class StoreFlag
{
public:
    static bool isSet(const QJsonValue &value) { return value.isString() && value.toString() == QLatin1String("true"); }
};

} // namespace pagora::records
