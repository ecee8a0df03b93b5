/*
 * Builds a back cover by letting the inherited readJson fill a fresh object.
 */
#include "records/BackCoverModel.h"

namespace pagora::records {

std::optional<BackCoverModel> BackCoverModel::fromJson(const QJsonObject &json, QString *error)
{
    BackCoverModel c;
    if (!c.readJson(json, error))
        return std::nullopt;
    return c;
}

} // namespace pagora::records
