// The shared widgets, loaded offscreen in both themes: names, texts and a few behaviours.
// With PAGORA_SHOT_DIR set, the gallery pages are also written there as PNGs (widths 650 and
// 651, light and dark) for a person to look at.
#include "shell/Timers.h"
#include "shell/ToastModel.h"
#include "shell/VirtualTimers.h"
#include "ui/cpp/CoverCache.h"
#include "ui/cpp/CoverGrid.h"
#include "ui/cpp/FileChooserTexts.h"
#include "ui/cpp/Fonts.h"
#include "support/MiniHttpServer.h"
#include "support/StillItem.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRawFont>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// Builds short pieces of QML into a window of their own, finds the resulting items by object name,
// and compares their texts, colours, sizes and reactions to clicks with fixed values. Host does
// the building and clicking; other tests call the C++ helpers or read the compiled-in assets
// directly. Fonts and the cache directory are process-wide, so initTestCase sets them up before
// any Host exists. Tests that depend on time put a virtual clock in place of the shared Timers
// instance and take it out again at the end. Functions ending in _data supply the rows for the
// test of the same name.
Q_IMPORT_QML_PLUGIN(Pagora_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Pagora_UiPlugin)

using pagora::shell::Timers;
using pagora::shell::VirtualTimers;

namespace {

// Used for the gallery pages in screenshots(), which are read from the source tree and not from
// compiled-in resources. An unset variable gives an empty string, so that test needs
// PAGORA_SOURCE_DIR as well as PAGORA_SHOT_DIR.
QString sourceDir()
{
    return qEnvironmentVariable("PAGORA_SOURCE_DIR");
}

// A window with the client's palette and mirroring around one piece of QML.
class Host
{
public:
    // The body is pasted in as children of the content item, so it may hold several items
    // separated by line breaks. The default 650 by 900 is relied on by tests that expect 325 as
    // half the width or 900 / 4 as a height.
    Host(const QByteArray &body, bool dark, int width = 650, int height = 900)
    {
        // The theme is assigned only when the window completes, so the body's items are created
        // under whatever theme PgColors held before. They show the wanted one because their
        // bindings follow the change.
        const QByteArray qml = QByteArrayLiteral(
            "import QtQuick\nimport QtQuick.Controls\nimport Pagora.Ui\nimport Pagora.Shell\n"
            "ApplicationWindow {\n"
            "  width: ") + QByteArray::number(width) + "; height: " + QByteArray::number(height)
            + "; visible: true\n"
              "  color: PgColors.backgroundColor\n"
              "  Component.onCompleted: PgColors.isDark = " + (dark ? "true" : "false") + "\n"
              "  Item { id: content; objectName: \"content\"; anchors.fill: parent\n"
              "    LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true\n"
            + body + "\n  }\n}\n";
        // Has to come before loadData, which resolves the Pagora imports while it runs.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The URL only names the data, as the base for relative addresses and in error messages;
        // the QML itself comes from memory.
        engine.loadData(qml, QUrl(QStringLiteral("qrc:/tst_widgets/Host.qml")));
        // QML that fails to load leaves no root object. The window then stays null, and tests see
        // that as a failed check on the window or on a found item.
        if (!engine.rootObjects().isEmpty())
            window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        // Tests grab the window or send clicks straight after building a Host, so the constructor
        // does not return until the window is exposed or the wait runs out.
        if (window)
            exposed = QTest::qWaitForWindowExposed(window);
    }

    // T filters as well as the name: an object with the right name but another type gives null.
    // With two objects of the same name either may come back, so tests that show a widget twice
    // search below a particular item instead.
    template<typename T = QObject>
    T *find(const QString &name) const
    {
        return window ? window->findChild<T *>(name) : nullptr;
    }

    // Clicks the centre of an item, as a user would.
    void click(QQuickItem *item) const
    {
        // A failed check here returns from click() only. The test is marked as failed but its
        // caller carries on, so the count it compares next is likely to fail too.
        QVERIFY2(pagora::test::waitUntilStill(window, item), qPrintable(item->objectName() + QStringLiteral(" shown and at rest")));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, pagora::test::sceneCentreOf(item).toPoint());
    }

    // The engine owns the root objects, so window is a borrowed pointer that is valid only while
    // this Host lives. Leaving a test's scope closes its window.
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    bool exposed = false;
};

// The object must not be null. A property that does not exist gives an invalid colour, which
// equals none of the expected ones, so a misspelt name fails the comparison.
QColor colorOf(QObject *object, const char *property)
{
    return object->property(property).value<QColor>();
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order they are
// declared, with initTestCase first. A new test has to be declared here to run at all.
class TestWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void widgetsHaveNames_data();
    void widgetsHaveNames();
    void customButtonDropsQuickSecondPress();
    void customButtonNewButtonForgetsLastPress();
    void customButtonLoadingTakesNoPress();
    void emptyListShowsTitle_data();
    void emptyListShowsTitle();
    void errorListShowsChild();
    void toastShowsText();
    void serviceTextsShowAsWritten();
    void directionIconsFollowTheLayout();
    void toastFollowsTheShellModel();
    void paletteFollowsTheme();
    void fileSizeInPersian_data();
    void fileSizeInPersian();
    void paletteFromHex_data();
    void paletteFromHex();
    void coverColumns_data();
    void coverColumns();
    void coverPathsStayUnderTheBase_data();
    void coverPathsStayUnderTheBase();
    void coverLoadsThroughProvider();
    void coverFailureShowsPlaceholder();
    void coverFetchedOnceShowsWithoutTheService();
    void fontsServeBothFamilies();
    void translationTablesHoldEveryKey();
    void animationsLoad_data();
    void animationsLoad();
    void screenshots();

private:
    // Shared by the whole run and deleted with the test object. Covers stored by one test can
    // still be there for a later one, so the cover tests use different file names: book.jpg,
    // none.jpg and offline.jpg.
    QTemporaryDir m_cache;
};

