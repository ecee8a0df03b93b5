// Settings, the theme and the sign-in state survive a process killed at any moment. A child
// process (this program, started again with PAGORA_SETTINGS_CRASH_CHILD) saves settings and the
// theme, or signs in and out, one step after another, saying when a step starts and when every
// store has it; the parent kills it with SIGKILL after a random number of lines, fifty times per
// campaign. After each kill the stores open as they are (nothing set aside as broken), and every
// part of the state holds what the last finished step left, or what the step under way writes.
#include "storage/RecordStore.h"
#include "storage/SecretStore.h"
#include "storage/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace pagora::storage;

namespace {

const char *const kChildEnv = "PAGORA_SETTINGS_CRASH_CHILD";
const QString kService = QStringLiteral("pagora-crash-test");
const QString kTheme = QStringLiteral("theme");
const QString kIsDark = QStringLiteral("isDark");
const QString kAuth = QStringLiteral("auth");

void say(const QString &line)
{
    fputs(qPrintable(line + u'\n'), stdout);
    fflush(stdout);
}

// Lets the worker threads' continuations reach this thread until the future is done.
template <typename T>
bool await(const QFuture<T> &future, int wallMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!future.isFinished() && clock.elapsed() < wallMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.isFinished();
}

// The child: one step after another, each announced before it starts and after it is stored.
class Child : public QObject
{
public:
    Child(const QString &dir, QString kind, qint64 first)
        : m_secrets(kService, dir), m_kind(std::move(kind)), m_step(first)
    {
        m_secrets.setKeyringEnabled(false);
        SecretStore::setInstance(&m_secrets);
        SettingsStore::setInstance(&m_settings);
        m_settings.open(dir, &m_secrets);
        m_records.registerDefaultCodecs();
        m_records.open(dir);
        m_settings.whenReady().then(this, [this] { next(); });
    }

private:
    void next()
    {
        ++m_step;
        const QString n = QString::number(m_step);
        const bool first = QRandomGenerator::global()->bounded(2) == 0;
        if (m_kind == QLatin1String("settings") && first) {
            const QString key = QStringLiteral("k%1").arg(m_step % 5);
            say(QStringLiteral("start set %1 %2").arg(key, n));
            m_settings.setValue(key, m_step);
            m_settings.flush().then(this, [this, key, n](bool ok) { done(ok, QStringLiteral("set %1 %2").arg(key, n)); });
        } else if (m_kind == QLatin1String("settings")) {
            const bool dark = m_step % 2 == 0;
            say(QStringLiteral("start theme %1 %2").arg(int(dark)).arg(n));
            m_records.put(kTheme, kIsDark, dark).then(this, [this, dark, n](bool ok) {
                done(ok, QStringLiteral("theme %1 %2").arg(int(dark)).arg(n));
            });
        } else if (first) {
            // Signing in: the token, the reader's token, the user and the phone.
            say(QStringLiteral("start in ") + n);
            m_settings.setValue(SecretStore::kTokenKey, QStringLiteral("tok-") + n);
            m_secrets.setValue(SecretStore::kAuthRecordKey, QStringLiteral("auth-") + n);
            m_records.put(kAuth, QStringLiteral("user"), QVariantMap{{QStringLiteral("title"), QStringLiteral("u ") + n}})
                .then(this, [this, n](bool ok) {
                    m_records.put(kAuth, QStringLiteral("phone"), QStringLiteral("98912") + n).then(this, [this, n, ok](bool ok2) {
                        finishSignStep(ok && ok2, QStringLiteral("in ") + n);
                    });
                });
        } else {
            say(QStringLiteral("start out ") + n);
            m_settings.setValue(SecretStore::kTokenKey, QString());
            m_secrets.remove(SecretStore::kAuthRecordKey);
            m_records.remove(kAuth, QStringLiteral("user")).then(this, [this, n](bool ok) {
                finishSignStep(ok, QStringLiteral("out ") + n);
            });
        }
    }

