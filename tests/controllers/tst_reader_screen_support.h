#pragma once

// A window like the client's showing the reader screen, shared by the reader screen tests.

#include "tst_reader_support.h"

#include "features/reader/ReaderController.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

namespace pagora::test {

// A window like the client's (mirrored, Material, the theme's colours) showing the reader.
class ReaderHost
{
public:
    ReaderHost(reader::ReaderController *reader, int width, bool dark, int height = 860)
    {
        const QByteArray qml = QByteArrayLiteral(
            "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Material\nimport Pagora.Ui\n"
            "ApplicationWindow {\n"
            "  id: host\n"
            "  required property QtObject reader\n"
            "  property bool dark: false\n"
            "  Binding { target: PgColors; property: \"isDark\"; value: host.dark }\n"
            "  visible: true\n"
            "  Material.theme: PgColors.isDark ? Material.Dark : Material.Light\n"
            "  Material.primary: \"#FF7C09\"; Material.accent: \"#FF7C09\"\n"
            "  Material.background: PgColors.backgroundColor\n"
            "  Material.foreground: PgColors.isDark ? \"#FFE8E1E6\" : \"#FF1D1B1E\"\n"
            "  color: PgColors.backgroundColor\n"
            "  font.family: \"IranSansNum\"\n"
            "  LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true\n"
            "  Loader {\n"
            "    objectName: \"screenLoader\"; anchors.fill: parent; focus: true\n"
            "    Component.onCompleted: setSource(\"qrc:/qt/qml/Pagora/Features/ReaderPage.qml\", {controller: host.reader})\n"
            "  }\n"
            "}\n");
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError> &list) {
            for (const QQmlError &e : list)
                warnings.append(e.toString());
        });
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/tst_reader_screen/Host.qml")));
        QObject *root = component.createWithInitialProperties({{QStringLiteral("reader"), QVariant::fromValue<QObject *>(reader)},
                                                               {QStringLiteral("width"), width},
                                                               {QStringLiteral("height"), height}});
        if (!root)
            warnings.append(component.errorString());
        window = qobject_cast<QQuickWindow *>(root);
        if (window) {
            setDark(dark);
            window->requestActivate();
            (void)QTest::qWaitForWindowExposed(window);
        }
    }
    ~ReaderHost() { delete window; }

    void setDark(bool dark)
    {
        if (window)
            window->setProperty("dark", dark);
    }

    // Looks through the visual tree as well: items a Repeater makes have no object parent.
    QQuickItem *find(const QString &name) const { return window ? findIn(window->contentItem(), name) : nullptr; }
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name)
            return item;
        if (auto *child = item->findChild<QQuickItem *>(name))
            return child;
        for (QQuickItem *childItem : item->childItems()) {
            if (QQuickItem *found = findIn(childItem, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem *page() const { return find(QStringLiteral("readerPage")); }

    QQmlEngine engine;
    QQuickWindow *window = nullptr;
    QStringList warnings;
};


} // namespace pagora::test