void TestWidgets::initTestCase()
{
    QVERIFY(m_cache.isValid());
    // Set before the first Host is built, so that code reading the variable from then on finds the
    // temporary directory.
    qputenv("PAGORA_CACHE_DIR", m_cache.path().toLocal8Bit());
    // The families are registered for the whole application, so once is enough;
    // fontsServeBothFamilies depends on this call too.
    QVERIFY(pagora::ui::installFonts());
}

void TestWidgets::widgetsHaveNames_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dark");
    // The name looked for is often that of a part inside the widget: a LabeledTextField called
    // "name" has to contain "nameField". Popups open themselves on completion so that their
    // contents get built. RatingPopUp is listed once for each of its four buttons, so a missing
    // one fails under its own row name.
    const QList<QPair<QByteArray, QString>> widgets = {
        {"CustomButton { text: \"ورود\" }", "customButton"},
        {"CancelButton {}", "cancelButton"},
        {"CustomBackButton { popsRoute: false }", "customBackButton"},
        {"EmptyList { anchors.fill: parent }", "emptyList"},
        {"ErrorList { anchors.fill: parent }", "errorList"},
        {"ListLoading { anchors.fill: parent }", "listLoading"},
        {"AppLoading {}", "appLoading"},
        {"ImageLoading {}", "imageLoading"},
        {"AppLoadingSearch {}", "appLoadingSearch"},
        {"LoadingBookWhite {}", "loadingBookWhite"},
        {"NetworkImage {}", "networkImage"},
        {"LabeledTextField { objectName: \"name\"; width: 300; label: \"نام\" }", "nameField"},
        {"CachImage { width: 100; height: 160 }", "cachImage"},
        {"Books { columns: 4 }", "booksTap"},
        {"Toast { text: \"x\"; shown: true }", "toastText"},
        {"CustomDialog { Component.onCompleted: open() }", "customDialogConfirm"},
        {"FileChooser { nameFilters: [\"a (*.png)\"]; Component.onCompleted: open() }", "fileChooserAccept"},
        {"RatingPopUp { Component.onCompleted: open() }", "ratingRate"},
        {"RatingPopUp { Component.onCompleted: open() }", "ratingLater"},
        {"RatingPopUp { Component.onCompleted: open() }", "ratingNever"},
        {"RatingPopUp { Component.onCompleted: open() }", "ratingClose"},
        {"Item { Component.onCompleted: PgDialogs.showUpdateDialog(this, \"t\", \"c\", "
         "[{text: \"a\"}, {text: \"b\", objectName: \"later\"}]) }",
         "updateDialog"},
    };
    for (const auto &[body, name] : widgets) {
        for (const bool dark : {false, true}) {
            // The 22 pairs become 44 rows, such as customButton-light and customButton-dark, and
            // any one of them can be run alone by that name.
            QTest::addRow("%s-%s", qPrintable(name), dark ? "dark" : "light") << body << name << dark;
        }
    }
}

void TestWidgets::widgetsHaveNames()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, name);
    QFETCH(bool, dark);
    Host host(body, dark);
    QVERIFY(host.window);
    // Retried instead of checked once, because a popup's contents may appear some time after the
    // window has loaded.
    QTRY_VERIFY(host.find(name));
    // Grabbing renders the scene, so a picture that is not null shows that the widget can be drawn
    // in this theme. It says nothing about how the widget looks.
    const QImage shot = host.window->grabWindow();
    QVERIFY(!shot.isNull());
}

void TestWidgets::customButtonDropsQuickSecondPress()
{
    // Virtual time stands still while click() waits in real time, so the 499 and 500 ms below are
    // exact even on a slow machine. The clock is declared before the Host and so outlives it.
    VirtualTimers clock;
    Timers::setInstance(&clock);
    Host host("CustomButton { id: b; objectName: \"b\"; text: \"ثبت\"; property int count: 0; "
              "onActivated: count++ }",
              false);
    auto *button = host.find<QQuickItem>(QStringLiteral("b"));
    QVERIFY(button);
    host.click(button);
    QCOMPARE(button->property("count").toInt(), 1);
    // The press at 499 ms is dropped and must not start a new waiting span. If it did, the press 1
    // ms later would be dropped as well and the count would stay at 1.
    clock.advance(499);
    host.click(button);
    QCOMPARE(button->property("count").toInt(), 1);
    clock.advance(1); // 500 ms after the press that was taken
    host.click(button);
    QCOMPARE(button->property("count").toInt(), 2);
    // The press taken at 500 ms starts the next span, so another one at the same virtual instant
    // is dropped and the count stays at 2.
    host.click(button);
    QCOMPARE(button->property("count").toInt(), 2);
    Timers::setInstance(nullptr);
}

