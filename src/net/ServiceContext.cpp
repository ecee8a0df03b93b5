/*
 * Keeps the process-wide settings and hooks of the request layer, and decides which addresses that
 * layer may use. Both setters pass an address through one check before storing it without trailing
 * slashes. Image addresses are later compared with the two stored bases, so until a base is set
 * every one of them is refused. The hooks are optional, and running an unset one does nothing.
 */
#include "net/ServiceContext.h"

#include "net/NetLogging.h"

#include <QHostAddress>
#include <QUrl>

namespace pagora::net {

ServiceContext &ServiceContext::instance()
{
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
        if (host == QLatin1String("localhost") || (!ip.isNull() && ip.isLoopback()))
            return true;
        return refuse(QStringLiteral("the service address must use https (plain http is allowed "
                                     "only on a loopback address): \"%1\"").arg(address));
    }
    return refuse(QStringLiteral("unsupported scheme \"%1\" in the service address").arg(scheme));
}

bool ServiceContext::setBaseAddress(const QString &address, QString *error)
{
    // A local text, so the log line has the reason even when the caller passes no `error`.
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

static bool sameOrigin(const QUrl &address, const QString &base)
{
    if (base.isEmpty())
        return false;
    const QUrl origin(base, QUrl::StrictMode);
    const int defaultPort = origin.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    return address.scheme().compare(origin.scheme(), Qt::CaseInsensitive) == 0
           && address.host().compare(origin.host(), Qt::CaseInsensitive) == 0
           && address.port(defaultPort) == origin.port(defaultPort);
}

QString ServiceContext::addressOf(const QString &pathOrAddress) const
{
    const bool full = pathOrAddress.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
                      || pathOrAddress.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    const QString address = full ? pathOrAddress : m_baseAddress + pathOrAddress;
    // Which book and page the user reads goes with the address: it may go only where the service
    // itself is (or its image host), over the scheme checked for those. A full address elsewhere,
    // or a path that would change the host it is joined to ("@other.example/…"), is refused.
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && url.userInfo().isEmpty()
        && (sameOrigin(url, m_baseAddress) || sameOrigin(url, m_imageBase)))
        return address;
    qCWarning(lcNet).noquote() << "refused an image address outside the service, on host" << url.host();
    return {};
}

void ServiceContext::showTransientMessage(const QString &text) const
{
    // Calling an empty std::function throws, hence the test.
    if (m_message)
        m_message(text);
}

void ServiceContext::runSignOutHook() const
{
    if (m_signOut)
        m_signOut();
}

// Assigns over the single instance, so references from instance() stay valid while addresses,
// providers, hooks and the idle timeout all return to their defaults.
void ServiceContext::reset()
{
    *this = ServiceContext();
}

} // namespace pagora::net
