/*
 * Decodes, writes and hashes an in-book search hit, whose word is held through a shared pointer
 * rather than by value.
 */
#include "records/SearchDataModel.h"

#include "records/JsonFields.h"
#include "records/JsonOut.h"
#include "records/RecordHash.h"

namespace pagora::records {

SearchDataModel::SearchDataModel(std::optional<QString> preview, std::optional<qint64> page_index, WordModelPtr word)
    : m_preview(std::move(preview)), m_page_index(page_index), m_word(std::move(word))
{
}

std::optional<SearchDataModel> SearchDataModel::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    auto preview = f.text("preview");
    auto page = f.integer("page_index");
    // WordModel::fromJson reports failure as a null pointer, while the record reader expects an
    // empty optional. Without this translation, a null word would be wrapped in a filled optional
    // and pass as decoded.
    auto word = f.record<WordModelPtr>("word", [](const QJsonObject &o, QString *e) -> std::optional<WordModelPtr> {
        WordModelPtr w = WordModel::fromJson(o, e);
        if (!w)
            return std::nullopt;
        return w;
    });
    // Adds the missing-word error only when nothing failed before, since a word that failed to
    // decode is empty too.
    if (f.ok() && !word)
        f.fail(QStringLiteral("word"), QStringLiteral("required record is missing"));
    if (!f.ok())
        return std::nullopt;
    return SearchDataModel(preview, page, *word);
}

QJsonObject SearchDataModel::toJson() const
{
    QJsonObject o;
    JsonOut::put(o, "preview", m_preview);
    JsonOut::put(o, "page_index", m_page_index);
    // A default-constructed hit has no word, so the pointer can be null here.
    if (m_word)
        o.insert(QLatin1String("word"), m_word->toJson());
    return o;
}

size_t qHash(const SearchDataModel &v, size_t seed)
{
    // The word is hashed by address, which matches its comparison by identity; later changes to
    // its fields leave this hash alone.
    return qHash(v.word(), RecordHash::of(v.page_index(), RecordHash::of(v.preview(), seed)));
}

} // namespace pagora::records