void TestWidgets::customButtonNewButtonForgetsLastPress()
{
    VirtualTimers clock;
    Timers::setInstance(&clock);
    // The count is kept on the loader because it has to survive the button, which is destroyed and
    // built again halfway through.
    Host host("Loader { id: l; objectName: \"loader\"; property int count: 0\n"
              "  sourceComponent: Component { CustomButton { objectName: \"b\"; text: \"x\"; "
              "onActivated: l.count++ } } }",
              false);
    auto *loader = host.find<QQuickItem>(QStringLiteral("loader"));
    QVERIFY(loader);
    host.click(host.find<QQuickItem>(QStringLiteral("b")));
    QCOMPARE(loader->property("count").toInt(), 1);
    // Rebuild the button: the time of the last press goes with the old one.
    loader->setProperty("active", false);
    // The old button is gone before the new one is looked for (both answer to the name till then).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    loader->setProperty("active", true);
    QTRY_VERIFY(host.find<QQuickItem>(QStringLiteral("b")));
    // The clock has not moved since the first click. The old button would have dropped this press,
    // so a count of 2 shows that the time of the last press is held by each button and not shared.
    host.click(host.find<QQuickItem>(QStringLiteral("b")));
    QCOMPARE(loader->property("count").toInt(), 2);
    Timers::setInstance(nullptr);
}

void TestWidgets::customButtonLoadingTakesNoPress()
{
    VirtualTimers clock;
    Timers::setInstance(&clock);
    Host host("CustomButton { objectName: \"b\"; text: \"x\"; loading: true; property int count: 0; "
              "onActivated: count++ }",
              true);
    auto *button = host.find<QQuickItem>(QStringLiteral("b"));
    QVERIFY(button);
    // The click is a real mouse event at the button's centre, so a count of 0 means that the
    // button itself turned the press away while loading.
    host.click(button);
    QCOMPARE(button->property("count").toInt(), 0);
    // While loading, the button shows the white book, which is looked up by the object name of the
    // LoadingBookWhite widget.
    auto *book = host.find<QQuickItem>(QStringLiteral("loadingBookWhite"));
    QVERIFY(book);
    QVERIFY(book->isVisible());
    Timers::setInstance(nullptr);
}

void TestWidgets::emptyListShowsTitle_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    // No title is given here, so the text expected is the widget's own; the second row checks that
    // a given title replaces it.
    QTest::newRow("default") << QByteArray("EmptyList { anchors.fill: parent }")
                             << QStringLiteral("موردی یافت نشد");
    QTest::newRow("given") << QByteArray("EmptyList { anchors.fill: parent; title: \"سبد خالی است\" }")
                           << QStringLiteral("سبد خالی است");
}

// Each theme gets a fresh Host. Besides the text, the place of the picture is checked: its top has
// to lie at 225 or lower, a quarter of the way down the 900 high window.
void TestWidgets::emptyListShowsTitle()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    for (const bool dark : {false, true}) {
        Host host(body, dark);
        auto *title = host.find<QQuickItem>(QStringLiteral("emptyListTitle"));
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), expected);
        QVERIFY(title->isVisible());
        auto *picture = host.find<QQuickItem>(QStringLiteral("emptyListPicture"));
        QVERIFY(picture);
        QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
        QCOMPARE(picture->width(), 325.0); // half the window
        // The column places its items when the next frame is prepared, which under load can come
        // after the picture is ready.
        QTRY_VERIFY(picture->mapToScene(QPointF(0, 0)).y() >= 900 / 4.0);
    }
}

void TestWidgets::errorListShowsChild()
{
    // The message is an ordinary child written inside ErrorList, so the widget has to accept
    // children and place them itself. The position check, below 225 of 900, fails if the child is
    // merely left at the top.
    Host host("ErrorList { anchors.fill: parent; Text { objectName: \"msg\"; text: \"خطا\" } }", false);
    auto *message = host.find<QQuickItem>(QStringLiteral("msg"));
    QVERIFY(message);
    QCOMPARE(message->property("text").toString(), QStringLiteral("خطا"));
    QVERIFY(message->isVisible());
    QVERIFY(message->mapToScene(QPointF(0, 0)).y() > 900 / 4.0);
}

void TestWidgets::toastShowsText()
{
    // Giving text and shown directly drives the toast by its properties, without the shell's
    // model. The object name "t" replaces the toast's own name, while the parts inside keep
    // theirs.
    Host host("Toast { objectName: \"t\"; text: \"سلام\"; shown: false }", false);
    auto *toast = host.find<QQuickItem>(QStringLiteral("t"));
    QVERIFY(toast);
    QVERIFY(!toast->isVisible());
    toast->setProperty("shown", true);
    // The opacity is awaited because the toast does not have to be fully opaque at once. Hiding is
    // awaited in the same way further down.
    QTRY_COMPARE(toast->opacity(), 1.0);
    QVERIFY(toast->isVisible());
    QCOMPARE(host.find<QQuickItem>(QStringLiteral("toastText"))->property("text").toString(),
             QStringLiteral("سلام"));
    // No colour was given, so this is the toast's default.
    QCOMPARE(colorOf(host.find(QStringLiteral("toastBox")), "color"), QColor(0xFF, 0x7C, 0x09));
    toast->setProperty("shown", false);
    QTRY_VERIFY(!toast->isVisible());
}

