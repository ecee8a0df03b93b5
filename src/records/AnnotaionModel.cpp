/*
 * Reads, writes, copies, compares and hashes annotation records made of optional fields. fromJson
 * pulls the values through one JsonFields reader and hands them to the constructor, so parsed and
 * directly built records obey the same rule: m_text is either absent or non-empty. The with...
 * methods copy the whole record and replace one field in the copy. operator== and qHash cover the
 * same nine fields and must change together when a field is added.
 */
#include "records/AnnotaionModel.h"

#include "records/FreeValue.h"
#include "records/JsonFields.h"
#include "records/JsonOut.h"
#include "records/RecordHash.h"

namespace pagora::records {

namespace {
// Maps "" to no value and passes other text, or an absent value, through unchanged, so an emptied
// note compares equal to one never written.
std::optional<QString> noteOrNothing(std::optional<QString> text)
{
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}
} // namespace

AnnotaionModel::AnnotaionModel(std::optional<QString> token, std::optional<QString> type,
                               std::optional<QString> color, std::optional<QString> text,
                               std::optional<QVariantMap> properties, std::optional<QString> created_at,
                               std::optional<QString> updated_at, std::optional<qint64> page_index,
                               std::optional<QVariantList> lines)
    : m_token(std::move(token)), m_type(std::move(type)), m_color(std::move(color)),
      m_text(noteOrNothing(std::move(text))), m_properties(std::move(properties)),
      m_created_at(std::move(created_at)), m_updated_at(std::move(updated_at)), m_page_index(page_index),
      m_lines(std::move(lines))
{
}

std::optional<AnnotaionModel> AnnotaionModel::fromJson(const QJsonObject &json, QString *error)
{
    JsonFields f(json, error);
    // Arguments meet the constructor by position, and several neighbours share a type, so a
    // swapped pair would still compile. C++ does not fix the order in which these reads run.
    AnnotaionModel a(f.text("token"), f.text("type"), f.text("color"), f.text("text"), f.freeObject("properties"),
                     f.text("created_at"), f.text("updated_at"), f.integer("page_index"), f.freeList("lines"));
    if (!f.ok())
        return std::nullopt;
    return a;
}

QJsonObject AnnotaionModel::toJson(bool withLines) const
{
    QJsonObject o;
    JsonOut::put(o, "token", m_token);
    JsonOut::put(o, "type", m_type);
    JsonOut::put(o, "color", m_color);
    JsonOut::put(o, "text", m_text);
    if (m_properties)
        o.insert(QLatin1String("properties"), FreeValue::toJson(*m_properties));
    JsonOut::put(o, "created_at", m_created_at);
    JsonOut::put(o, "updated_at", m_updated_at);
    JsonOut::put(o, "page_index", m_page_index);
    // The list needs both the flag and a value: an empty list still writes the "lines" key, an
    // absent one does not.
    if (withLines && m_lines)
        o.insert(QLatin1String("lines"), FreeValue::toJson(*m_lines));
    return o;
}

AnnotaionModel AnnotaionModel::withToken(std::optional<QString> token) const
{
    AnnotaionModel c = *this;
    c.m_token = std::move(token);
    return c;
}

AnnotaionModel AnnotaionModel::withColor(std::optional<QString> color) const
{
    AnnotaionModel c = *this;
    c.m_color = std::move(color);
    return c;
}

AnnotaionModel AnnotaionModel::withText(std::optional<QString> text) const
{
    AnnotaionModel c = *this;
    // Goes through noteOrNothing like the constructor; a plain move would let "" into m_text.
    c.m_text = noteOrNothing(std::move(text));
    return c;
}

AnnotaionModel AnnotaionModel::withProperties(std::optional<QVariantMap> properties) const
{
    AnnotaionModel c = *this;
    c.m_properties = std::move(properties);
    return c;
}

AnnotaionModel AnnotaionModel::withUpdatedAt(std::optional<QString> updated_at) const
{
    AnnotaionModel c = *this;
    c.m_updated_at = std::move(updated_at);
    return c;
}

AnnotaionModel AnnotaionModel::withLines(std::optional<QVariantList> lines) const
{
    AnnotaionModel c = *this;
    c.m_lines = std::move(lines);
    return c;
}

bool operator==(const AnnotaionModel &a, const AnnotaionModel &b)
{
    // Two absent maps are equal, and one absent against one present is different. The has_value()
    // comparison comes first so that *y is not read from an empty optional.
    auto sameMap = [](const std::optional<QVariantMap> &x, const std::optional<QVariantMap> &y) {
        return x.has_value() == y.has_value() && (!x || FreeValue::equal(*x, *y));
    };
    auto sameList = [](const std::optional<QVariantList> &x, const std::optional<QVariantList> &y) {
        return x.has_value() == y.has_value() && (!x || FreeValue::equal(*x, *y));
    };
    return a.m_token == b.m_token && a.m_type == b.m_type && a.m_color == b.m_color && a.m_text == b.m_text
        && sameMap(a.m_properties, b.m_properties) && a.m_created_at == b.m_created_at
        && a.m_updated_at == b.m_updated_at && a.m_page_index == b.m_page_index && sameList(a.m_lines, b.m_lines);
}

// Each step feeds its result in as the next seed, so the order of the fields shapes the hash.
// Equal records must hash alike for QHash and QSet to find them.
size_t qHash(const AnnotaionModel &v, size_t seed)
{
    seed = RecordHash::of(v.token(), seed);
    seed = RecordHash::of(v.type(), seed);
    seed = RecordHash::of(v.color(), seed);
    seed = RecordHash::of(v.text(), seed);
    // An absent map leaves the seed untouched. The constant differs from the one used for lines,
    // so the two containers alter the seed in different ways.
    if (v.properties())
        seed = FreeValue::hash(*v.properties(), seed ^ 0x51u);
    seed = RecordHash::of(v.created_at(), seed);
    seed = RecordHash::of(v.updated_at(), seed);
    seed = RecordHash::of(v.page_index(), seed);
    if (v.lines())
        seed = FreeValue::hash(*v.lines(), seed ^ 0x73u);
    return seed;
}

} // namespace pagora::records
