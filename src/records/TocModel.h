#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace pagora::records {

// One entry of a book's table of contents. Immutable; equal when all fields are equal.
// `page` is the zero-based page index in text form: whatever JSON value arrives (7 or "7") is kept
// as text ("7"); absent or null stays empty.
class TocModel
{
    Q_GADGET
public:
    TocModel() = default;
    TocModel(std::optional<QString> page, std::optional<QString> title);

    static std::optional<TocModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
    Q_INVOKABLE QVariantMap toMap() const { return toJson().toVariantMap(); }

    const std::optional<QString> &page() const { return m_page; }
    const std::optional<QString> &title() const { return m_title; }

    friend bool operator==(const TocModel &, const TocModel &) = default;

private:
    std::optional<QString> m_page;
    std::optional<QString> m_title;
};

size_t qHash(const TocModel &value, size_t seed = 0);

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::TocModel)
