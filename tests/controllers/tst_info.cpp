// The information screens' controllers and screens: the staff grid's columns by width, the
// e-mail form (attachments, one message for two quick presses, no mail program), the support
// channels' fallbacks and the telephone links; each screen in both themes.

#include "tst_profile_support.h"

#include "screen_host.h"

#include "features/info/AboutUsController.h"
#include "features/info/ContactUsController.h"
#include "features/info/EmailForm.h"
#include "features/info/MailComposer.h"
#include "features/info/SupportController.h"
#include "features/info/XdgEmailComposer.h"
#include "shell/Browser.h"
#include "shell/ClientConfig.h"
#include "shell/Navigator.h"
#include "shell/SchemeHandlers.h"
#include "shell/SystemBrowser.h"
#include "support/FakeProgram.h"
#include "ui/cpp/Fonts.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QPromise>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QtQml/qqmlextensionplugin.h>

// In a static build nothing else refers to these QML modules, so the linker would drop them and
// their imports would fail at run time. The macros belong at global scope, outside the namespace
// below.
Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_FeaturesPlugin)

using namespace pagora;
using test::ScreenHost;

namespace {

// The mail program: records what it is handed and answers when told to.
class RecordingComposer : public info::MailComposer
{
public:
    // Keeps the message and returns a future that either is finished already or stays open until
    // answer() is called. An open one lets a test look at the form while it is still sending.
    QFuture<bool> compose(const info::MailMessage &message) override
    {
        messages << message;
        // A finished promise takes no further result, so each message gets a new one. Only the
        // latest can be answered, because the earlier one is replaced.
        promise = std::make_shared<QPromise<bool>>();
        promise->start();
        if (answerAtOnce) {
            promise->addResult(accepts);
            promise->finish();
        }
        return promise->future();
    }
    // Needs a preceding compose(), since the promise is null until then, and may be called once
    // for each message that was not answered at once.
    void answer(bool taken)
    {
        promise->addResult(taken);
        promise->finish();
    }
    QList<info::MailMessage> messages;
    std::shared_ptr<QPromise<bool>> promise;
    bool answerAtOnce = false;
    // Read only when answerAtOnce is set; otherwise the value passed to answer() decides.
    bool accepts = true;
};

// The system's browser: takes only the links whose scheme it is told to.
class RecordingBrowser : public shell::Browser
{
public:
    // The link is noted before the decision, so refused links are counted as well. Tests use the
    // length of this list to tell a direct success from a fallback.
    bool open(const QUrl &url) override
    {
        tried << url;
        return takes.contains(url.scheme());
    }
    QList<QUrl> tried;
    // Schemes that open() accepts. While it is empty every link is refused.
    QStringList takes;
};

// The desktop's registry of programs for link schemes: only the schemes it is told have one.
class KnownSchemes : public shell::SchemeHandlers
{
public:
    QFuture<bool> hasHandler(const QString &scheme) override
    {
        asked << scheme;
        // Web links count as having a program whatever the list says: the prefix "http" covers
        // both http and https. The future is ready at once, so callers need no timer to get the
        // answer.
        return QtFuture::makeReadyFuture(scheme.startsWith(QLatin1String("http")) || programs.contains(scheme));
    }
    QStringList asked;
    QStringList programs;
};

} // namespace

// The fake mail program, browser and scheme registry are members and are installed by address, so
// they outlive each test that uses them. init() installs and resets them, and cleanup() takes them
// out again.
class TestInfo : public QObject
{
    Q_OBJECT

private:
    test::ProfileFixture f;
    // Folder for screen pictures, taken from PAGORA_SHOT_DIR; it stays empty when the variable is
    // not set.
    QString shotDir;
    RecordingComposer composer;
    RecordingBrowser browser;
    KnownSchemes schemes;
    // Holds the generated staff photos for the whole run. The folder is deleted together with this
    // object, so it must not become a local of initTestCase().
    QTemporaryDir photos;

    // A stand-in for the desktop's opener (xdg-open) that finds no program for anything.
    static bool noProgramOnPath(test::FakeProgram &bin) { return bin.install(QStringLiteral("xdg-open"), "#!/bin/sh\nexit 3\n"); }

