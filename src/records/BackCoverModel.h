/*
 * Gives the shared cover-image fields a distinct back-cover type with its own parsing, comparison
 * and hashing.
 */
#pragma once

#include "records/CoverImagesModel.h"

#include <QMetaType>
#include <QVariantMap>

namespace pagora::records {

// Image addresses of a book's back cover (see CoverImagesModel).
class BackCoverModel : public CoverImagesModel
{
    Q_GADGET
public:
    static std::optional<BackCoverModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    Q_INVOKABLE QVariantMap toMap() const { return toJson().toVariantMap(); }

    // Compares the CoverImagesModel part, the only data here; a member added to this class would
    // also need adding to qHash below.
    friend bool operator==(const BackCoverModel &, const BackCoverModel &) = default;
    friend size_t qHash(const BackCoverModel &value, size_t seed = 0) { return value.hashFields(seed); }
};

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::BackCoverModel)
