#pragma once

#include <QSet>
#include <QString>

class QRandomGenerator;

namespace pagora::core {

// Tokens given to annotations until the service answers with its own. They are
// whole numbers below 1000000 written as text; a number already in use on the
// book is never handed out twice, so two pending annotations stay apart.
class TemporaryToken
{
public:
    static constexpr int kLimit = 1000000;

    static QString make(QRandomGenerator &generator, const QSet<QString> &taken = {});
    static QString make(const QSet<QString> &taken = {});

    // True for a text that a temporary token could be (1 to 6 decimal digits).
    static bool looksTemporary(const QString &token);
};

} // namespace pagora::core
