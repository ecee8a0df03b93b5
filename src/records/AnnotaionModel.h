#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace pagora::records {

// One highlight, underline, note ("shape") or bookmark of a book. Immutable: the `with...`
// operations return changed copies. Equal when all fields are equal; `properties` and `lines` are
// compared deeply and in order (see FreeValue), so two annotations whose `lines` differ only in
// order are different.
//
// An empty note is no note: a `text` of "" is kept as empty, and toJson then writes no "text" key.
// `properties` is the free-form object telling where the annotation lies ({start, end, points});
// `lines` are the drawing rectangles the reader computed (free-form list; not for the service —
// use toJson(false) for a request body).
class AnnotaionModel
{
    Q_GADGET
public:
    AnnotaionModel() = default;
    AnnotaionModel(std::optional<QString> token, std::optional<QString> type, std::optional<QString> color,
                   std::optional<QString> text, std::optional<QVariantMap> properties,
                   std::optional<QString> created_at, std::optional<QString> updated_at,
                   std::optional<qint64> page_index, std::optional<QVariantList> lines);

    static std::optional<AnnotaionModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    // All present fields; `lines` only when withLines is true.
    QJsonObject toJson(bool withLines = true) const;
    Q_INVOKABLE QVariantMap toMap() const { return toJson().toVariantMap(); }

    const std::optional<QString> &token() const { return m_token; }
    const std::optional<QString> &type() const { return m_type; }
    const std::optional<QString> &color() const { return m_color; }
    const std::optional<QString> &text() const { return m_text; }
    const std::optional<QVariantMap> &properties() const { return m_properties; }
    const std::optional<QString> &created_at() const { return m_created_at; }
    const std::optional<QString> &updated_at() const { return m_updated_at; }
    const std::optional<qint64> &page_index() const { return m_page_index; }
    const std::optional<QVariantList> &lines() const { return m_lines; }

    AnnotaionModel withToken(std::optional<QString> token) const;
    AnnotaionModel withColor(std::optional<QString> color) const;
    AnnotaionModel withText(std::optional<QString> text) const;
    AnnotaionModel withProperties(std::optional<QVariantMap> properties) const;
    AnnotaionModel withUpdatedAt(std::optional<QString> updated_at) const;
    AnnotaionModel withLines(std::optional<QVariantList> lines) const;

    friend bool operator==(const AnnotaionModel &a, const AnnotaionModel &b);

private:
    std::optional<QString> m_token;
    std::optional<QString> m_type;
    std::optional<QString> m_color;
    std::optional<QString> m_text;
    std::optional<QVariantMap> m_properties;
    std::optional<QString> m_created_at;
    std::optional<QString> m_updated_at;
    std::optional<qint64> m_page_index;
    std::optional<QVariantList> m_lines;
};

size_t qHash(const AnnotaionModel &value, size_t seed = 0);

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::AnnotaionModel)
