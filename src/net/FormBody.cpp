/*
 * Joins the pairs in the map's key order, each key and value escaped byte by byte from its UTF-8
 * form.
 */
#include "net/FormBody.h"

namespace pagora::net {

namespace {
bool keepsAsIs(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '*';
}
} // namespace

QByteArray FormBody::encodeComponent(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // Worst case: every byte turns into three characters.
    out.reserve(utf8.size() * 3);
    for (char c : utf8) {
        if (keepsAsIs(c)) {
            out.append(c);
        } else if (c == ' ') {
            out.append('+');
        } else {
            // Unsigned, so the shift yields an index from 0 to 15: "é" is the bytes C3 A9 and
            // becomes "%C3%A9".
            const auto u = quint8(c);
            out.append('%');
            out.append(hex[u >> 4]);
            out.append(hex[u & 0xf]);
        }
    }
    return out;
}

QByteArray FormBody::encode(const QVariantMap &fields)
{
    QByteArray body;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // A written pair holds at least "=", so only the first finds the body empty.
        if (!body.isEmpty())
            body.append('&');
        body.append(encodeComponent(it.key()));
        body.append('=');
        body.append(encodeComponent(it.value().toString()));
    }
    return body;
}

} // namespace pagora::net
