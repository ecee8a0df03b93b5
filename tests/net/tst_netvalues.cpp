/*
 * Checks the plain value types of the net layer, with no server and no event loop. Result and
 * Failure must keep their content when copied and converted, CRUDOperationDS collects one message
 * per field, and StateStatus must be readable by name through Qt's meta system.
 */
#include "net/CRUDOperationDS.h"
#include "net/Result.h"
#include "net/StateStatus.h"
#include "net/failures/Failures.h"

#include <QMetaEnum>
#include <QTest>

using namespace pagora::net;

// Test data columns store values in QVariant, which needs the type declared; the macro has to
// stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(pagora::net::Failure)

class TestNetValues : public QObject
{
    Q_OBJECT

private slots:
    void resultFoldsOneSide()
    {
        const auto ok = Result<int>::ok(4);
        QVERIFY(ok.isOk());
        // fold calls one of its two functions: the value 4 goes to the second and gives 8, and -1
        // would mean the failure side ran.
        QCOMPARE(ok.fold([](const Failure &) { return -1; }, [](int v) { return v * 2; }), 8);
        // A specific failure converts straight into a Result, and its status code must survive
        // that step for fold to return 404.
        const Result<int> bad = NotFoundException("gone", 404);
        QVERIFY(bad.isFailure());
        QCOMPARE(bad.fold([](const Failure &f) { return f.statusCode(); }, [](int) { return 0; }), 404);
        QCOMPARE(ok.map([](int v) { return QString::number(v); }).value(), QStringLiteral("4"));
        // A default Result is a failure, never a silent success.
        QVERIFY(Result<int>().isFailure());
    }

    void failureNamesSurviveCopies_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("name");
        // Each specific type is turned into a plain Failure and copied again through the data
        // table. A name supplied only by an overriding method would be lost on the way.
        QTest::newRow("server") << Failure(ServerFailure()) << "ServerFailure";
        QTest::newRow("connection") << Failure(ConnectionFailure()) << "ConnectionFailure";
        QTest::newRow("unauthorized") << Failure(UnAuthorizedException()) << "UnAuthorizedException";
        QTest::newRow("payment") << Failure(PaymentRequiredException()) << "PaymentRequiredException";
        QTest::newRow("forbidden") << Failure(ForbiddenException()) << "ForbiddenException";
        QTest::newRow("not found") << Failure(NotFoundException()) << "NotFoundException";
        QTest::newRow("unprocessable") << Failure(UnprocessableContent()) << "UnprocessableContent";
        QTest::newRow("internal") << Failure(InternalServerError()) << "InternalServerError";
        QTest::newRow("unavailable") << Failure(ServiceUnavailableException()) << "ServiceUnavailableException";
        QTest::newRow("fetch") << Failure(FetchDataException()) << "FetchDataException";
    }

    void failureNamesSurviveCopies()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, name);
        QCOMPARE(failure.name(), name);
    }

    void validationResult()
    {
        CRUDOperationDS ds;
        // The flag is true while there are no errors and turns false once one is added.
        QVERIFY(ds.flag());
        ds.addNewErrorMessage("first", "phone");
        ds.addNewErrorMessage("second", "phone");
        // A second message for the same field replaces the first. The merge then adds "password"
        // beside "phone", which makes two entries and not three.
        QCOMPARE(ds.message("phone"), QStringLiteral("second"));
        CRUDOperationDS other;
        other.addNewErrorMessage("short", "password");
        ds.addErrorMessageRange(other);
        QCOMPARE(ds.errors().size(), 2);
        QVERIFY(!ds.flag());
    }

    void stateStatusIsVisibleToTheMetaSystem()
    {
        const QMetaEnum e = QMetaEnum::fromType<StateStatus::Status>();
        QVERIFY(e.isValid());
        QCOMPARE(e.keyToValue("loading"), int(StateStatus::loading));
        // The key is spelled "Failure" while the C++ name is failure. keyToValue is case-sensitive
        // and gives -1 for an unknown key, so code that looks up names must use this spelling.
        QCOMPARE(e.keyToValue("Failure"), int(StateStatus::failure));
        // Zero matters because a value-initialised status is then the initial one.
        QCOMPARE(int(StateStatus::initial), 0);
    }
};

QTEST_GUILESS_MAIN(TestNetValues)
#include "tst_netvalues.moc"
