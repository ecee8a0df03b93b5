#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

namespace pagora::profile {

// A picture file the user chose for the profile, made ready to upload: read, checked and
// re-encoded as a JPEG of quality 50 (at most 2048 pixels on its long side) on a worker.
class PicturePreparation
{
public:
    // Files above this size are refused before they are read.
    static constexpr qint64 kMaxFileBytes = 20 * 1024 * 1024;
    // Pictures with more pixels than this are refused before they are decoded.
    static constexpr qint64 kMaxPixels = 50LL * 1000 * 1000;
    // What the service takes.
    static constexpr qint64 kMaxUploadBytes = 2 * 1024 * 1024;
    static constexpr int kMaxSide = 2048;

    struct Result
    {
        QString fileName; // the chosen file's name with ".jpg"
        QByteArray jpeg;
        // The message for the user when the file cannot be used ("" on success).
        QString error;
    };

    static QFuture<Result> prepare(const QString &path);
    // The same, synchronously (what the worker runs).
    static Result prepareNow(const QString &path);
};

} // namespace pagora::profile
