/*
 * Decodes the reading figures strictly: a wrong type fails the whole record, while a figure that
 * is absent or null counts as 0.
 */
#include "features/profile/ProfileExtraModel.h"

#include <QJsonValue>

#include <cmath>

namespace pagora::profile {

namespace {

// Returns false and leaves *out alone when the figure is malformed; error may be null.
bool readCount(const QJsonObject &extra, const char *key, qint64 *out, QString *error)
{
    const QJsonValue value = extra.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        *out = 0;
        return true;
    }
    // The NaN default marks values that are not numbers. So 12 and 12.0 pass, while 12.5 (its
    // floor is 12) and the text "12" fail.
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || !std::isfinite(number) || std::floor(number) != number) {
        if (error)
            *error = QStringLiteral("extra.%1 is not a whole number").arg(QLatin1String(key));
        return false;
    }
    *out = qint64(number);
    return true;
}

} // namespace

std::optional<ProfileExtraModel> ProfileExtraModel::fromJson(const QJsonObject &json, QString *error)
{
    const QJsonValue extra = json.value(QLatin1String("extra"));
    if (!extra.isObject()) {
        if (error)
            *error = QStringLiteral("extra is not an object");
        return std::nullopt;
    }
    const QJsonObject object = extra.toObject();
    ProfileExtraModel model;
    // The chain stops at the first bad figure, so error names that one and the half-filled model
    // is discarded.
    if (!readCount(object, "pages", &model.pages, error) || !readCount(object, "books", &model.books, error)
        || !readCount(object, "highlights", &model.highlights, error)
        || !readCount(object, "shopping_cart_count", &model.shoppingCartCount, error))
        return std::nullopt;
    return model;
}

} // namespace pagora::profile
