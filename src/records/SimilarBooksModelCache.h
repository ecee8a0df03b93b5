#pragma once

#include "records/FrontCoverModel.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace pagora::records {

// One entry of a book page's similar-books or publisher-books row: what a cover tile needs and
// the token that opens the book's own page. The prices are checked for their type only.
class SimilarBooksModelCache
{
public:
    std::optional<qint64> id;
    std::optional<QString> token;
    std::optional<FrontCoverModel> frontCover;
    std::optional<QString> title;

    static std::optional<SimilarBooksModelCache> fromJson(const QJsonObject &json, QString *error = nullptr);

    friend bool operator==(const SimilarBooksModelCache &, const SimilarBooksModelCache &) = default;
};

} // namespace pagora::records
