/*
 * Appends each part to one buffer as it is added, behind a boundary drawn once per object.
 * contentType() names that same boundary, so it must accompany the bytes of the same object.
 */
#include "net/MultipartBody.h"

#include <QUuid>

namespace pagora::net {

MultipartBody::MultipartBody()
    : m_boundary("pagora-" + QUuid::createUuid().toByteArray(QUuid::Id128))
{
}

QByteArray MultipartBody::quoted(const QString &text)
{
    // Quotes and line breaks cannot end the header early.
    QByteArray out = text.toUtf8();
    // For example, the name a"b is sent as "a%22b".
    out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + out + '"';
}

void MultipartBody::addField(const QString &name, const QString &value)
{
    m_parts += "--" + m_boundary + "\r\nContent-Disposition: form-data; name=" + quoted(name)
        + "\r\n\r\n" + value.toUtf8() + "\r\n";
}

void MultipartBody::addFile(const QString &name, const QString &fileName, const QByteArray &bytes,
                            const QString &mimeType)
{
    QByteArray type = mimeType.toLatin1();
    // Without line breaks the type cannot start another header line.
    type.replace('\r', "").replace('\n', "");
    m_parts += "--" + m_boundary + "\r\nContent-Disposition: form-data; name=" + quoted(name)
        + "; filename=" + quoted(fileName) + "\r\nContent-Type: " + type + "\r\n\r\n" + bytes + "\r\n";
}

QString MultipartBody::contentType() const
{
    return QStringLiteral("multipart/form-data; boundary=") + QString::fromLatin1(m_boundary);
}

QByteArray MultipartBody::toBytes() const
{
    // The closing boundary goes on a copy, so parts can still be added and toBytes() called again.
    return m_parts + "--" + m_boundary + "--\r\n";
}

} // namespace pagora::net
