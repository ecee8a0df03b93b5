#include "records/JsonFields.h"

#include "records/FreeValue.h"

#include <QJsonDocument>

namespace pagora::records {

JsonFields::JsonFields(const QJsonObject &object, QString *error)
    : m_object(object), m_error(error)
{
}

void JsonFields::fail(const QString &where, const QString &message, bool nested)
{
    if (!m_ok)
        return;
    m_ok = false;
    if (m_error)
        *m_error = nested ? where + u'.' + message : where + QStringLiteral(": ") + message;
}

bool JsonFields::isInteger(const QJsonValue &value)
{
    return value.isDouble() && value.toVariant().typeId() == QMetaType::LongLong;
}

std::optional<qint64> JsonFields::integer(const char *key)
{
    const QJsonValue v = m_object.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!isInteger(v)) {
        fail(QLatin1String(key), QStringLiteral("expected an integer"));
        return std::nullopt;
    }
    return v.toInteger();
}

std::optional<double> JsonFields::number(const char *key)
{
    const QJsonValue v = m_object.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isDouble()) {
        fail(QLatin1String(key), QStringLiteral("expected a number"));
        return std::nullopt;
    }
    return v.toDouble();
}

std::optional<QString> JsonFields::text(const char *key)
{
    const QJsonValue v = m_object.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString()) {
        fail(QLatin1String(key), QStringLiteral("expected a text"));
        return std::nullopt;
    }
    return v.toString();
}

std::optional<bool> JsonFields::boolean(const char *key)
{
    const QJsonValue v = m_object.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isBool()) {
        fail(QLatin1String(key), QStringLiteral("expected a boolean"));
        return std::nullopt;
    }
    return v.toBool();
}

std::optional<QString> JsonFields::anyAsText(const char *key)
{
    const QJsonValue v = m_object.value(QLatin1String(key));
    switch (v.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return std::nullopt;
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        if (isInteger(v))
            return QString::number(v.toInteger());
        return QString::number(v.toDouble(), 'g', 17);
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    }
    return std::nullopt;
}

std::optional<QList<double>> JsonFields::numbers(const char *key, Presence presence)
{
    const QJsonValue v = m_object.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) {
        if (presence == Required)
            fail(QLatin1String(key), QStringLiteral("required list is missing"));
        return std::nullopt;
    }
    if (!v.isArray()) {
        fail(QLatin1String(key), QStringLiteral("expected a list"));
        return std::nullopt;
    }
    QList<double> out;
    const QJsonArray array = v.toArray();
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array.at(i).isDouble()) {
            fail(QLatin1String(key) + u'[' + QString::number(i) + u']', QStringLiteral("expected a number"));
            return std::nullopt;
        }
        out.append(array.at(i).toDouble());
    }
    return out;
}

std::optional<QList<qint64>> JsonFields::integers(const char *key, Presence presence)
{
    const QJsonValue v = m_object.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) {
        if (presence == Required)
            fail(QLatin1String(key), QStringLiteral("required list is missing"));
        return std::nullopt;
    }
    if (!v.isArray()) {
        fail(QLatin1String(key), QStringLiteral("expected a list"));
        return std::nullopt;
    }
    QList<qint64> out;
    const QJsonArray array = v.toArray();
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!isInteger(array.at(i))) {
            fail(QLatin1String(key) + u'[' + QString::number(i) + u']', QStringLiteral("expected an integer"));
            return std::nullopt;
        }
        out.append(array.at(i).toInteger());
    }
    return out;
}

std::optional<QVariantMap> JsonFields::freeObject(const char *key)
{
    const QJsonValue v = m_object.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isObject()) {
        fail(QLatin1String(key), QStringLiteral("expected an object"));
        return std::nullopt;
    }
    return FreeValue::fromJson(v).toMap();
}

std::optional<QVariantList> JsonFields::freeList(const char *key)
{
    const QJsonValue v = m_object.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isArray()) {
        fail(QLatin1String(key), QStringLiteral("expected a list"));
        return std::nullopt;
    }
    return FreeValue::fromJson(v).toList();
}

QVariant JsonFields::freeValue(const char *key)
{
    return FreeValue::fromJson(m_object.value(QLatin1String(key)));
}

} // namespace pagora::records
