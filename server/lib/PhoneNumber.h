#pragma once

#include <QJsonValue>
#include <QString>

namespace pagora::store {

// Mobile numbers are keyed in the form that begins with 98, which is the form the client sends.
class PhoneNumber
{
public:
    // The phone of a request as the client sends it: a JSON text of Latin digits, "98" first,
    // 11 to 13 digits. Anything else (a leading 0, a "+", Persian digits, a JSON number) is not
    // that form and gives the empty text, as the store service itself refuses it.
    static QString clientForm(const QJsonValue &value);
};

} // namespace pagora::store
