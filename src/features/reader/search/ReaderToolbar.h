#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pagora::reader {

class ReaderController;

// What the reader's tool buttons and menus do: the side toolbar (a panel in the wide layout, a
// bottom bar in the narrow one), the paging sheet's menu buttons and the menu tabs. In a preview
// every tool but paging only says that the book must be bought.
class ReaderToolbar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader route")

public:
    static const char *const kPreviewMessage;

    explicit ReaderToolbar(ReaderController *reader);

    // Opens a reader menu ("menu", "bookmark", "annotations") on its tab, or selects a tool.
    Q_INVOKABLE void setMenuTabController(const QString &name);
    // A menu button of the paging sheet: the same button again closes the menu.
    Q_INVOKABLE void showToolbar(const QString &name);
    // A button of the side toolbar (wide or narrow layout) or of the menu pop-up.
    Q_INVOKABLE void toolButtonPressed(const QString &name, bool wide, bool fromPopup = false);
    // The side panel's collapse button.
    Q_INVOKABLE void collapsePressed();
    // A menu entry was chosen: the menu closes and, a moment later, the page turns.
    Q_INVOKABLE void menuEntryChosen(const QString &menu, int page);
    // A search result was tapped: a moment later the reader goes to it with its hits marked.
    Q_INVOKABLE void searchResultChosen(const QVariantMap &entry);
    // Escape: closes the innermost open thing, one per press, and says which: "noteBox",
    // "noteKept" (the note box holds a note not saved yet: it stays open once, with a message),
    // "noteField" (the annotation box's note field folds away, its text kept), "annotationBox",
    // "annotationKept", "colorToolbar", "zoom", "menu", "paging", "panel", or "" when nothing
    // was open. The page and the zoom stay as they are.
    Q_INVOKABLE QString closeInnermost();

    static const char *const kUnsavedNoteMessage;

signals:
    // Escape closed this (the answer of closeInnermost, never empty).
    void innermostClosed(const QString &what);

private:
    bool stopInPreview(const QString &name);
    // A note with unsaved text is closed only by a second Escape right after the warning.
    bool keepUnsavedNote(const QString &text, const QString &saved);
    QString closeOne();

    ReaderController *m_reader;
    QString m_warnedNote;
    bool m_warned = false;
};

} // namespace pagora::reader