// Texts from the service (the message of a 422, the version answer's message) are shown as
// written: markup stays literal and nothing they name is fetched.
void TestWidgets::serviceTextsShowAsWritten()
{
    // A local server that records what is asked of it. Both texts below point at its address, so
    // any picture fetched because of them leaves a trace in requests().
    pagora::test::MiniHttpServer probe;
    QVERIFY(probe.start());
    const QString text = QStringLiteral("<b>x</b><img src=\"%1/probe\">").arg(probe.baseUrl());
    const QString control = QStringLiteral("<img src=\"%1/control\">").arg(probe.baseUrl());
    // A compact JSON array is also a valid QML expression, so the quotes and tags arrive unchanged
    // without escaping by hand. Index 0 picks the text under test and index 1 the control.
    const QByteArray quoted = QJsonDocument(QJsonArray{text, control}).toJson(QJsonDocument::Compact);
    Host host("Toast { objectName: \"t\"; text: " + quoted + "[0]; shown: true }\n"
              "UpdateDialog { objectName: \"d\"; title: " + quoted + "[0]; content: " + quoted + "[0]\n"
              "  Component.onCompleted: open() }\n"
              // The probe's own check: the same kind of text shown as rich text does fetch.
              "Text { objectName: \"control\"; textFormat: Text.RichText; text: " + quoted + "[1] }",
              false);
    QVERIFY(host.window);
    QTRY_VERIFY(host.find(QStringLiteral("d"))->property("opened").toBool());
    host.window->grabWindow();
    // Waiting for the control's request comes first. Without it, an empty list could just mean
    // that nothing had been laid out yet, and the check at the end would prove nothing.
    QTRY_VERIFY(!probe.requests().isEmpty());
    for (const char *name : {"toastText", "updateDialogTitle", "updateDialogContent"}) {
        auto *label = host.find<QQuickItem>(QString::fromLatin1(name));
        QVERIFY2(label, name);
        QCOMPARE(label->property("text").toString(), text);
        QCOMPARE(label->property("textFormat").toInt(), 0); // Text.PlainText: the tags show as typed
    }
    // Only the control may have fetched its picture; a request for /probe would mean that one of
    // the three labels had treated its text as markup.
    for (const auto &request : probe.requests())
        QCOMPARE(request.target, QByteArray("/control"));
}

// Icons that point follow the reading direction: back points right (and sits on the right) in
// the right-to-left client.
void TestWidgets::directionIconsFollowTheLayout()
{
    Host host("CancelButton { }\nCustomBackButton { popsRoute: false }", false, 650);
    for (const char *name : {"cancelButton", "customBackButton"}) {
        auto *button = host.find<QQuickItem>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        // The icon is a gadget of the controls: its source read through its meta-object.
        const QVariant icon = button->property("icon");
        const QMetaObject *meta = icon.metaType().metaObject();
        QVERIFY(meta);
        // readOnGadget reads straight from the memory held by the variant, so icon has to stay
        // alive until the value has been converted.
        const QUrl source = meta->property(meta->indexOfProperty("source")).readOnGadget(icon.constData()).toUrl();
        QVERIFY2(source.toString().endsWith(QStringLiteral("arrow_forward.svg")), qPrintable(source.toString()));
        // The left edge itself has to be past 325, the middle of the window, so the whole button
        // lies in the right half.
        QVERIFY2(button->x() > 650 / 2, name);
    }
}

void TestWidgets::toastFollowsTheShellModel()
{
    VirtualTimers clock;
    Timers::setInstance(&clock);
    // With neither text nor shown given, the toast takes both from the shell's ToastModel.
    Host host("Toast {}", true);
    auto *toast = host.find<QQuickItem>(QStringLiteral("toast"));
    QVERIFY(toast);
    auto *model = pagora::shell::ToastModel::instance();
    QVERIFY(model->show(QStringLiteral("پیام اول")));
    QVERIFY(!model->show(QStringLiteral("پیام دوم"))); // one at a time: dropped
    QTRY_COMPARE(toast->opacity(), 1.0);
    QCOMPARE(host.find<QQuickItem>(QStringLiteral("toastText"))->property("text").toString(),
             QStringLiteral("پیام اول"));
    QCOMPARE(colorOf(host.find(QStringLiteral("toastBox")), "color"), QColor(0xFF, 0x7C, 0x09));
    // Advancing the virtual clock by 2500 ms ends the first message. The model then accepts a new
    // one, this time with a colour that overrides the default.
    clock.advance(2500);
    QTRY_VERIFY(!toast->isVisible());
    QVERIFY(model->show(QStringLiteral("پیام سوم"), QColor(Qt::red)));
    QTRY_COMPARE(colorOf(host.find(QStringLiteral("toastBox")), "color"), QColor(Qt::red));
    // Lets the third message run out as well. The model is a shared instance and would otherwise
    // still be showing it when the clock goes away.
    clock.advance(2500);
    Timers::setInstance(nullptr);
}