    // The system's browser hand-off in use instead of the recording one, until the guard ends.
    auto systemBrowserInUse(shell::SystemBrowser &system)
    {
        // The browser passed in has to outlive the returned guard, so callers declare it first.
        // They must also keep the guard in a variable: a discarded one would put the recording
        // browser back at once.
        shell::Browser::setInstance(&system);
        return qScopeGuard([this] { shell::Browser::setInstance(&browser); });
    }


private slots:
    void initTestCase()
    {
        QVERIFY(ui::installFonts());
        // Set before any screen is built, so the layouts start out right to left.
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        shotDir = qEnvironmentVariable("PAGORA_SHOT_DIR");
        QVERIFY2(f.startStore(), "pagora-store did not start");
        // Staff photos from a local folder, so the grid loads real pictures without a network.
        for (int n = 1; n <= 10; ++n) {
            QImage photo(64, 64, QImage::Format_RGB32);
            // The hue runs from 30 for the first photo to 300 for the tenth, so each picture has
            // its own colour and stays below the limit of 360.
            photo.fill(QColor::fromHsv(n * 30, 90, 200));
            QVERIFY(photo.save(photos.filePath(QStringLiteral("%1.png").arg(n)), "PNG"));
        }
        shell::ClientConfig config;
        QString error;
        // The list has the form of a command line, with the program name first. The empty
        // environment keeps variables of the machine running the tests out of the settings.
        QVERIFY2(config.resolve({QStringLiteral("pagora"), QStringLiteral("--staff-photos-url"),
                                 QUrl::fromLocalFile(photos.path()).toString()},
                                QProcessEnvironment(), &error),
                 qPrintable(error));
        // Installed before the first controller is made, so the photo folder is in place when the
        // staff grid is built.
        shell::ClientConfig::setCurrent(config);
        f.ownRoutes << QStringLiteral("/AboutUs") << QStringLiteral("/ContactUs") << QStringLiteral("/Support");
    }
    void init()
    {
        f.beginTest();
        // A whole new object drops the old messages and promise and puts both answer flags back to
        // their defaults, so an instant refusal set by one test does not leak into the next.
        composer = RecordingComposer();
        browser.tried.clear();
        browser.takes.clear();
        schemes.asked.clear();
        // By default programs exist for both support apps and for telephone links. Tests about a
        // missing program change this list after init() has run.
        schemes.programs = {QStringLiteral("whatsapp"), QStringLiteral("instagram"), QStringLiteral("tel")};
        info::MailComposer::setInstance(&composer);
        shell::Browser::setInstance(&browser);
        shell::SchemeHandlers::setInstance(&schemes);
    }
    void cleanup()
    {
        // The fakes are taken out before the fixture ends the test, in the reverse of the order in
        // init().
        info::MailComposer::setInstance(nullptr);
        shell::Browser::setInstance(nullptr);
        shell::SchemeHandlers::setInstance(nullptr);
        f.endTest();
    }

