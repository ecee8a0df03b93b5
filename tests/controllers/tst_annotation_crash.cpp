// Annotations survive a process killed at any moment. A child process (this program, started
// again with PAGORA_CRASH_CHILD) adds and removes annotations of a book against pagora-store,
// sometimes offline, and reports each step once the store has it; the parent kills it with
// SIGKILL after a random number of steps, again and again. After each kill the store opens and
// every annotation the child had saved is there (confirmed, or still pending), none it had
// removed is, and the service holds none twice. At the end everything pending reaches the
// service exactly once.
#include "tst_reader_support.h"
#include "annotation_places.h"

#include "core/annotation/TemporaryToken.h"
#include "features/reader/annotations/AnnotationSync.h"
#include "features/reader/annotations/PendingAnnotations.h"
#include "storage/RecordStore.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#include <csignal>

using namespace pagora;
using records::AnnotaionModel;
using test::newAnnotation;
using test::placeOf;

namespace {

const QString kChildEnv = QStringLiteral("PAGORA_CRASH_CHILD");

void say(const QString &line)
{
    fputs(qPrintable(line + u'\n'), stdout);
    fflush(stdout);
}

// The child: the reader's part of the work without a screen — an in-memory list saved with each
// change and its pending entry, confirmations applied as they come.
class Child : public QObject
{
public:
    Child(QString book, bool drain) : m_book(std::move(book)), m_drain(drain)
    {
        auto *sync = reader::AnnotationSync::instance();
        connect(sync, &reader::AnnotationSync::annotationConfirmed, this,
                [this](const QString &, const QString &id, const QVariantMap &confirmed) {
                    for (AnnotaionModel &a : m_list) {
                        if (a.token() == id) {
                            a = a.withToken(confirmed.value(QStringLiteral("token")).toString());
                            say(QStringLiteral("confirmed ") + placeOf(a) + u' ' + *a.token());
                        }
                    }
                });
        sync->load(m_book).then(this, [this](const reader::AnnotationSync::Loaded &loaded) {
            // As the reader does: a copy that could not be read is not an empty one. Going on
            // with an empty list would overwrite the earlier runs' work and look like a loss.
            const auto status = loaded.localCopy.status();
            if (status != storage::StoredValue::Status::Found && status != storage::StoredValue::Status::Absent) {
                say(QStringLiteral("local copy unreadable: ")
                    + (status == storage::StoredValue::Status::Damaged ? QStringLiteral("damaged") : QStringLiteral("failed")));
                QCoreApplication::quit();
                return;
            }
            for (const QVariant &v : loaded.localCopy.value().toList())
                m_list.append(v.value<AnnotaionModel>());
            if (m_drain) {
                reader::AnnotationSync::instance()->flush(m_book).then(this, [](bool empty) {
                    say(empty ? QStringLiteral("drained") : QStringLiteral("not drained"));
                    QCoreApplication::quit();
                });
                return;
            }
            say(QStringLiteral("ready"));
            next();
        });
    }

private:
    void next()
    {
        QTimer::singleShot(QRandomGenerator::global()->bounded(3), this, [this] { act(); });
    }

    void act()
    {
        auto *sync = reader::AnnotationSync::instance();
        auto *account = reader::ReaderAccount::instance();
        const quint32 roll = QRandomGenerator::global()->bounded(100);
        if (roll < 10) {
            account->setConnected(!account->isConnected());
            say(QStringLiteral("connected ") + (account->isConnected() ? u'1' : u'0'));
            next();
            return;
        }
        std::optional<QVariantMap> op;
        QString line;
        if (roll < 70 || m_list.isEmpty()) {
            QSet<QString> taken;
            for (const AnnotaionModel &a : m_list)
                taken.insert(a.token().value_or(QString()));
            const AnnotaionModel a = newAnnotation(core::TemporaryToken::make(taken), QCoreApplication::applicationPid() % 100000,
                                                   QRandomGenerator::global()->bounded(1000000000));
            m_list.append(a);
            op = reader::PendingAnnotations::addOp(a);
            line = QStringLiteral("saved ") + placeOf(a);
        } else {
            const AnnotaionModel a = m_list.takeAt(QRandomGenerator::global()->bounded(int(m_list.size())));
            op = reader::PendingAnnotations::removeOp(a.token().value_or(QString()), 0);
            line = QStringLiteral("removed ") + placeOf(a);
            // Said first: a kill between the write and the line would otherwise leave the
            // annotation gone from the copy while the parent still counts it as saved.
            say(QStringLiteral("removing ") + placeOf(a));
        }
        sync->save(m_book, m_list, op).then(this, [this, line](bool ok) {
            if (ok)
                say(line);
            if (reader::ReaderAccount::instance()->isConnected())
                reader::AnnotationSync::instance()->flush(m_book);
            next();
        });
    }

