#pragma once

#include <QString>
#include <QStringList>

namespace pagora::info {

// A message handed to the system's mail program: plain text, no copies.
struct MailMessage
{
    QStringList recipients;
    QString subject;
    QString body;
    QStringList attachments;
    bool isHtml = false;
};

} // namespace pagora::info
