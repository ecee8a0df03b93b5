/*
 * Converts author records between JSON and five optional fields, and hashes them. One JsonFields
 * reader serves all reads and is asked once at the end, so a reported problem discards the whole
 * record instead of returning a half-filled one.
 */
#include "records/AuthorModel.h"

#include "records/JsonFields.h"
#include "records/JsonOut.h"
#include "records/RecordHash.h"

namespace pagora::records {

std::optional<AuthorModel> AuthorModel::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    AuthorModel a;
    a.id = f.integer("id");
    a.title = f.text("title");
    a.firstname = f.text("firstname");
    a.lastname = f.text("lastname");
    a.token = f.text("token");
    if (!f.ok())
        return std::nullopt;
    return a;
}

QJsonObject AuthorModel::toJson() const
{
    QJsonObject o;
    JsonOut::put(o, "id", id);
    JsonOut::put(o, "title", title);
    JsonOut::put(o, "firstname", firstname);
    JsonOut::put(o, "lastname", lastname);
    JsonOut::put(o, "token", token);
    return o;
}

// Covers the same five fields as the defaulted operator==; a field added to the class belongs here
// too.
size_t qHash(const AuthorModel &v, size_t seed)
{
    seed = RecordHash::of(v.id, seed);
    seed = RecordHash::of(v.title, seed);
    seed = RecordHash::of(v.firstname, seed);
    seed = RecordHash::of(v.lastname, seed);
    return RecordHash::of(v.token, seed);
}

} // namespace pagora::records
