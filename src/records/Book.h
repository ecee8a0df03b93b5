#pragma once

#include "records/AuthorModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pagora::records {

// The store's book inside a basket line or a payment: the book page's keys without its
// collections (publisher, tags, showcases) and without the per-user flags. The fields the
// purchase screens show are decoded (and type-checked); the object is kept as received so
// toJson writes back exactly the keys that came.
class Book
{
public:
    std::optional<QString> title;
    std::optional<QString> token;
    std::optional<QString> publisherTitle;
    std::optional<double> price;
    std::optional<double> ebookPrice;
    std::optional<double> rent3Price;
    std::optional<double> rent6Price;
    std::optional<double> rent12Price;
    std::optional<double> printPrice;
    // The medium front cover's path (relative to the image base); empty when there is none.
    QString coverPath;
    QList<AuthorModel> writerAuthors;
    QList<AuthorModel> authors;

    static std::optional<Book> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const { return m_json; }

    friend bool operator==(const Book &a, const Book &b) { return a.m_json == b.m_json; }

private:
    QJsonObject m_json;
};

} // namespace pagora::records