    void finishSignStep(bool ok, const QString &line)
    {
        m_settings.flush().then(this, [this, ok, line](bool flushed) {
            m_secrets.whenIdle().then(this, [this, ok, flushed, line] { done(ok && flushed, line); });
        });
    }

    void done(bool ok, const QString &line)
    {
        if (ok)
            say(line);
        else
            say(QStringLiteral("failed ") + line);
        QTimer::singleShot(QRandomGenerator::global()->bounded(3), this, [this] { next(); });
    }

    SecretStore m_secrets;
    SettingsStore m_settings;
    RecordStore m_records;
    QString m_kind;
    qint64 m_step;
};

int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Child child(qEnvironmentVariable(kChildEnv), qEnvironmentVariable("PAGORA_SETTINGS_CRASH_KIND"),
                qEnvironmentVariable("PAGORA_SETTINGS_CRASH_FIRST").toLongLong());
    return app.exec();
}

// What each part of the state may hold: the value the last finished step left, and the one the
// step under way writes (when it touches that part).
struct Expected
{
    QMap<QString, QString> confirmed;
    QMap<QString, QString> underWay;

    void start(const QMap<QString, QString> &parts) { underWay = parts; }
    void finish()
    {
        for (auto it = underWay.cbegin(); it != underWay.cend(); ++it)
            confirmed[it.key()] = it.value();
        underWay.clear();
    }
    bool allows(const QString &part, const QString &value) const
    {
        return value == confirmed.value(part) || (underWay.contains(part) && value == underWay.value(part));
    }
};

// The parts a line speaks of, for "start …" and finished lines alike.
QMap<QString, QString> partsOf(const QStringList &words)
{
    const QString what = words.value(0);
    if (what == QLatin1String("set"))
        return {{words.value(1), words.value(2)}};
    if (what == QLatin1String("theme"))
        return {{kTheme, words.value(1) == QLatin1String("1") ? QStringLiteral("true") : QStringLiteral("false")}};
    const QString n = words.value(1);
    if (what == QLatin1String("in"))
        return {{QStringLiteral("token"), QStringLiteral("tok-") + n}, {QStringLiteral("auth"), QStringLiteral("auth-") + n},
                {QStringLiteral("user"), QStringLiteral("u ") + n}};
    return {{QStringLiteral("token"), QString()}, {QStringLiteral("auth"), QString()}, {QStringLiteral("user"), QString()}};
}

} // namespace

class TestSettingsCrash : public QObject
{
    Q_OBJECT

