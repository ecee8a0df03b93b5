#pragma once

#include <QByteArray>
#include <QString>

namespace pagora::net {

// A multipart/form-data body (the profile picture upload), built in memory.
class MultipartBody
{
public:
    MultipartBody();

    void addField(const QString &name, const QString &value);
    void addFile(const QString &name, const QString &fileName, const QByteArray &bytes,
                 const QString &mimeType = QStringLiteral("application/octet-stream"));

    QString contentType() const;
    QByteArray toBytes() const;

private:
    static QByteArray quoted(const QString &text);

    QByteArray m_boundary;
    QByteArray m_parts;
};

} // namespace pagora::net
