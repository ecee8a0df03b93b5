#pragma once

#include "net/BodyFileState.h"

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
    // For a body asked to go to a file (APIRequestRepresentable::setBodyFile).
    BodyFileState bodyFile() const { return m_bodyFile; }
    void setBodyFile(BodyFileState state) { m_bodyFile = state; }

private:
    int m_status = 0;
    QJsonValue m_json;
    QByteArray m_bytes;
    BodyFileState m_bodyFile = BodyFileState::none;
};

} // namespace pagora::net
