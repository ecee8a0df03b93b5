#pragma once

#include <QHash>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace pagora::shell {

// The few settings of the client. Each is taken from the command line, else the environment,
// else the config file ("pagora.json" in the config folder, or --config / PAGORA_CONFIG), else
// its default, which points at a local pagora-store.
//
//   option              environment               file key        meaning
//   --service-url       PAGORA_SERVICE_URL        serviceUrl      base address of the store service
//   --image-url         PAGORA_IMAGE_URL          imageUrl        base address of cover images
//   --client-kind       PAGORA_CLIENT_KIND        clientKind      kind of client told to the service
//   --data-dir          PAGORA_DATA_DIR           dataDir         record store, downloads, settings
//   --support-email     PAGORA_SUPPORT_EMAIL      supportEmail
//   --support-telegram  PAGORA_SUPPORT_TELEGRAM   supportTelegram
//   --support-whatsapp  PAGORA_SUPPORT_WHATSAPP   supportWhatsapp
//   --support-instagram PAGORA_SUPPORT_INSTAGRAM  supportInstagram
//   --staff-photos-url  PAGORA_STAFF_PHOTOS_URL   staffPhotosUrl
//   --store-link        PAGORA_STORE_LINK         storeLink       the client's page in an app store
//   --store-web-url     PAGORA_STORE_WEB_URL      storeWebUrl     the same page on the web
//
// The service and image addresses must be https, except on a loopback host.
class ClientConfig
{
public:
    enum class Source { Default, File, Environment, Option };

    // Resolves every setting. On a bad value, a bad option or an unreadable config file it
    // returns false and puts a message for the user in *error.
    bool resolve(const QStringList &arguments, const QProcessEnvironment &environment,
                 QString *error);

    // The configuration in force for this run (set once at start-up).
    static const ClientConfig &current();
    static void setCurrent(const ClientConfig &config);

    QString value(const QString &fileKey) const { return m_values.value(fileKey); }
    Source sourceOf(const QString &fileKey) const { return m_sources.value(fileKey, Source::Default); }

    // Without a trailing "/".
    QString serviceUrl() const { return value(QStringLiteral("serviceUrl")); }
    QString imageUrl() const { return value(QStringLiteral("imageUrl")); }
    QString clientKind() const { return value(QStringLiteral("clientKind")); }
    QString dataDir() const { return value(QStringLiteral("dataDir")); }
    QString configDir() const { return m_configDir; }
    QString supportEmail() const { return value(QStringLiteral("supportEmail")); }
    QString supportTelegram() const { return value(QStringLiteral("supportTelegram")); }
    QString supportWhatsapp() const { return value(QStringLiteral("supportWhatsapp")); }
    QString supportInstagram() const { return value(QStringLiteral("supportInstagram")); }
    QString staffPhotosUrl() const { return value(QStringLiteral("staffPhotosUrl")); }
    QString storeLink() const { return value(QStringLiteral("storeLink")); }
    QString storeWebUrl() const { return value(QStringLiteral("storeWebUrl")); }

    // An application link given on the command line ("pagora:..."), empty when none.
    QString appLink() const { return m_appLink; }
    // True when --help was asked for; helpText() is then what to print.
    bool helpRequested() const { return m_help; }
    static QString helpText();

    // https, or http to a loopback host.
    static bool isAcceptableServiceAddress(const QUrl &url);

private:
    QHash<QString, QString> m_values;
    QHash<QString, Source> m_sources;
    QString m_configDir;
    QString m_appLink;
    bool m_help = false;
};

} // namespace pagora::shell
