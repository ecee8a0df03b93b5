/*
 * Decodes and writes an in-book result page, reading the pagination and the hits from the same
 * flat object.
 */
#include "records/SearchModel.h"

#include "records/JsonFields.h"
#include "records/RecordHash.h"

namespace pagora::records {

SearchModel::SearchModel(SearchPagination pagination, QList<SearchDataModel> data)
    : m_pagination(std::move(pagination)), m_data(std::move(data))
{
}

std::optional<SearchModel> SearchModel::fromJson(const QJsonObject &json, QString *error)
{
    auto pagination = SearchPagination::fromJson(json, error);
    // The pagination reader has its own field checks, so its failure must be passed on here.
    if (!pagination)
        return std::nullopt;
    JsonFields f(json, error);
    // A hit without a word fails, and the whole page with it.
    auto data = f.list<SearchDataModel>("data", JsonFields::Required, &SearchDataModel::fromJson);
    if (!f.ok())
        return std::nullopt;
    return SearchModel(*pagination, *data);
}

QJsonObject SearchModel::toJson() const
{
    QJsonObject o;
    m_pagination.writeJson(o);
    QJsonArray a;
    // Hits are written in list order, each with the current state of its shared word.
    for (const SearchDataModel &d : m_data)
        a.append(d.toJson());
    o.insert(QLatin1String("data"), a);
    return o;
}

size_t qHash(const SearchModel &v, size_t seed)
{
    // Seeding with the pagination hash makes equal hits on different pages hash apart as a rule.
    return RecordHash::of(v.data(), qHash(v.pagination(), seed));
}

} // namespace pagora::records
