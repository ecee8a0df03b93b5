/*
 * Reads, writes and hashes one page's size and margins. An absent width or height stays empty when
 * read and is left out again on writing, while the margin list is written even when it is empty.
 */
#include "records/EbookInfoModel.h"

#include "records/JsonFields.h"
#include "records/JsonOut.h"
#include "records/RecordHash.h"

namespace pagora::records {

EbookInfoModel::EbookInfoModel(std::optional<double> width, std::optional<double> height, QList<double> margin)
    : m_width(width), m_height(height), m_margin(std::move(margin))
{
}

std::optional<EbookInfoModel> EbookInfoModel::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    auto width = f.number("width");
    auto height = f.number("height");
    auto margin = f.numbers("margin", JsonFields::Required);
    // This check has to come before margin is dereferenced: a missing or malformed list fails the
    // reader and leaves it empty.
    if (!f.ok())
        return std::nullopt;
    return EbookInfoModel(width, height, *margin);
}

QJsonObject EbookInfoModel::toJson() const
{
    QJsonObject o;
    JsonOut::put(o, "width", m_width);
    JsonOut::put(o, "height", m_height);
    o.insert(QLatin1String("margin"), JsonOut::numbers(m_margin));
    return o;
}

size_t qHash(const EbookInfoModel &v, size_t seed)
{
    return RecordHash::of(v.margin(), RecordHash::of(v.height(), RecordHash::of(v.width(), seed)));
}

} // namespace pagora::records
