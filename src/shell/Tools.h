#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pagora::shell {

// Shared helpers of every screen, as the QML singleton "Tools".
class Tools : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Tools(QObject *parent = nullptr);
    static Tools *create(QQmlEngine *, QJSEngine *);

    // The transient message: shows errorText(messages) for 2500 ms unless one is showing.
    static bool showDialog(const QStringList &messages, const QColor &backgroundColor = {});
    // Each message followed by one blank, joined.
    static QString errorText(const QStringList &messages);

    // QML: messages may be one text or a list of texts.
    Q_INVOKABLE bool showDialog(const QVariant &messages, const QColor &backgroundColor = {}) const;
    Q_INVOKABLE QString errorText(const QVariant &messages) const;
    // "1234567" → "1,234,567" (Latin digits kept).
    Q_INVOKABLE QString formatAmount(const QVariant &text) const;

private:
    static QStringList toList(const QVariant &messages);
};

} // namespace pagora::shell
