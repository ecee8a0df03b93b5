/*
 * Carries out the reader's e-book requests and converts the raw answers into records or typed
 * failures. Each public call goes through send, which describes the request with an EbookApi and
 * hands it to the APIProvider, and a continuation then passes the answer to the matching
 * converter. The converters depend on nothing but the answer they are given. Failed requests,
 * unexpected JSON shapes and records that do not decode all come back as a failed Result.
 */
#include "features/reader/opening/EbookRepositoryImp.h"

#include "features/reader/opening/EbookApi.h"
#include "features/reader/ReaderLog.h"
#include "net/APIProvider.h"
#include "net/failures/Failures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent>

namespace pagora::reader {

using net::ApiResponse;
using net::Failure;
using net::Result;

namespace {

const QString kLoginFailed = QStringLiteral("Login failed");
const QString kNoNetwork = QStringLiteral("Failed to connect to the network");

// getEBook and getAllAnnotation tell a connection failure from the rest.
Failure documentFailure(const Failure &failure)
{
    if (failure.is<net::ConnectionFailure>())
        return net::ConnectionFailure(kNoNetwork);
    if (failure.statusCode() == 0 && failure.message().isEmpty())
        return net::ServerFailure(kLoginFailed);
    // The status stays with it: the reader tells an ended rental (403) from other failures.
    return net::ServerFailure(failure.message(), failure.statusCode());
}

// The command must hold the fields that EbookApi::path reads for the type: bookToken for the book
// calls, pageIndex too for getEbookPages and addAnnotation, and token for updateAnnotation.
QFuture<Result<ApiResponse>> send(EbookApiType type, const EbooksCommand &command)
{
    const EbookApi api(type, command);
    return net::APIProvider::instance().request(api);
}

} // namespace

// Runs on a pool thread when called from getEBook, so it must stay free of GUI objects and
// unguarded shared state.
Result<records::EbookModelPtr> EbookRepositoryImp::toEbook(const Result<ApiResponse> &answer)
{
    if (!answer.isOk())
        return documentFailure(answer.failure());
    QJsonValue body = answer.value().json();
    // getEBook asks for raw bytes, so the document usually has to be parsed here. A null value
    // without bytes skips the parsing and is turned down by the object check below.
    if (body.isUndefined() || (body.isNull() && !answer.value().bytes().isEmpty())) {
        QJsonParseError parseError{};
        const QJsonDocument doc = QJsonDocument::fromJson(answer.value().bytes(), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            qCWarning(lcReader) << "e-book is not JSON:" << parseError.errorString();
            return net::ServerFailure(QString());
        }
        // A document that is valid JSON but no object, such as an array, becomes null and fails
        // the next check.
        body = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue();
    }
    if (!body.isObject())
        return net::ServerFailure(QString());
    QString error;
    records::EbookModelPtr ebook = records::EbookModel::fromJson(body.toObject(), &error);
    if (!ebook) {
        qCWarning(lcReader) << "e-book did not decode:" << error;
        return net::ServerFailure(QString());
    }
    return Result<records::EbookModelPtr>::ok(ebook);
}

// Coarser than documentFailure: apart from a lost connection, every failed request ends as
// kLoginFailed, so a 403 and a 500 look the same to the caller.
Result<records::EbookPageModelPtr> EbookRepositoryImp::toPage(const Result<ApiResponse> &answer)
{
    if (!answer.isOk()) {
        if (answer.failure().is<net::ConnectionFailure>())
            return net::ConnectionFailure(kNoNetwork);
        return net::ServerFailure(kLoginFailed);
    }
    if (!answer.value().json().isObject())
        return net::ServerFailure(QString());
    QString error;
    records::EbookPageModelPtr page = records::EbookPageModel::fromJson(answer.value().json().toObject(), &error);
    if (!page) {
        qCWarning(lcReader) << "page did not decode:" << error;
        return net::ServerFailure(QString());
    }
    return Result<records::EbookPageModelPtr>::ok(page);
}

Result<QList<records::AnnotaionModel>> EbookRepositoryImp::toAnnotations(const Result<ApiResponse> &answer)
{
    if (!answer.isOk())
        return documentFailure(answer.failure());
    // The list arrives bare or wrapped in "data".
    QJsonValue body = answer.value().json();
    // Unwraps only when "data" is an array; any other object stays as it is and is rejected by the
    // next check.
    if (body.isObject() && body.toObject().value(QStringLiteral("data")).isArray())
        body = body.toObject().value(QStringLiteral("data"));
    if (!body.isArray())
        return net::ServerFailure(QString());
    QList<records::AnnotaionModel> list;
    // All or nothing: if the third of ten entries does not decode, the two already read are
    // dropped and the call fails. An empty array is a success with an empty list, so callers can
    // tell "no annotations" from a failure.
    for (const QJsonValue &item : body.toArray()) {
        QString error;
        if (!item.isObject())
            return net::ServerFailure(QString());
        std::optional<records::AnnotaionModel> annotation = records::AnnotaionModel::fromJson(item.toObject(), &error);
        if (!annotation) {
            qCWarning(lcReader) << "annotation did not decode:" << error;
            return net::ServerFailure(QString());
        }
        list.append(*annotation);
    }
    return Result<QList<records::AnnotaionModel>>::ok(list);
}

Result<records::AnnotaionModel> EbookRepositoryImp::toAnnotation(const Result<ApiResponse> &answer)
{
    if (!answer.isOk()) {
        if (answer.failure().is<net::ConnectionFailure>())
            return net::ConnectionFailure(kNoNetwork);
        // The status stays with it: a refusal for good is told from one worth retrying.
        return net::ServerFailure(QString(), answer.failure().statusCode());
    }
    QJsonValue body = answer.value().json();
    // The new annotation may also come bare or inside "data". A bare one whose "data" is missing
    // or no object is decoded as a whole.
    if (body.isObject() && body.toObject().value(QStringLiteral("data")).isObject())
        body = body.toObject().value(QStringLiteral("data"));
    if (!body.isObject())
        return net::ServerFailure(QString());
    QString error;
    std::optional<records::AnnotaionModel> annotation = records::AnnotaionModel::fromJson(body.toObject(), &error);
    if (!annotation)
        return net::ServerFailure(QString());
    return Result<records::AnnotaionModel>::ok(*annotation);
}

QFuture<Result<records::EbookModelPtr>> EbookRepositoryImp::getEBook(const EbooksCommand &command)
{
    // Parsed and decoded on the pool: the GUI thread only receives the finished document.
    return send(EbookApiType::getEBook, command).then(QtFuture::Launch::Async, [](const Result<ApiResponse> &answer) {
        return toEbook(answer);
    });
}

QFuture<Result<records::EbookPageModelPtr>> EbookRepositoryImp::getEbookPages(const EbooksCommand &command)
{
    // Without Launch::Async the continuation runs in the thread that finishes the request, or in
    // the caller's if the answer is already there, so the decoding takes that thread's time.
    return send(EbookApiType::getEbookPages, command).then([](const Result<ApiResponse> &answer) {
        return toPage(answer);
    });
}

QFuture<Result<QList<records::AnnotaionModel>>> EbookRepositoryImp::getAllAnnotation(const EbooksCommand &command)
{
    return send(EbookApiType::getAllAnnotation, command).then([](const Result<ApiResponse> &answer) {
        return toAnnotations(answer);
    });
}

QFuture<Result<records::AnnotaionModel>> EbookRepositoryImp::addAnnotation(const EbooksCommand &command)
{
    return send(EbookApiType::addAnnotation, command).then([](const Result<ApiResponse> &answer) {
        return toAnnotation(answer);
    });
}

QFuture<Result<net::Unit>> EbookRepositoryImp::updateAnnotation(const EbooksCommand &command)
{
    // The answer's body is not read; success carries an empty Unit, so the caller has to keep its
    // own copy of the changed annotation.
    return send(EbookApiType::updateAnnotation, command).then([](const Result<ApiResponse> &answer) {
        // Any answer from the service counts as accepted.
        if (answer.isOk() || answer.failure().statusCode() != 0)
            return Result<net::Unit>::ok({});
        // Reached only by a failure with status 0; its type and message are not passed on.
        return Result<net::Unit>(net::ServerFailure(QString()));
    });
}

} // namespace pagora::reader
