#pragma once

#include "records/WordModel.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace pagora::records {

// One hit of the in-book search: the text shown for it, its page, and the hit word (required;
// a hit without `word` fails to decode). Equal when preview and page match and the word is the
// same object.
class SearchDataModel
{
    Q_GADGET
public:
    SearchDataModel() = default;
    SearchDataModel(std::optional<QString> preview, std::optional<qint64> page_index, WordModelPtr word);

    static std::optional<SearchDataModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
    Q_INVOKABLE QVariantMap toMap() const { return toJson().toVariantMap(); }

    const std::optional<QString> &preview() const { return m_preview; }
    const std::optional<qint64> &page_index() const { return m_page_index; }
    const WordModelPtr &word() const { return m_word; }

    friend bool operator==(const SearchDataModel &, const SearchDataModel &) = default;

private:
    std::optional<QString> m_preview;
    std::optional<qint64> m_page_index;
    WordModelPtr m_word;
};

size_t qHash(const SearchDataModel &value, size_t seed = 0);

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::SearchDataModel)
