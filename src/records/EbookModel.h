#pragma once

#include "records/EbookPageModel.h"
#include "records/TocModel.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

namespace pagora::records {

class EbookModel;
using EbookModelPtr = std::shared_ptr<EbookModel>;

// The e-book document: contents, and every page in order. Mutable and shared through
// EbookModelPtr (compared by identity). `pages` is required: a document without it fails.
// Stored whole in the collection "ebooks" under "ebook-" + book token.
class EbookModel
{
public:
    std::optional<QList<TocModel>> toc;
    std::optional<qint64> pages_count;
    std::optional<QString> version;
    std::optional<QString> dir;
    std::optional<QString> token;
    std::optional<QString> status;
    QList<EbookPageModelPtr> pages;

    // An empty book. Every book is made here: letting go of one (a 320-page book is a few hundred
    // thousand small pieces, tens of milliseconds to free) happens on a pool thread when the last
    // holder lets go on the GUI thread, as the reader screen does when it closes.
    static EbookModelPtr create();
    static EbookModelPtr fromJson(const QJsonObject &json, QString *error = nullptr);
    QJsonObject toJson() const;
};

} // namespace pagora::records

Q_DECLARE_METATYPE(pagora::records::EbookModelPtr)
