#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QVariantMap>

#include <optional>

namespace pagora::records {

// Which pages of a book are stored locally (local only; kept in "ebooks" under
// "book-download-info-" + book token). Immutable; withDone() records one more page.
// `dones` keeps the order pages were recorded in, without repeats; `downloadProgress` is
// count of `dones` / `pagesCount` (0 to 1).
class BookDownloadInfo
{
    Q_GADGET
    Q_PROPERTY(double downloadProgress READ progressOrZero CONSTANT)
public:
    BookDownloadInfo() = default;
    BookDownloadInfo(QList<qint64> dones, std::optional<qint64> pagesCount, std::optional<double> downloadProgress);

    // Local JSON form with the keys "dones", "pagesCount", "downloadProgress".
    static std::optional<BookDownloadInfo> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;

    const QList<qint64> &dones() const { return m_dones; }
    const std::optional<qint64> &pagesCount() const { return m_pagesCount; }
    const std::optional<double> &downloadProgress() const { return m_downloadProgress; }
    double progressOrZero() const { return m_downloadProgress.value_or(0.0); }

    // A copy with `page` appended to `dones` (unless already there) and the progress recomputed.
    BookDownloadInfo withDone(qint64 page) const;
    bool isDone(qint64 page) const { return m_dones.contains(page); }

    friend bool operator==(const BookDownloadInfo &, const BookDownloadInfo &) = default;

private:
    QList<qint64> m_dones;
    std::optional<qint64> m_pagesCount;
    std::optional<double> m_downloadProgress;
};

size_t qHash(const BookDownloadInfo &value, size_t seed = 0);

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::BookDownloadInfo)
