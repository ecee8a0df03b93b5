/*
 * Decodes an author and flattens its nested pivot object into one role text. The outer reader
 * passes the pivot to a helper, and a missing pivot or role ends up as an empty string, for which
 * isWriter() is false.
 */
#include "records/BookAuthor.h"

#include "records/JsonFields.h"

namespace pagora::records {

namespace {
// `AuthorPivot`: "book_id", "author_id" (numbers), "created_at", "updated_at", "role" (texts).
std::optional<QString> pivotRole(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    f.integer("book_id");
    f.integer("author_id");
    f.text("created_at");
    f.text("updated_at");
    const std::optional<QString> role = f.text("role");
    if (!f.ok())
        return std::nullopt;
    // A pivot without a role is still valid, so it must not return nullopt, which means failure
    // here.
    return role.value_or(QString());
}
} // namespace

std::optional<BookAuthor> BookAuthor::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    BookAuthor a;
    f.integer("id");
    a.title = f.text("title");
    f.text("firstname");
    f.text("lastname");
    a.token = f.text("token");
    a.role = f.record<QString>("pivot", &pivotRole).value_or(QString());
    if (!f.ok())
        return std::nullopt;
    return a;
}

} // namespace pagora::records
