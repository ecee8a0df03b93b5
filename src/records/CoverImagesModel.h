#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace pagora::records {

// The six image addresses of a cover in several sizes; the base of FrontCoverModel and
// BackCoverModel, which share the layout but stay distinct types.
class CoverImagesModel
{
public:
    std::optional<QString> thumbnail;
    std::optional<QString> medium;
    std::optional<QString> mediumRounded;
    std::optional<QString> large;
    std::optional<QString> mediumTrans;
    std::optional<QString> mediumZoomFit;

    QJsonObject toJson() const;

    friend bool operator==(const CoverImagesModel &, const CoverImagesModel &) = default;

protected:
    // Reads the six keys; false (and *error) on a wrong type.
    bool readJson(const QJsonObject &json, QString *error);
    size_t hashFields(size_t seed) const;
};

} // namespace pagora::records
