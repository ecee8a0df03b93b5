#include "features/library/LibraryRepositoryImp.h"

#include "features/library/LibraryApi.h"
#include "net/RepositoryCall.h"
#include "net/APIProvider.h"
#include "net/failures/ServerFailure.h"

#include <QJsonArray>
#include <QJsonObject>

namespace pagora::library {

using records::LibraryBookModel;

// An empty "data" array gives an empty list, which is a success and differs from nullopt.
std::optional<QList<LibraryBookModel>> LibraryRepositoryImp::fromAnswer(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonValue data = json.toObject().value(QStringLiteral("data"));
    if (!data.isArray())
        return std::nullopt;
    QList<LibraryBookModel> list;
    for (const QJsonValue &entry : data.toArray()) {
        if (!entry.isObject())
            return std::nullopt;
        std::optional<LibraryBookModel> book = LibraryBookModel::fromJson(entry.toObject());
        // Skipping the bad entry instead would make a shortened list look like the full library.
        if (!book)
            return std::nullopt;
        list.append(std::move(*book));
    }
    return list;
}

QFuture<net::Result<QList<LibraryBookModel>>> LibraryRepositoryImp::getLibrary()
{
    return net::toModel<QList<LibraryBookModel>>(LibraryApi(LibraryApiType::getLibrary).request(), &fromAnswer);
}

QFuture<LibraryRepositoryImp::ArchiveFetch> LibraryRepositoryImp::download(const QString &bookToken,
                                                                          const QString &path, qint64 maxBytes,
                                                                          const net::CancelToken &cancel,
                                                                          net::ProgressStream *progress)
{
    LibraryApi api(LibraryApiType::zipDownload, bookToken);
    api.setCancelToken(cancel);
    api.setProgressStream(progress);
    api.setBodyFile(path, maxBytes);
    return net::APIProvider::instance().request(api).then([](const net::Result<net::ApiResponse> &answer) {
        if (!answer.isOk())
            return ArchiveFetch::failed;
        switch (answer.value().bodyFile()) {
        case net::BodyFileState::written:
            return ArchiveFetch::stored;
        case net::BodyFileState::notWritten:
            return ArchiveFetch::notWritten;
        case net::BodyFileState::overCap:
            return ArchiveFetch::tooLarge;
        case net::BodyFileState::none:
            break;
        }
        return ArchiveFetch::failed;
    });
}

QFuture<net::Result<records::EbookModelPtr>> LibraryRepositoryImp::getEBook(const QString &bookToken)
{
    return net::toModel<records::EbookModelPtr>(LibraryApi(LibraryApiType::getEBook, bookToken).request(),
                                                [](const QJsonValue &json) -> std::optional<records::EbookModelPtr> {
                                                    if (!json.isObject())
                                                        return std::nullopt;
                                                    records::EbookModelPtr ebook =
                                                        records::EbookModel::fromJson(json.toObject());
                                                    // The null pointer has to become nullopt here:
                                                    // returned as it is, it would sit inside a filled
                                                    // optional and count as a decoded book.
                                                    if (!ebook)
                                                        return std::nullopt;
                                                    return ebook;
                                                });
}

QFuture<net::Result<QList<records::AnnotaionModel>>> LibraryRepositoryImp::getAllAnnotation(const QString &bookToken)
{
    using List = QList<records::AnnotaionModel>;
    return net::toModel<List>(LibraryApi(LibraryApiType::getAllAnnotation, bookToken).request(),
                              [](QJsonValue json) -> std::optional<List> {
                                  // The list arrives bare or wrapped in "data".
                                  if (json.isObject() && json.toObject().value(QStringLiteral("data")).isArray())
                                      json = json.toObject().value(QStringLiteral("data"));
                                  // By now json is the list itself in both forms. An object
                                  // without a "data" array was left unchanged above and is turned
                                  // away here.
                                  if (!json.isArray())
                                      return std::nullopt;
                                  List list;
                                  for (const QJsonValue &item : json.toArray()) {
                                      if (!item.isObject())
                                          return std::nullopt;
                                      std::optional<records::AnnotaionModel> a =
                                          records::AnnotaionModel::fromJson(item.toObject());
                                      // One annotation that does not decode fails the whole
                                      // answer, as with the books in fromAnswer.
                                      if (!a)
                                          return std::nullopt;
                                      list.append(*a);
                                  }
                                  return list;
                              });
}

} // namespace pagora::library
