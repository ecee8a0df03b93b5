/*
 * Loads JSON animations in two stages: readAll reads and parses on a pool thread, then a
 * continuation stores the results and emits loaded for each. Lookups find nothing for a name until
 * its continuation has run.
 */
#include "shell/AnimationCache.h"

#include <QFile>
#include <QLoggingCategory>
#include <QtConcurrent>

Q_LOGGING_CATEGORY(lcAnimations, "pagora.shell.animations")

namespace pagora::shell {

namespace {

using Loaded = QList<QPair<QString, QJsonDocument>>;

// Touches only its own locals, because it runs off the cache's thread. Both "assets/x.json" and
// "/assets/x.json" open ":/assets/x.json", but each result keeps the name as it was passed, and
// that is the key for later lookups.
Loaded readAll(const QStringList &names)
{
    Loaded out;
    for (const QString &name : names) {
        QFile file(QLatin1Char(':') + (name.startsWith(QLatin1Char('/')) ? name : QLatin1Char('/') + name));
        if (!file.open(QIODevice::ReadOnly))
            continue; // not shipped yet: the screen draws without it
        QJsonParseError error;
        QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error == QJsonParseError::NoError)
            out.append({name, doc});
    }
    return out;
}

} // namespace

AnimationCache::AnimationCache(QObject *parent)
    : QObject(parent)
{
}

AnimationCache *AnimationCache::instance()
{
    static AnimationCache *cache = new AnimationCache;
    return cache;
}

QStringList AnimationCache::startupAssets()
{
    return {QStringLiteral("assets/images/intro/book.json"),
            QStringLiteral("assets/images/intro/vitrine.json"),
            QStringLiteral("assets/images/intro/library.json"),
            QStringLiteral("assets/images/intro/profile.json"),
            QStringLiteral("assets/images/login.json"),
            QStringLiteral("assets/images/register.json"),
            QStringLiteral("assets/images/forgot_password.json")};
}

void AnimationCache::preload(const QStringList &names)
{
    // Passing this as context runs the continuation in the cache's own thread, so m_documents
    // needs no lock.
    m_done = QtConcurrent::run(readAll, names).then(this, [this, names](const Loaded &documents) {
        for (const auto &[name, doc] : documents) {
            m_documents.insert(name, doc);
            emit loaded(name);
        }
        // Missing and unparsable files both shorten the list: 7 names with 5 documents logs 2.
        if (documents.size() < names.size())
            qCDebug(lcAnimations) << names.size() - documents.size() << "animations not available";
    });
}

} // namespace pagora::shell