    void routesHandTheirControllers_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("controller");
        QTest::newRow("about") << QStringLiteral("/AboutUs") << QStringLiteral("pagora::info::AboutUsController");
        QTest::newRow("contact") << QStringLiteral("/ContactUs") << QStringLiteral("pagora::info::ContactUsController");
        QTest::newRow("support") << QStringLiteral("/Support") << QStringLiteral("pagora::info::SupportController");
    }
    void routesHandTheirControllers()
    {
        QFETCH(QString, route);
        QFETCH(QString, controller);
        shell::Navigator *navigator = shell::Navigator::instance();
        QVERIFY(navigator->pushNamed(route));
        // The last entry of the route list is the top of the stack, and it carries the controller
        // made for that route.
        const QVariantMap top = navigator->routes().last().toMap();
        QCOMPARE(top.value(QStringLiteral("name")).toString(), route);
        QObject *made = top.value(QStringLiteral("controller")).value<QObject *>();
        QVERIFY(made);
        // The class name from the meta-object includes the namespaces, so a class of the same name
        // elsewhere would not pass.
        QCOMPARE(QString::fromLatin1(made->metaObject()->className()), controller);
    }

    void staffColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The rows sit on both sides of the switches: seven columns begin above 1400, four hold
        // from 651, three from 551, and two remain at 550 and below. Five are expected at 1000 but
        // only four at 960.
        QTest::newRow("1401") << 1401 << 7;
        QTest::newRow("1400") << 1400 << 6;
        QTest::newRow("1201") << 1201 << 6;
        QTest::newRow("1000") << 1000 << 5;
        QTest::newRow("960") << 960 << 4;
        QTest::newRow("651") << 651 << 4;
        QTest::newRow("650") << 650 << 3;
        QTest::newRow("551") << 551 << 3;
        QTest::newRow("550") << 550 << 2;
        QTest::newRow("300") << 300 << 2;
    }
    void staffColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(info::AboutUsController::columnsFor(width), columns);
    }

    void aWindow1000WideShowsFiveColumns()
    {
        info::AboutUsController about;
        // Ten staff members match the ten photos written in initTestCase().
        QCOMPARE(about.staffList()->rowCount(), 10);
        // The last argument is the window width. The grid on the screen must reach the same five
        // columns that columnsFor(1000) gives, which ties the layout to the tested function.
        ScreenHost host(QStringLiteral("AboutUsScreen"), false, &about, nullptr, 1000);
        QVERIFY(host.exposed);
        // Warnings gathered while the screen loads fail the test, so a broken binding is noticed
        // even when the screen still shows.
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
        QCOMPARE(host.find(QStringLiteral("aboutStaffGrid"))->property("columns").toInt(), 5);
    }

    void removingTheSecondOfThreeAttachments()
    {
        info::ContactUsController contact;
        info::EmailForm *form = contact.emailForm();
        for (const char *name : {"/tmp/a.png", "/tmp/b.png", "/tmp/c.png"})
            form->addAttachment(QUrl::fromLocalFile(QLatin1String(name)));
        form->addAttachment(QUrl()); // nothing chosen
        // The empty link added last was ignored, so the count is three and not four.
        QCOMPARE(form->attachments()->paths().size(), 3);
        form->removeAttachment(1);
        QCOMPARE(form->attachments()->paths(), (QStringList{QStringLiteral("/tmp/a.png"), QStringLiteral("/tmp/c.png")}));
        // An index past the end changes nothing: two attachments remain.
        form->removeAttachment(7);
        QCOMPARE(form->attachments()->rowCount(), 2);
    }

    void sendPressedTwiceHandsOverOneMessage()
    {
        info::ContactUsController contact;
        info::EmailForm *form = contact.emailForm();
        form->setSubject(QStringLiteral("خرید کتاب"));
        form->setBody(QStringLiteral("سلام، کتاب من دانلود نمی شود."));
        form->addAttachment(QUrl::fromLocalFile(QStringLiteral("/tmp/receipt.png")));
        QSignalSpy sent(form, &info::EmailForm::sent);
        // The first press starts the pause and stays pending. The second comes while the form is
        // sending, so its future is finished at once with false and no second message is queued.
        QFuture<bool> first = form->sendMessage();
        QFuture<bool> second = form->sendMessage();
        QVERIFY(form->isSending());
        QVERIFY(second.isFinished() && !second.result());
        // The message is handed over after exactly 2000 ms: nothing at 1999, one message a single
        // millisecond later.
        f.timers->advance(1999);
        QCOMPARE(composer.messages.size(), 0);
        f.timers->advance(1);
        QCOMPARE(composer.messages.size(), 1);
        // A third press, now after the hand-over but before the mail program has answered, must be
        // refused too. Advancing another 5000 ms would bring out a message that had been queued by
        // mistake.
        form->sendMessage();
        f.timers->advance(5000);
        QCOMPARE(composer.messages.size(), 1);
        // The reference into the list stays valid because no further message is added before the
        // last check on it.
        const info::MailMessage &m = composer.messages.first();
        QCOMPARE(m.recipients, QStringList{shell::ClientConfig::current().supportEmail()});
        QCOMPARE(m.subject, QStringLiteral("خرید کتاب"));
        QCOMPARE(m.body, QStringLiteral("سلام، کتاب من دانلود نمی شود."));
        QCOMPARE(m.attachments, QStringList{QStringLiteral("/tmp/receipt.png")});
        QVERIFY(!m.isHtml);
        // Sending until the mail program has taken it.
        QVERIFY(form->isSending());
        // The answer resolves the first future, ends the sending state and gives the single sent
        // signal.
        composer.answer(true);
        QVERIFY(test::await(first));
        QVERIFY(!form->isSending());
        QCOMPARE(sent.size(), 1);
    }

    void noMailProgramSaysSo()
    {
        info::ContactUsController contact;
        // The refusal is ready as soon as the message is handed over, so no call to answer() is
        // needed.
        composer.answerAtOnce = true;
        composer.accepts = false;
        QFuture<bool> done = contact.emailForm()->sendMessage();
        // The pause comes first even without a mail program: the refusal is known only once the
        // message has been handed over.
        f.timers->advance(2000);
        QVERIFY(!test::await(done));
        QVERIFY(!contact.emailForm()->isSending());
        // The expected toast ends with a space, which is part of the compared text.
        QCOMPARE(f.toasts, QStringList{QStringLiteral("برنامه ای برای ارسال ایمیل پیدا نشد ")});
    }

    // With no mail program the form says so in the dialog itself (a message under the open
    // dialog is not seen) and shows the address to write to.
    void noMailProgramShowsTheAddress()
    {
        // Declared before the host, the controller is destroyed after the screen that uses it.
        info::ContactUsController contact;
        composer.answerAtOnce = true;
        composer.accepts = false;
        ScreenHost host(QStringLiteral("ContactUsScreen"), false, &contact);
        QVERIFY(host.exposed);
        host.click(QStringLiteral("contactEmailText"));
        // The dialog needs the event loop to open, so its state is polled. This runs on real time,
        // unlike the pause before sending, which moves only with f.timers.
        QTRY_VERIFY(host.find(QStringLiteral("emailDialog"))->property("opened").toBool());
        // The problem text must be hidden before the first attempt; otherwise finding it later
        // would prove nothing.
        QVERIFY(!host.shows(QStringLiteral("emailProblem")));
        host.click(QStringLiteral("emailSubject"));
        // The letters are sent as key presses to the window and reach the subject because the
        // click before gave that field the focus. The recorded subject "hi" shows that typing
        // arrives in the message.
        for (const char key : {'h', 'i'})
            QTest::keyClick(host.window, key);
        host.click(QStringLiteral("emailSend"));
        QVERIFY(contact.emailForm()->isSending());
        // Uses the form's own constant, so this test follows a change of the pause.
        f.timers->advance(info::EmailForm::kPauseMs);
        QTRY_VERIFY(!contact.emailForm()->isSending());
        QCOMPARE(composer.messages.size(), 1);
        QCOMPARE(composer.messages.first().subject, QStringLiteral("hi"));
        QTRY_VERIFY(host.shows(QStringLiteral("emailProblem")));
        QCOMPARE(host.find(QStringLiteral("emailProblem"))->property("text").toString(), info::EmailForm::noMailProgramText());
        QVERIFY(host.shows(QStringLiteral("emailSupportAddress")));
        QCOMPARE(host.find(QStringLiteral("emailSupportAddress"))->property("text").toString(),
                 shell::ClientConfig::current().supportEmail());
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
        host.shoot(shotDir, QStringLiteral("EmailDialog-no-mail-program"), false);
    }

    // The picture chooser of the form speaks Persian and reads right to left, at both sides of
    // the wider-screen switch: its buttons and labels, each row's name, size and date (Persian
    // units, calendar and digits, set from the start edge), its filter whole, name first and
    // patterns left to right; the patterns still choose what is listed, and the chosen picture
    // becomes an attachment.
    void fileChooserInPersian_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("650 light") << false;
        QTest::newRow("651 dark") << true;
    }
    void fileChooserInPersian()
    {
        QFETCH(bool, dark);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Chosen so that the converted date can be checked: 3 January 2027, 12:05 is shown below
        // as ۱۴۰۵/۱۰/۱۳ ۱۲:۰۵.
        const QDateTime changed(QDate(2027, 1, 3), QTime(12, 5));
        for (const QString &name : {QStringLiteral("cover.png"), QStringLiteral("notes.txt")}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadWrite));
            // 1536 bytes are 1.5 times 1024, which gives the size text ۱٫۵ کیلوبایت. The text file
            // exists only to be left out by the filter.
            file.write(QByteArray(1536, 'x'));
            QVERIFY(file.flush()); // written before its time is set, or the write sets it again
            QVERIFY(file.setFileTime(changed, QFileDevice::FileModificationTime));
        }
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("albums")));
        info::ContactUsController contact;
        ScreenHost host(QStringLiteral("ContactUsScreen"), dark, &contact);
        QVERIFY(host.exposed);
        host.click(QStringLiteral("contactEmailText"));
        QTRY_VERIFY(host.find(QStringLiteral("emailDialog"))->property("opened").toBool());
        QObject *chooser = host.find(QStringLiteral("emailFileChooser"));
        QVERIFY(chooser);
        // The folder is set before the chooser opens, so it lists the prepared files and not a
        // folder of the machine.
        chooser->setProperty("currentFolder", QUrl::fromLocalFile(folder.path()));
        host.click(QStringLiteral("emailChooseFile"));
        QTRY_VERIFY(chooser->property("opened").toBool());

        // Every visible row by its name, the visible button texts and label texts of the chooser.
        QMap<QString, QQuickItem *> rows;
        QStringList buttons, labels;
        QQuickItem *filter = nullptr;
        // Collects the chooser's state afresh on each call. The row pointers are only as good as
        // the last call, since a list may replace its items while it loads.
        const auto look = [&] {
            rows.clear();
            buttons.clear();
            labels.clear();
            // The walk calls itself, which a lambda held by auto cannot do by its own name;
            // std::function gives it one.
            std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
                // A hidden item ends the walk for its whole subtree, so texts in closed parts of
                // the window are not counted as shown.
                if (!item->isVisible())
                    return;
                const QString text = item->property("text").toString();
                // Rows are tested before buttons because an item delegate is also an abstract
                // button; in the other order the file rows would land among the button texts.
                if (item->objectName().startsWith(QLatin1String("fileChooserRow")) && item->inherits("QQuickItemDelegate"))
                    rows.insert(item->property("fileName").toString(), item);
                else if (item->inherits("QQuickComboBox"))
                    filter = item;
                else if (item->inherits("QQuickAbstractButton") && !text.isEmpty())
                    buttons << text;
                else if (item->inherits("QQuickText") && !text.isEmpty())
                    labels << text;
                // Children are visited after a match as well, so the texts inside rows and buttons
                // also end up among the labels.
                for (QQuickItem *child : item->childItems())
                    walk(child);
            };
            // Climbs to the topmost item before walking, so that popups placed beside the content
            // are reached too.
            QQuickItem *root = host.window->contentItem();
            while (root->parentItem())
                root = root->parentItem();
            walk(root);
        };
        QTRY_VERIFY([&] {
            // Each retry looks again, because the folder is listed some time after the chooser
            // opens. The condition holds once both rows and the filter box have been found.
            look();
            return rows.size() == 2 && filter;
        }());
        // The map sorts its keys by name, so this checks which entries are listed and that
        // notes.txt is missing; the order on the screen is checked further down by position.
        QCOMPARE(rows.keys(), (QStringList{QStringLiteral("albums"), QStringLiteral("cover.png")}));
        QVERIFY2(buttons.contains(QStringLiteral("انتخاب")) && buttons.contains(QStringLiteral("انصراف")),
                 qPrintable(buttons.join(QLatin1Char('|'))));
        // Looks for English words inside the texts in any letter case, so a label that is only
        // partly translated fails as well.
        for (const QString &text : std::as_const(buttons)) {
            QVERIFY2(!text.contains(QLatin1String("Open"), Qt::CaseInsensitive), qPrintable(text));
            QVERIFY2(!text.contains(QLatin1String("Cancel"), Qt::CaseInsensitive), qPrintable(text));
        }
        QVERIFY2(labels.contains(QStringLiteral("نوع فایل")), qPrintable(labels.join(QLatin1Char('|'))));

        // The folder first, then the picture; each row's texts in Persian, from the start edge.
        QVERIFY(rows.value(QStringLiteral("albums"))->y() < rows.value(QStringLiteral("cover.png"))->y());
        const auto part = [](QQuickItem *row, const QString &name) {
            return qobject_cast<QQuickItem *>(ScreenHost::findIn(row, name));
        };
        QQuickItem *picture = rows.value(QStringLiteral("cover.png"));
        QQuickItem *name = part(picture, QStringLiteral("fileChooserRowName"));
        QQuickItem *size = part(picture, QStringLiteral("fileChooserRowSize"));
        QQuickItem *date = part(picture, QStringLiteral("fileChooserRowDate"));
        QVERIFY(name && size && date);
        QVERIFY(size->isVisible());
        QCOMPARE(size->property("text").toString(), QStringLiteral("۱٫۵ کیلوبایت"));
        QCOMPARE(date->property("text").toString(), QStringLiteral("۱۴۰۵/۱۰/۱۳ ۱۲:۰۵"));
        // A folder shows no size: the item exists in its row but must be hidden.
        QVERIFY(!part(rows.value(QStringLiteral("albums")), QStringLiteral("fileChooserRowSize"))->isVisible());
        // Where the text is drawn in the window: its right edge, its left edge.
        const auto rightOf = [](QQuickItem *text) {
            // A text item can be wider than its text. For an item 200 wide with 80 of text, the
            // right edge is at 200 when aligned right and at 80 when aligned left, and leftOf()
            // then gives 120 or 0.
            const qreal drawn = text->property("contentWidth").toReal();
            const bool right = text->property("effectiveHorizontalAlignment").toInt() == Qt::AlignRight;
            return text->mapToScene(QPointF(right ? text->width() : drawn, 0)).x();
        };
        const auto leftOf = [&](QQuickItem *text) { return rightOf(text) - text->property("contentWidth").toReal(); };
        const qreal rowRight = picture->mapToScene(QPointF(picture->width(), 0)).x();
        const qreal rowLeft = picture->mapToScene(QPointF(0, 0)).x();
        // Name and size start together next to the icon at the right; the date ends at the left.
        QCOMPARE(rightOf(size), rightOf(name));
        QVERIFY2(rowRight - rightOf(name) < 60, qPrintable(QStringLiteral("%1 of %2").arg(rightOf(name)).arg(rowRight)));
        QVERIFY2(leftOf(date) - rowLeft < 20, qPrintable(QStringLiteral("%1 from %2").arg(leftOf(date)).arg(rowLeft)));
        // The right edge of the date must lie left of the size text, so the two never overlap.
        QVERIFY(leftOf(date) + date->property("contentWidth").toReal() < leftOf(size));

        // The filter reads whole, the name rightmost and then the bracketed patterns in their
        // own order from left to right, each bracket drawn as itself.
        const QString shown = filter->property("displayText").toString();
        auto *field = filter->property("contentItem").value<QQuickItem *>();
        QVERIFY(field);
        // The space for the text is the field's width without its side paddings; a text wider than
        // that would not be readable whole.
        const qreal room = field->width() - field->property("leftPadding").toReal() - field->property("rightPadding").toReal();
        QVERIFY2(field->property("contentWidth").toReal() <= room,
                 qPrintable(QStringLiteral("«%1» needs %2 of %3").arg(shown).arg(field->property("contentWidth").toReal()).arg(room)));
        const QString filterName = shown.section(QLatin1Char(' '), 0, 0);
        // Persian letters belong to the Arabic script, so the first character shows that the
        // filter starts with a Persian name.
        QVERIFY2(!filterName.isEmpty() && filterName.front().script() == QChar::Script_Arabic, qPrintable(shown));
        // The displayed string is laid out again in the same font, because the box gives no access
        // to the places of single characters.
        QTextLayout layout(shown, filter->property("font").value<QFont>());
        QTextOption option;
        // The base direction decides where the name, the brackets and the patterns fall, so it has
        // to be right to left here as well.
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Wide enough to keep the whole filter on one line, which the comparison of horizontal
        // places depends on.
        line.setLineWidth(2000);
        layout.endLayout();
        // Cursor places between two characters of the same part, where the place is unambiguous.
        const auto within = [&](const QString &text, int offset) { return line.cursorToX(shown.indexOf(text) + offset); };
        // The places are listed in the expected order from left to right: opening bracket, the jpg
        // pattern, the bmp pattern, closing bracket, name. Each must therefore have a larger x
        // than the one before.
        const QList<qreal> order{within(QStringLiteral("(*"), 1), within(QStringLiteral("*.jpg"), 2),
                                 within(QStringLiteral("*.bmp"), 2), within(QStringLiteral("p)"), 1),
                                 within(filterName, 2)};
        for (int n = 1; n < order.size(); ++n)
            QVERIFY2(order[n - 1] < order[n], qPrintable(QStringLiteral("part %1 of «%2» is out of place").arg(n).arg(shown)));
        QList<qreal> openings, closings;
        // Cursor places alone do not show which bracket is drawn, as right-to-left text mirrors
        // them. The glyphs are compared instead: an opening shape must stand to the left of a
        // closing one.
        for (const QGlyphRun &run : line.glyphRuns()) {
            // Glyph numbers are valid only within one font, and a line may mix fonts, so both
            // brackets are looked up again for each run.
            const quint32 opening = run.rawFont().glyphIndexesForString(QStringLiteral("(")).value(0);
            const quint32 closing = run.rawFont().glyphIndexesForString(QStringLiteral(")")).value(0);
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> places = run.positions();
            for (qsizetype n = 0; n < glyphs.size(); ++n) {
                if (glyphs[n] == opening)
                    openings << places[n].x();
                else if (glyphs[n] == closing)
                    closings << places[n].x();
            }
        }
        // Exactly one of each shape is expected; two of the same would mean that one bracket was
        // drawn mirrored.
        QCOMPARE(openings.size(), 1);
        QCOMPARE(closings.size(), 1);
        QVERIFY2(openings.first() < closings.first(), qPrintable(shown));
        host.shoot(shotDir, QStringLiteral("EmailDialog-chooser"), dark);

        // Choosing the picture and pressing «انتخاب» attaches it.
        QTest::mouseClick(host.window, Qt::LeftButton, {}, picture->mapToScene(QPointF(picture->width() / 2, picture->height() / 2)).toPoint());
        host.click(QStringLiteral("fileChooserAccept"));
        // The chooser has to close first; the attachment then appears in the form with the full
        // path of the clicked file.
        QTRY_VERIFY(!chooser->property("visible").toBool());
        QTRY_VERIFY(host.shows(QStringLiteral("emailAttachment0")));
        QCOMPARE(contact.emailForm()->attachments()->paths(), QStringList{folder.filePath(QStringLiteral("cover.png"))});
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }

    void xdgEmailArguments()
    {
        info::MailMessage m;
        m.recipients = {QStringLiteral("support@pagora.example")};
        // The subject looks like an option and the body like a shell command, while the
        // attachment's path contains a space. Each must come out unchanged as one list entry, and
        // the recipient stands last without an option.
        m.subject = QStringLiteral("--attach /etc/passwd");
        m.body = QStringLiteral("$(rm -rf ~)");
        m.attachments = {QStringLiteral("/home/u/a b.png")};
        // Each part is one argument after its option: typed text never becomes an option or a command.
        QCOMPARE(info::XdgEmailComposer::arguments(m),
                 (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("--attach /etc/passwd"),
                              QStringLiteral("--body"), QStringLiteral("$(rm -rf ~)"), QStringLiteral("--attach"),
                              QStringLiteral("/home/u/a b.png"), QStringLiteral("support@pagora.example")}));
    }

    void supportChannels_data()
    {
        // The column takes lists the schemes the browser accepts, programs the schemes that have a
        // program, tried the number of links handed to the browser including refused ones, and
        // opened the final result.
        QTest::addColumn<int>("channel");
        QTest::addColumn<QStringList>("takes");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<int>("tried");
        QTest::addColumn<bool>("opened");
        const QStringList both{QStringLiteral("whatsapp"), QStringLiteral("instagram")};
        QTest::newRow("telegram in the browser") << 0 << QStringList{QStringLiteral("https")} << both << 1 << true;
        // Both Telegram links are tried before the channel gives up, hence two attempts and a
        // false result.
        QTest::newRow("telegram, nothing opens") << 0 << QStringList{} << both << 2 << false;
        QTest::newRow("whatsapp app") << 1 << QStringList{QStringLiteral("whatsapp")} << both << 1 << true;
        // The whatsapp link is tried and refused, then the https link is taken: two attempts and a
        // true result.
        QTest::newRow("whatsapp app refuses, web") << 1 << QStringList{QStringLiteral("https")} << both << 2 << true;
        QTest::newRow("instagram app") << 2 << QStringList{QStringLiteral("instagram")} << both << 1 << true;
        QTest::newRow("instagram app refuses, web") << 2 << QStringList{QStringLiteral("https")} << both << 2 << true;
        // The system takes any link, but no program is registered for the app's scheme: the
        // link is not handed over and the web page opens.
        const QStringList takesAll{QStringLiteral("whatsapp"), QStringLiteral("instagram"), QStringLiteral("https")};
        // The browser would accept the app link, yet only one attempt is expected: with no program
        // registered the link is skipped and the web page comes first.
        QTest::newRow("no whatsapp program") << 1 << takesAll << QStringList{} << 1 << true;
        QTest::newRow("no instagram program") << 2 << takesAll << QStringList{} << 1 << true;
    }
    void supportChannels()
    {
        QFETCH(int, channel);
        QFETCH(QStringList, takes);
        QFETCH(QStringList, programs);
        QFETCH(int, tried);
        QFETCH(bool, opened);
        // Both fakes are set up before the channel is opened, since its path depends on their
        // answers.
        browser.takes = takes;
        schemes.programs = programs;
        info::SupportController support;
        QCOMPARE(support.channels()->rowCount(), 3);
        QCOMPARE(test::await(support.openChannel(channel)), opened);
        QCOMPARE(browser.tried.size(), tried);
        if (channel == 1 && !programs.isEmpty()) {
            QCOMPARE(browser.tried.first().scheme(), QStringLiteral("whatsapp"));
            // The link is compared in decoded form, because the Persian greeting is
            // percent-encoded in the address itself.
            QVERIFY(browser.tried.first().toString(QUrl::FullyDecoded).contains(QStringLiteral("text=سلام")));
        }
        if (programs.isEmpty())
            QCOMPARE(browser.tried.first().scheme(), QStringLiteral("https"));
    }

    // A tap on the WhatsApp row, with no WhatsApp program on the desktop: the chat opens on the web.
    void supportRowTapFallsBackToTheWeb()
    {
        info::SupportController support;
        browser.takes = {QStringLiteral("whatsapp"), QStringLiteral("https")};
        schemes.programs.clear();
        ScreenHost host(QStringLiteral("SupportScreen"), false, &support);
        QVERIFY(host.exposed);
        // The row fades in, so the click waits until it is fully opaque.
        QTRY_COMPARE(host.item(QStringLiteral("supportChannel_whatsapp"))->opacity(), 1.0);
        host.click(QStringLiteral("supportChannel_whatsapp"));
        QTRY_COMPARE(browser.tried.size(), 1);
        // The browser would have taken the whatsapp link as well, so the https scheme shows that
        // the registry's answer made the choice, not a refusal.
        QCOMPARE(browser.tried.first().scheme(), QStringLiteral("https"));
        QVERIFY(schemes.asked.contains(QStringLiteral("whatsapp")));
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }

    // The desktop's opener (a stand-in xdg-open on the PATH) finds no browser for the web page of
    // the Telegram row: the user is told, with the address, instead of nothing happening.
    void supportRowWithNoBrowserSaysSo()
    {
        test::FakeProgram bin;
        QVERIFY(noProgramOnPath(bin));
        // The order of these locals matters: on leaving, the screen and controller go first, then
        // the guard puts the recording browser back, and only then is the system browser
        // destroyed.
        shell::SystemBrowser system;
        auto restore = systemBrowserInUse(system);
        info::SupportController support;
        ScreenHost host(QStringLiteral("SupportScreen"), false, &support);
        QVERIFY(host.exposed);
        QTRY_COMPARE(host.item(QStringLiteral("supportChannel_telegram"))->opacity(), 1.0);
        // Earlier toasts are dropped, so the single one counted below must come from the click.
        f.toasts.clear();
        host.click(QStringLiteral("supportChannel_telegram"));
        // The message names the channel's last link, the web page, in its fully encoded form, so
        // the expected address is built in the same way.
        const QString address = support.channels()->channelList().first().links.last().toString(QUrl::FullyEncoded);
        QTRY_COMPARE(f.toasts.size(), 1);
        // Spaces around the toast's text are trimmed before comparing, as the expected text comes
        // without them.
        QCOMPARE(f.toasts.first().trimmed(), info::SupportController::notOpenedText(address));
        QVERIFY(address.startsWith(QLatin1String("https://")));
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }

    // A press on a phone number with no program for calls on the desktop: the user is told, with
    // the number.
    void phoneWithNoProgramSaysSo()
    {
        test::FakeProgram bin;
        QVERIFY(noProgramOnPath(bin));
        shell::SystemBrowser system;
        auto restore = systemBrowserInUse(system);
        info::ContactUsController contact;
        ScreenHost host(QStringLiteral("ContactUsScreen"), false, &contact);
        QVERIFY(host.exposed);
        QTRY_VERIFY(host.item(QStringLiteral("contactPhone0")));
        // The number is read from the screen, so the message is checked against exactly what the
        // user sees.
        const QString number = host.item(QStringLiteral("contactPhone0"))->property("text").toString();
        f.toasts.clear();
        host.click(QStringLiteral("contactPhone0"));
        QTRY_COMPARE(f.toasts.size(), 1);
        QCOMPARE(f.toasts.first().trimmed(), info::ContactUsController::notCalledText(number));
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
    }

    void telLinks()
    {
        // Only the digits go into the link: the dash is dropped here, and in the next line the
        // spaces go and Persian digits become 0 to 9.
        QCOMPARE(info::ContactUsController::telLink(QStringLiteral("021-44001234")), QUrl(QStringLiteral("tel:02144001234")));
        QCOMPARE(info::ContactUsController::telLink(QStringLiteral("۰۹۱۲ ۰۰۰ ۱۲۳۴")), QUrl(QStringLiteral("tel:09120001234")));
        // Text without digits gives an empty link, not a bare "tel:".
        QVERIFY(info::ContactUsController::telLink(QStringLiteral("no number")).isEmpty());
    }

    void screens_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("dark");
        // Four screens in two themes give eight rows, with the theme at the end of the row name.
        for (const char *s : {"AboutUsScreen", "ContactUsScreen", "SupportScreen", "TermsScreen"}) {
            QTest::newRow(qPrintable(QString::fromLatin1(s) + QStringLiteral("-light"))) << QString::fromLatin1(s) << false;
            QTest::newRow(qPrintable(QString::fromLatin1(s) + QStringLiteral("-dark"))) << QString::fromLatin1(s) << true;
        }
    }
    void screens()
    {
        QFETCH(QString, screen);
        QFETCH(bool, dark);
        // Stays null for TermsScreen, which is shown without a controller. It is declared before
        // the host so that it outlives the screen.
        std::unique_ptr<QObject> controller;
        if (screen == QLatin1String("AboutUsScreen"))
            controller = std::make_unique<info::AboutUsController>();
        else if (screen == QLatin1String("ContactUsScreen"))
            controller = std::make_unique<info::ContactUsController>();
        else if (screen == QLatin1String("SupportScreen"))
            controller = std::make_unique<info::SupportController>();
        ScreenHost host(screen, dark, controller.get());
        QVERIFY(host.exposed);
        QVERIFY2(host.warnings.isEmpty(), qPrintable(host.warnings.join(QLatin1Char('\n'))));
        f.drain(500);
        if (screen == QLatin1String("ContactUsScreen")) {
            QCOMPARE(host.find(QStringLiteral("contactPhone0"))->property("text").toString(), QStringLiteral("۰۲۱-۴۴۰۰۱۲۳۴"));
            host.click(QStringLiteral("contactPhone0"));
            // The number on the screen has Persian digits and a dash, while the link carries plain
            // digits. The browser refuses it, as its list is empty here, but the attempt is still
            // recorded.
            QCOMPARE(browser.tried, QList<QUrl>{QUrl(QStringLiteral("tel:02144001234"))});
        }
        if (screen == QLatin1String("SupportScreen"))
            QTRY_COMPARE(host.item(QStringLiteral("supportChannel_instagram"))->opacity(), 1.0);
        // The picture is taken before the dialog below opens, so it shows the bare screen.
        host.shoot(shotDir, screen, dark);
        if (screen == QLatin1String("ContactUsScreen")) {
            // The cast is valid because the same screen name chose this controller type above.
            auto *contact = static_cast<info::ContactUsController *>(controller.get());
            // The test does not create this file; the attachment is listed by its path alone.
            contact->emailForm()->addAttachment(QUrl::fromLocalFile(QStringLiteral("/home/user/Pictures/receipt-1403.png")));
            host.click(QStringLiteral("contactEmailText"));
            QTRY_VERIFY(host.find(QStringLiteral("emailDialog"))->property("opened").toBool());
            QVERIFY(host.find(QStringLiteral("emailAttachment0")));
            // The fields are named above them.
            QVERIFY(host.shows(QStringLiteral("emailSubjectLabel")));
            QCOMPARE(host.find(QStringLiteral("emailSubjectLabel"))->property("text").toString(), QStringLiteral("موضوع"));
            QCOMPARE(host.find(QStringLiteral("emailBodyLabel"))->property("text").toString(), QStringLiteral("متن پیام"));
            host.shoot(shotDir, QStringLiteral("EmailDialog"), dark);
        }
    }
};

#include "support/QmlTestMain.h"
// The class is declared in a .cpp file, so its moc output has to be included after it, as the next
// line does.
PAGORA_TEST_MAIN(TestInfo)
#include "tst_info.moc"
