/*
 * Walks a JSON value and a shape side by side and collects a text for each place where they
 * differ. The kind of the shape picks the test: a string holds type names, an array applies its
 * first entry to each element, and an object is matched key by key. The recursion shares one
 * output list and passes down a growing path such as $.items[2].id, so one run can report several
 * mismatches.
 */
#include "support/JsonShape.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

#include <cmath>

namespace pagora::test {

QJsonValue JsonShape::load(const QString &relativePath)
{
    QFile f(qEnvironmentVariable("PAGORA_FIXTURES_DIR") + u'/' + relativePath);
    // The error text takes the place of the shape. It is no known type name, so the check fails
    // and the text shows up in the mismatch.
    if (!f.open(QIODevice::ReadOnly))
        return QJsonValue(QStringLiteral("<missing shape file %1>").arg(relativePath));
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

QStringList JsonShape::mismatches(const QJsonValue &value, const QJsonValue &shape)
{
    QStringList out;
    check(value, shape, QStringLiteral("$"), &out);
    return out;
}

bool JsonShape::typeMatches(const QJsonValue &value, const QString &type)
{
    if (type == QLatin1String("any"))
        return true;
    if (type == QLatin1String("string"))
        return value.isString();
    if (type == QLatin1String("number"))
        return value.isDouble();
    // JSON has a single number type, so 3.0 counts as an integer and 3.5 does not.
    if (type == QLatin1String("integer"))
        return value.isDouble() && std::floor(value.toDouble()) == value.toDouble();
    if (type == QLatin1String("boolean"))
        return value.isBool();
    if (type == QLatin1String("object"))
        return value.isObject();
    if (type == QLatin1String("array"))
        return value.isArray();
    if (type == QLatin1String("null"))
        return value.isNull();
    return false;
}

void JsonShape::check(const QJsonValue &value, const QJsonValue &shape, const QString &path, QStringList *out)
{
    if (shape.isString()) {
        const QStringList types = shape.toString().split(u'|');
        for (const QString &t : types) {
            if (typeMatches(value, t))
                return;
        }
        // QJsonDocument holds only an array or an object, so the value is wrapped in a one-element
        // list: 5 is shown as [5].
        out->append(QStringLiteral("%1: expected %2, got %3")
                        .arg(path, shape.toString(),
                             QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).left(80)));
        return;
    }
    if (shape.isArray()) {
        if (!value.isArray()) {
            out->append(QStringLiteral("%1: expected a list").arg(path));
            return;
        }
        const QJsonArray list = value.toArray();
        for (int i = 0; i < list.size(); ++i)
            check(list.at(i), shape.toArray().at(0), QStringLiteral("%1[%2]").arg(path).arg(i), out);
        return;
    }
    if (!value.isObject()) {
        out->append(QStringLiteral("%1: expected an object").arg(path));
        return;
    }
    const QJsonObject object = value.toObject();
    const QJsonObject keys = shape.toObject();
    // Only the keys of the shape are visited, so extra keys in the value are not reported.
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        QString key = it.key();
        const bool optional = key.endsWith(u'?');
        if (optional)
            key.chop(1);
        if (!object.contains(key)) {
            if (!optional)
                out->append(QStringLiteral("%1.%2: missing").arg(path, key));
            continue;
        }
        // An optional key may also be null; a required key needs "null" among its types for that.
        if (optional && object.value(key).isNull())
            continue;
        check(object.value(key), it.value(), path + u'.' + key, out);
    }
}

} // namespace pagora::test
