#pragma once

#include "net/ApiResponse.h"
#include "net/Result.h"
#include "net/failures/ServerFailure.h"

#include <QFuture>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace pagora::net {

// The repository step shared by every <Feature>RepositoryImp: await the request, decode the body
// with the model's fromJson, and flatten every failure (typed failure, undecodable body, wrong
// JSON type, exception) to ServerFailure with an empty message.
// `fromJson` is callable as `std::optional<Model>(const QJsonValue &)`.
template <typename Model, typename FromJson>
QFuture<Result<Model>> toModel(QFuture<Result<ApiResponse>> request, FromJson fromJson)
{
    return request.then([fromJson](const Result<ApiResponse> &response) -> Result<Model> {
        if (!response.isOk())
            return ServerFailure(QString());
        try {
            std::optional<Model> model = fromJson(response.value().json());
            if (!model)
                return ServerFailure(QString());
            return Result<Model>::ok(std::move(*model));
        } catch (...) {
            return ServerFailure(QString());
        }
    });
}

// The same step for records whose decoder is `static std::optional<Model> fromJson(const QJsonObject &,
// QString *error)`: a body that is not an object fails like any undecodable body.
template <typename Model>
QFuture<Result<Model>> toRecord(QFuture<Result<ApiResponse>> request)
{
    return toModel<Model>(std::move(request), [](const QJsonValue &json) -> std::optional<Model> {
        if (!json.isObject())
            return std::nullopt;
        return Model::fromJson(json.toObject(), nullptr);
    });
}

// The same step for an answer that may be large (a book's details with a description of any
// length), asked for as bytes: the JSON is read and decoded on the worker pool rather than on the
// GUI thread, where the request layer hands its answers over.
template <typename Model>
QFuture<Result<Model>> toRecordOnWorker(QFuture<Result<ApiResponse>> bytesRequest)
{
    return bytesRequest.then(QtFuture::Launch::Async, [](const Result<ApiResponse> &response) -> Result<Model> {
        if (!response.isOk())
            return ServerFailure(QString());
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(response.value().bytes(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            return ServerFailure(QString());
        try {
            std::optional<Model> model = Model::fromJson(doc.object(), nullptr);
            if (!model)
                return ServerFailure(QString());
            return Result<Model>::ok(std::move(*model));
        } catch (...) {
            return ServerFailure(QString());
        }
    });
}

} // namespace pagora::net
