/*
 * Decodes and writes a quick-search page whose pagination keys lie beside `data` in one flat
 * object, not in a nested one.
 */
#include "records/SearchBookModel.h"

#include "records/JsonFields.h"
#include "records/RecordHash.h"

namespace pagora::records {

SearchBookModel::SearchBookModel(SearchPagination pagination, QList<SearchBookDataModel> data)
    : m_pagination(std::move(pagination)), m_data(std::move(data))
{
}

std::optional<SearchBookModel> SearchBookModel::fromJson(const QJsonObject &json, QString *error)
{
    // Both decoding steps read the same object; when this one fails, the entries are not looked
    // at.
    auto pagination = SearchPagination::fromJson(json, error);
    if (!pagination)
        return std::nullopt;
    JsonFields f(json, error);
    // One entry that fails to decode fails the whole page.
    auto data = f.list<SearchBookDataModel>("data", JsonFields::Required, &SearchBookDataModel::fromJson);
    if (!f.ok())
        return std::nullopt;
    // A missing list has already failed ok(), so `data` holds a value here.
    return SearchBookModel(*pagination, *data);
}

QJsonObject SearchBookModel::toJson() const
{
    QJsonObject o;
    m_pagination.writeJson(o);
    QJsonArray a;
    for (const SearchBookDataModel &d : m_data)
        a.append(d.toJson());
    o.insert(QLatin1String("data"), a);
    return o;
}

size_t qHash(const SearchBookModel &v, size_t seed)
{
    // The pagination hash seeds the hash of the entries, so both parts and the entry order count.
    return RecordHash::of(v.data(), qHash(v.pagination(), seed));
}

} // namespace pagora::records
