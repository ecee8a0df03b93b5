#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QVariantMap>

#include <optional>

namespace pagora::records {

// Page size and margins. `width`/`height` take any JSON number (600 reads as 600.0);
// `margin` is a required list. Immutable; equal when all fields are equal.
class EbookInfoModel
{
    Q_GADGET
public:
    EbookInfoModel() = default;
    EbookInfoModel(std::optional<double> width, std::optional<double> height, QList<double> margin);

    static std::optional<EbookInfoModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
    Q_INVOKABLE QVariantMap toMap() const { return toJson().toVariantMap(); }

    const std::optional<double> &width() const { return m_width; }
    const std::optional<double> &height() const { return m_height; }
    const QList<double> &margin() const { return m_margin; }

    friend bool operator==(const EbookInfoModel &, const EbookInfoModel &) = default;

private:
    std::optional<double> m_width;
    std::optional<double> m_height;
    QList<double> m_margin;
};

size_t qHash(const EbookInfoModel &value, size_t seed = 0);

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::EbookInfoModel)
