#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace pagora::net {

// What the reader's request class `Api` hands back: an HTTP answer of any status, or no answer
// (`received` false) with an optional message and pseudo status (600 for a connection error).
struct ApiAnswer
{
    bool received = false;
    int statusCode = 0;
    QString reasonPhrase;
    QByteArray body;
    QString message; // only without an answer
};

} // namespace pagora::net

Q_DECLARE_METATYPE(pagora::net::ApiAnswer)
