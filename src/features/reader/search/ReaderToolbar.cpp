/*
 * Turns presses on tool buttons, menus, search results and Escape into changes of the view
 * (selected tool, open panel, menu tab) and of the selection (toolbars and annotation box). The
 * only state kept here is the last unsaved-note warning; which tool is selected is asked of the
 * view each time. setMenuTabController and toolButtonPressed pass the preview check before they
 * change anything. Page jumps from menus and search results run 200 ms later on the shared timer.
 * Escape walks down a fixed ladder in closeOne, and the order of its checks decides what counts as
 * innermost.
 */
#include "features/reader/search/ReaderToolbar.h"

#include "features/reader/annotations/ReaderAnnotationBox.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/ReaderController.h"
#include "features/reader/search/ReaderSearch.h"
#include "features/reader/view/ReaderSelection.h"
#include "features/reader/view/ReaderView.h"
#include "shell/Timers.h"
#include "shell/Tools.h"

#include <QColor>
#include <QPointer>

namespace pagora::reader {

const char *const ReaderToolbar::kPreviewMessage = "برای استفاده از امکانات کتابخوان پاگورا لطفا خریداری نمایید";

const char *const ReaderToolbar::kUnsavedNoteMessage =
    "یادداشت ذخیره نشده است. برای ذخیره دکمهٔ تأیید را بزنید؛ برای بستن بدون ذخیره دوباره Esc را بزنید.";

namespace {
// Names that stand for a menu rather than a tool. Switching between two of them leaves the panel
// as it is, and Escape closes them all by the same step.
const QStringList kMenus{QStringLiteral("menu"), QStringLiteral("bookmark"), QStringLiteral("search"),
                         QStringLiteral("annotations")};

// Tab index of a menu name, or -1 for a plain tool such as "zoom", which callers must check before
// using it as an index.
int tabOf(const QString &name)
{
    if (name == QLatin1String("menu"))
        return 0;
    if (name == QLatin1String("bookmark"))
        return 1;
    if (name == QLatin1String("annotations"))
        return 2;
    if (name == QLatin1String("search"))
        return 3;
    return -1;
}
QString noteText(const QVariantMap &record)
{
    // A record without a note may carry the word "null" as its text. Both forms become an empty
    // string, so that comparing with the typed text does not report a change that isn't there.
    const QVariant text = record.value(QStringLiteral("text"));
    return text.isNull() || text.toString() == QLatin1String("null") ? QString() : text.toString();
}
} // namespace

ReaderToolbar::ReaderToolbar(ReaderController *reader) : QObject(reader), m_reader(reader) {}

// True means the message was shown and the caller must return at once.
bool ReaderToolbar::stopInPreview(const QString &name)
{
    if (!m_reader->isPreview() || name == QLatin1String("paging"))
        return false;
    shell::Tools::showDialog(QStringList{QString::fromUtf8(kPreviewMessage)}, QColor(0xF4, 0x43, 0x36));
    return true;
}

void ReaderToolbar::setMenuTabController(const QString &name)
{
    if (stopInPreview(name))
        return;
    ReaderView *view = m_reader->view();
    // Selecting the current tool again changes nothing, so a tab picked since then stays in front.
    if (name == view->selectedToolbar())
        return;
    view->setSelectedToolbar(name);
    const int tab = tabOf(name);
    // Only tabs 0 to 2 are switched here. "search" (3) becomes the selected tool but leaves the
    // tab index alone; toolButtonPressed sets that one.
    if (tab >= 0 && tab <= 2)
        view->setMenuTabIndex(tab);
}

void ReaderToolbar::showToolbar(const QString &name)
{
    ReaderView *view = m_reader->view();
    // The second press falls back to "paging" rather than to no tool: with "bookmark" selected,
    // pressing "bookmark" selects "paging" and closes the panel.
    if (view->selectedToolbar() == name) {
        setMenuTabController(QStringLiteral("paging"));
        view->setToolbarOpen(false);
        m_reader->selection()->clearAndCloseAnnotation(true);
        return;
    }
    setMenuTabController(name);
}

void ReaderToolbar::toolButtonPressed(const QString &name, bool wide, bool fromPopup)
{
    if (stopInPreview(name))
        return;
    ReaderView *view = m_reader->view();
    ReaderSelection *selection = m_reader->selection();

    // The button's own action.
    if (name == QLatin1String("highlight") || name == QLatin1String("underline")) {
        selection->showTextToolbar(false);
        selection->togglePressAnnotationButton(name, false);
    } else if (name == QLatin1String("text")) {
        selection->box()->anonntationBoxOpening(QPointF(0, 0));
    } else if (name == QLatin1String("search")) {
        // In the wide layout the search is tab 3 of the panel; in the narrow one the text toolbar
        // is put away instead and the tab stays.
        if (wide) {
            view->setMenuTabIndex(3);
        } else {
            selection->showTextToolbar(false);
            selection->resetForClicking();
        }
    } else if (name == QLatin1String("paging")) {
        if (!m_reader->isPreview())
            selection->showTextToolbar(false);
        selection->showPagingToolbar();
    } else if (fromPopup && tabOf(name) >= 0) {
        // "search" was taken by a branch above, so only tabs 0 to 2 get here.
        view->setMenuTabIndex(tabOf(name));
    }

    const auto closePanel = [&] {
        view->setToolbarOpen(false);
        selection->clearAndCloseAnnotation(true);
    };
    // Second pass over the same name: the first did the button's own work, this one settles which
    // tool is selected and whether the panel is open.
    if (name == QLatin1String("highlight") || name == QLatin1String("underline")) {
        selection->closeTextToolbar();
        selection->selectToolbar(name, false);
        view->setToolbarOpen(false);
    } else if (name == QLatin1String("zoom")) {
        selection->closeTextToolbar();
        selection->selectToolbar(QStringLiteral("zoom"), false);
        closePanel();
    } else if (name == QLatin1String("text")) {
        selection->selectToolbar(QStringLiteral("text"), false);
        view->setToolbarOpen(false);
    } else if (kMenus.contains(name)) {
        const QString current = view->selectedToolbar();
        // From "zoom" to "menu" the panel opens; from "menu" to "bookmark" only the selection
        // moves; "menu" pressed while selected clears the selection and closes the panel.
        if (current != name) {
            if (kMenus.contains(current)) {
                selection->selectToolbar(name, false);
            } else {
                view->setToolbarOpen(true);
                selection->selectToolbar(name, false);
                selection->clearAndCloseAnnotation(true);
            }
        } else {
            selection->selectToolbar(QString(), false);
            closePanel();
        }
    } else if (name == QLatin1String("paging")) {
        if (!m_reader->isPreview())
            selection->closeTextToolbar();
        view->setToolbarOpen(false);
        selection->selectToolbar(QStringLiteral("paging"), false);
        selection->clearAndCloseAnnotation(true);
    }
}

void ReaderToolbar::collapsePressed()
{
    ReaderView *view = m_reader->view();
    view->setToolbarOpen(!view->toolbarOpen());
    // The selection is cleared in both directions, so a panel opened by this button starts with no
    // tool selected.
    view->setSelectedToolbar(QString());
}

void ReaderToolbar::menuEntryChosen(const QString &menu, int page)
{
    // Choosing an entry closes its menu, and the side panel that holds it, before the page turns.
    ReaderSelection *selection = m_reader->selection();
    selection->selectToolbar(menu, false);
    // The view is asked again after the first call, and the call is repeated only if the menu is
    // still the selected one.
    if (m_reader->view()->selectedToolbar() == menu)
        selection->selectToolbar(menu, false);
    m_reader->view()->setToolbarOpen(false);
    // Pages count from zero: in a book of 10 pages, 9 is accepted and 10 is not. A page out of
    // range still closes the menu, but nothing turns.
    if (page < 0 || page >= m_reader->pagesCount())
        return;
    // The reader may be closed during the 200 ms, so the callback holds a guarded pointer and
    // checks it before use.
    QPointer<ReaderController> reader(m_reader);
    shell::Timers::instance()->singleShot(200, this, [reader, page] {
        if (!reader)
            return;
        reader->view()->setToolbarPage(page);
        reader->view()->setPage(page);
    });
}

void ReaderToolbar::searchResultChosen(const QVariantMap &entry)
{
    // The entry is captured by value, as the caller's map may be gone when the timer fires. The
    // call picks the overload of searchText that goes to a result, not the getter.
    QPointer<ReaderController> reader(m_reader);
    shell::Timers::instance()->singleShot(200, this, [reader, entry] {
        if (reader)
            reader->search()->searchText(entry);
    });
}

bool ReaderToolbar::keepUnsavedNote(const QString &text, const QString &saved)
{
    // Blank or unchanged text needs no warning. Otherwise, with "a" saved and "ab" typed, the
    // first Escape warns and the second lets the box close; typing "abc" in between brings a new
    // warning, because the remembered text no longer matches.
    if (text.trimmed().isEmpty() || text == saved || (m_warned && m_warnedNote == text)) {
        m_warned = false;
        return false;
    }
    // Escape would drop what was typed: say so once and keep the box.
    m_warned = true;
    m_warnedNote = text;
    shell::Tools::showDialog(QStringList{QString::fromUtf8(kUnsavedNoteMessage)});
    return true;
}

QString ReaderToolbar::closeInnermost()
{
    // The signal also goes out for "noteKept" and "annotationKept", where the box stayed open;
    // only an empty answer is silent.
    const QString what = closeOne();
    if (!what.isEmpty())
        emit innermostClosed(what);
    return what;
}

QString ReaderToolbar::closeOne()
{
    ReaderView *view = m_reader->view();
    ReaderSelection *selection = m_reader->selection();
    ReaderAnnotations *annotations = m_reader->annotations();

    if (selection->textToolbarOpen()) {
        // This check comes before any change, so a kept box is left exactly as it was.
        if (keepUnsavedNote(annotations->justText(), noteText(annotations->annotationBoxDataText())))
            return QStringLiteral("noteKept");
        selection->box()->noteButtonPressed(QStringLiteral("close"));
        emit selection->unfocusNotes();
        return QStringLiteral("noteBox");
    }
    if (selection->annotationBoxVisible()) {
        // Folding loses no text, so it needs no warning; the unsaved check waits for the next
        // Escape, when the field is already folded.
        if (annotations->annotationBoxExpanded()) {
            // The field folds away; what was typed stays in it.
            emit selection->unfocusNotes();
            annotations->openAnnotationTextBoxToggle();
            return QStringLiteral("noteField");
        }
        if (keepUnsavedNote(annotations->annotationBoxText(), noteText(annotations->annotationBoxData())))
            return QStringLiteral("annotationKept");
        // As a tap beside it: the box closes and its words are no longer selected.
        selection->clearAndCloseAnnotation(true);
        return QStringLiteral("annotationBox");
    }
    // No note box is open at this point, so an earlier warning has lapsed and the next unsaved
    // note is warned about afresh.
    m_warned = false;
    // Read before anything below is closed, so the checks compare with the tool that was selected
    // when Escape was pressed.
    const QString tool = view->selectedToolbar();
    if (selection->checkSelected(QStringLiteral("highlight")) || selection->checkSelected(QStringLiteral("underline"))) {
        // The highlight or underline tool is put down (its colour toolbar goes with it).
        selection->clearAndCloseAnnotation(true);
        if (tool == QLatin1String("highlight") || tool == QLatin1String("underline"))
            view->setSelectedToolbar(QString());
        return QStringLiteral("colorToolbar");
    }
    if (tool == QLatin1String("zoom")) {
        view->setSelectedToolbar(QString());
        return QStringLiteral("zoom");
    }
    // In the narrow layout the next Escape then finds "paging" selected and closes the sheet too,
    // so leaving a menu takes two presses there.
    if (kMenus.contains(tool)) {
        // In the narrow layout the menu card folds back into the paging sheet first.
        view->setSelectedToolbar(view->wideLayout() ? QString() : QStringLiteral("paging"));
        view->setToolbarOpen(false);
        return QStringLiteral("menu");
    }
    // The paging sheet is the narrow layout's; in the wide one "paging" shows nothing to close.
    if (tool == QLatin1String("paging") && !view->wideLayout()) {
        view->setSelectedToolbar(QString());
        return QStringLiteral("paging");
    }
    // Reached when the panel is open without a menu selected, for example after collapsePressed
    // opened it.
    if (view->toolbarOpen()) {
        view->setToolbarOpen(false);
        return QStringLiteral("panel");
    }
    return {};
}

} // namespace pagora::reader
