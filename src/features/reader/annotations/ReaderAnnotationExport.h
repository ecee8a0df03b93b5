#pragma once

#include <QFuture>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QUrl>

namespace pagora::reader {

class ReaderController;

// Writes the open book's highlights, underlines, notes and bookmarks to a file the reader chose in
// the save dialog, as Markdown or JSON (core::AnnotationExport). Annotations the service has not
// accepted yet are included and marked as pending. The marked text of a highlight is the words
// of its range in reading order. Gathering happens on the GUI thread (a copy of the few pages
// concerned); ordering, formatting and writing run on the worker pool.
class ReaderAnnotationExport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader route")
    Q_PROPERTY(bool isExporting READ isExporting NOTIFY isExportingChanged)

public:
    explicit ReaderAnnotationExport(ReaderController *reader);

    bool isExporting() const { return m_running > 0; }

    // The file the save dialog offers first: the book's title in the documents folder, with the
    // format's suffix ("markdown" → .md, "json" → .json).
    Q_INVOKABLE QUrl suggestedFile(const QString &format) const;
    // Writes the file and tells the outcome in a message.
    Q_INVOKABLE void exportTo(const QUrl &file, const QString &format);
    // Writes the file; true when it was written whole.
    QFuture<bool> write(const QString &path, const QString &format);

signals:
    void isExportingChanged();
    void exported(bool ok, const QString &path);

private:
    void setRunning(int delta);

    ReaderController *m_reader;
    int m_running = 0;
};

} // namespace pagora::reader
