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
    // What fetching a book's archive into its file came to.
    enum class ArchiveFetch { stored, failed, notWritten, tooLarge };
    // The book's page archive, written to `path` as it arrives (never whole in memory) and
    // stopped past maxBytes; `progress` (optional) hears the bytes as they come. Cancelled or
    // failed, nothing is left at `path`.
    QFuture<ArchiveFetch> download(const QString &bookToken, const QString &path, qint64 maxBytes,
                                   const net::CancelToken &cancel, net::ProgressStream *progress);
    // What the reader needs to open the book offline: its e-book record and its annotations.
    QFuture<net::Result<records::EbookModelPtr>> getEBook(const QString &bookToken);
    QFuture<net::Result<QList<records::AnnotaionModel>>> getAllAnnotation(const QString &bookToken);

    // The answer's "data" list, each entry read as a library record; nullopt when the answer is
    // not an object with such a list or one entry does not decode.
    static std::optional<QList<records::LibraryBookModel>> fromAnswer(const QJsonValue &json);
};

} // namespace pagora::library
