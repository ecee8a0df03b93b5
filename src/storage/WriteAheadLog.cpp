#include "storage/WriteAheadLog.h"

#include <QFile>

namespace pagora::storage {

namespace {

constexpr qint64 kHeaderBytes = 32;
constexpr qint64 kFrameHeaderBytes = 24;
constexpr quint32 kMagicLittle = 0x377f0682;
constexpr quint32 kMagicBig = 0x377f0683;
constexpr quint32 kVersion = 3007000;

quint32 bigEndian(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint32 littleEndian(const uchar *p)
{
    return (quint32(p[3]) << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | quint32(p[0]);
}

// SQLite's running checksum over 8-byte steps, words read in the byte order the log's magic names.
struct Checksum
{
    quint32 s0 = 0;
    quint32 s1 = 0;
    bool big = true;

    void add(const uchar *data, qint64 size)
    {
        for (qint64 i = 0; i + 8 <= size; i += 8) {
            const quint32 x0 = big ? bigEndian(data + i) : littleEndian(data + i);
            const quint32 x1 = big ? bigEndian(data + i + 4) : littleEndian(data + i + 4);
            s0 += x0 + s1;
            s1 += x1 + s0;
        }
    }
};

} // namespace

bool WriteAheadLog::losesCommits(const QString &walPath)
{
    QFile file(walPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() < kHeaderBytes)
        return false;
    const QByteArray headerBytes = file.read(kHeaderBytes);
    const auto *header = reinterpret_cast<const uchar *>(headerBytes.constData());
    const quint32 magic = bigEndian(header);
    const quint32 pageSize = bigEndian(header + 8);
    const bool pageSizeValid = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    const qint64 frameBytes = kFrameHeaderBytes + (pageSizeValid ? pageSize : 0);
    Checksum sum;
    sum.big = magic == kMagicBig;
    sum.add(header, 24);
    const bool headerValid = (magic == kMagicBig || magic == kMagicLittle) && bigEndian(header + 4) == kVersion
        && pageSizeValid && sum.s0 == bigEndian(header + 24) && sum.s1 == bigEndian(header + 28);
    if (!headerValid)
        // Frames after a broken header are lost whatever they hold; a bare header is nothing.
        return file.size() >= kHeaderBytes + kFrameHeaderBytes + 512;

    const quint32 salt1 = bigEndian(header + 16);
    const quint32 salt2 = bigEndian(header + 20);
    bool broken = false;
    QByteArray frame;
    while (true) {
        frame = file.read(frameBytes);
        if (frame.size() < frameBytes)
            return false;
        const auto *f = reinterpret_cast<const uchar *>(frame.constData());
        // A frame of another run is one left from before the log restarted (after a checkpoint)
        // or one whose salts were damaged; only frames of this run can carry lost commits.
        const bool sameRun = bigEndian(f + 8) == salt1 && bigEndian(f + 12) == salt2;
        if (broken) {
            if (sameRun && bigEndian(f + 4) != 0)
                return true;
            continue;
        }
        sum.add(f, 8);
        sum.add(f + kFrameHeaderBytes, frameBytes - kFrameHeaderBytes);
        if (!sameRun || bigEndian(f) == 0 || sum.s0 != bigEndian(f + 16) || sum.s1 != bigEndian(f + 20))
            broken = true;
    }
}

} // namespace pagora::storage
