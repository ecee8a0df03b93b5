#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace pagora::test {

// Checks a JSON answer against rules written as "key path: types", one rule per text:
//
//     "auth: string"
//     "user.inviter_id: integer|string|null"
//     "data[].orders[+].state: 'payed'|'accepted'|'sent_print'"
//     "pages[].image.webp: path"
//
// Path steps: an object key, "[N]" (entry N, which must exist), "[]" (every entry of a list; an
// empty or missing list passes) or "[+]" (every entry, and there must be at least one). A rule
// below an object or list that is missing holds: the rule of that object or list says whether it
// may be missing. The path "$" is the answer itself.
// Types (alternatives joined with "|"): string, integer, number, boolean, object, array, null,
// any, absent (the key, or an object on the way to it, may be missing or null), path (a text that
// names a place under the service: starts with "/" and has no scheme), url (an http(s) address),
// and 'literal' (exactly that text).
class KeyPathRules
{
public:
    // Problems found (each with the concrete JSON path and what was there); empty when all hold.
    static QStringList mismatches(const QJsonValue &answer, const QStringList &rules);

private:
    static void walk(const QJsonValue &value, const QStringList &steps, int index, const QString &where,
                     const QStringList &types, const QString &rule, QStringList *out);
    static bool fits(const QJsonValue &value, const QString &type);
};

} // namespace pagora::test
