#include "features/reader/opening/PageDecodePool.h"

#include <QThread>

namespace pagora::reader {

namespace {

QThreadPool *makePool()
{
    auto *pool = new QThreadPool;
    pool->setObjectName(QStringLiteral("page decode"));
    pool->setMaxThreadCount(QThread::idealThreadCount());
    return pool;
}

} // namespace

QThreadPool *PageDecodePool::instance()
{
    // Never destroyed: a decode may still be finishing while the process exits.
    static QThreadPool *pool = makePool();
    return pool;
}

} // namespace pagora::reader
