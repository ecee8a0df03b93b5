/*
 * Converts a quick-search entry between JSON and its immutable record, and hashes it field by
 * field.
 */
#include "records/SearchBookDataModel.h"

#include "records/JsonFields.h"
#include "records/JsonOut.h"
#include "records/RecordHash.h"

namespace pagora::records {

SearchBookDataModel::SearchBookDataModel(std::optional<QString> preview, std::optional<DataModel> data,
                                         std::optional<qint64> page_index)
    : m_preview(std::move(preview)), m_data(std::move(data)), m_page_index(page_index)
{
}

std::optional<SearchBookDataModel> SearchBookDataModel::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    auto preview = f.text("preview");
    // The nested book is decoded by its own class, and a failure there rejects this entry too.
    auto data = f.record<DataModel>("data", &DataModel::fromJson);
    auto page = f.integer("page_index");
    if (!f.ok())
        return std::nullopt;
    // The record has no setters, so all values are gathered and checked before it is built.
    return SearchBookDataModel(preview, data, page);
}

QJsonObject SearchBookDataModel::toJson() const
{
    QJsonObject o;
    JsonOut::put(o, "preview", m_preview);
    // The book is itself a record, so it writes its own object; without a book the key is left
    // out.
    if (m_data)
        o.insert(QLatin1String("data"), m_data->toJson());
    JsonOut::put(o, "page_index", m_page_index);
    return o;
}

size_t qHash(const SearchBookDataModel &v, size_t seed)
{
    // Each result seeds the next call. The fields are those operator== compares, which keeps equal
    // entries on equal hashes.
    seed = RecordHash::of(v.preview(), seed);
    seed = RecordHash::of(v.data(), seed);
    return RecordHash::of(v.page_index(), seed);
}

} // namespace pagora::records
