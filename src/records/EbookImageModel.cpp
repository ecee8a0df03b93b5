/*
 * Carries up to three optional addresses for one page image between JSON and an object without
 * setters. A missing address is not an error, so a record may hold none.
 */
#include "records/EbookImageModel.h"

#include "records/JsonFields.h"
#include "records/JsonOut.h"
#include "records/RecordHash.h"

namespace pagora::records {

EbookImageModel::EbookImageModel(std::optional<QString> webp, std::optional<QString> jpeg,
                                 std::optional<QString> webpSec)
    : m_webp(std::move(webp)), m_jpeg(std::move(jpeg)), m_webpSec(std::move(webpSec))
{
}

std::optional<EbookImageModel> EbookImageModel::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    // C++ leaves the order of these three reads open; each names its own key, so the fields come
    // out the same.
    EbookImageModel m(f.text("webp"), f.text("jpeg"), f.text("webpSec"));
    if (!f.ok())
        return std::nullopt;
    return m;
}

QJsonObject EbookImageModel::toJson() const
{
    QJsonObject o;
    JsonOut::put(o, "webp", m_webp);
    JsonOut::put(o, "jpeg", m_jpeg);
    JsonOut::put(o, "webpSec", m_webpSec);
    return o;
}

size_t qHash(const EbookImageModel &v, size_t seed)
{
    // Runs from the inside out: webp, then jpeg, then webpSec.
    return RecordHash::of(v.webpSec(), RecordHash::of(v.jpeg(), RecordHash::of(v.webp(), seed)));
}

} // namespace pagora::records
