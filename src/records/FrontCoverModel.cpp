/*
 * Builds a front cover through the inherited readJson, giving nullopt when that reports failure.
 */
#include "records/FrontCoverModel.h"

namespace pagora::records {

std::optional<FrontCoverModel> FrontCoverModel::fromJson(const QJsonObject &json, QString *error)
{
    FrontCoverModel c;
    if (!c.readJson(json, error))
        return std::nullopt;
    return c;
}

} // namespace pagora::records
