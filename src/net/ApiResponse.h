#pragma once

#include <QByteArray>
#include <QJsonValue>

namespace pagora::net {

// The usable answer of a service call: the decoded JSON body, or the raw bytes for a bytes request.
class ApiResponse
{
public:
    ApiResponse() = default;
    ApiResponse(int status, QJsonValue json, QByteArray bytes)
        : m_status(status), m_json(std::move(json)), m_bytes(std::move(bytes)) {}

    int status() const { return m_status; }
    const QJsonValue &json() const { return m_json; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    int m_status = 0;
    QJsonValue m_json;
    QByteArray m_bytes;
};

} // namespace pagora::net
