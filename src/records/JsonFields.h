#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace pagora::records {

// Strict reader of one decoded JSON object, shared by every record's fromJson.
//
// Each accessor returns the field's value, or std::nullopt when the key is absent or null.
// A value of the wrong JSON type, or a missing list that the caller marks as required, puts the
// reader into the failed state and keeps the first message (with the key path) for the caller:
//
//     JsonFields f(json, error);
//     auto count = f.integer("pages_count");
//     auto pages = f.list<EbookPageModelPtr>("pages", JsonFields::Required, ...);
//     if (!f.ok()) return std::nullopt;
//
// Integers: Qt's JSON parser keeps 7 and 7.0 alike, so an integer field takes every JSON number
// whose value is whole and fits in 64 bits; 7.5 or "7" fail.
class JsonFields
{
public:
    enum Presence { Optional, Required };

    JsonFields(const QJsonObject &object, QString *error);

    bool ok() const { return m_ok; }
    const QJsonObject &object() const { return m_object; }

    std::optional<qint64> integer(const char *key);
    std::optional<double> number(const char *key);
    std::optional<QString> text(const char *key);
    std::optional<bool> boolean(const char *key);
    // Any JSON value in its text form (numbers as written, texts as they are); null → nullopt.
    std::optional<QString> anyAsText(const char *key);
    std::optional<QList<double>> numbers(const char *key, Presence presence);
    std::optional<QList<qint64>> integers(const char *key, Presence presence);
    // Free-form values, kept undecoded as QVariant (maps, lists, qint64, double, bool, QString).
    std::optional<QVariantMap> freeObject(const char *key);
    std::optional<QVariantList> freeList(const char *key);
    QVariant freeValue(const char *key); // invalid QVariant when absent or null

    // A nested record; decode(const QJsonObject &, QString *error) returns std::optional<T>.
    template <typename T, typename Decode>
    std::optional<T> record(const char *key, Decode decode)
    {
        const QJsonValue v = checked(key, [](const QJsonValue &value) { return value.isObject(); }, "expected an object");
        if (v.isUndefined())
            return std::nullopt;
        QString inner;
        std::optional<T> r = decode(v.toObject(), &inner);
        if (!r)
            fail(QLatin1String(key), inner, true);
        return r;
    }

    // A list of nested records.
    template <typename T, typename Decode>
    std::optional<QList<T>> list(const char *key, Presence presence, Decode decode)
    {
        const std::optional<QJsonArray> items = array(key, presence);
        if (!items)
            return std::nullopt;
        QList<T> out;
        out.reserve(items->size());
        for (qsizetype i = 0; i < items->size(); ++i) {
            if (!items->at(i).isObject()) {
                fail(itemPath(key, i), QStringLiteral("expected an object"));
                return std::nullopt;
            }
            QString inner;
            std::optional<T> item = decode(items->at(i).toObject(), &inner);
            if (!item) {
                fail(itemPath(key, i), inner, true);
                return std::nullopt;
            }
            out.append(std::move(*item));
        }
        return out;
    }

    // Marks the reader failed (keeps the first message only).
    void fail(const QString &where, const QString &message, bool nested = false);

    // True for a JSON number whose value is whole and fits in qint64.
    static bool isInteger(const QJsonValue &value);
    static bool isNumber(const QJsonValue &value);

private:
    // The value under `key` when it is there and `fits`; an undefined value when it is absent or
    // null, and also when it does not fit, which fails the reader with `expected`.
    QJsonValue checked(const char *key, bool (*fits)(const QJsonValue &), const char *expected);
    // The list under `key`; a missing required list or a value that is no list fails the reader.
    std::optional<QJsonArray> array(const char *key, Presence presence);
    static QString itemPath(const char *key, qsizetype index);

    // A list of plain values, each of which must `fit`.
    template <typename T, typename Convert>
    std::optional<QList<T>> elements(const char *key, Presence presence, bool (*fits)(const QJsonValue &),
                                     const char *expected, Convert convert)
    {
        const std::optional<QJsonArray> items = array(key, presence);
        if (!items)
            return std::nullopt;
        QList<T> out;
        out.reserve(items->size());
        for (qsizetype i = 0; i < items->size(); ++i) {
            if (!fits(items->at(i))) {
                fail(itemPath(key, i), QLatin1String(expected));
                return std::nullopt;
            }
            out.append(convert(items->at(i)));
        }
        return out;
    }

    QJsonObject m_object;
    QString *m_error;
    bool m_ok = true;
};

} // namespace pagora::records