    QString m_book;
    bool m_drain;
    QList<AnnotaionModel> m_list;
};

int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    net::ServiceContext::instance().setBaseAddress(qEnvironmentVariable("PAGORA_CRASH_BASE"));
    const QString token = qEnvironmentVariable("PAGORA_CRASH_TOKEN");
    net::ServiceContext::instance().setTokenProvider([token] { return token; });
    net::ServiceContext::instance().setMacIdProvider([] { return QStringLiteral("test-device"); });
    net::Api::setCookie(token);
    reader::ReaderStore::instance()->openAt(qEnvironmentVariable(kChildEnv.toLatin1().constData()));
    Child child(qEnvironmentVariable("PAGORA_CRASH_BOOK"), qEnvironmentVariableIsSet("PAGORA_CRASH_DRAIN"));
    return app.exec();
}

} // namespace

class TestAnnotationCrash : public QObject
{
    Q_OBJECT

    test::ReaderFixture f;
    QTemporaryDir m_dir;
    QString m_book;

    // Runs the child until it has reported `steps` lines, then kills it; the lines it reported.
    QStringList runAndKill(int steps, bool drain = false)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildEnv, m_dir.path());
        env.insert(QStringLiteral("PAGORA_CRASH_BASE"), f.store->baseUrl());
        env.insert(QStringLiteral("PAGORA_CRASH_TOKEN"), f.token);
        env.insert(QStringLiteral("PAGORA_CRASH_BOOK"), m_book);
        if (drain)
            env.insert(QStringLiteral("PAGORA_CRASH_DRAIN"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForStarted(10000))
            return {};
        QStringList lines;
        QByteArray buffer;
        QElapsedTimer guard;
        guard.start();
        while (child.state() == QProcess::Running && guard.elapsed() < 30000) {
            child.waitForReadyRead(100);
            buffer += child.readAllStandardOutput();
            qsizetype end;
            while ((end = buffer.indexOf('\n')) >= 0) {
                lines.append(QString::fromUtf8(buffer.left(end)));
                buffer.remove(0, end + 1);
            }
            if (drain ? lines.filter(QRegularExpression("drained$")).size() > 0 : lines.size() >= steps)
                break;
        }
        if (child.state() == QProcess::Running) {
            ::kill(pid_t(child.processId()), SIGKILL);
            child.waitForFinished(10000);
        }
        // What the child wrote before it died counts too: the kill comes a moment after the
        // lines asked for, and the child may have finished more work meanwhile.
        buffer += child.readAllStandardOutput();
        qsizetype end;
        while ((end = buffer.indexOf('\n')) >= 0) {
            lines.append(QString::fromUtf8(buffer.left(end)));
            buffer.remove(0, end + 1);
        }
        return lines;
    }

    struct Seen
    {
        QList<AnnotaionModel> copy;
        QVariantList pending;
    };

    Seen readStore()
    {
        storage::RecordStore store;
        store.registerDefaultCodecs();
        store.open(m_dir.path());
        Seen seen;
        auto copy = store.get(QStringLiteral("ebooks"), reader::ReaderStore::annotationsKey(m_book));
        auto pending = store.get(QStringLiteral("ebooks"), reader::PendingAnnotations::key(m_book));
        store.waitForIdle();
        for (const QVariant &v : copy.result().toList())
            seen.copy.append(v.value<AnnotaionModel>());
        seen.pending = pending.result().toList();
        return seen;
    }

    QHash<QString, int> serviceCount()
    {
        QHash<QString, int> count;
        const QJsonArray list = test::fetchJson(f.store->baseUrl() + QStringLiteral("/api/e-books/") + m_book
                                                    + QStringLiteral("/annotations"),
                                                "GET", {}, f.token)
                                    .array();
        for (const QJsonValue &v : list)
            ++count[placeOf(v.toObject())];
        return count;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(f.start(), "pagora-store with a signed-in demo user");
        QVERIFY(m_dir.isValid());
        m_book = f.bookToken(f.library.first()); // bought for good: the service accepts its annotations
    }

    void killedAtRandomMomentsLosesAndDoublesNothing()
    {
        QSet<QString> saved;   // reported saved and not being removed since
        QSet<QString> removed; // reported removed
        QHash<QString, int> savedIn; // the run that reported it saved
        const int kills = 50;
        for (int run = 0; run < kills; ++run) {
            const QStringList lines = runAndKill(int(QRandomGenerator::global()->bounded(2, 40)));
            QVERIFY2(!lines.isEmpty() && lines.first() == QLatin1String("ready"), qPrintable(lines.join(u'|')));
            for (const QString &line : lines) {
                const QStringList parts = line.split(u' ');
                if (parts.first() == QLatin1String("saved")) {
                    saved.insert(parts.at(1));
                    savedIn.insert(parts.at(1), run);
                } else if (parts.first() == QLatin1String("removing")) {
                    // From here its fate is open until "removed" comes: present or gone are both right.
                    saved.remove(parts.at(1));
                } else if (parts.first() == QLatin1String("removed")) {
                    saved.remove(parts.at(1));
                    removed.insert(parts.at(1));
                }
            }
            const Seen seen = readStore();
            QSet<QString> inCopy;
            for (const AnnotaionModel &a : seen.copy) {
                QVERIFY2(!inCopy.contains(placeOf(a)), qPrintable(QStringLiteral("twice in the copy: ") + placeOf(a)));
                inCopy.insert(placeOf(a));
            }
            for (const QString &place : std::as_const(saved))
                QVERIFY2(inCopy.contains(place), qPrintable(QStringLiteral("lost after kill %1: %2 (saved in run %3; this run said: %4)")
                                         .arg(run).arg(place).arg(savedIn.value(place)).arg(lines.join(u'|'))));
            for (const QString &place : std::as_const(removed))
                QVERIFY2(!inCopy.contains(place), qPrintable(QStringLiteral("came back: ") + place));
            // On the service at most once; what the copy holds under a temporary token is still
            // pending.
            const QHash<QString, int> remote = serviceCount();
            for (const QSet<QString> *places : {&saved, &removed}) {
                for (const QString &place : *places)
                    QVERIFY2(remote.value(place) <= 1, qPrintable(QStringLiteral("doubled: ") + place));
            }
            QSet<QString> pendingAdds;
            for (const QVariant &v : seen.pending) {
                const QVariantMap op = v.toMap();
                if (op.value(QStringLiteral("op")).toString() == QLatin1String("add"))
                    pendingAdds.insert(op.value(QStringLiteral("id")).toString());
            }
            for (const AnnotaionModel &a : seen.copy) {
                const bool pending = pendingAdds.contains(a.token().value_or(QString()));
                QVERIFY2(pending || remote.value(placeOf(a)) == 1,
                         qPrintable(QStringLiteral("neither pending nor on the service: ") + placeOf(a)));
                QVERIFY2(remote.value(placeOf(a)) <= 1, qPrintable(QStringLiteral("doubled: ") + placeOf(a)));
            }
        }

        // Connected and left to finish: everything pending reaches the service once.
        const QStringList drained = runAndKill(0, true);
        QVERIFY2(drained.contains(QStringLiteral("drained")), qPrintable(drained.join(u'|')));
        const Seen seen = readStore();
        QVERIFY(seen.pending.isEmpty());
        const QHash<QString, int> remote = serviceCount();
        for (const AnnotaionModel &a : seen.copy)
            QVERIFY2(remote.value(placeOf(a)) == 1, qPrintable(placeOf(a)));
        for (const QString &place : std::as_const(removed))
            QVERIFY2(remote.value(place) == 0, qPrintable(QStringLiteral("removed yet on the service: ") + place));
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("PAGORA_CRASH_CHILD"))
        return runChild(argc, argv);
    QGuiApplication app(argc, argv);
    TestAnnotationCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_annotation_crash.moc"
