/*
 * Converts a table-of-contents entry between JSON and its immutable record, and hashes it.
 */
#include "records/TocModel.h"

#include "records/JsonFields.h"
#include "records/JsonOut.h"
#include "records/RecordHash.h"

namespace pagora::records {

TocModel::TocModel(std::optional<QString> page, std::optional<QString> title)
    : m_page(std::move(page)), m_title(std::move(title))
{
}

std::optional<TocModel> TocModel::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    // `page` accepts a number or a text, while `title` must be a text. A page of 7 is held as "7",
    // and toJson works from that text.
    TocModel t(f.anyAsText("page"), f.text("title"));
    if (!f.ok())
        return std::nullopt;
    return t;
}

QJsonObject TocModel::toJson() const
{
    QJsonObject o;
    JsonOut::put(o, "page", m_page);
    JsonOut::put(o, "title", m_title);
    return o;
}

size_t qHash(const TocModel &v, size_t seed)
{
    // The inner call runs first, so the page hash seeds the title's.
    return RecordHash::of(v.title(), RecordHash::of(v.page(), seed));
}

} // namespace pagora::records
