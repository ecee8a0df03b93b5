/*
 * Checks and converts the fields of one JSON object, gathering failure in a single flag so that
 * callers can read every field first and test ok() once. Scalar accessors go through checked() and
 * lists through array(); both treat null as absent. An empty result can therefore mean absent or
 * wrong, and only ok() tells which. Nested records report through their own error text, which is
 * prefixed with the outer key on the way up.
 */
#include "records/JsonFields.h"

#include "records/FreeValue.h"

#include <QJsonDocument>

namespace pagora::records {

// The object is copied, which is cheap because Qt shares its data, but error is kept as a bare
// pointer: it may be null, otherwise it must outlive the reader.
JsonFields::JsonFields(const QJsonObject &object, QString *error)
    : m_object(object), m_error(error)
{
}

void JsonFields::fail(const QString &where, const QString &message, bool nested)
{
    if (!m_ok)
        return;
    m_ok = false;
    // A nested message already begins with a path, so it is joined with a dot. "margin[1]:
    // expected a number" becomes "info.margin[1]: expected a number" in the page and
    // "pages[3].info.margin[1]: expected a number" in the book.
    if (m_error)
        *m_error = nested ? where + u'.' + message : where + QStringLiteral(": ") + message;
}

bool JsonFields::isInteger(const QJsonValue &value)
{
    // isDouble() holds for every JSON number; the variant type then separates 7, held as LongLong,
    // from 7.5, held as Double.
    return value.isDouble() && value.toVariant().typeId() == QMetaType::LongLong;
}

bool JsonFields::isNumber(const QJsonValue &value)
{
    return value.isDouble();
}

QJsonValue JsonFields::checked(const char *key, bool (*fits)(const QJsonValue &), const char *expected)
{
    const QJsonValue v = m_object.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return QJsonValue(QJsonValue::Undefined);
    if (!fits(v)) {
        fail(QLatin1String(key), QLatin1String(expected));
        return QJsonValue(QJsonValue::Undefined);
    }
    return v;
}

std::optional<QJsonArray> JsonFields::array(const char *key, Presence presence)
{
    const QJsonValue v = m_object.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) {
        // An empty list [] satisfies Required; only an absent or null one fails here.
        if (presence == Required)
            fail(QLatin1String(key), QStringLiteral("required list is missing"));
        return std::nullopt;
    }
    if (!v.isArray()) {
        fail(QLatin1String(key), QStringLiteral("expected a list"));
        return std::nullopt;
    }
    return v.toArray();
}

QString JsonFields::itemPath(const char *key, qsizetype index)
{
    return QLatin1String(key) + u'[' + QString::number(index) + u']';
}

std::optional<qint64> JsonFields::integer(const char *key)
{
    const QJsonValue v = checked(key, &isInteger, "expected an integer");
    return v.isUndefined() ? std::nullopt : std::optional<qint64>(v.toInteger());
}

std::optional<double> JsonFields::number(const char *key)
{
    const QJsonValue v = checked(key, &isNumber, "expected a number");
    return v.isUndefined() ? std::nullopt : std::optional<double>(v.toDouble());
}

std::optional<QString> JsonFields::text(const char *key)
{
    // A lambda without captures converts to the plain function pointer checked() takes; one with
    // captures would not compile.
    const QJsonValue v = checked(key, [](const QJsonValue &value) { return value.isString(); }, "expected a text");
    return v.isUndefined() ? std::nullopt : std::optional<QString>(v.toString());
}

std::optional<bool> JsonFields::boolean(const char *key)
{
    const QJsonValue v = checked(key, [](const QJsonValue &value) { return value.isBool(); }, "expected a boolean");
    return v.isUndefined() ? std::nullopt : std::optional<bool>(v.toBool());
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
        // Seventeen significant digits are enough to restore the same double, though 0.1 comes out
        // as 0.10000000000000001.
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
    // One unfit element rejects the whole list: [10, "x"] fails at index 1 and returns nothing.
    return elements<double>(key, presence, &isNumber, "expected a number",
                            [](const QJsonValue &value) { return value.toDouble(); });
}

std::optional<QList<qint64>> JsonFields::integers(const char *key, Presence presence)
{
    return elements<qint64>(key, presence, &isInteger, "expected an integer",
                            [](const QJsonValue &value) { return value.toInteger(); });
}

std::optional<QVariantMap> JsonFields::freeObject(const char *key)
{
    const QJsonValue v = checked(key, [](const QJsonValue &value) { return value.isObject(); }, "expected an object");
    return v.isUndefined() ? std::nullopt : std::optional<QVariantMap>(FreeValue::fromJson(v).toMap());
}

std::optional<QVariantList> JsonFields::freeList(const char *key)
{
    const QJsonValue v = checked(key, [](const QJsonValue &value) { return value.isArray(); }, "expected a list");
    return v.isUndefined() ? std::nullopt : std::optional<QVariantList>(FreeValue::fromJson(v).toList());
}

QVariant JsonFields::freeValue(const char *key)
{
    // Bypasses checked(), so no type of value fails the reader. JSON null comes back as a variant
    // holding nullptr, which FreeValue::isNull() recognises.
    return FreeValue::fromJson(m_object.value(QLatin1String(key)));
}

} // namespace pagora::records
