/*
 * Decodes the few fields a cover tile needs, and rejects the entry when a key it reads has the
 * wrong type.
 */
#include "records/SimilarBooksModelCache.h"

#include "records/JsonFields.h"

namespace pagora::records {

std::optional<SimilarBooksModelCache> SimilarBooksModelCache::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    SimilarBooksModelCache m;
    m.id = f.integer("id");
    m.token = f.text("token");
    m.frontCover = f.record<FrontCoverModel>("front_cover", &FrontCoverModel::fromJson);
    // The integers are read and dropped: a price of the wrong type rejects the entry, though no
    // price is stored.
    for (const char *key : {"price", "ebook_price", "print_price", "rent_3_price", "rent_6_price", "rent_12_price",
                            "rent_1_week_price"})
        f.integer(key);
    m.title = f.text("title");
    if (!f.ok())
        return std::nullopt;
    return m;
}

} // namespace pagora::records
