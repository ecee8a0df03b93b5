#pragma once

#include <QObject>
#include <QVariantMap>

namespace pagora::net {

// Receives the progress of a GET while its answer arrives. Owned by the caller; the request layer
// only keeps a guarded pointer to it.
class ProgressStream : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void add(qint64 received, qint64 total)
    {
        emit progress(received, total);
        emit progressMap(QVariantMap{{QStringLiteral("progress"), received},
                                     {QStringLiteral("total"), total}});
    }

signals:
    void progress(qint64 received, qint64 total);
    // The same event as {"progress": received, "total": total}.
    void progressMap(const QVariantMap &event);
};

} // namespace pagora::net
