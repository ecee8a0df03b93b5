/*
 * Turns the command line, the environment and a JSON file into one set of text values, and holds
 * the set that is in force. resolve() walks the settings table, takes each value from the
 * strongest source that names it, and only then normalises addresses, fills in those derived from
 * the service address and checks the result. The same table feeds the option parser and the help
 * text, so the three stay in step. setCurrent() stores a copy of a configuration; until it is
 * called, current() answers with one it resolves by itself.
 */
#include "shell/ClientConfig.h"

#include "net/ServiceContext.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace pagora::shell {

namespace {

// One row per setting. The texts are read as Latin-1, so keep them plain ASCII; fileKey is also
// the key in m_values, m_sources and defaults().
struct Setting
{
    const char *fileKey;
    const char *option;
    const char *env;
    const char *help;
};

// A new setting needs a row here and one in defaults(); without the latter it silently falls back
// to an empty text.
constexpr Setting kSettings[] = {
    {"serviceUrl", "service-url", "PAGORA_SERVICE_URL", "Base address of the store service."},
    {"imageUrl", "image-url", "PAGORA_IMAGE_URL", "Base address of cover images."},
    {"clientKind", "client-kind", "PAGORA_CLIENT_KIND", "Kind of client named to the service."},
    {"dataDir", "data-dir", "PAGORA_DATA_DIR", "Folder of the local data."},
    {"supportEmail", "support-email", "PAGORA_SUPPORT_EMAIL", "Support e-mail address."},
    {"supportTelegram", "support-telegram", "PAGORA_SUPPORT_TELEGRAM", "Support Telegram account."},
    {"supportWhatsapp", "support-whatsapp", "PAGORA_SUPPORT_WHATSAPP", "Support WhatsApp number."},
    {"supportInstagram", "support-instagram", "PAGORA_SUPPORT_INSTAGRAM", "Support Instagram account."},
    {"staffPhotosUrl", "staff-photos-url", "PAGORA_STAFF_PHOTOS_URL", "Web address of staff photos."},
    {"storeLink", "store-link", "PAGORA_STORE_LINK", "The client's page in an application store."},
    {"storeWebUrl", "store-web-url", "PAGORA_STORE_WEB_URL", "The same page on the web."},
};

const QString kDefaultService = QStringLiteral("http://127.0.0.1:8080");

// An empty text here marks a value that resolve() derives from the service address later, because
// that address is not known yet.
QHash<QString, QString> defaults()
{
    QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Qt returns an empty path when it cannot determine the location, and resolve() refuses an
    // empty data folder.
    if (dataDir.isEmpty())
        dataDir = QDir::home().filePath(QStringLiteral(".local/share/Pagora"));
    return {
        {QStringLiteral("serviceUrl"), kDefaultService},
        {QStringLiteral("imageUrl"), QString()}, // follows the service address
        {QStringLiteral("clientKind"), QStringLiteral("desktop")},
        {QStringLiteral("dataDir"), dataDir},
        {QStringLiteral("supportEmail"), QStringLiteral("support@pagora.example")},
        {QStringLiteral("supportTelegram"), QStringLiteral("https://t.me/pagora_support")},
        {QStringLiteral("supportWhatsapp"), QStringLiteral("989120000000")},
        {QStringLiteral("supportInstagram"), QStringLiteral("pagora.academy")},
        // These three are pages of the service: unless set, they follow the service address.
        {QStringLiteral("staffPhotosUrl"), QString()},
        {QStringLiteral("storeLink"), QString()},
        {QStringLiteral("storeWebUrl"), QString()},
    };
}

QString trimSlash(QString text)
{
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

// Returns a reference to the pointer itself, so setCurrent() can assign through it. It stays null
// until then.
const ClientConfig *&currentConfig()
{
    static const ClientConfig *config = nullptr;
    return config;
}

} // namespace

bool ClientConfig::isAcceptableServiceAddress(const QUrl &url)
{
    // One rule for the whole client: the request layer refuses the same addresses.
    return net::ServiceContext::isAllowedServiceAddress(url.toString());
}

QString ClientConfig::helpText()
{
    QString text = QStringLiteral("Usage: pagora [options] [pagora:link]\n\nOptions:\n");
    for (const Setting &s : kSettings) {
        text += QStringLiteral("  --%1 <value>  %2 (environment %3)\n")
                    .arg(QLatin1String(s.option), QLatin1String(s.help), QLatin1String(s.env));
    }
    text += QStringLiteral("  --config <file>  Config file (environment PAGORA_CONFIG; default "
                           "pagora.json in the config folder)\n  --help  This text\n");
    return text;
}

// `error` must not be null, since every failure writes to it. A failure returns midway, so the
// object may then hold only part of its values.
bool ClientConfig::resolve(const QStringList &arguments, const QProcessEnvironment &environment,
                           QString *error)
{
    QCommandLineParser parser;
    // Lets "-service-url" mean the same as "--service-url" instead of a run of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Setting &s : kSettings)
        parser.addOption(QCommandLineOption(QString::fromLatin1(s.option), QString(), QStringLiteral("value")));
    parser.addOption(QCommandLineOption(QStringLiteral("config"), QString(), QStringLiteral("file")));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("help"), QStringLiteral("h")}));
    // The parser takes the first entry for the program name and skips it. current() passes an
    // empty list, so a name is put in.
    QStringList args = arguments;
    if (args.isEmpty())
        args << QStringLiteral("pagora");
    // parse() reports a bad option by returning false, where process() would print the error and
    // end the program itself.
    if (!parser.parse(args)) {
        *error = QStringLiteral("pagora: %1\n%2").arg(parser.errorText(), helpText());
        return false;
    }
    // Set before any value is checked, so helpRequested() is right even when a later check fails.
    m_help = parser.isSet(QStringLiteral("help"));
    // If several links are given the last one wins; other positional arguments are ignored.
    for (const QString &positional : parser.positionalArguments()) {
        if (positional.startsWith(QLatin1String("pagora:"), Qt::CaseInsensitive))
            m_appLink = positional;
    }

    m_configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QString configFile = parser.value(QStringLiteral("config"));
    if (configFile.isEmpty())
        configFile = environment.value(QStringLiteral("PAGORA_CONFIG"));
    // A file named by the user must be readable, or start-up fails. The default pagora.json may be
    // missing, which simply leaves the file values empty.
    const bool explicitFile = !configFile.isEmpty();
    if (!explicitFile && !m_configDir.isEmpty())
        configFile = QDir(m_configDir).filePath(QStringLiteral("pagora.json"));

    QJsonObject fileValues;
    if (!configFile.isEmpty() && (explicitFile || QFile::exists(configFile))) {
        QFile file(configFile);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("pagora: cannot read the config file %1").arg(configFile);
            return false;
        }
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
            *error = QStringLiteral("pagora: the config file %1 is not a JSON object").arg(configFile);
            return false;
        }
        fileValues = doc.object();
    }

    const QHash<QString, QString> fallback = defaults();
    // Being present is what counts, not being filled: PAGORA_DATA_DIR set to an empty text still
    // beats the file and the default, and ends in the empty data folder error below.
    for (const Setting &s : kSettings) {
        const QString key = QString::fromLatin1(s.fileKey);
        const QString option = QString::fromLatin1(s.option);
        const QString env = QString::fromLatin1(s.env);
        if (parser.isSet(option)) {
            m_values[key] = parser.value(option);
            m_sources[key] = Source::Option;
        } else if (environment.contains(env)) {
            m_values[key] = environment.value(env);
            m_sources[key] = Source::Environment;
        } else if (fileValues.contains(key)) {
            // Numbers and booleans are refused, not converted. A wrong type goes unnoticed while
            // an option or variable overrides that key.
            if (!fileValues.value(key).isString()) {
                *error = QStringLiteral("pagora: \"%1\" in %2 must be a text").arg(key, configFile);
                return false;
            }
            m_values[key] = fileValues.value(key).toString();
            m_sources[key] = Source::File;
        } else {
            m_values[key] = fallback.value(key);
            m_sources[key] = Source::Default;
        }
    }

    // The service address is trimmed first because the image address and the service pages below
    // are built from it. m_sources is left alone, so a derived value still reports the source of
    // its empty text.
    const QString service = trimSlash(m_values.value(QStringLiteral("serviceUrl")).trimmed());
    m_values[QStringLiteral("serviceUrl")] = service;
    QString image = trimSlash(m_values.value(QStringLiteral("imageUrl")).trimmed());
    if (image.isEmpty())
        image = service;
    m_values[QStringLiteral("imageUrl")] = image;
    const QList<std::pair<QString, QString>> servicePages{{QStringLiteral("staffPhotosUrl"), QStringLiteral("/staff")},
                                                          {QStringLiteral("storeLink"), QStringLiteral("/download")},
                                                          {QStringLiteral("storeWebUrl"), QStringLiteral("/download")}};
    for (const auto &[key, path] : servicePages)
        if (m_values.value(key).trimmed().isEmpty())
            m_values[key] = service + path;

    // Runs after the fallbacks, so a derived image address is checked as well. The service comes
    // first, so a bad address shared by both is reported as the service's.
    for (const QString &key : {QStringLiteral("serviceUrl"), QStringLiteral("imageUrl")}) {
        const QUrl url(m_values.value(key), QUrl::StrictMode);
        if (!isAcceptableServiceAddress(url)) {
            // A user name and password in the address would be refused by every request; the
            // message names the address without them.
            const QString reason = url.userInfo().isEmpty()
                                       ? QStringLiteral("it must be an https address (plain http only for a "
                                                        "loopback host such as 127.0.0.1)")
                                       : QStringLiteral("it must not carry a user name or password");
            *error = QStringLiteral("pagora: the %1 \"%2\" is not accepted: %3")
                         .arg(key == QLatin1String("serviceUrl") ? QStringLiteral("service address")
                                                                 : QStringLiteral("image address"),
                              url.userInfo().isEmpty() ? m_values.value(key) : url.toString(QUrl::RemoveUserInfo),
                              reason);
            return false;
        }
    }
    if (m_values.value(QStringLiteral("dataDir")).trimmed().isEmpty()) {
        *error = QStringLiteral("pagora: the data folder must not be empty");
        return false;
    }
    // Fixes a relative folder to the working directory of this moment: "books" given in /home/u
    // becomes "/home/u/books", and a later change of directory cannot move it.
    m_values[QStringLiteral("dataDir")] = QDir::cleanPath(
        QDir::current().absoluteFilePath(m_values.value(QStringLiteral("dataDir"))));
    return true;
}

const ClientConfig &ClientConfig::current()
{
    // Built on the first call, even when a configuration is already set. With no arguments and an
    // empty environment, only the default pagora.json, if there is one, can change the defaults.
    static const ClientConfig fallback = [] {
        ClientConfig config;
        QString ignored;
        config.resolve({}, QProcessEnvironment(), &ignored);
        return config;
    }();
    const ClientConfig *set = currentConfig();
    return set ? *set : fallback;
}

// Copies into one static object, so the caller's may go away. A second call overwrites it in
// place, and references handed out after the first call then show the new values.
void ClientConfig::setCurrent(const ClientConfig &config)
{
    static ClientConfig stored;
    stored = config;
    currentConfig() = &stored;
}

} // namespace pagora::shell
