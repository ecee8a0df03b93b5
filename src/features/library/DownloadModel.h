#pragma once

#include "records/BookDownloadInfo.h"

#include <QList>
#include <QString>

namespace pagora::library {

// The storing state of one library book, kept in memory while the library lives.
struct DownloadModel
{
    QString token;
    // The book's pages are being stored.
    bool isDownloading = false;
    // Stored pages / page count, 0 to 1.
    double downloadProgress = 0.0;
    // The book's archive is being fetched.
    bool apiIsDownloading = false;
    // Bytes received / total bytes of the archive.
    double apiDownloadProgress = 0.0;
    // Pages found stored when the library was read.
    QList<int> donePages;
    // The persistent record of which pages are stored.
    records::BookDownloadInfo info;

    static DownloadModel fresh(const QString &token, int pagesCount)
    {
        DownloadModel m;
        m.token = token;
        m.info = records::BookDownloadInfo({}, pagesCount, 0.0);
        return m;
    }
};

} // namespace pagora::library
