#pragma once

#include <QString>

#include <functional>

namespace pagora::net {

// The settings and hooks of the request layer that belong to the application: the composition
// root installs them at start-up. Everything defaults to empty/no-op so the layer works in tests.
// Used from the GUI thread only.
class ServiceContext
{
public:
    static ServiceContext &instance();

    // The service base address, e.g. "https://store.example" (a trailing "/" is dropped).
    // Only https, or http on a loopback address, is accepted; otherwise the call is refused,
    // the previous address stays, and `error` (when given) says why.
    bool setBaseAddress(const QString &address, QString *error = nullptr);
    QString baseAddress() const { return m_baseAddress; }
    // The base address followed by "/": the `endpoint` of every description.
    QString endpoint() const { return m_baseAddress + QLatin1Char('/'); }

    // The address of something the service names by its path under the base address (a page
    // image: "/books/<token>/images/3.webp"): the base followed by the path exactly as it stands,
    // nothing added or removed. A full http(s) address is taken as it is when it lies on the
    // service's own origin or the image base's (a tolerance for services that send those); any
    // other address gives the empty text.
    QString addressOf(const QString &pathOrAddress) const;

    // The address base of cover images; same rule as the service base address.
    bool setImageBase(const QString &address, QString *error = nullptr);
    QString imageBase() const { return m_imageBase; }

    // The client-kind text sent at device registration and in the version check.
    void setClientKind(const QString &kind) { m_clientKind = kind; }
    QString clientKind() const { return m_clientKind; }

    // Where the headers read the access token ("authorization") and the device identity ("MacId").
    void setTokenProvider(std::function<QString()> provider) { m_token = std::move(provider); }
    void setMacIdProvider(std::function<QString()> provider) { m_macId = std::move(provider); }
    QString token() const { return m_token ? m_token() : QString(); }
    QString macId() const { return m_macId ? m_macId() : QString(); }

    // The shell's transient message (a 422 answer's message is shown through it).
    void setTransientMessageHook(std::function<void(const QString &)> hook) { m_message = std::move(hook); }
    void showTransientMessage(const QString &text) const;

    // The shell's part of the local sign-out: AuthController.checkToken and the navigation home.
    void setSignOutHook(std::function<void()> hook) { m_signOut = std::move(hook); }
    void runSignOutHook() const;

    // How long a service request may stay without any bytes moving before it counts as a lost
    // connection.
    static constexpr int kDefaultIdleTimeoutMs = 60000;
    int idleTimeoutMs() const { return m_idleTimeoutMs; }
    void setIdleTimeoutMs(int ms) { m_idleTimeoutMs = ms; }

    // https anywhere, http only on a loopback host; anything else is refused with a reason.
    static bool isAllowedServiceAddress(const QString &address, QString *why = nullptr);

    // Back to the defaults (tests).
    void reset();

private:
    ServiceContext() = default;

    QString m_baseAddress;
    QString m_imageBase;
    QString m_clientKind;
    int m_idleTimeoutMs = kDefaultIdleTimeoutMs;
    std::function<QString()> m_token;
    std::function<QString()> m_macId;
    std::function<void(const QString &)> m_message;
    std::function<void()> m_signOut;
};

} // namespace pagora::net
