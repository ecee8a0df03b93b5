#pragma once

#include <QJsonObject>

#include <optional>

namespace pagora::profile {

// The reading figures of the signed-in user: the object "extra" of the figures' answer.
struct ProfileExtraModel
{
    qint64 pages = 0;
    qint64 books = 0;
    qint64 highlights = 0;
    qint64 shoppingCartCount = 0;

    // Reads {"extra": {"pages", "books", "highlights", "shopping_cart_count"}}. A missing object
    // or a figure that is not a whole number fails; an absent figure reads as 0.
    static std::optional<ProfileExtraModel> fromJson(const QJsonObject &json, QString *error);

    bool operator==(const ProfileExtraModel &) const = default;
};

} // namespace pagora::profile
