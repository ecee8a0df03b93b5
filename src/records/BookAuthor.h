#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace pagora::records {

// An author of a store book page (`Author`): display name and the role from its pivot ("writer";
// any other role counts as translator). The ids, names and times of the record are checked for
// their types and kept in the raw form only.
class BookAuthor
{
public:
    std::optional<QString> title;
    std::optional<QString> token;
    // The pivot's "role"; empty when there is no pivot or no role.
    QString role;

    bool isWriter() const { return role == QLatin1String("writer"); }

    static std::optional<BookAuthor> fromJson(const QJsonObject &json, QString *error = nullptr);

    friend bool operator==(const BookAuthor &, const BookAuthor &) = default;
};

} // namespace pagora::records
