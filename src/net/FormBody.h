#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace pagora::net {

// application/x-www-form-urlencoded bodies. Every receiver of a form reads "+" as a space, so a
// literal "+" (and "%", "&", "=", every byte outside the unreserved set) must travel
// percent-encoded; a space travels as "+". Text is encoded as UTF-8.
class FormBody
{
public:
    static QByteArray encode(const QVariantMap &fields);
    static QByteArray encodeComponent(const QString &text);
};

} // namespace pagora::net
