/*
 * Reads and writes one page, delegating image, info and elements to their own records. An error
 * inside one of those fails the page, while paragraphs is accepted in any JSON form.
 */
#include "records/EbookPageModel.h"

#include "records/FreeValue.h"
#include "records/JsonFields.h"
#include "records/JsonOut.h"

namespace pagora::records {

EbookPageModelPtr EbookPageModel::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    auto p = std::make_shared<EbookPageModel>();
    p->token = f.text("token");
    p->index = f.integer("index");
    p->image = f.record<EbookImageModel>("image", &EbookImageModel::fromJson);
    p->info = f.record<EbookInfoModel>("info", &EbookInfoModel::fromJson);
    p->elements_v2 = f.list<EbookElementV2Model>("elements_v2", JsonFields::Optional, &EbookElementV2Model::fromJson)
                         .value_or(QList<EbookElementV2Model>());
    p->paragraphs = f.freeValue("paragraphs");
    // JSON null arrives as a valid QVariant holding nullptr. Replacing it with an invalid one
    // makes null and absent the same, so toJson, which tests isValid(), leaves the key out.
    if (FreeValue::isNull(p->paragraphs))
        p->paragraphs = QVariant();
    if (!f.ok())
        return nullptr;
    return p;
}

QJsonObject EbookPageModel::toJson() const
{
    QJsonObject o;
    JsonOut::put(o, "token", token);
    JsonOut::put(o, "index", index);
    if (image)
        o.insert(QLatin1String("image"), image->toJson());
    if (info)
        o.insert(QLatin1String("info"), info->toJson());
    QJsonArray elements;
    for (const EbookElementV2Model &e : elements_v2)
        elements.append(e.toJson());
    // Written even when empty, so a page read without elements gains an empty list.
    o.insert(QLatin1String("elements_v2"), elements);
    if (paragraphs.isValid())
        o.insert(QLatin1String("paragraphs"), FreeValue::toJson(paragraphs));
    return o;
}

} // namespace pagora::records
