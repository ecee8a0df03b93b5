/*
 * Declares the page as a value type made of a pagination part and a list of entries, both fixed
 * once it is built.
 */
#pragma once

#include "records/SearchBookDataModel.h"
#include "records/SearchPagination.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>

#include <optional>

namespace pagora::records {

// One page of the store's quick search: the pagination keys and `data` (required).
class SearchBookModel
{
    Q_GADGET
public:
    // Gives a page with no entries and every pagination key empty.
    SearchBookModel() = default;
    SearchBookModel(SearchPagination pagination, QList<SearchBookDataModel> data);

    static std::optional<SearchBookModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;

    const SearchPagination &pagination() const { return m_pagination; }
    const QList<SearchBookDataModel> &data() const { return m_data; }

    // Compares the pagination and then the entries in order, so the same entries in another order
    // make a different page.
    friend bool operator==(const SearchBookModel &, const SearchBookModel &) = default;

private:
    SearchPagination m_pagination;
    QList<SearchBookDataModel> m_data;
};

size_t qHash(const SearchBookModel &value, size_t seed = 0);

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::SearchBookModel)
