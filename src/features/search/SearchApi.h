#pragma once

#include "features/search/SearchApiType.h"
#include "net/APIRequestRepresentable.h"

namespace pagora::search {

// The first page of a store search: "api/search/book/fast?q=" and the query, percent-encoded as
// a query value so "&", "#" or "%" in what the user typed stay part of the query.
class SearchApi : public net::APIRequestRepresentable
{
public:
    SearchApi(SearchApiType type, const QString &query) : m_type(type), m_query(query) {}

    QString url() const override { return QStringLiteral("api"); }
    QString path() const override;
    net::HTTPMethod method() const override { return net::HTTPMethod::get; }
    std::optional<net::Headers> headers() const override { return macIdHeader(); }

    // The query as a percent-encoded query value.
    static QString encoded(const QString &query);

private:
    SearchApiType m_type;
    QString m_query;
};

} // namespace pagora::search
