/*
 * Gives the shared cover fields a distinct front-cover type with its own reading, map form,
 * equality and hash.
 */
#pragma once

#include "records/CoverImagesModel.h"

#include <QMetaType>
#include <QVariantMap>

namespace pagora::records {

// Image addresses of a book's front cover (see CoverImagesModel).
class FrontCoverModel : public CoverImagesModel
{
    Q_GADGET
public:
    static std::optional<FrontCoverModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    Q_INVOKABLE QVariantMap toMap() const { return toJson().toVariantMap(); }

    // This type adds no fields, so the comparison rests entirely on the base part, and the hash
    // below on hashFields.
    friend bool operator==(const FrontCoverModel &, const FrontCoverModel &) = default;
    friend size_t qHash(const FrontCoverModel &value, size_t seed = 0) { return value.hashFields(seed); }
};

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::FrontCoverModel)
