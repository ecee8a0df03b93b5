/*
 * Declares a value type that is filled once, by its constructor or fromJson, and then only read,
 * compared, hashed or written back to JSON.
 */
#pragma once

#include "records/DataModel.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace pagora::records {

// One entry of a quick-search page: the preview text, the page index and the book (`data`).
class SearchBookDataModel
{
    Q_GADGET
public:
    SearchBookDataModel() = default;
    SearchBookDataModel(std::optional<QString> preview, std::optional<DataModel> data, std::optional<qint64> page_index);

    static std::optional<SearchBookDataModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
    // Goes through toJson, so the map has the same keys as the JSON, for callers that use Qt's
    // meta-object system.
    Q_INVOKABLE QVariantMap toMap() const { return toJson().toVariantMap(); }

    // The getters return references into this object, so they must not outlive it.
    const std::optional<QString> &preview() const { return m_preview; }
    const std::optional<DataModel> &data() const { return m_data; }
    const std::optional<qint64> &page_index() const { return m_page_index; }

    // A new member joins this comparison by itself, but qHash, fromJson and toJson must be
    // extended by hand.
    friend bool operator==(const SearchBookDataModel &, const SearchBookDataModel &) = default;

private:
    std::optional<QString> m_preview;
    std::optional<DataModel> m_data;
    std::optional<qint64> m_page_index;
};

size_t qHash(const SearchBookDataModel &value, size_t seed = 0);

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::SearchBookDataModel)
