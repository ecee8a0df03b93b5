// The system browser's word on whether a page opened, with a stand-in for the desktop's opener
// (xdg-open) on the PATH: an opener that succeeds, one that finds no browser, one that keeps
// running (it waits for the browser), and the page reaching it as one argument.

#include "shell/SystemBrowser.h"
#include "shell/VirtualTimers.h"
#include "support/FakeProgram.h"

#include <QFile>
#include <QObject>
#include <QTest>

#include <optional>

using pagora::shell::SystemBrowser;
using pagora::shell::Timers;
using pagora::shell::VirtualTimers;

class SystemBrowserTest : public QObject
{
    Q_OBJECT

    pagora::test::FakeProgram bin;
    VirtualTimers timers;

    // The opener's answer for the page; nullopt while none came.
    std::optional<bool> openAndWait(const QUrl &url)
    {
        std::optional<bool> opened;
        QObject context;
        SystemBrowser browser;
        browser.openChecked(url, &context, [&](bool answer) { opened = answer; });
        (void)QTest::qWaitFor([&] { return opened.has_value(); }, 5000);
        return opened;
    }

private slots:
    void initTestCase()
    {
        // Like the desktop's opener: 0 when a browser took the page, 3 when no program was found.
        QVERIFY(bin.install(QStringLiteral("xdg-open"),
                            "#!/bin/sh\n"
                            "printf '%s\\n' \"$#\" \"$1\" > \"$(dirname \"$0\")/asked\"\n"
                            "case \"$1\" in\n"
                            "  *nobrowser*) exit 3 ;;\n"
                            // Waits as an opener that stays with its browser does, until the test ends
                            // (its folder goes): a plain long sleep outlived the test and held ctest's pipe.
                            "  *waits*) while [ -d \"$(dirname \"$0\")\" ] && [ ! -e \"$(dirname \"$0\")/done\" ]; do sleep 0.05; done ;;\n"
                            "esac\n"
                            "exit 0\n"));
        Timers::setInstance(&timers);
    }
    void cleanupTestCase()
    {
        QFile done(bin.filePath(QStringLiteral("done")));
        (void)done.open(QIODevice::WriteOnly);
        bin.restore();
        Timers::setInstance(nullptr);
    }

    void answers_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("a browser took it") << QUrl(QStringLiteral("http://127.0.0.1:8080/pay?refId=AB12")) << true;
        QTest::newRow("no browser") << QUrl(QStringLiteral("http://127.0.0.1:8080/nobrowser")) << false;
    }
    void answers()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, opened);
        QCOMPARE(openAndWait(url), std::optional<bool>(opened));
        // The address reaches the opener whole, as its only argument.
        QFile asked(bin.filePath(QStringLiteral("asked")));
        QVERIFY(asked.open(QIODevice::ReadOnly));
        QCOMPARE(asked.readAll(), "1\n" + url.toEncoded() + "\n");
    }

    void anOpenerThatWaitsForTheBrowserCountsAsOpened()
    {
        std::optional<bool> opened;
        QObject context;
        SystemBrowser browser;
        browser.openChecked(QUrl(QStringLiteral("http://127.0.0.1:8080/waits")), &context,
                            [&](bool answer) { opened = answer; });
        timers.advance(SystemBrowser::kOpenerBoundMs - 1);
        QVERIFY(!opened);
        timers.advance(1);
        QCOMPARE(opened, std::optional<bool>(true));
    }

    void noAnswerAfterTheCallerHasGone()
    {
        bool called = false;
        QFile::remove(bin.filePath(QStringLiteral("asked")));
        {
            QObject context;
            SystemBrowser browser;
            browser.openChecked(QUrl(QStringLiteral("http://127.0.0.1:8080/nobrowser")), &context,
                                [&](bool) { called = true; });
        }
        // The opener has run and ended (it says so at once) before nothing is taken as no answer.
        QTRY_VERIFY(QFile::exists(bin.filePath(QStringLiteral("asked"))));
        QTest::qWait(200);
        QVERIFY(!called);
    }
};

QTEST_GUILESS_MAIN(SystemBrowserTest)
#include "tst_system_browser.moc"
