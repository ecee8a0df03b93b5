#pragma once

#include <QString>

namespace pagora::net {

// A failure that crossed the request layer. It is a plain value: the concrete class is kept in
// `kind`, so copying a derived failure into a `Failure` loses nothing.
class Failure
{
public:
    enum class Kind {
        Server,
        Connection,
        UnAuthorized,
        PaymentRequired,
        Forbidden,
        NotFound,
        Unprocessable,
        InternalServer,
        ServiceUnavailable,
        FetchData,
    };

    Failure() = default;
    Failure(Kind kind, QString message, int statusCode = 0)
        : m_kind(kind), m_message(std::move(message)), m_statusCode(statusCode) {}

    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    // The HTTP status that caused the failure, 0 when no answer arrived.
    int statusCode() const { return m_statusCode; }
    // True when the caller cancelled the request (reported as a ServerFailure).
    bool isCancelled() const { return m_cancelled; }
    void setCancelled(bool cancelled) { m_cancelled = cancelled; }

    // The class name the rest of the product talks about, e.g. "NotFoundException".
    QString name() const;

    template <typename T>
    bool is() const { return m_kind == T::staticKind; }

    bool operator==(const Failure &other) const
    {
        return m_kind == other.m_kind && m_message == other.m_message;
    }

private:
    Kind m_kind = Kind::Server;
    QString m_message;
    int m_statusCode = 0;
    bool m_cancelled = false;
};

// The generic "An error occurred" text of the client.
QString genericErrorMessage();

} // namespace pagora::net
