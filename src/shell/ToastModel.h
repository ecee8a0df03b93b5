#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace pagora::shell {

// The one transient message of the client ("toast"), as the QML singleton "ToastModel". Shown for
// 2500 ms; while one is on screen another is dropped, not queued. The on-screen guard is
// AccountController.toastCount (-1: nothing showing) when that controller is registered.
class ToastModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool visible READ isVisible NOTIFY changed)
    // Invalid when the caller gave none: the toast then uses PgColors.primaryColor.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY changed)
    Q_PROPERTY(int durationMs READ durationMs CONSTANT)

public:
    static constexpr int kDurationMs = 2500;

    static ToastModel *instance();
    static ToastModel *create(QQmlEngine *, QJSEngine *);

    // Shows text unless a message is already showing. Returns whether it was shown.
    bool show(const QString &text, const QColor &backgroundColor = {});

    QString text() const { return m_text; }
    bool isVisible() const { return m_visible; }
    QColor backgroundColor() const { return m_background; }
    int durationMs() const { return kDurationMs; }

signals:
    void changed();

private:
    explicit ToastModel(QObject *parent = nullptr);
    int guard() const;
    void setGuard(int value);

    QString m_text;
    bool m_visible = false;
    QColor m_background;
    int m_fallbackGuard = -1;
};

} // namespace pagora::shell
