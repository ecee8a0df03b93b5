/*
 * Keeps one process-wide set of request-layer settings and takes an address in only after a check.
 * Both address setters follow the same path: isAllowedServiceAddress judges the text, a refusal is
 * logged and leaves the stored value alone, and an accepted address is stored without trailing
 * slashes. endpoint() and addressOf() build on that stripped form by plain concatenation. Until a
 * hook is installed, the method that runs it does nothing.
 */
#include "net/ServiceContext.h"

#include "net/NetLogging.h"

#include <QHostAddress>
#include <QUrl>

namespace pagora::net {

ServiceContext &ServiceContext::instance()
{
    // Built on the first call; C++ runs this initialisation once, and later calls get the same
    // object.
    static ServiceContext context;
    return context;
}

static QString withoutTrailingSlash(QString address)
{
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

bool ServiceContext::isAllowedServiceAddress(const QString &address, QString *why)
{
    // StrictMode makes QUrl reject malformed text, where the default TolerantMode would try to
    // repair it.
    const QUrl url(address, QUrl::StrictMode);
    auto refuse = [&](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!url.isValid() || url.host().isEmpty())
        return refuse(QStringLiteral("not a valid absolute address: \"%1\"").arg(address));
    if (!url.userInfo().isEmpty())
        return refuse(QStringLiteral("the service address must not carry a user name or password"));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme == QLatin1String("http")) {
        const QString host = url.host().toLower();
        const QHostAddress ip(host);
        // No name lookup happens here: "localhost" matches as text, and another host must parse as
        // a loopback IP such as 127.0.0.1.
        if (host == QLatin1String("localhost") || (!ip.isNull() && ip.isLoopback()))
            return true;
        return refuse(QStringLiteral("the service address must use https (plain http is allowed "
                                     "only on a loopback address): \"%1\"").arg(address));
    }
    return refuse(QStringLiteral("unsupported scheme \"%1\" in the service address").arg(scheme));
}

bool ServiceContext::setBaseAddress(const QString &address, QString *error)
{
    // Collected locally so that the log line has the reason even when the caller passes no
    // `error`.
    QString why;
    if (!isAllowedServiceAddress(address, &why)) {
        qCWarning(lcNet).noquote() << "refused service base address:" << why;
        if (error)
            *error = why;
        return false;
    }
    m_baseAddress = withoutTrailingSlash(address);
    return true;
}

bool ServiceContext::setImageBase(const QString &address, QString *error)
{
    QString why;
    if (!isAllowedServiceAddress(address, &why)) {
        qCWarning(lcNet).noquote() << "refused image address base:" << why;
        if (error)
            *error = why;
        return false;
    }
    m_imageBase = withoutTrailingSlash(address);
    return true;
}

QString ServiceContext::addressOf(const QString &pathOrAddress) const
{
    if (pathOrAddress.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || pathOrAddress.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return pathOrAddress;
    return m_baseAddress + pathOrAddress;
}

void ServiceContext::showTransientMessage(const QString &text) const
{
    if (m_message)
        m_message(text);
}

void ServiceContext::runSignOutHook() const
{
    if (m_signOut)
        m_signOut();
}

// Assigns over the single object, so references from instance() stay valid while addresses, hooks
// and timeout return to their defaults.
void ServiceContext::reset()
{
    *this = ServiceContext();
}

} // namespace pagora::net
