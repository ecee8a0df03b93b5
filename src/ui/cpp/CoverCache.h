#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pagora::ui {

// QML face of the cover cache. Turns a cover path of the service ("covers/x.jpg") into an
// image source served by CoverImageProvider, which it installs on its engine on first use.
class CoverCache : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Address under which the service's images lie; cover paths are appended after "/".
    // Follows the request layer's image base (net::ServiceContext) until set here.
    Q_PROPERTY(QString imageBase READ imageBase WRITE setImageBase NOTIFY imageBaseChanged)

public:
    // The engine makes the instance through create(), which installs the image provider.
    static CoverCache *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    QString imageBase() const;
    void setImageBase(const QString &base);

    // Source for a cover path relative to imageBase; empty for an empty or unsafe path.
    Q_INVOKABLE QUrl source(const QString &path) const;
    // The same against a given base; QML passes CoverCache.imageBase so bindings follow it.
    Q_INVOKABLE QUrl sourceFrom(const QString &imageBase, const QString &path) const;
    // Source for an absolute address (profile pictures); empty when not http(s)/file/qrc.
    Q_INVOKABLE QUrl sourceForUrl(const QString &address) const;

    // The address a path resolves to (empty when refused); exposed for tests.
    static QUrl resolve(const QString &imageBase, const QString &path);

signals:
    void imageBaseChanged();

private:
    explicit CoverCache(QObject *parent = nullptr);

    QString m_imageBase;
};

} // namespace pagora::ui
