#pragma once

// A window that shows one feature screen the way the client does (Material, mirrored, the
// client's fonts and palette), handed its controller, for the screen tests.

#include "support/StillItem.h"
#include "support/VisibleItem.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace pagora::test {

class ScreenHost
{
public:
    // Light at 650 wide, dark at 651: both sides of the wider-screen switch. The palette follows
    // `themeSource.isDark` when given (the settings screen switches it), else `dark`.
    ScreenHost(const QString &screen, bool dark, QObject *controller, QObject *themeSource = nullptr,
               int width = -1, int height = 860)
    {
        // A width of 0 or less means the default for the theme.
        const QByteArray w = QByteArray::number(width > 0 ? width : (dark ? 651 : 650));
        // The screen is loaded in onCompleted, once the initial properties are set, so it has its
        // controller from creation on. The dark binding compares with === true, so a theme source
        // without isDark counts as light.
        const QByteArray qml = QByteArrayLiteral(
            "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Material\nimport Pagora.Ui\nimport Pagora.Features\n"
            "ApplicationWindow {\n"
            "  id: window\n"
            "  property QtObject hostController\n"
            "  property QtObject themeSource\n"
            "  property bool startDark\n"
            "  readonly property bool dark: themeSource ? themeSource.isDark === true : startDark\n"
            "  Binding { target: PgColors; property: \"isDark\"; value: window.dark }\n"
            "  visible: true; height: ") + QByteArray::number(height) + "; width: " + w + "\n"
            "  Material.theme: dark ? Material.Dark : Material.Light\n"
            "  Material.primary: \"#FF7C09\"; Material.accent: \"#FF7C09\"\n"
            "  Material.background: PgColors.backgroundColor\n"
            "  Material.foreground: dark ? \"#FFE8E1E6\" : \"#FF1D1B1E\"\n"
            "  color: PgColors.backgroundColor\n"
            "  font.family: \"IranSansNum\"\n"
            "  LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true\n"
            "  Loader { id: loader; objectName: \"screenLoader\"; anchors.fill: parent }\n"
            "  Component.onCompleted: loader.setSource(\"qrc:/qt/qml/Pagora/Features/" + screen.toUtf8()
            + ".qml\", hostController ? { controller: hostController } : {})\n}\n";
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Connected before loadData() so that errors from loading the window and the screen are
        // collected too.
        QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError> &list) {
            for (const QQmlError &e : list)
                warnings.append(e.toString());
        });
        engine.setInitialProperties({{QStringLiteral("hostController"), QVariant::fromValue(controller)},
                                     {QStringLiteral("themeSource"), QVariant::fromValue(themeSource)},
                                     {QStringLiteral("startDark"), dark}});
        engine.loadData(qml, QUrl(QStringLiteral("qrc:/screen_host/Host.qml")));
        // A failed load leaves window null and exposed false; the lookups by name then return
        // null.
        if (!engine.rootObjects().isEmpty())
            window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        if (window)
            exposed = QTest::qWaitForWindowExposed(window);
    }

    QObject *find(const QString &name) const { return window ? findIn(window->contentItem(), name) : nullptr; }
    // Null also when the object found is not a QQuickItem.
    QQuickItem *item(const QString &name) const { return qobject_cast<QQuickItem *>(find(name)); }

    // Looks through the visual tree as well: items a Repeater makes have no object parent.
    static QObject *findIn(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name)
            return item;
        // findChild() searches the object tree at all depths and also reaches objects that are not
        // items. If a name is used twice, the first match in this order wins.
        if (QObject *child = item->findChild<QObject *>(name))
            return child;
        for (QQuickItem *childItem : item->childItems()) {
            if (QObject *found = findIn(childItem, name))
                return found;
        }
        return nullptr;
    }

    // Whether the item and all its parents are visible.
    bool shows(const QString &name) const
    {
        QQuickItem *it = item(name);
        // isVisible() is already false when a parent is hidden; opacity() is the item's own value
        // alone.
        return it && it->isVisible() && it->opacity() > 0;
    }

    // Clicks the middle of the item, once it is shown and at rest inside the window (a sheet or
    // bar that slides in is pressed where it stops, as a user presses it).
    void click(const QString &name) const
    {
        // A screen may hold the control twice (in a view that is hidden now): the one shown.
        QQuickItem *it = findVisible(window->contentItem(), name);
        if (!it)
            it = item(name);
        QVERIFY2(it, qPrintable(name));
        QVERIFY2(waitUntilStill(window, it), qPrintable(name + QStringLiteral(" shown and at rest")));
        QTest::mouseClick(window, Qt::LeftButton, {}, sceneCentreOf(it).toPoint());
    }

    void shoot(const QString &dir, const QString &name, bool dark) const
    {
        // An empty dir turns the pictures off.
        if (dir.isEmpty())
            return;
        const QString file = QStringLiteral("%1/%2-%3.png").arg(dir, name, dark ? QStringLiteral("dark") : QStringLiteral("light"));
        // save() creates no folders, so dir has to exist.
        QVERIFY(window->grabWindow().save(file));
    }

    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    bool exposed = false;
    QStringList warnings;
};

} // namespace pagora::test
