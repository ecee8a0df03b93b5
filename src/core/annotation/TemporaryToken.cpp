#include "core/annotation/TemporaryToken.h"

#include <QRandomGenerator>

namespace pagora::core {

QString TemporaryToken::make(QRandomGenerator &generator, const QSet<QString> &taken)
{
    // Collisions are rare (a book holds far fewer than a million annotations),
    // so redrawing terminates quickly.
    for (;;) {
        const QString token = QString::number(generator.bounded(kLimit));
        if (!taken.contains(token))
            return token;
    }
}

QString TemporaryToken::make(const QSet<QString> &taken)
{
    return make(*QRandomGenerator::global(), taken);
}

bool TemporaryToken::looksTemporary(const QString &token)
{
    if (token.isEmpty() || token.size() > 6)
        return false;
    for (QChar c : token) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace pagora::core
