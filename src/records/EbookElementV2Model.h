#pragma once

#include "records/WordModel.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace pagora::records {

// One OCR element of a page (as a rule a paragraph). Immutable itself, but its words are shared
// mutable WordModel objects: equality compares the word lists by identity, in order.
// `words` may be absent (the element then takes no part in the text layer); `boundary` is required.
class EbookElementV2Model
{
    Q_GADGET
public:
    EbookElementV2Model() = default;
    EbookElementV2Model(std::optional<QList<WordModelPtr>> words, QList<double> boundary,
                        std::optional<QString> dir, std::optional<QString> type);

    static std::optional<EbookElementV2Model> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
    Q_INVOKABLE QVariantMap toMap() const { return toJson().toVariantMap(); }

    bool hasWords() const { return m_words.has_value(); }
    // Empty when the element has no words.
    const QList<WordModelPtr> &words() const;
    const std::optional<QList<WordModelPtr>> &wordsField() const { return m_words; }
    const QList<double> &boundary() const { return m_boundary; }
    const std::optional<QString> &dir() const { return m_dir; }
    const std::optional<QString> &type() const { return m_type; }

    friend bool operator==(const EbookElementV2Model &, const EbookElementV2Model &) = default;

private:
    std::optional<QList<WordModelPtr>> m_words;
    QList<double> m_boundary;
    std::optional<QString> m_dir;
    std::optional<QString> m_type;
};

size_t qHash(const EbookElementV2Model &value, size_t seed = 0);

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::EbookElementV2Model)