void TestWidgets::paletteFollowsTheme()
{
    // The probe binds plain properties to the palette, so the same object can be read before and
    // after the theme changes. It shows that existing items are updated, not only ones created
    // later.
    Host host("QtObject { id: probe; objectName: \"probe\"\n"
              "  property color whitePrimary: PgColors.white_primary_Color\n"
              "  property color lightRev: PgColors.primaryColorLightRev(0.7)\n"
              "  property color greyN: PgColors.greyN_color(800, 100)\n"
              "  property color nav: PgColors.bottomNavColor\n"
              "  property color ink: PgColors.textOnBackgroundColor\n"
              "  property color surfaceInk: PgColors.textOnSurfaceColor }",
              false);
    QObject *probe = host.find(QStringLiteral("probe"));
    QVERIFY(probe);
    QCOMPARE(colorOf(probe, "whitePrimary"), QColor(0xFF, 0x7C, 0x09));
    // In the light theme the result is opaque black and the 0.7 has no effect; in the dark theme
    // it becomes the opacity of white.
    QCOMPARE(colorOf(probe, "lightRev"), QColor(0, 0, 0));
    QCOMPARE(colorOf(probe, "greyN"), QColor(0xF5, 0xF5, 0xF5));
    QCOMPARE(colorOf(probe, "nav"), QColor(Qt::white));
    QCOMPARE(colorOf(probe, "ink"), QColor(0x1D, 0x1B, 0x1E));
    QCOMPARE(colorOf(probe, "surfaceInk"), QColor(0x1D, 0x1B, 0x1E));
    // Made with the Host's own engine so that it changes the same PgColors the probe is bound to.
    // A separate engine could have its own instance.
    QQmlComponent setter(&host.engine);
    setter.setData("import QtQuick\nimport Pagora.Ui\nQtObject { Component.onCompleted: PgColors.isDark = true }",
                   QUrl());
    std::unique_ptr<QObject> done(setter.create());
    QVERIFY(done);
    QCOMPARE(colorOf(probe, "whitePrimary"), QColor(Qt::white));
    // 0.7 of 255 is 178.5, rounded to 179. The comparison goes through rgba(), which has 8 bits a
    // channel, because QColor itself keeps finer values and would not be equal.
    QCOMPARE(colorOf(probe, "lightRev").rgba(), qRgba(255, 255, 255, 179));
    QCOMPARE(colorOf(probe, "greyN"), QColor(0x42, 0x42, 0x42));
    QCOMPARE(colorOf(probe, "nav"), QColor(0x42, 0x42, 0x42));
    // What is drawn on the dark background is light (icons and labels of the reader's toolbar).
    QCOMPARE(colorOf(probe, "ink"), QColor(0xE8, 0xE1, 0xE6));
    QCOMPARE(colorOf(probe, "surfaceInk"), QColor(0xE8, 0xE1, 0xE6));
}

void TestWidgets::fileSizeInPersian_data()
{
    // Sizes are passed as double, so the 5 gigabyte row, 5368709120 bytes, does not overflow a
    // 32-bit integer.
    QTest::addColumn<double>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << 0.0 << QStringLiteral("۰ بایت");
    QTest::newRow("bytes") << 1023.0 << QStringLiteral("۱۰۲۳ بایت");
    QTest::newRow("one kilobyte") << 1024.0 << QStringLiteral("۱ کیلوبایت");
    QTest::newRow("a half") << 1536.0 << QStringLiteral("۱٫۵ کیلوبایت");
    // 1048570 / 1024 is about 1023.99, which rounds to 1024 at one decimal. The text therefore has
    // to move up to the next unit instead of reading 1024 kilobytes.
    QTest::newRow("rounds up a unit") << 1048570.0 << QStringLiteral("۱ مگابایت");
    QTest::newRow("megabytes") << 3.3 * 1024 * 1024 << QStringLiteral("۳٫۳ مگابایت");
    QTest::newRow("gigabytes") << 5.0 * 1024 * 1024 * 1024 << QStringLiteral("۵ گیگابایت");
}

void TestWidgets::fileSizeInPersian()
{
    QFETCH(double, bytes);
    QFETCH(QString, text);
    QCOMPARE(pagora::ui::FileChooserTexts::sizeText(bytes), text);
}

void TestWidgets::paletteFromHex_data()
{
    // Six digits get full opacity, with or without the hash and in either case. With eight digits
    // the first two are the alpha, so #80FF7C09 keeps 0x80.
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("argb");
    QTest::newRow("hash six") << QStringLiteral("#FF7C09") << 0xFFFF7C09u;
    QTest::newRow("six") << QStringLiteral("ffbb80") << 0xFFFFBB80u;
    QTest::newRow("eight keeps alpha") << QStringLiteral("#80FF7C09") << 0x80FF7C09u;
}

