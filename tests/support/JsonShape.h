#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace pagora::test {

// Checks a JSON value against a hand-written shape: a type name ("string", "integer", "number",
// "boolean", "object", "array", "null", "any"; alternatives joined with "|"), an object of
// key -> shape (a key ending in "?" may be absent) or a one-element list (the shape of every entry).
class JsonShape
{
public:
    // Problems found, each with the JSON path; empty when the value fits.
    static QStringList mismatches(const QJsonValue &value, const QJsonValue &shape);
    // Reads a shape file from $PAGORA_FIXTURES_DIR/<relativePath>.
    static QJsonValue load(const QString &relativePath);

private:
    static void check(const QJsonValue &value, const QJsonValue &shape, const QString &path, QStringList *out);
    static bool typeMatches(const QJsonValue &value, const QString &type);
};

} // namespace pagora::test
