#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace pagora::records {

// Where one page image can be fetched: WebP and JPEG, and `webpSec` for books whose version
// begins with "ocr". Immutable; equal when all fields are equal.
class EbookImageModel
{
    Q_GADGET
public:
    EbookImageModel() = default;
    EbookImageModel(std::optional<QString> webp, std::optional<QString> jpeg, std::optional<QString> webpSec);

    static std::optional<EbookImageModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
    Q_INVOKABLE QVariantMap toMap() const { return toJson().toVariantMap(); }

    const std::optional<QString> &webp() const { return m_webp; }
    const std::optional<QString> &jpeg() const { return m_jpeg; }
    const std::optional<QString> &webpSec() const { return m_webpSec; }

    friend bool operator==(const EbookImageModel &, const EbookImageModel &) = default;

private:
    std::optional<QString> m_webp;
    std::optional<QString> m_jpeg;
    std::optional<QString> m_webpSec;
};

size_t qHash(const EbookImageModel &value, size_t seed = 0);

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::EbookImageModel)
