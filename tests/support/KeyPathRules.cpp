/*
 * Turns each text rule into a list of path steps and a list of types, then follows the steps
 * through the answer and tests the values they lead to. List steps fan out, so one rule can test
 * many values and report several of them. Rules are independent of each other, and their problems
 * are gathered in one list in rule order.
 */
#include "support/KeyPathRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace pagora::test {

namespace {

// Undefined is handled first because a JSON array stores it as null, which would hide the
// difference between a missing key and a null one. Other values are printed inside a list, whose
// two brackets are then cut off.
QString shown(const QJsonValue &value)
{
    if (value.isUndefined())
        return QStringLiteral("nothing");
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1).left(80);
}

QStringList stepsOf(const QString &path)
{
    // "a.b[].c[+]" -> a, b, [], c, [+]
    QStringList steps;
    if (path == QLatin1String("$"))
        return steps;
    // Dots match neither branch, so they only separate steps. Brackets match when empty or when
    // they hold a plus sign or digits: "data[0].id" gives data, [0], id.
    static const QRegularExpression step(QStringLiteral("([^.\\[\\]]+)|(\\[(\\+|\\d+)?\\])"));
    auto it = step.globalMatch(path);
    while (it.hasNext())
        steps << it.next().captured(0);
    return steps;
}

} // namespace

bool KeyPathRules::fits(const QJsonValue &value, const QString &type)
{
    // The size test keeps a lone quote, which both starts and ends with a quote, from being taken
    // for a literal.
    if (type.size() >= 2 && type.startsWith(u'\'') && type.endsWith(u'\''))
        return value.isString() && value.toString() == type.mid(1).chopped(1);
    if (type == QLatin1String("any"))
        return !value.isUndefined();
    if (type == QLatin1String("absent"))
        return value.isUndefined() || value.isNull();
    if (type == QLatin1String("string"))
        return value.isString();
    if (type == QLatin1String("number"))
        return value.isDouble();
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
    if (type == QLatin1String("path"))
        return value.isString() && value.toString().startsWith(u'/') && !value.toString().contains(QLatin1String("://"));
    if (type == QLatin1String("url"))
        return value.isString()
               && (value.toString().startsWith(QLatin1String("http://")) || value.toString().startsWith(QLatin1String("https://")));
    return false;
}

void KeyPathRules::walk(const QJsonValue &value, const QStringList &steps, int index, const QString &where,
                        const QStringList &types, const QString &rule, QStringList *out)
{
    // All steps are used up, so this is the value the rule is about. It may be undefined when the
    // last key is missing; of the types, only "absent" accepts that.
    if (index == steps.size()) {
        for (const QString &t : types) {
            if (fits(value, t))
                return;
        }
        out->append(QStringLiteral("%1: %2 does not fit \"%3\"").arg(where, shown(value), rule));
        return;
    }
    const QString &step = steps.at(index);
    // "[+]" is also longer than two characters, so the digit test is what tells "[2]" from it.
    if (step.size() > 2 && step.startsWith(u'[') && step.at(1).isDigit()) {
        const qsizetype at = step.mid(1, step.size() - 2).toLongLong();
        // Unlike "[]", a numbered entry is reported even when the list itself is missing.
        if (!value.isArray() || at >= value.toArray().size()) {
            out->append(QStringLiteral("%1: no entry %2 (\"%3\")").arg(where).arg(at).arg(rule));
            return;
        }
        walk(value.toArray().at(at), steps, index + 1, QStringLiteral("%1[%2]").arg(where).arg(at), types, rule, out);
        return;
    }
    if (step.startsWith(u'[')) {
        if (!value.isArray()) {
            // A list that is not there has no entries: its own rule says whether it may be missing.
            if ((value.isUndefined() || value.isNull()) && step == QLatin1String("[]"))
                return;
            out->append(QStringLiteral("%1: %2 is not a list (\"%3\")").arg(where, shown(value), rule));
            return;
        }
        const QJsonArray list = value.toArray();
        // With no entries the loop below does nothing, so the empty list has to be reported here.
        if (step == QLatin1String("[+]") && list.isEmpty())
            out->append(QStringLiteral("%1: the list is empty (\"%2\")").arg(where, rule));
        for (qsizetype i = 0; i < list.size(); ++i)
            walk(list.at(i), steps, index + 1, QStringLiteral("%1[%2]").arg(where).arg(i), types, rule, out);
        return;
    }
    if (!value.isObject()) {
        // An object that is not there has no keys: its own rule says whether it may be missing.
        if (value.isUndefined() || value.isNull())
            return;
        out->append(QStringLiteral("%1: %2 is not an object (\"%3\")").arg(where, shown(value), rule));
        return;
    }
    walk(value.toObject().value(step), steps, index + 1, where + u'.' + step, types, rule, out);
}

QStringList KeyPathRules::mismatches(const QJsonValue &answer, const QStringList &rules)
{
    QStringList out;
    for (const QString &rule : rules) {
        // The first colon followed by a space ends the path: "auth: string" splits into auth and
        // string. The types are compared exactly, so no spaces may stand around "|", and a literal
        // cannot contain that character.
        const qsizetype colon = rule.indexOf(QLatin1String(": "));
        if (colon < 0) {
            out.append(QStringLiteral("malformed rule \"%1\"").arg(rule));
            continue;
        }
        const QString path = rule.left(colon).trimmed();
        const QStringList types = rule.mid(colon + 2).trimmed().split(u'|');
        walk(answer, stepsOf(path), 0, QStringLiteral("$"), types, rule, &out);
    }
    return out;
}

} // namespace pagora::test
