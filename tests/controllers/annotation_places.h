#pragma once

// Annotations named by where they lie ("paragraph:word"), for the tests that make many of them
// and count them in the local copy and on the service.

#include "records/AnnotaionModel.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

namespace pagora::test {

inline QString placeOf(const records::AnnotaionModel &a)
{
    const QVariantMap start = a.properties().value_or(QVariantMap()).value(QStringLiteral("start")).toMap();
    return start.value(QStringLiteral("paragraph")).toString() + u':' + start.value(QStringLiteral("word")).toString();
}

inline QString placeOf(const QJsonObject &a)
{
    const QJsonObject start = a.value(QStringLiteral("properties")).toObject().value(QStringLiteral("start")).toObject();
    return QString::number(start.value(QStringLiteral("paragraph")).toInteger()) + u':'
        + QString::number(start.value(QStringLiteral("word")).toInteger());
}

// A highlight of one word, under the given token.
inline records::AnnotaionModel newAnnotation(const QString &token, qint64 paragraph, qint64 word)
{
    const QVariantMap at{{QStringLiteral("paragraph"), paragraph}, {QStringLiteral("word"), word}};
    return records::AnnotaionModel(token, QStringLiteral("highlight"), QStringLiteral("#ffeb3b"), std::nullopt,
                                   QVariantMap{{QStringLiteral("start"), at}, {QStringLiteral("end"), at},
                                               {QStringLiteral("points"), QVariantList{}}},
                                   std::nullopt, std::nullopt, 0, std::nullopt);
}

} // namespace pagora::test
