#pragma once

#include "net/Result.h"
#include "records/AnnotaionModel.h"
#include "records/EbookModel.h"
#include "records/LibraryBookModel.h"
#include "net/ApiResponse.h"
#include "net/CancelToken.h"
#include "net/ProgressStream.h"

#include <QFuture>
#include <QJsonValue>
#include <QList>

#include <optional>

namespace pagora::library {

// Fetches the user's library from the service.
class LibraryRepositoryImp
{
public:
    QFuture<net::Result<QList<records::LibraryBookModel>>> getLibrary();
    // The book's page archive as bytes; `progress` (optional) hears the bytes as they come.
    QFuture<net::Result<QByteArray>> download(const QString &bookToken, const net::CancelToken &cancel,
                                             net::ProgressStream *progress);
    // What the reader needs to open the book offline: its e-book record and its annotations.
    QFuture<net::Result<records::EbookModelPtr>> getEBook(const QString &bookToken);
    QFuture<net::Result<QList<records::AnnotaionModel>>> getAllAnnotation(const QString &bookToken);

    // The answer's "data" list, each entry read as a library record; nullopt when the answer is
    // not an object with such a list or one entry does not decode.
    static std::optional<QList<records::LibraryBookModel>> fromAnswer(const QJsonValue &json);
};

} // namespace pagora::library