    // Runs the child until it has said `lines` lines (or it stops), then kills it.
    QStringList runAndKill(const QString &dir, const QString &kind, qint64 first, int lines)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildEnv), dir);
        env.insert(QStringLiteral("PAGORA_SETTINGS_CRASH_KIND"), kind);
        env.insert(QStringLiteral("PAGORA_SETTINGS_CRASH_FIRST"), QString::number(first));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForStarted(10000))
            return {};
        QStringList said;
        QByteArray buffer;
        QElapsedTimer guard;
        guard.start();
        while (child.state() == QProcess::Running && said.size() < lines && guard.elapsed() < 20000) {
            child.waitForReadyRead(100);
            buffer += child.readAllStandardOutput();
            qsizetype end;
            while (said.size() < lines && (end = buffer.indexOf('\n')) >= 0) {
                said.append(QString::fromUtf8(buffer.left(end)));
                buffer.remove(0, end + 1);
            }
        }
        child.kill();
        child.waitForFinished(5000);
        // Lines said before the kill but not yet read count too.
        buffer += child.readAllStandardOutput();
        for (const QByteArray &line : buffer.split('\n')) {
            if (!line.isEmpty())
                said.append(QString::fromUtf8(line));
        }
        return said;
    }

    // Opens the stores as the client would and reads every part; false (with why) when a store
    // does not open as it is.
    bool readState(const QString &dir, QMap<QString, QString> *state, QString *why)
    {
        if (!QDir(dir).entryList({QStringLiteral("*.broken*")}, QDir::Files).isEmpty()) {
            *why = QStringLiteral("a file was set aside as broken");
            return false;
        }
        SecretStore secrets(kService, dir);
        secrets.setKeyringEnabled(false);
        SettingsStore settings;
        if (!settings.open(dir, &secrets)) {
            *why = QStringLiteral("the settings did not open: ") + settings.lastError();
            return false;
        }
        if (!await(settings.whenReady())) {
            *why = QStringLiteral("the secrets did not load");
            return false;
        }
        if (!QDir(dir).entryList({QStringLiteral("*.broken*")}, QDir::Files).isEmpty()) {
            *why = QStringLiteral("the settings file was set aside as broken");
            return false;
        }
        for (int k = 0; k < 5; ++k) {
            const QString key = QStringLiteral("k%1").arg(k);
            const QVariant v = settings.value(key);
            state->insert(key, v.isValid() ? QString::number(v.toLongLong()) : QString());
        }
        state->insert(QStringLiteral("token"), settings.value(SecretStore::kTokenKey).toString());
        state->insert(QStringLiteral("auth"), secrets.value(SecretStore::kAuthRecordKey));

        RecordStore records;
        records.registerDefaultCodecs();
        QFuture<bool> opened = records.open(dir);
        QFuture<StoredValue> theme = records.lookup(kTheme, kIsDark);
        QFuture<StoredValue> user = records.lookup(kAuth, QStringLiteral("user"));
        if (!await(opened) || !opened.result() || !await(theme) || !await(user)) {
            *why = QStringLiteral("the record store did not open");
            return false;
        }
        for (const StoredValue &v : {theme.result(), user.result()}) {
            if (v.status() == StoredValue::Status::Damaged || v.status() == StoredValue::Status::Failed) {
                *why = QStringLiteral("a record could not be read");
                return false;
            }
        }
        state->insert(kTheme, theme.result().found() ? (theme.result().value().toBool() ? QStringLiteral("true")
                                                                                         : QStringLiteral("false"))
                                                     : QString());
        state->insert(QStringLiteral("user"),
                      user.result().found() ? user.result().value().toMap().value(QStringLiteral("title")).toString() : QString());
        await(records.closeAll());
        return true;
    }

private slots:
    void killedAtAnyMoment_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("settings and theme") << QStringLiteral("settings");
        QTest::newRow("signing in and out") << QStringLiteral("signin");
    }
    void killedAtAnyMoment()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Expected expected;
        int kills = 0;
        int losses = 0;
        int finishedSteps = 0;
        for (int round = 0; round < 50; ++round) {
            const QStringList said = runAndKill(dir.path(), kind, qint64(round + 1) * 100000,
                                                1 + int(QRandomGenerator::global()->bounded(12)));
            ++kills;
            for (const QString &line : said) {
                QStringList words = line.split(u' ');
                if (words.value(0) == QLatin1String("failed"))
                    QFAIL(qPrintable(QStringLiteral("a step failed: ") + line));
                if (words.value(0) == QLatin1String("start")) {
                    words.removeFirst();
                    expected.start(partsOf(words));
                } else {
                    expected.finish();
                    ++finishedSteps;
                }
            }
            QMap<QString, QString> state;
            QString why;
            QVERIFY2(readState(dir.path(), &state, &why), qPrintable(QStringLiteral("after kill %1: %2").arg(kills).arg(why)));
            for (auto it = state.cbegin(); it != state.cend(); ++it) {
                if (!expected.allows(it.key(), it.value())) {
                    ++losses;
                    qWarning("after kill %d: %s holds \"%s\", expected \"%s\"", kills, qPrintable(it.key()),
                             qPrintable(it.value()), qPrintable(expected.confirmed.value(it.key())));
                }
            }
            // What the store holds now is where the next run starts from.
            expected.confirmed = state;
            expected.underWay.clear();
        }
        qInfo("%s: %d kills, %d steps finished before them, %d losses", qPrintable(kind), kills, finishedSteps, losses);
        QVERIFY(finishedSteps > kills);
        QCOMPARE(losses, 0);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kChildEnv))
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestSettingsCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings_crash.moc"
