/*
 * Adds optional fields and number lists to a JSON object on behalf of the records' toJson methods.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace pagora::records {

// Small writers shared by the records' toJson: empty optional fields are left out.
class JsonOut
{
public:
    template <typename T>
    static void put(QJsonObject &o, const char *key, const std::optional<T> &value)
    {
        // Only a missing value is skipped; zero, false or an empty text is still written.
        if (value)
            o.insert(QLatin1String(key), QJsonValue(*value));
    }

    // Overload resolution prefers this non-template form over the template for qint64 fields.
    static void put(QJsonObject &o, const char *key, const std::optional<qint64> &value)
    {
        if (value)
            o.insert(QLatin1String(key), QJsonValue(*value));
    }

    template <typename T>
    static QJsonArray numbers(const QList<T> &values)
    {
        QJsonArray a;
        for (const T &v : values)
            a.append(QJsonValue(v));
        return a;
    }
};

} // namespace pagora::records
