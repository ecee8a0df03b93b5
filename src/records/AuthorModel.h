/*
 * Declares a plain value type for a book's contributor, usable as a hash key and, through its
 * meta-type, inside a QVariant.
 */
#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace pagora::records {

// A writer, translator or author of a store book. All fields optional.
class AuthorModel
{
    Q_GADGET
public:
    std::optional<qint64> id;
    std::optional<QString> title;
    std::optional<QString> firstname;
    std::optional<QString> lastname;
    std::optional<QString> token;

    static std::optional<AuthorModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
    Q_INVOKABLE QVariantMap toMap() const { return toJson().toVariantMap(); }

    // Compares member by member; an absent field differs from one holding "".
    friend bool operator==(const AuthorModel &, const AuthorModel &) = default;
};

size_t qHash(const AuthorModel &value, size_t seed = 0);

} // namespace pagora::records

// Stands outside the namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(pagora::records::AuthorModel)
