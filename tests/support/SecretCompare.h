#pragma once

// Checks on secrets (access tokens, passwords, one-time codes) that never print them: a failing
// QCOMPARE writes both values into the test's output and from there into every CI log.

#include <QString>
#include <QTest>

// Fails naming the actual expression only: neither value, nor the expected one (often a literal,
// which QVERIFY2 would print with its statement).
#define PAGORA_COMPARE_SECRET(actual, expected)                                                      \
    do {                                                                                           \
        if (!QTest::qVerify(static_cast<bool>((actual) == (expected)), #actual " == the expected secret", \
                            "values left out", __FILE__, __LINE__))                                \
            return;                                                                                \
    } while (false)

namespace pagora::test {

// A log line fit for a failure message: every occurrence of the secret masked.
inline QString withoutSecret(QString line, const QString &secret)
{
    return secret.isEmpty() ? line : line.replace(secret, QStringLiteral("•••"));
}

} // namespace pagora::test