void TestWidgets::paletteFromHex()
{
    QFETCH(QString, text);
    QFETCH(quint32, argb);
    // The text starts out empty and is set later, so fromHex first runs on an empty string and the
    // binding must still work when the real value comes in.
    Host host("QtObject { objectName: \"probe\"; property string text: \"\"\n"
              "  property color value: PgColors.fromHex(text)\n"
              "  property var swatch: PgColors.createMaterialColor(value) }",
              false);
    QObject *probe = host.find(QStringLiteral("probe"));
    QVERIFY(probe);
    probe->setProperty("text", text);
    QCOMPARE(colorOf(probe, "value").rgba(), argb);
    const QVariantMap swatch = probe->property("swatch").toMap();
    // The colour itself is one of the 11 entries, under the key "value", next to the numbered
    // shades.
    QCOMPARE(swatch.size(), 11);
    QVERIFY(swatch.contains(QStringLiteral("50")));
    QVERIFY(swatch.contains(QStringLiteral("900")));
    QCOMPARE(swatch.value(QStringLiteral("value")).value<QColor>().rgba(), argb);
}

void TestWidgets::coverColumns_data()
{
    // The widths come in pairs on either side of a limit, and the limit itself belongs to the
    // smaller count: 1400 gives 6 columns and 1401 gives 7. Moving a limit by one breaks a row.
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("1401") << 1401.0 << 7;
    QTest::newRow("1400") << 1400.0 << 6;
    QTest::newRow("1201") << 1201.0 << 6;
    QTest::newRow("1200") << 1200.0 << 5;
    QTest::newRow("961") << 961.0 << 5;
    QTest::newRow("960") << 960.0 << 4;
    QTest::newRow("651") << 651.0 << 4;
    QTest::newRow("650") << 650.0 << 3;
    QTest::newRow("551") << 551.0 << 3;
    QTest::newRow("550") << 550.0 << 2;
    QTest::newRow("300") << 300.0 << 2;
}

void TestWidgets::coverColumns()
{
    QFETCH(double, width);
    QFETCH(int, columns);
    // The rule is checked twice, here by the C++ function and below through AppConfig in QML, so
    // the two cannot drift apart.
    QCOMPARE(pagora::ui::coverColumns(width), columns);
    // The tile: the width shared by the columns, 8/5 as high.
    Host host("Books { objectName: \"tile\"; availableWidth: " + QByteArray::number(width)
                  + "; columns: AppConfig.coverColumns(availableWidth) }",
              false);
    auto *tile = host.find<QQuickItem>(QStringLiteral("tile"));
    QVERIFY(tile);
    QCOMPARE(tile->implicitWidth(), width / columns);
    // A width of 1200 has 5 columns, so the tile is 240 wide and 384 high.
    QCOMPARE(tile->implicitHeight(), width / columns * 8 / 5);
}

void TestWidgets::coverPathsStayUnderTheBase_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // Written without the closing slash that the test passes to resolve(), so the expected
    // addresses also check that exactly one slash joins base and path.
    const QString base = QStringLiteral("http://127.0.0.1:9000/storage");
    QTest::newRow("plain") << QStringLiteral("covers/a.jpg") << base + QStringLiteral("/covers/a.jpg");
    QTest::newRow("leading slash") << QStringLiteral("/covers/a.jpg") << base + QStringLiteral("/covers/a.jpg");
    // An empty expected text stands for an invalid QUrl. Paths with dot segments, a host, a query
    // or a backslash are refused outright and not tidied into something usable.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("parent") << QStringLiteral("covers/../../etc/passwd") << QString();
    QTest::newRow("dot") << QStringLiteral("./a.jpg") << QString();
    QTest::newRow("other host") << QStringLiteral("https://elsewhere.example/a.jpg") << QString();
    QTest::newRow("query") << QStringLiteral("a.jpg?x=1") << QString();
    QTest::newRow("backslash") << QStringLiteral("..\\a.jpg") << QString();
}

void TestWidgets::coverPathsStayUnderTheBase()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const QUrl url = pagora::ui::CoverCache::resolve(QStringLiteral("http://127.0.0.1:9000/storage/"), path);
    QCOMPARE(url.toString(), expected);
}

void TestWidgets::coverLoadsThroughProvider()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Saving does not create directories, so the folder has to exist before the picture is
    // written.
    QDir(dir.path()).mkpath(QStringLiteral("covers"));
    QImage cover(300, 480, QImage::Format_RGB32);
    cover.fill(QColor(0x33, 0x66, 0x99));
    QVERIFY(cover.save(dir.filePath(QStringLiteral("covers/book.jpg"))));
    // The base is set only on completion, when the path is already bound, so the cover has to pick
    // up a base that arrives late. A file address keeps the network out of this test.
    Host host("CachImage { objectName: \"c\"; width: 100; height: 160; path: \"covers/book.jpg\"\n"
              "  Component.onCompleted: CoverCache.imageBase = \""
                  + QUrl::fromLocalFile(dir.path()).toString().toUtf8() + "\" }",
              false);
    auto *image = host.find<QQuickItem>(QStringLiteral("cachImageCover"));
    QVERIFY(image);
    // The address shows that the picture is requested through the image provider and not loaded
    // from the file directly.
    QVERIFY(image->property("source").toUrl().toString().startsWith(QStringLiteral("image://pgcover/")));
    QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
    // Decoded at the drawn size, not at the file's size.
    const QSize decoded = image->property("sourceSize").toSize();
    QVERIFY(decoded.width() <= 300);
    QVERIFY(!host.find<QQuickItem>(QStringLiteral("cachImageFallback"))->isVisible());
}

