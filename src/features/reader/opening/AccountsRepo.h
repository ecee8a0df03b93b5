#pragma once

#include "net/ApiAnswer.h"
#include "records/EbookModel.h"

#include <QFuture>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace pagora::reader {

// The reader's calls that go through its own request class `Api` (preview, annotation changes
// and deletion, notes, in-book search). Addresses are full addresses under the service base.
class AccountsRepo
{
public:
    // The preview e-book; nullptr when it cannot be had or does not decode.
    static QFuture<records::EbookModelPtr> getPreview(const QString &bookToken);
    // Form fields color, type and text (only when not empty). The status (0 without answer).
    static QFuture<int> updateAnnotation(const QString &token, const QString &color, const QString &type,
                                         const QString &text);
    // The status (0 without answer).
    static QFuture<int> deleteAnnotation(const QString &token);
    // Posts the note map as JSON; the parsed answer (Api::parseResponseBody).
    static QFuture<QVariant> updateAnnotationText(const QString &bookToken, int pageNumber, const QJsonObject &note);
    // The answer body as a JSON object; none when the request failed or the body is no object.
    static QFuture<std::optional<QJsonObject>> elasticSearch(const QString &bookToken, const QString &text);

    static QString address(const QString &path);
};

} // namespace pagora::reader
