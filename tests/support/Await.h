#pragma once

#include <QByteArray>
#include <QFuture>
#include <QStringList>
#include <QTest>

#include <type_traits>

namespace pagora::test {

// The future's result once it has finished, with events running meanwhile; a future that never
// finishes ends the test program.
template <typename T>
T await(QFuture<T> future, int timeoutMs = 20000)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, timeoutMs))
        qFatal("did not finish");
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// The names of the files below `dir` whose bytes contain `needle` (a secret must not be found
// in a plain file).
QStringList filesContaining(const QString &dir, const QByteArray &needle);

} // namespace pagora::test
