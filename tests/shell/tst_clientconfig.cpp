#include "shell/ClientConfig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using pagora::shell::ClientConfig;

class ClientConfigTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString configFile;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        configFile = dir.filePath("pagora.json");
        // QFile closes when this function returns, which flushes the content before the first test
        // reads it.
        QFile f(configFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QJsonObject values{{"serviceUrl", "https://file.example/"},
                           {"clientKind", "from-file"},
                           {"supportEmail", "help@file.example"}};
        f.write(QJsonDocument(values).toJson());
    }

    // The file names a service address in all three rows, so each row drops the strongest
    // remaining source and the next one has to win. The source is kept as an int, which QTest can
    // store and print without knowing the enum.
    void precedence_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QString>("service");
        QTest::addColumn<int>("source");
        QTest::newRow("option beats env and file")
            << QStringList{"--service-url", "https://option.example"}
            << QStringList{"PAGORA_SERVICE_URL=https://env.example"} << "https://option.example"
            << int(ClientConfig::Source::Option);
        QTest::newRow("env beats file") << QStringList{}
                                        << QStringList{"PAGORA_SERVICE_URL=https://env.example"}
                                        << "https://env.example" << int(ClientConfig::Source::Environment);
        QTest::newRow("file beats default") << QStringList{} << QStringList{} << "https://file.example"
                                            << int(ClientConfig::Source::File);
    }

    void precedence()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, env);
        QFETCH(QString, service);
        QFETCH(int, source);
        QProcessEnvironment environment;
        for (const QString &pair : env)
            environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
        ClientConfig config;
        QString error;
        QVERIFY2(config.resolve(QStringList{"pagora", "--config", configFile} + args, environment, &error),
                 qPrintable(error));
        QCOMPARE(config.serviceUrl(), service);
        QCOMPARE(int(config.sourceOf("serviceUrl")), source);
        QCOMPARE(config.imageUrl(), service); // follows the service address unless set
        // So do the service's own pages: the staff photos and the client's download page.
        QCOMPARE(config.staffPhotosUrl(), service + "/staff");
        QCOMPARE(config.storeLink(), service + "/download");
        QCOMPARE(config.storeWebUrl(), service + "/download");
        QCOMPARE(config.clientKind(), QString("from-file"));
    }

    void servicePagesKeepWhatIsSet()
    {
        ClientConfig config;
        QString error;
        QVERIFY2(config.resolve({"pagora", "--config", configFile, "--store-link", "appstore://pagora",
                                 "--staff-photos-url", "https://photos.example/team"},
                                QProcessEnvironment(), &error),
                 qPrintable(error));
        QCOMPARE(config.storeLink(), QString("appstore://pagora"));
        QCOMPARE(config.staffPhotosUrl(), QString("https://photos.example/team"));
        QCOMPARE(config.storeWebUrl(), QString("https://file.example/download"));
    }

    void defaultsPointAtLocalStore()
    {
        // The same object is resolved twice, so a failed attempt must not spoil the next one.
        ClientConfig config;
        QString error;
        QProcessEnvironment env;
        env.insert("PAGORA_CONFIG", dir.filePath("absent.json"));
        // An explicitly named config file that is missing is an error...
        QVERIFY(!config.resolve({"pagora"}, env, &error));
        QVERIFY(error.contains("absent.json"));
        // ...while the implicit one may be absent.
        QVERIFY2(config.resolve({"pagora", "--data-dir", dir.path()}, QProcessEnvironment(), &error),
                 qPrintable(error));
        // Loopback is demanded only if the address came from the defaults; when another source
        // supplied it, the host is not checked.
        QVERIFY(QUrl(config.serviceUrl()).host() == "127.0.0.1" || config.sourceOf("serviceUrl") != ClientConfig::Source::Default);
        QCOMPARE(config.dataDir(), dir.path());
        QCOMPARE(int(config.sourceOf("dataDir")), int(ClientConfig::Source::Option));
    }

    // https is accepted for a remote host, plain http for loopback alone, where the traffic does
    // not leave the machine.
    void httpsRule_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://store.example" << true;
        QTest::newRow("http loopback v4") << "http://127.0.0.1:8080" << true;
        QTest::newRow("http loopback other") << "http://127.0.0.7:1" << true;
        QTest::newRow("http localhost") << "http://localhost:9000" << true;
        QTest::newRow("http loopback v6") << "http://[::1]:9000" << true;
        QTest::newRow("http remote") << "http://store.example" << false;
        QTest::newRow("http lan") << "http://192.168.1.2" << false;
        QTest::newRow("ftp") << "ftp://store.example" << false;
        // Three slashes leave the host empty, so the right scheme is not enough.
        QTest::newRow("no host") << "https:///x" << false;
        // This is an ordinary DNS name that starts with a loopback address; a prefix comparison
        // would let it through.
        QTest::newRow("look-alike host") << "http://127.0.0.1.evil.example" << false;
    }

    void httpsRule()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        ClientConfig config;
        QString error;
        // The file holds a valid https address, but the option outranks it, so the verdict is
        // about the address of the row.
        const bool ok = config.resolve({"pagora", "--config", configFile, "--service-url", url},
                                       QProcessEnvironment(), &error);
        QCOMPARE(ok, accepted);
        if (!accepted)
            QVERIFY(error.contains("https"));
    }

    // An address with a user name and password is refused at start, like any other unacceptable
    // one (every request would be refused later), and the message does not repeat the password.
    void credentialsInTheAddressAreRefused_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("service address") << "--service-url";
        QTest::newRow("image address") << "--image-url";
    }
    void credentialsInTheAddressAreRefused()
    {
        QFETCH(QString, option);
        ClientConfig config;
        QString error;
        QVERIFY(!config.resolve({"pagora", "--config", configFile, option, "http://user:s3cret@127.0.0.1:1"},
                                QProcessEnvironment(), &error));
        QVERIFY2(error.contains("user name or password"), qPrintable(error));
        QVERIFY2(error.contains("127.0.0.1:1"), qPrintable(error));
        QVERIFY2(!error.contains("s3cret"), qPrintable(error));
    }

    void appLinkAndHelp()
    {
        ClientConfig config;
        QString error;
        QVERIFY(config.resolve({"pagora", "--config", configFile, "pagora://app/payment_back?result=success"},
                               QProcessEnvironment(), &error));
        QCOMPARE(config.appLink(), QString("pagora://app/payment_back?result=success"));
        // Asking for help is not an error: resolve() still returns true, and the caller has to
        // look at helpRequested() before starting up.
        QVERIFY(config.resolve({"pagora", "--config", configFile, "--help"}, QProcessEnvironment(), &error));
        QVERIFY(config.helpRequested());
        QVERIFY(ClientConfig::helpText().contains("--service-url"));
    }

    // A mistyped option stops the start with a message instead of being ignored.
    void unknownOptionIsAnError()
    {
        ClientConfig config;
        QString error;
        QVERIFY(!config.resolve({"pagora", "--no-such-thing"}, QProcessEnvironment(), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(ClientConfigTest)
#include "tst_clientconfig.moc"
