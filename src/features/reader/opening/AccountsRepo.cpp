/*
 * Sends the reader's preview, annotation and search requests through net::Api and turns each
 * answer into a plain value. Each request method builds a full address from the service base, with
 * its token percent-encoded, and returns a future whose continuation reads the answer. The caller
 * sees no error object: a missing preview is nullptr, a change without an answer is status 0, and
 * a failed search is nullopt.
 */
#include "features/reader/opening/AccountsRepo.h"

#include "features/reader/ReaderLog.h"
#include "net/Api.h"
#include "net/ServiceContext.h"

#include <QJsonDocument>
#include <QUrl>
#include <QtConcurrent>

namespace pagora::reader {

namespace {
// Keeps a token inside one path segment: "a/b" becomes "a%2Fb". The encoded result is pure ASCII,
// so reading it as Latin-1 loses nothing.
QString segment(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

QString AccountsRepo::address(const QString &path)
{
    return net::ServiceContext::instance().baseAddress() + path;
}

QFuture<records::EbookModelPtr> AccountsRepo::getPreview(const QString &bookToken)
{
    const QString url = address(QStringLiteral("/fast-api/e-books/") + segment(bookToken) + QStringLiteral("/preview"));
    // Launch::Async runs the decoding on a thread pool thread, so the lambda must not touch GUI
    // objects.
    return net::Api::get(url).then(QtFuture::Launch::Async, [](const net::ApiAnswer &answer) -> records::EbookModelPtr {
        if (!answer.received || answer.statusCode != 200)
            return nullptr;
        const QJsonDocument doc = QJsonDocument::fromJson(answer.body);
        if (!doc.isObject())
            return nullptr;
        QString error;
        records::EbookModelPtr ebook = records::EbookModel::fromJson(doc.object(), &error);
        // The reason goes to the log only; the caller gets the same nullptr as for a failed
        // request.
        if (!ebook)
            qCWarning(lcReader) << "preview did not decode:" << error;
        return ebook;
    });
}

QFuture<int> AccountsRepo::updateAnnotation(const QString &token, const QString &color, const QString &type,
                                            const QString &text)
{
    QVariantMap fields{{QStringLiteral("color"), color}, {QStringLiteral("type"), type}};
    if (!text.isEmpty())
        fields.insert(QStringLiteral("text"), text);
    // The status is passed on unjudged, so a 404 comes back as 404 and the caller has to tell
    // success from refusal.
    return net::Api::put(address(QStringLiteral("/api/annotations/") + segment(token)), fields)
        .then([](const net::ApiAnswer &answer) { return answer.received ? answer.statusCode : 0; });
}

QFuture<int> AccountsRepo::deleteAnnotation(const QString &token)
{
    return net::Api::deleteRequest(address(QStringLiteral("/api/annotations/") + segment(token)))
        .then([](const net::ApiAnswer &answer) { return answer.received ? answer.statusCode : 0; });
}

QFuture<QVariant> AccountsRepo::updateAnnotationText(const QString &bookToken, int pageNumber, const QJsonObject &note)
{
    net::Api::setHeader();
    const QString url = address(QStringLiteral("/api/e-books/") + segment(bookToken) + QStringLiteral("/pages/")
                                + QString::number(pageNumber) + QStringLiteral("/annotations"));
    // The note travels as one compact JSON text, not as a field map like the one updateAnnotation
    // sends.
    return net::Api::post(url, QString::fromUtf8(QJsonDocument(note).toJson(QJsonDocument::Compact)))
        .then([](const net::ApiAnswer &answer) { return net::Api::parseResponseBody(answer); });
}

QFuture<std::optional<QJsonObject>> AccountsRepo::elasticSearch(const QString &bookToken, const QString &text)
{
    QUrl url(address(QStringLiteral("/api/book/search/") + segment(bookToken)));
    // The text is one query value: "&", "=", "+" and spaces are encoded with the rest.
    url.setQuery(QStringLiteral("q=") + QString::fromLatin1(QUrl::toPercentEncoding(text)), QUrl::StrictMode);
    // FullyEncoded keeps the escapes made above: "a b" stays "a%20b", where toString's default
    // form would turn it back into a space.
    return net::Api::get(url.toString(QUrl::FullyEncoded))
        .then([](const net::ApiAnswer &answer) -> std::optional<QJsonObject> {
            if (!answer.received || answer.statusCode != 200)
                return std::nullopt;
            const QJsonDocument doc = QJsonDocument::fromJson(answer.body);
            if (!doc.isObject())
                return std::nullopt;
            return doc.object();
        });
}

} // namespace pagora::reader