void TestWidgets::coverFailureShowsPlaceholder()
{
    // Two ways to have no cover: a path whose file does not exist, which fails after an attempt to
    // load, and an empty path.
    Host host("Column { CachImage { objectName: \"missing\"; width: 100; height: 160; "
              "path: \"covers/none.jpg\"; Component.onCompleted: CoverCache.imageBase = \"file:///nonexistent-pagora\" }\n"
              "CachImage { objectName: \"nopath\"; width: 100; height: 160; path: \"\" } }",
              true);
    auto *missing = host.find<QQuickItem>(QStringLiteral("missing"));
    QVERIFY(missing);
    QTRY_VERIFY(missing->property("failed").toBool());
    // Both widgets contain a part of this name, so the search starts at the widget and not at the
    // window.
    auto *fallback = missing->findChild<QQuickItem *>(QStringLiteral("cachImageFallback"));
    QVERIFY(fallback && fallback->isVisible());
    QCOMPARE(fallback->width(), 100.0);
    QCOMPARE(fallback->opacity(), 0.3);
    auto *nopath = host.find<QQuickItem>(QStringLiteral("nopath"));
    auto *small = nopath->findChild<QQuickItem *>(QStringLiteral("cachImageFallback"));
    QVERIFY(small && small->isVisible());
    // Without a path the placeholder is 90 by 150 in a 100 by 160 tile, 10 less each way; after a
    // failed load it takes the full width of 100.
    QCOMPARE(small->width(), 90.0);
    QCOMPARE(small->height(), 150.0);
}

void TestWidgets::coverFetchedOnceShowsWithoutTheService()
{
    QImage picture(120, 190, QImage::Format_RGB32);
    picture.fill(QColor(0x99, 0x33, 0x66));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(picture.save(&buffer, "JPEG"));
    pagora::test::MiniHttpServer service;
    QVERIFY(service.start());
    // Answered as the store answers a cover: the bytes, with no word on caching.
    service.respondWith(200, jpeg, "image/jpeg");
    // Another size the second time: the picture is then asked of the cover loader again rather
    // than taken from the engine's memory of pictures already shown.
    const auto body = [&service](int width) {
        return "CachImage { objectName: \"c\"; width: " + QByteArray::number(width)
            + "; height: 160; path: \"covers/offline.jpg\"\n  Component.onCompleted: CoverCache.imageBase = \""
            + service.baseUrl().toUtf8() + "\" }";
    };
    {
        // The inner block ends this Host and its engine before the service goes away, so the
        // second one starts with nothing held in memory by the first.
        Host online(body(100), false);
        auto *image = online.find<QQuickItem>(QStringLiteral("cachImageCover"));
        QVERIFY(image);
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
    }
    // One request for one cover: the answer was taken the first time and not asked for again.
    QCOMPARE(service.requests().size(), 1);
    // The next start, with the service gone: the cover fetched before shows from the disk.
    service.goAway();
    Host offline(body(90), false);
    auto *image = offline.find<QQuickItem>(QStringLiteral("cachImageCover"));
    QVERIFY(image);
    // A failed load ends this wait too, so a cover missing from the disk is reported by the next
    // line at once and not after the full timeout.
    QTRY_VERIFY(image->property("status").toInt() != 2); // not Image.Loading
    QCOMPARE(image->property("status").toInt(), 1);
    QVERIFY(!offline.find<QQuickItem>(QStringLiteral("cachImageFallback"))->isVisible());
}

void TestWidgets::fontsServeBothFamilies()
{
    for (const QString &family : {QStringLiteral("IranSans"), QStringLiteral("IranSansNum")}) {
        const QFont font(family, 14);
        // A raw font is one physical font without the fallbacks used for normal text, so letters
        // borrowed from some other font cannot make these checks pass.
        const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Arabic);
        QVERIFY2(raw.isValid(), qPrintable(family));
        QVERIFY(raw.supportsCharacter(QChar(0x0627))); // alef
        const auto zero = raw.glyphIndexesForString(QStringLiteral("0"));
        // Comparing glyph numbers tells which shape is drawn: if "0" and U+06F0 give the same
        // glyph, the ASCII digit looks Persian.
        const auto persianZero = raw.glyphIndexesForString(QString(QChar(0x06F0)));
        QCOMPARE(zero.size(), 1);
        // "IranSansNum" draws ASCII digits as Persian digits; "IranSans" keeps them Latin.
        if (family == QLatin1String("IranSansNum"))
            QCOMPARE(zero, persianZero);
        else
            QVERIFY(zero != persianZero);
    }
}

