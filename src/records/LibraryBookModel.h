#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace pagora::records {

// One bought (or rented) book of the user's library. Immutable; equal when all fields are equal
// (`book` compared deeply). `book` is the store's own description of the book, kept undecoded;
// the helpers below read the few keys the reader needs.
class LibraryBookModel
{
    Q_GADGET
    Q_PROPERTY(QString bookToken READ bookToken CONSTANT)
public:
    LibraryBookModel() = default;
    LibraryBookModel(std::optional<qint64> id, std::optional<qint64> last_read_page_index,
                     std::optional<QString> token, std::optional<qint64> expire_at,
                     std::optional<qint64> created_at, std::optional<qint64> updated_at,
                     std::optional<QVariantMap> book);

    static std::optional<LibraryBookModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
    Q_INVOKABLE QVariantMap toMap() const { return toJson().toVariantMap(); }

    const std::optional<qint64> &id() const { return m_id; }
    const std::optional<qint64> &last_read_page_index() const { return m_last_read_page_index; }
    const std::optional<QString> &token() const { return m_token; }
    const std::optional<qint64> &expire_at() const { return m_expire_at; }
    const std::optional<qint64> &created_at() const { return m_created_at; }
    const std::optional<qint64> &updated_at() const { return m_updated_at; }
    const std::optional<QVariantMap> &book() const { return m_book; }

    // book["token"] in text form (numbers as written); empty when absent.
    QString bookToken() const;
    // book["pages_count"], or book["e_book"]["pages_count"] when the first is absent; -1 when neither.
    qint64 bookPagesCount() const;
    // book["e_book"]["version"] in text form; empty when absent.
    QString ebookVersion() const;
    // True when the e-book version begins with "ocr" (the `webpSec` page images are used).
    bool usesSecondaryImages() const;

    friend bool operator==(const LibraryBookModel &a, const LibraryBookModel &b);

private:
    std::optional<qint64> m_id;
    std::optional<qint64> m_last_read_page_index;
    std::optional<QString> m_token;
    std::optional<qint64> m_expire_at;
    std::optional<qint64> m_created_at;
    std::optional<qint64> m_updated_at;
    std::optional<QVariantMap> m_book;
};

size_t qHash(const LibraryBookModel &value, size_t seed = 0);

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::LibraryBookModel)
