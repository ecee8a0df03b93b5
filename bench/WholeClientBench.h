#pragma once

// What the whole-client benchmarks share: waiting on the real clock (they measure the real
// client, real timers and all), the service's answers over HTTP, and a tap where a named item
// shows, as a user taps.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include "support/VisibleItem.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <functional>

namespace pagora::bench {

inline void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline bool waitUntil(const std::function<bool()> &done, int ms = 60000)
{
    QElapsedTimer wall;
    wall.start();
    while (!done()) {
        if (wall.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 2);
    }
    return true;
}

inline QJsonObject getJson(const QString &url, const QString &token)
{
    QNetworkAccessManager nam;
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("authorization", token.toUtf8());
    request.setRawHeader("MacId", "bench");
    QNetworkReply *reply = nam.get(request);
    waitUntil([reply] { return reply->isFinished(); });
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

using test::findVisible;

// Waits for the named item to show, then clicks its centre; false when it never shows.
inline bool tap(QQuickWindow *window, const QString &name)
{
    QQuickItem *target = nullptr;
    if (!waitUntil([&] { return (target = findVisible(window->contentItem(), name)) != nullptr; }))
        return false;
    QTest::mouseClick(window, Qt::LeftButton, {},
                      target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    return true;
}

} // namespace pagora::bench
