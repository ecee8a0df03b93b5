/*
 * Shows the reader page in a real window and turns words of the page into window points that mouse
 * events can hit. A book is first opened and awaited in virtual time, then a host window is built
 * around its controller, which the host uses but does not delete. The word helpers take both: word
 * data comes from the controller's layout, and the pagePointer item found in the host maps it to
 * the window. They need a host whose page has loaded, and the points they give are what drag
 * expects.
 */
#pragma once

// A window like the client's showing the reader screen, shared by the reader screen tests.

#include "tst_reader_support.h"
#include "reader_word_place.h"

#include "features/reader/view/PaperController.h"
#include "features/reader/ReaderController.h"
#include "features/reader/opening/ReaderOpening.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/view/ReaderView.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QLineF>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

namespace pagora::test {

// A window like the client's (mirrored, Material, the theme's colours) showing the reader.
class ReaderHost
{
public:
    ReaderHost(reader::ReaderController *reader, int width, bool dark, int height = 860)
    {
        // The Loader passes the controller along with the page's source, so the page has it from
        // creation. Mirroring is inherited by the children, so points must be mapped through the
        // items and not computed from the left edge.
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
        // Connected before the component is made, so warnings raised while the page loads are kept
        // too. The handler holds this, so a host must stay where it was built.
        QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError> &list) {
            for (const QQmlError &e : list)
                warnings.append(e.toString());
        });
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/tst_reader_screen/Host.qml")));
        // The required reader property has to be given at creation, or the root is not created.
        // Width and height go in with it, so the Loader's completion handler runs in a window that
        // already has its size.
        QObject *root = component.createWithInitialProperties({{QStringLiteral("reader"), QVariant::fromValue<QObject *>(reader)},
                                                               {QStringLiteral("width"), width},
                                                               {QStringLiteral("height"), height}});
        // On failure the window stays null and the reason is in warnings; find() then returns null
        // and setDark() does nothing.
        if (!root)
            warnings.append(component.errorString());
        window = qobject_cast<QQuickWindow *>(root);
        if (window) {
            setDark(dark);
            window->requestActivate();
            (void)QTest::qWaitForWindowExposed(window);
        }
    }
    // The body runs before the members are destroyed, so the window and its QML objects go while
    // their engine still exists.
    ~ReaderHost() { delete window; }

    void setDark(bool dark)
    {
        if (window)
            window->setProperty("dark", dark);
    }

    // Looks through the visual tree as well: items a Repeater makes have no object parent.
    QQuickItem *find(const QString &name) const { return window ? findIn(window->contentItem(), name) : nullptr; }
    // Depth first: the item itself, then its object descendants, then the same for each visual
    // child. When several items share a name, the first one met is returned.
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

// Opens a book and waits until its first page is drawn and laid out; null when it never is.
inline reader::ReaderController *openReadyBook(ReaderFixture &f, const QJsonObject &book)
{
    reader::ReaderController *reader = f.openBook(book);
    // The 20000 is virtual milliseconds. The page index and its paper controller are read again on
    // every poll, because the controller may not exist yet at first.
    const bool ready = f.waitFor([reader] {
        if (reader->opening()->state() != QLatin1String("success"))
            return false;
        reader::PaperController *paper = reader->getPaperController(reader->pageIndex());
        return paper && paper->imageStatus() == QLatin1String("done") && !paper->imageBytes().isEmpty()
            && reader->layout()->isLaidOut(reader->pageIndex());
    }, 20000);
    return ready ? reader : nullptr;
}

// The window point at the middle of a laid-out word of the current page, through the
// view's zoom, pan and page placement.
inline QPoint windowPointOfWord(reader::ReaderController *reader, ReaderHost &host, const QVariantMap &word)
{
    // The helper's point is in pagePointer's own coordinates; mapping to the scene adds the item's
    // place in the window, which is what QTest mouse calls use.
    QQuickItem *pointer = host.find(QStringLiteral("pagePointer"));
    return pointer->mapToScene(pointerPointOfWord(reader, word)).toPoint();
}

// Three words in reading order on one line, the first as near the middle of the view as can be.
inline QList<QVariantMap> threeWordsNearMiddle(reader::ReaderController *reader, ReaderHost &host)
{
    const QVariantList words = reader->layout()->wordsByPage(reader->pageIndex());
    // Neighbours are found by id, so the order of the layout's list does not matter.
    QHash<int, QVariantMap> byId;
    for (const QVariant &v : words)
        byId.insert(v.toMap().value(QStringLiteral("id")).toInt(), v.toMap());
    QQuickItem *pointer = host.find(QStringLiteral("pagePointer"));
    const QPointF middle = pointer->mapToScene(QPointF(pointer->width() / 2, pointer->height() / 2));
    QList<QVariantMap> best;
    double bestDistance = 1e18;
    for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
        const QVariantMap a = it.value();
        // An id that is not on the page gives an empty map. With ids 0 to 9, starts 8 and 9 drop
        // out for lack of a third word.
        const QVariantMap b = byId.value(it.key() + 1);
        const QVariantMap c = byId.value(it.key() + 2);
        if (b.isEmpty() || c.isEmpty() || a.value(QStringLiteral("line")) != b.value(QStringLiteral("line"))
            || a.value(QStringLiteral("line")) != c.value(QStringLiteral("line")))
            continue;
        if (a.value(QStringLiteral("width")).toDouble() < 6 || b.value(QStringLiteral("width")).toDouble() < 6
            || c.value(QStringLiteral("width")).toDouble() < 6)
            continue;
        // Only the outer two words are tested against the view; the middle one shares their line.
        const QPointF pa = windowPointOfWord(reader, host, a);
        const QPointF pc = windowPointOfWord(reader, host, c);
        // The margin of 10 keeps points off the edges: a 400 by 800 area at the origin leaves x
        // from 10 to 390 and y from 10 to 790.
        const QRectF inside = pointer->mapRectToScene(QRectF(0, 0, pointer->width(), pointer->height())).adjusted(10, 10, -10, -10);
        if (!inside.contains(pa) || !inside.contains(pc))
            continue;
        const double d = QLineF(pa, middle).length();
        if (d < bestDistance) {
            bestDistance = d;
            best = {a, b, c};
        }
    }
    // Empty when no three words qualify, so callers must check before indexing.
    return best;
}

// Presses, moves in eight equal steps and releases, so handlers see a gradual movement. From (100,
// 200) to (180, 200) the moves land on x 110, 120 and so on up to 180; the last always equals the
// release point.
inline void drag(ReaderHost &host, QPoint from, QPoint to)
{
    QTest::mousePress(host.window, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(host.window, from + (to - from) * i / 8);
    QTest::mouseRelease(host.window, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace pagora::test
