#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

namespace pagora::records {

// The pagination keys shared by the in-book search pages and the store's quick-search pages.
class SearchPagination
{
    Q_GADGET
public:
    std::optional<qint64> current_page;
    std::optional<qint64> from;
    std::optional<qint64> last_page;
    std::optional<QString> next_page_url;
    std::optional<QString> path;
    std::optional<qint64> per_page;
    std::optional<QString> prev_page_url;
    std::optional<qint64> to;
    std::optional<qint64> total;
    std::optional<QString> query;
    std::optional<QString> type;

    static std::optional<SearchPagination> fromJson(const QJsonObject &json, QString *error = nullptr);
    // Writes the keys into `into` (the page's own object).
    void writeJson(QJsonObject &into) const;
    // True when the page says it is the last one.
    bool isLastPage() const { return last_page.has_value() && last_page == current_page; }

    friend bool operator==(const SearchPagination &, const SearchPagination &) = default;
};

size_t qHash(const SearchPagination &value, size_t seed = 0);

} // namespace pagora::records
