/*
 * Describes a request whose base, path, method and headers are chosen by the test, with "api"
 * fixed as the middle part.
 */
#pragma once

#include "net/APIRequestRepresentable.h"

#include <QString>

// An endpoint description pointed at a test server.
class TestDescription : public pagora::net::APIRequestRepresentable
{
public:
    TestDescription(QString base, QString path, pagora::net::HTTPMethod method = pagora::net::HTTPMethod::get,
                    std::optional<pagora::net::Headers> headers = std::nullopt)
        : m_base(std::move(base)), m_path(std::move(path)), m_method(method), m_headers(std::move(headers)) {}

    // Pass the base without a trailing slash, since one is added here and a second would end up in
    // the address.
    QString endpoint() const override { return m_base + QStringLiteral("/"); }
    QString url() const override { return QStringLiteral("api"); }
    QString path() const override { return m_path; }
    pagora::net::HTTPMethod method() const override { return m_method; }
    // Stays unset unless the test passes headers, which is distinct from passing an empty set.
    std::optional<pagora::net::Headers> headers() const override { return m_headers; }

private:
    QString m_base;
    QString m_path;
    pagora::net::HTTPMethod m_method;
    std::optional<pagora::net::Headers> m_headers;
};