void TestWidgets::translationTablesHoldEveryKey()
{
    // The pieces are joined into one string and then split at spaces, so each piece but the last
    // must end in a space. Without it, two keys would fuse into one that no table holds.
    const QStringList keys = QStringLiteral(
        "AboutBook AboutUs Address AuthorOtherBooks Basket Bookmarks BooksInformation Change_Language "
        "City Clear Code ContactUs ContactUsText1 ContactUsText2.1 ContactUsText2.2 ContactUsText2.3 "
        "ContactUsText3 ContactUsText4 ContactUsText5 ContactUsText6 Continue Day Degree DeleteBookCach "
        "DenyText DiscountCoupon EditProfile Email ErrorProgress ErrorProgressCatch Exit Field FirstName "
        "ForgotPassword FullName Language_Settings LastName Login LoginWithApple LoginWithGoogle Logout "
        "LogoutText NewPassword NotLoginLib Notification_Settings OrderTracking Password Pay Phone PostCode "
        "Profile RatingReview ReFactor Received_Emails Received_Notification Register ResendCode Save "
        "Search Search_Not_Found Send Settings ShoAr SimilarBooks Submit SuccessProgress Support "
        "SupportText1 SupportText2 Terms Total TransportCost University Welcome unitBig 0 1 2 3 4 5 6 7 8 9")
                                 .split(QLatin1Char(' '));
    for (const QString &code : {QStringLiteral("fa"), QStringLiteral("en")}) {
        QFile file(QStringLiteral(":/assets/languages/%1.json").arg(code));
        QVERIFY2(file.open(QIODevice::ReadOnly), "tables are compiled in under :/assets");
        QJsonParseError error;
        const QJsonObject table = QJsonDocument::fromJson(file.readAll(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        for (const QString &key : keys) {
            QVERIFY2(table.contains(key), qPrintable(code + QLatin1Char(':') + key));
            const QJsonValue value = table.value(key);
            // A string must not be empty, while an array is accepted whatever its length. Keys in
            // the table that are not listed here go unnoticed.
            QVERIFY2(value.isString() ? !value.toString().isEmpty() : value.isArray(), qPrintable(key));
        }
        QVERIFY(table.value(QStringLiteral("ErrorProgress")).isArray());
        QVERIFY(table.value(QStringLiteral("ErrorProgressCatch")).isArray());
        for (int digit = 0; digit < 10; ++digit) {
            // The Persian digits are consecutive from U+06F0, so 7 becomes U+06F7 in the fa table
            // and stays "7" in the en table.
            const QString expected = code == QLatin1String("fa") ? QString(QChar(0x06F0 + digit))
                                                                 : QString::number(digit);
            QCOMPARE(table.value(QString::number(digit)).toString(), expected);
        }
    }
}

void TestWidgets::animationsLoad_data()
{
    QTest::addColumn<QString>("asset");
    for (const char *name : {"intro/book.json", "intro/vitrine.json", "intro/library.json",
                             "intro/profile.json", "login.json", "register.json",
                             "forgot_password.json", "otp.json", "search_not_found.json"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void TestWidgets::animationsLoad()
{
    QFETCH(QString, asset);
    QFile file(QStringLiteral(":/assets/images/") + asset);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject doc = QJsonDocument::fromJson(file.readAll()).object();
    QVERIFY(doc.value(QStringLiteral("layers")).toArray().size() > 0);
    // In a Lottie file ip and op are the first and last frame, so the animation must have some
    // length. If both are missing they read as 0 and the check fails.
    QVERIFY(doc.value(QStringLiteral("op")).toDouble() > doc.value(QStringLiteral("ip")).toDouble());
    // The empty Host only supplies an engine with the import path set; the animation is created
    // beside its window, not in it.
    Host host("Item {}", false);
    QQmlComponent component(&host.engine);
    component.setData("import QtQuick\nimport Qt.labs.lottieqt\nLottieAnimation { source: \"qrc:/assets/images/"
                          + asset.toUtf8() + "\"; autoPlay: true }",
                      QUrl());
    // The caller owns what create() returns. Declared after the Host, the animation is destroyed
    // before the engine it belongs to.
    std::unique_ptr<QObject> animation(component.create());
    QVERIFY2(animation, qPrintable(component.errorString()));
    QTRY_COMPARE(animation->property("status").toInt(), 2); // LottieAnimation.Ready
}

void TestWidgets::screenshots()
{
    const QString out = qEnvironmentVariable("PAGORA_SHOT_DIR");
    if (out.isEmpty())
        QSKIP("set PAGORA_SHOT_DIR to write the gallery screenshots");
    QDir().mkpath(out);
    const QString gallery = sourceDir() + QStringLiteral("/tests/ui/gallery/");
    for (const QString &page : {QStringLiteral("Gallery"), QStringLiteral("GalleryEmpty"),
                               QStringLiteral("GalleryError"), QStringLiteral("GalleryDialogs"),
                               QStringLiteral("GalleryRating"), QStringLiteral("GalleryUpdate")}) {
        // The two widths lie on either side of a column limit, 3 columns at 650 and 4 at 651. With
        // six pages and two themes that makes 24 pictures.
        for (const int width : {650, 651}) {
            for (const bool dark : {false, true}) {
                const QUrl url = QUrl::fromLocalFile(gallery + page + QStringLiteral(".qml"));
                Host host("Loader { anchors.fill: parent; source: \"" + url.toString().toUtf8() + "\" }",
                          dark, width, 900);
                QVERIFY(host.window);
                // Real time for the page to load and settle, since the loader gives this test no
                // item to wait for.
                QTest::qWait(300);
                // Gives names such as gallery-650-light.png, so a later run into the same folder
                // replaces the pictures of the one before.
                const QString name = QStringLiteral("%1/%2-%3-%4.png")
                                         .arg(out, page.toLower())
                                         .arg(width)
                                         .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
                QVERIFY(host.window->grabWindow().save(name));
            }
        }
    }
}

#include "support/QmlTestMain.h"
// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
PAGORA_TEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
