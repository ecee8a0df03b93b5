#pragma once

#include <QJsonObject>
#include <QString>

namespace pagora::shell {

// The body of adding and removing a mark: {"book_id": the book's token}.
struct BookmarkCommand
{
    QString bookId;

    QJsonObject toJson() const { return {{QStringLiteral("book_id"), bookId}}; }
};

} // namespace pagora::shell
