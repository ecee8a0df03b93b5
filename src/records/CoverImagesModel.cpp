/*
 * Reads, writes and hashes the six optional image texts on behalf of the cover types derived from
 * it. Reading fills the object in place, so a derived type must discard the object when readJson
 * returns false, as some fields may already be set.
 */
#include "records/CoverImagesModel.h"

#include "records/JsonFields.h"
#include "records/JsonOut.h"
#include "records/RecordHash.h"

namespace pagora::records {

bool CoverImagesModel::readJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    thumbnail = f.text("thumbnail");
    medium = f.text("medium");
    mediumRounded = f.text("medium_rounded");
    large = f.text("large");
    mediumTrans = f.text("medium_trans");
    mediumZoomFit = f.text("medium_zoom_fit");
    return f.ok();
}

QJsonObject CoverImagesModel::toJson() const
{
    QJsonObject o;
    JsonOut::put(o, "thumbnail", thumbnail);
    JsonOut::put(o, "medium", medium);
    JsonOut::put(o, "medium_rounded", mediumRounded);
    JsonOut::put(o, "large", large);
    JsonOut::put(o, "medium_trans", mediumTrans);
    JsonOut::put(o, "medium_zoom_fit", mediumZoomFit);
    return o;
}

size_t CoverImagesModel::hashFields(size_t seed) const
{
    // Each result seeds the next, so the hash depends on the order of the fields as well as their
    // values.
    seed = RecordHash::of(thumbnail, seed);
    seed = RecordHash::of(medium, seed);
    seed = RecordHash::of(mediumRounded, seed);
    seed = RecordHash::of(large, seed);
    seed = RecordHash::of(mediumTrans, seed);
    return RecordHash::of(mediumZoomFit, seed);
}

} // namespace pagora::records
