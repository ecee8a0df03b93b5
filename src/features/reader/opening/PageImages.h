#pragma once

#include "features/reader/view/PaperController.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pagora::reader {


// What the page view asks for a page image: an address of the asynchronous page image provider
// (installed in the engine on first use) for the bytes a page holds, or the service address of a
// preview page. Handing the bytes over here is cheap; decoding happens on the worker pool.
class PageImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static PageImages *create(QQmlEngine *engine, QJSEngine *);

    // "" while the page has no image bytes.
    Q_INVOKABLE QString source(pagora::reader::PaperController *paper, bool dark) const;
    // The service address of a preview page's image.
    Q_INVOKABLE QString previewSource(const QString &imagePath) const;
    // Decodes the page's image at this size on the worker pool, ahead of its being shown.
    Q_INVOKABLE void prepare(pagora::reader::PaperController *paper, const QSize &size, bool dark) const;

    static QString keyOf(const PaperController *paper);

private:
    explicit PageImages(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace pagora::reader
