/*
 * Carries out the basket calls over HTTP. The methods that answer with a basket fill in a
 * ShoppingCartApi and pass it to one helper, which sends it and decodes the answer. Payment takes
 * its own route, because its answer may be a page or a JSON object. Both routes reduce a failed
 * response with the same function, so callers need to tell apart only connection and server
 * failures.
 */
#include "shell/cart/ShoppingCartRepositoryImp.h"

#include "net/failures/ConnectionFailure.h"
#include "net/failures/ServerFailure.h"
#include "shell/cart/ShoppingCartApi.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace pagora::shell {

namespace {

// A connection failure passes through with its type intact. Any other kind is rebuilt from its
// message and status code, and whatever else it carried is dropped.
net::Failure flattened(const net::Failure &failure)
{
    if (failure.is<net::ConnectionFailure>())
        return failure;
    return net::ServerFailure(failure.message(), failure.statusCode());
}

// Sends a prepared request and decodes the answer. The continuation captures nothing, so it does
// not rely on api, which the callers destroy as soon as they return.
QFuture<net::Result<records::BasketModel>> basket(const ShoppingCartApi &api)
{
    return api.request().then([](const net::Result<net::ApiResponse> &response) -> net::Result<records::BasketModel> {
        if (!response.isOk())
            return flattened(response.failure());
        const QJsonValue json = response.value().json();
        // A response can succeed and still not hold a basket; that becomes a failure with an empty
        // message, so callers must cope with having no text to show.
        if (!json.isObject())
            return net::ServerFailure(QString());
        QString error;
        std::optional<records::BasketModel> model = records::BasketModel::fromJson(json.toObject(), &error);
        if (!model) {
            // The decoder's reason goes to the log only; the caller gets a failure without it.
            qWarning("basket answer not understood: %s", qPrintable(error));
            return net::ServerFailure(QString());
        }
        return net::Result<records::BasketModel>::ok(std::move(*model));
    });
}

} // namespace

QFuture<net::Result<records::BasketModel>> ShoppingCartRepositoryImp::getBasket()
{
    return basket(ShoppingCartApi(ShoppingCartApiType::getBasket));
}

// For "rent_3" and the token "abc" this gives an orders array with one entry: type "rent_3", a
// book object holding "abc", and original_price. The price key is sent as an explicit null, not
// left out.
QJsonObject ShoppingCartRepositoryImp::addToBasketBody(const QString &kind, const QString &bookToken)
{
    const QJsonObject order{{QStringLiteral("type"), kind},
                            {QStringLiteral("book"), QJsonObject{{QStringLiteral("token"), bookToken}}},
                            {QStringLiteral("original_price"), QJsonValue::Null}};
    return {{QStringLiteral("orders"), QJsonArray{order}}};
}

QFuture<net::Result<records::BasketModel>> ShoppingCartRepositoryImp::addToBasket(const QString &kind,
                                                                                   const QString &bookToken)
{
    ShoppingCartApi api(ShoppingCartApiType::addToBasket);
    api.setBody(addToBasketBody(kind, bookToken));
    return basket(api);
}

QFuture<net::Result<records::BasketModel>> ShoppingCartRepositoryImp::removeFromBasket(const BaseTokenIdCommand &command)
{
    ShoppingCartApi api(ShoppingCartApiType::removeFromBasket);
    api.setArgument(command.token);
    // The token is already in the path, so the body is an empty object.
    api.setBody(QJsonObject());
    return basket(api);
}

QFuture<net::Result<records::BasketModel>> ShoppingCartRepositoryImp::checkCoupon(const CouponCodeCommand &command)
{
    ShoppingCartApi api(ShoppingCartApiType::checkCoupon);
    api.setBody(command.toJson());
    return basket(api);
}

// Sorts a payment answer by its content, and callers tell the cases apart by the type inside the
// QVariant. Blank bytes give nothing, an object such as {"a":1} gives a QJsonObject, and a page
// gives a QString.
std::optional<QVariant> ShoppingCartRepositoryImp::gatewayAnswer(const QByteArray &body)
{
    if (body.trimmed().isEmpty())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // Both tests are needed: [1] parses without error but is no object, so it is returned as text.
    if (error.error == QJsonParseError::NoError && doc.isObject())
        return QVariant(doc.object());
    return QVariant(QString::fromUtf8(body));
}

QFuture<net::Result<QVariant>> ShoppingCartRepositoryImp::gateway(const CouponCodeCommand &command)
{
    ShoppingCartApi api(ShoppingCartApiType::gateway);
    api.setArgument(command.couponCode);
    // The gateway's page is HTML, not JSON: take the bytes and decide here.
    api.setResponseType(net::ResponseType::bytes);
    // gatewayAnswer is static, so the continuation needs no this and does not depend on the
    // repository still existing when the answer arrives.
    return api.request().then([](const net::Result<net::ApiResponse> &response) -> net::Result<QVariant> {
        if (!response.isOk())
            return flattened(response.failure());
        std::optional<QVariant> answer = gatewayAnswer(response.value().bytes());
        if (!answer)
            return net::ServerFailure(QString());
        return net::Result<QVariant>::ok(*answer);
    });
}

} // namespace pagora::shell
