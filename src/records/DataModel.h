#pragma once

#include "records/AuthorModel.h"
#include "records/BackCoverModel.h"
#include "records/FrontCoverModel.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace pagora::records {

// A book in a quick-search result. All fields optional; JSON keys are the snake-case forms
// (`ebookPrice` ↔ "ebook_price", `nobatChap` ↔ "nobat_chap" the printing number, ...).
// A price of -1 means the book is not offered in that form. `deletedAt` is any JSON value
// (kept as a free-form value, compared deeply).
class DataModel
{
    Q_GADGET
public:
    std::optional<QString> title;
    std::optional<qint64> price;
    std::optional<qint64> ebookPrice;
    std::optional<qint64> rent3Price;
    std::optional<qint64> rent6Price;
    std::optional<qint64> rent12Price;
    std::optional<qint64> printPrice;
    std::optional<FrontCoverModel> frontCover;
    std::optional<BackCoverModel> backCover;
    std::optional<bool> printBook;
    std::optional<QString> isbn;
    std::optional<QString> lang;
    std::optional<QString> coverType;
    std::optional<QString> dimension;
    std::optional<qint64> year;
    std::optional<qint64> nobatChap;
    std::optional<QString> description;
    std::optional<qint64> pagesCount;
    std::optional<QString> token;
    QVariant deletedAt;
    std::optional<QString> publishedAt;
    std::optional<bool> availableForWeb;
    std::optional<QString> publisherTitle;
    std::optional<qint64> edition;
    std::optional<QString> currency;
    std::optional<QString> subtitle;
    std::optional<QString> country;
    std::optional<qint64> rent1WeekPrice;
    std::optional<QList<AuthorModel>> writerAuthors;
    std::optional<QList<AuthorModel>> translatorAuthors;
    std::optional<bool> availableEBook;
    std::optional<bool> dir;
    std::optional<QList<AuthorModel>> authors;

    static std::optional<DataModel> fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
    Q_INVOKABLE QVariantMap toMap() const { return toJson().toVariantMap(); }

    friend bool operator==(const DataModel &a, const DataModel &b);
};

size_t qHash(const DataModel &value, size_t seed = 0);

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::DataModel)
