// One cap on connections per host for the whole process: the request layer and the cover loader
// (each with its own network manager, on its own thread) together never have more than five
// requests open to one host.

#include "net/HostSlots.h"
#include "net/HttpTransport.h"
#include "support/Await.h"
#include "support/MiniHttpServer.h"
#include "ui/cpp/CoverImageProvider.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QQuickImageResponse>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace pagora;

class TestConnectionCap : public QObject
{
    Q_OBJECT

private slots:
    void requestsAndCoversShareFivePerHost()
    {
        test::MiniHttpServer server;
        QVERIFY(server.start());
        QImage cover(8, 8, QImage::Format_RGB32);
        cover.fill(Qt::darkBlue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        cover.save(&buffer, "PNG");
        server.setHandler([png](const test::MiniHttpServer::Request &request) {
            test::MiniHttpServer::Response response;
            if (request.target.startsWith("/covers/")) {
                response.body = png;
                response.contentType = "image/png";
            } else {
                response.body = "{}";
            }
            return response;
        });
        server.setHold(true);

        QList<QFuture<net::RawReply>> calls;
        for (int i = 0; i < 6; ++i) {
            net::OutgoingRequest request;
            request.url = QUrl(server.baseUrl() + QStringLiteral("/api/p/%1").arg(i));
            calls.append(net::HttpTransport::instance()->send(request));
        }
        QTemporaryDir cache;
        ui::CoverImageProvider provider(cache.path());
        std::vector<std::unique_ptr<QQuickImageResponse>> covers;
        std::vector<std::unique_ptr<QSignalSpy>> done;
        for (int i = 0; i < 6; ++i) {
            const QUrl url(server.baseUrl() + QStringLiteral("/covers/%1.png").arg(i));
            covers.emplace_back(provider.requestImageResponse(ui::CoverImageProvider::encodeId(url), QSize()));
            done.push_back(std::make_unique<QSignalSpy>(covers.back().get(), &QQuickImageResponse::finished));
        }

        // Five open: every slot of the host taken (a request takes its slot before it is sent), the
        // six API calls and six covers sharing them.
        QTRY_COMPARE(server.openRequests(), 5);
        QCOMPARE(net::HostSlots::instance().inUse(net::HostSlots::keyOf(QUrl(server.baseUrl()))), 5);

        // Answering lets the rest through, never more than five at once.
        while (server.requests().size() < 12 || server.openRequests() > 0) {
            server.releaseAll();
            QTest::qWait(5);
        }
        for (auto &call : calls)
            QCOMPARE(test::await(call).status, 200);
        for (auto &spy : done)
            QTRY_COMPARE(spy->count(), 1);
        for (auto &response : covers)
            QVERIFY(response->errorString().isEmpty());
        QCOMPARE(server.peakOpenRequests(), 5);
        QTRY_COMPARE(net::HostSlots::instance().inUse(net::HostSlots::keyOf(QUrl(server.baseUrl()))), 0);
    }
};

#include "support/QmlTestMain.h"
PAGORA_TEST_MAIN(TestConnectionCap)
#include "tst_connection_cap.moc"
