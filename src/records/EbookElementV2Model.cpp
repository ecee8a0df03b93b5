/*
 * Converts a page element between JSON and a list of shared words with a boundary, direction and
 * type. Copies of an element point to the same word objects, so a change to a word shows through
 * each copy. An absent word list is kept apart from an empty one throughout.
 */
#include "records/EbookElementV2Model.h"

#include "records/JsonFields.h"
#include "records/JsonOut.h"
#include "records/RecordHash.h"

namespace pagora::records {

EbookElementV2Model::EbookElementV2Model(std::optional<QList<WordModelPtr>> words, QList<double> boundary,
                                         std::optional<QString> dir, std::optional<QString> type)
    : m_words(std::move(words)), m_boundary(std::move(boundary)), m_dir(std::move(dir)), m_type(std::move(type))
{
}

const QList<WordModelPtr> &EbookElementV2Model::words() const
{
    // The static empty list gives the returned reference something lasting to point to; hasWords()
    // tells absent from empty.
    static const QList<WordModelPtr> none;
    return m_words ? *m_words : none;
}

std::optional<EbookElementV2Model> EbookElementV2Model::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    auto words = f.list<WordModelPtr>("words", JsonFields::Optional,
                                      [](const QJsonObject &o, QString *e) -> std::optional<WordModelPtr> {
                                          // A null pointer signals failure here. Returned
                                          // directly, it would be wrapped as a present value and
                                          // count as a decoded word.
                                          WordModelPtr w = WordModel::fromJson(o, e);
                                          if (!w)
                                              return std::nullopt;
                                          return w;
                                      });
    auto boundary = f.numbers("boundary", JsonFields::Required);
    auto dir = f.text("dir");
    auto type = f.text("type");
    if (!f.ok())
        return std::nullopt;
    return EbookElementV2Model(std::move(words), *boundary, dir, type);
}

QJsonObject EbookElementV2Model::toJson() const
{
    QJsonObject o;
    if (m_words) {
        QJsonArray a;
        // A null entry is written as JSON null, so the later words keep their positions.
        for (const WordModelPtr &w : *m_words)
            a.append(w ? QJsonValue(w->toJson()) : QJsonValue(QJsonValue::Null));
        o.insert(QLatin1String("words"), a);
    }
    // Written even when empty, since fromJson requires this key.
    o.insert(QLatin1String("boundary"), JsonOut::numbers(m_boundary));
    JsonOut::put(o, "dir", m_dir);
    JsonOut::put(o, "type", m_type);
    return o;
}

size_t qHash(const EbookElementV2Model &v, size_t seed)
{
    // Hashes the optional list itself, as words() would hide whether it was absent.
    seed = RecordHash::of(v.wordsField(), seed);
    seed = RecordHash::of(v.boundary(), seed);
    return RecordHash::of(v.type(), RecordHash::of(v.dir(), seed));
}

} // namespace pagora::records
