#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace pagora::ui {

// The words of the file chooser's rows and filter, for a Persian reader: sizes in Persian units
// and digits, dates in the Persian calendar, filters as "name (patterns)".
class FileChooserTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit FileChooserTexts(QObject *parent = nullptr);

    // 5 → "۵ بایت", 1536 → "۱٫۵ کیلوبایت", 3 MiB → "۳ مگابایت"; one decimal at most.
    Q_INVOKABLE static QString sizeText(double bytes);
    // "1405/10/13 20:54" in the Persian calendar and Persian digits; an invalid time gives "".
    Q_INVOKABLE static QString dateText(const QDateTime &modified);
    // The patterns of a filter "تصویرها (*.jpg *.png)" → ["*.jpg", "*.png"]; none → ["*"].
    Q_INVOKABLE static QStringList filterPatterns(const QString &filter);
    // The filter as shown right to left: its name, then its patterns kept left to right in their
    // own order, brackets unmirrored.
    Q_INVOKABLE static QString filterText(const QString &filter);
    // Where the chooser opens when its caller names no folder.
    Q_INVOKABLE static QUrl startFolder();
    // The folder's path as the user reads it (a local path, not an address).
    Q_INVOKABLE static QString folderText(const QUrl &folder);
};

} // namespace pagora::ui
