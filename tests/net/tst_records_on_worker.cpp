// A large answer asked for as bytes is read and decoded on the worker pool, never on the thread
// that received it (the GUI thread in the client), and fails like any undecodable answer.

#include "net/RepositoryCall.h"
#include "net/failures/ServerFailure.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace pagora::net;

namespace {

// A record that says on which thread it was decoded.
struct ThreadNoting
{
    QThread *decodedOn = nullptr;
    QString title;

    static std::optional<ThreadNoting> fromJson(const QJsonObject &json, QString *)
    {
        if (!json.value(QLatin1String("title")).isString())
            return std::nullopt;
        return ThreadNoting{QThread::currentThread(), json.value(QLatin1String("title")).toString()};
    }
};

QFuture<Result<ApiResponse>> answer(const QByteArray &body)
{
    return QtFuture::makeReadyFuture(Result<ApiResponse>::ok(ApiResponse(200, QJsonValue(), body)));
}

} // namespace

class TestRecordsOnWorker : public QObject
{
    Q_OBJECT

private slots:
    void decodedOffTheReceivingThread()
    {
        const QByteArray big = "{\"title\": \"" + QByteArray(4 * 1024 * 1024, 'x') + "\"}";
        QFuture<Result<ThreadNoting>> decoded = toRecordOnWorker<ThreadNoting>(answer(big));
        decoded.waitForFinished();
        QVERIFY(decoded.result().isOk());
        QCOMPARE(decoded.result().value().title.size(), 4 * 1024 * 1024);
        QVERIFY(decoded.result().value().decodedOn != QThread::currentThread());
    }

    void undecodableAnswersFail_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("<html>");
        QTest::newRow("a list") << QByteArray("[1]");
        QTest::newRow("wrong type") << QByteArray("{\"title\": 5}");
    }
    void undecodableAnswersFail()
    {
        QFETCH(QByteArray, body);
        QFuture<Result<ThreadNoting>> decoded = toRecordOnWorker<ThreadNoting>(answer(body));
        decoded.waitForFinished();
        QVERIFY(!decoded.result().isOk());
    }
};

QTEST_GUILESS_MAIN(TestRecordsOnWorker)
#include "tst_records_on_worker.moc"
