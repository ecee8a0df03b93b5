/*
 * Declares a result page as a value type whose copies share their word objects, because each hit
 * holds its word by pointer.
 */
#pragma once

#include "records/SearchDataModel.h"
#include "records/SearchPagination.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>

#include <optional>

namespace pagora::records {

// One result page of the in-book search. `data` is required.
class SearchModel
{
    Q_GADGET
public:
    SearchModel() = default;
    SearchModel(SearchPagination pagination, QList<SearchDataModel> data);

    static std::optional<SearchModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;

    const SearchPagination &pagination() const { return m_pagination; }
    const QList<SearchDataModel> &data() const { return m_data; }

    // Hits compare their words by identity. Decoding the same JSON twice therefore gives unequal
    // pages as soon as there is a hit, while a copy of a page equals its source.
    friend bool operator==(const SearchModel &, const SearchModel &) = default;

private:
    SearchPagination m_pagination;
    QList<SearchDataModel> m_data;
};

size_t qHash(const SearchModel &value, size_t seed = 0);

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::SearchModel)
