/*
 * Turns clicks and button presses of the reader's two boxes into changes of three things: the
 * selection's colour and type, the open box's state, and the annotation data kept by
 * ReaderAnnotations. Clicking a saved mark loads its record into a box; the button and confirm
 * methods then read that box data back, change it and ask ReaderAnnotations to add, update or
 * remove. Most button handling branches on isFreshSelection, which tells an unsaved selection from
 * a saved mark, while m_textIsNew plays the same part for notes. Box data therefore has to be
 * stored before a save is requested, because the save calls here take no record.
 */
#include "features/reader/annotations/ReaderAnnotationBox.h"

#include "features/reader/view/PaperController.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/ReaderController.h"
#include "features/reader/view/ReaderInteraction.h"
#include "features/reader/view/ReaderLayout.h"
#include "features/reader/view/ReaderSelection.h"
#include "features/reader/view/ReaderView.h"
#include "shell/Timers.h"

#include <QDebug>

#include <algorithm>

namespace pagora::reader {

namespace {
const QString kHighlight = QStringLiteral("highlight");
const QString kUnderline = QStringLiteral("underline");
const QString kText = QStringLiteral("text");
const QString kToken = QStringLiteral("token");
const QString kType = QStringLiteral("type");
const QString kColor = QStringLiteral("color");
const QString kProperties = QStringLiteral("properties");
const QString kLines = QStringLiteral("lines");

// A missing text, a null one and the literal word "null" all come back as a null QString. Qt
// compares that equal to "", so confirmText and confirmNote see no change when an empty field is
// confirmed on a record without text.
QString textOf(const QVariantMap &record)
{
    const QVariant text = record.value(kText);
    const QString s = text.isNull() ? QString() : text.toString();
    return s == QLatin1String("null") ? QString() : s;
}
} // namespace

ReaderAnnotationBox::ReaderAnnotationBox(ReaderController *reader, ReaderSelection *selection)
    : QObject(selection), m_reader(reader), m_selection(selection)
{
    // isFreshSelection is computed from the selection's colour and page state, so the bindings on
    // it have to be refreshed whenever the selection changes.
    connect(selection, &ReaderSelection::selectionChanged, this, &ReaderAnnotationBox::changed);
}

QVariantList ReaderAnnotationBox::highlightColors() const
{
    QVariantList list;
    // The OR sets the alpha byte and leaves the colour bytes alone: 0x59112233 would be listed as
    // 0xff112233.
    for (quint32 c : {ReaderSelection::firstHighlightColor, ReaderSelection::secondHighlightColor,
                      ReaderSelection::thirdHighlightColor})
        list.append(QColor::fromRgba(c | 0xff000000u));
    return list;
}

QStringList ReaderAnnotationBox::colorNames() const
{
    // Amber, green and red, as highlightColors gives them.
    return {QStringLiteral("رنگ زرد"), QStringLiteral("رنگ سبز"), QStringLiteral("رنگ قرمز")};
}

bool ReaderAnnotationBox::isFreshSelection() const
{
    // An open box says which it holds; outside a box the plain selection colour means that the
    // next selection opens one.
    switch (m_selection->interaction()->pageState()) {
    case ReaderInteraction::State::FreshSelectionBox:
        return true;
    case ReaderInteraction::State::SavedAnnotationBox:
        return false;
    default:
        return m_selection->selectionColor() == ReaderSelection::selectionHighlightColor;
    }
}

void ReaderAnnotationBox::setAnnotationClicked(bool clicked)
{
    // The delayed reset in selectClickedAnnotation may find the flag already false; without this
    // check it would still notify every binding.
    if (m_annotationClicked == clicked)
        return;
    m_annotationClicked = clicked;
    emit changed();
}

// Loads a clicked mark into the annotation box. The toolbar and the clicked flag change on every
// click, but the selection and the text field are touched only once openSavedBox has accepted the
// record, so a refused click leaves them as they were.
void ReaderAnnotationBox::selectClickedAnnotation(const QVariantMap &record)
{
    ReaderView *view = m_reader->view();
    ReaderAnnotations *annotations = m_reader->annotations();
    view->setToolbarOpen(false);
    qDebug() << "clicked on a saved annotation";
    setAnnotationClicked(true);
    shell::Timers::instance()->singleShot(100, this, [this] { setAnnotationClicked(false); });
    const QString type = record.value(kType).toString();
    view->setSelectedToolbar(type);
    const QString token = record.value(kToken).toString();
    // A second click on the mark whose box is already open stops here, so the text field is not
    // filled again over what is being typed. An empty token never counts as a match; such a record
    // always goes on to openSavedBox.
    if (!token.isEmpty() && m_selection->interaction()->savedBoxToken() == token)
        return;

    // The box's data is made as its state is entered.
    const QString text = textOf(record);
    // Only start and end of the properties are passed on below; selectWordsByStartAndEnd later
    // finds the words again from these two. The box gets its colour from "colorHex", because
    // "color" in this record is read as a QColor further down.
    const QVariantMap properties = record.value(kProperties).toMap();
    const bool opened = m_selection->interaction()->openSavedBox(
        {{kColor, record.value(QStringLiteral("colorHex"))},
         {kToken, token},
         {kText, text.isEmpty() ? QVariant() : QVariant(text)},
         {kType, type},
         {kProperties, QVariantMap{{QStringLiteral("start"), properties.value(QStringLiteral("start"))},
                                   {QStringLiteral("end"), properties.value(QStringLiteral("end"))}}}});
    if (!opened)
        return;
    const QColor color = record.value(kColor).value<QColor>();
    // Marks are drawn see-through so that the words stay readable: 0.35 of 255 gives an alpha of
    // 89 (0x59). setSelectionColor fades in the same way, so its comparison with the current
    // colour works on equal terms.
    QColor translucent = color;
    translucent.setAlphaF(0.35f);
    m_selection->setSelectionColor(translucent.rgba());
    m_selection->setSelectionType(type);
    annotations->updateAnnotationText(text);
    emit annotationFieldText(text);
    // Only a text of two or more characters opens the text part, and only when it is not expanded
    // yet, since the same call also serves as the toggle of the "text" button.
    if (text.size() > 1 && !annotations->annotationBoxExpanded())
        annotations->openAnnotationTextBoxToggle();
    annotations->setDataIsNew(false);
    annotations->setShowUpdatedButtons(false);

    // Under the middle of the annotation's last line, in page-area coordinates.
    const QVariantMap last = record.value(kLines).toList().value(record.value(kLines).toList().size() - 1).toMap();
    // Line positions are in layout units, so they are scaled to the displayed page. A page with no
    // laid-out size gets a factor of 1 instead of a division by zero.
    const QSizeF laidOut = m_reader->layout()->layoutSize(m_reader->pageIndex());
    const double sx = laidOut.width() > 0 ? view->pageDisplayWidth() / laidOut.width() : 1;
    const double sy = laidOut.height() > 0 ? view->pageDisplayHeight() / laidOut.height() : 1;
    const double left = last.value(QStringLiteral("left")).toDouble();
    const double right = last.value(QStringLiteral("right")).toDouble();
    const double bottom = last.value(QStringLiteral("bottom")).toDouble();
    // With left 100, right 300, bottom 400 and both factors 1.5, the anchor lies 300 right of the
    // page's left edge and 600 below its top. A record without lines reads as zeros and puts the
    // anchor at the page's top left corner.
    m_selection->setAnnotationBoxAnchor(
        QPointF(view->pageLeft() + (left + right) / 2 * sx, view->pageTop() + bottom * sy));
    emit changed();
}

void ReaderAnnotationBox::selectClickedAnnotationText(const QVariantMap &record)
{
    ReaderAnnotations *annotations = m_reader->annotations();
    // As for a clicked mark, the side panel goes: open, it would cover half of the note box (the
    // start of the note's text and its buttons) and take the presses meant for it.
    m_reader->view()->setToolbarOpen(false);
    // The note box edits the clicked note itself, so its save (and its remove) act on that note.
    QVariantMap note = record;
    note.remove(kLines);
    // The box data carries the colour under "color" as the "colorHex" value; a record without that
    // key keeps the colour it came with.
    note.insert(kColor, record.value(QStringLiteral("colorHex"), record.value(kColor)));
    if (!m_selection->interaction()->openNoteBox(note, true))
        return;
    // From here on "remove" in noteButtonPressed deletes the stored note instead of merely closing
    // the box.
    m_textIsNew = false;
    const QString text = textOf(record);
    emit noteFieldText(text);
    annotations->updateAnnotationJustText(text);
    emit changed();
}

// Applies a colour to whatever the selection stands for. A fresh selection takes it and, when the
// press came from the box, is saved at once; a saved mark is updated only if the colour really
// differs and the press came from the box.
void ReaderAnnotationBox::setSelectionColor(const QColor &color, bool fromBox)
{
    qDebug() << "set selection color :" << color;
    ReaderAnnotations *annotations = m_reader->annotations();
    QColor translucent = color;
    // Only an opaque colour is faded; one that already has some transparency passes through
    // unchanged.
    if (translucent.alpha() == 255)
        translucent.setAlphaF(0.35f);
    const quint32 wanted = translucent.rgba();
    bool update = false;
    if (isFreshSelection()) {
        m_selection->setSelectionColor(wanted);
        if (fromBox) {
            // The type has to be settled before addAnnotation, so a selection without one is saved
            // as a highlight.
            if (m_selection->selectionType().isEmpty())
                m_selection->setSelectionType(kHighlight);
            annotations->addAnnotation();
            // Saved: the box has nothing left to hold.
            if (m_selection->annotationBoxVisible())
                m_selection->interaction()->closeBox();
        }
    } else if (wanted != m_selection->selectionColor()) {
        m_selection->setSelectionColor(wanted);
        update = true;
    }
    // The box data is kept in step with the selection's colour before updateAnnotation is called.
    // Empty data means there is no record to change, and none is invented.
    QVariantMap data = annotations->annotationBoxData();
    if (!data.isEmpty()) {
        data.insert(kColor, ReaderAnnotations::colorText(m_selection->selectionColor()));
        annotations->setAnnotationBoxData(data);
    }
    if (update && fromBox)
        annotations->updateAnnotation();
    emit changed();
}

bool ReaderAnnotationBox::selectWordsByStartAndEnd()
{
    const QVariantMap properties = m_reader->annotations()->annotationBoxData().value(kProperties).toMap();
    const QVariantMap start = properties.value(QStringLiteral("start")).toMap();
    const QVariantMap end = properties.value(QStringLiteral("end")).toMap();
    const QVariantList words = m_reader->layout()->wordsByPage(m_reader->pageIndex());
    const auto matches = [](const QVariantMap &word, const QVariantMap &at) {
        // A missing position must not match: its absent numbers would read as 0 and fit a word
        // numbered 0 in paragraph 0.
        return !at.isEmpty() && word.value(QStringLiteral("parNumber")).toInt() == at.value(QStringLiteral("paragraph")).toInt()
            && word.value(QStringLiteral("wordNumber")).toInt() == at.value(QStringLiteral("word")).toInt();
    };
    QVariantMap startWord;
    QVariantMap endWord;
    for (const QVariant &v : words) {
        const QVariantMap w = v.toMap();
        if (startWord.isEmpty() && matches(w, start))
            startWord = w;
        if (endWord.isEmpty() && matches(w, end))
            endWord = w;
    }
    // A start that is not among this page's words, as with a mark begun on an earlier page, falls
    // back to the page's first word. There is no such fallback for the end.
    if (startWord.isEmpty() && !words.isEmpty())
        startWord = words.constFirst().toMap();
    // Type and colour are reset before the end word is checked, so they have changed even when the
    // method returns false; boxButtonPressed then clears the selection.
    m_selection->setSelectionType(kHighlight);
    m_selection->setSelectionColor(ReaderSelection::selectionHighlightColor);
    if (endWord.isEmpty()) {
        qDebug() << "the annotation's words are not on this page";
        return false;
    }
    // The box now holds the plain selection of the same words, unsaved.
    m_selection->setAnchors(startWord, endWord);
    ReaderAnnotations *annotations = m_reader->annotations();
    annotations->setDataIsNew(true);
    return m_selection->interaction()->openFreshBox(annotations->selectionData(startWord, endWord));
}

// Handles "text" alike for both kinds of box content, then splits into fresh and saved. The fresh
// branch always returns, so everything after it deals with a saved mark.
void ReaderAnnotationBox::boxButtonPressed(const QString &name)
{
    ReaderAnnotations *annotations = m_reader->annotations();
    ReaderView *view = m_reader->view();
    if (name == kText) {
        annotations->openAnnotationTextBoxToggle();
        return;
    }
    const bool isType = name == kHighlight || name == kUnderline;
    if (isFreshSelection()) {
        if (name == QLatin1String("remove")) {
            m_selection->clearAndCloseAnnotation(true);
            view->setToolbarOpen(true);
        } else if (isType) {
            // Saved in the first colour, and the tool stays in hand for the next drag.
            setSelectionColor(QColor::fromRgba(ReaderSelection::firstHighlightColor), false);
            // The type must be set before addAnnotation. The colour call above passes false for
            // this reason: with true it would have saved the selection itself, before the pressed
            // type was known.
            m_selection->setSelectionType(name);
            m_selection->selectToolbar(name, true);
            annotations->addAnnotation();
            m_selection->interaction()->takeTool();
        }
        return;
    }
    if (isType && name != m_selection->selectionType()) {
        qDebug() << "update annotation type";
        m_selection->setSelectionType(name);
        m_selection->selectToolbar(name, true);
        return;
    }
    if (!isType && name != QLatin1String("remove"))
        return;
    if (name == QLatin1String("remove")) {
        // The delete icon deletes: locally at once, on the service through the pending list
        // like any removal. (Turning the annotation back into a selection, and keeping it, was
        // no deletion at all, and left an underline impossible to remove.)
        annotations->removeAnnotation();
        // The clearing comes after removeAnnotation, which is given no record and so depends on
        // what is still held.
        m_selection->clearAndCloseAnnotation(true);
        view->setToolbarOpen(true);
        emit changed();
        return;
    }
    // The same type pressed again: a highlight is removed, an underline kept; either way its words
    // become a plain selection in the box.
    if (name == kHighlight)
        annotations->removeAnnotation();
    // The range is read from the box data, which therefore has to outlast the removal above. If
    // the end word cannot be found, the box is closed instead.
    if (!selectWordsByStartAndEnd())
        m_selection->clearAndCloseAnnotation(true);
    emit changed();
}

void ReaderAnnotationBox::confirmText(const QString &text)
{
    ReaderAnnotations *annotations = m_reader->annotations();
    // A text confirmed while an update is still running is not taken over; neither the box data
    // nor the annotation changes.
    if (annotations->updatingAnnotation())
        return;
    QVariantMap data = annotations->annotationBoxData();
    if (text == textOf(data))
        return;
    data.insert(kText, text);
    annotations->setAnnotationBoxData(data);
    annotations->updateAnnotationText(text);
    // Only data with a token belongs to a stored annotation. Without one, the text just stays in
    // the box data.
    if (data.contains(kToken))
        annotations->updateAnnotation();
}

QString ReaderAnnotationBox::revertText() const
{
    return textOf(m_reader->annotations()->annotationBoxData());
}

QString ReaderAnnotationBox::revertNoteText() const
{
    return textOf(m_reader->annotations()->annotationBoxDataText());
}

// Opens the note box on a new record without a token. Its x comes from the point; its y is 10
// pixels from the top, or 50 pixels below the lowest note on the page. Both are stored as
// fractions of the displayed page, so they hold at any zoom.
void ReaderAnnotationBox::anonntationBoxOpening(const QPointF &point)
{
    ReaderAnnotations *annotations = m_reader->annotations();
    ReaderView *view = m_reader->view();
    emit noteFieldText(QString());
    annotations->updateAnnotationJustText(QString());
    m_textIsNew = true;
    const QPointF at = m_selection->getEventPosition(point);
    double y = 10.0;
    if (PaperController *paper = m_reader->getPaperController(m_reader->pageIndex())) {
        // -1 stands for "no note found", as a real y of 0 is a valid position.
        double lowest = -1;
        for (const QVariant &v : paper->pageNoteAnnotations()) {
            const QVariantList points = v.toMap().value(kProperties).toMap().value(QStringLiteral("points")).toList();
            if (!points.isEmpty())
                lowest = std::max(lowest, points.constFirst().toMap().value(QStringLiteral("y")).toDouble());
        }
        // With the lowest note at 0.5 on a page 800 high, y is 450 and is stored as 0.5625; a page
        // without notes gives 10 / 800 = 0.0125.
        if (lowest >= 0)
            y = lowest * view->pageDisplayHeight() + 50;
    }
    const double w = view->pageDisplayWidth() > 0 ? view->pageDisplayWidth() : 1;
    const double h = view->pageDisplayHeight() > 0 ? view->pageDisplayHeight() : 1;
    m_selection->interaction()->openNoteBox(
        QVariantMap{{kColor, QStringLiteral("#4634eb")},
         {kText, QString()},
         {kType, QStringLiteral("shape")},
         {kProperties, QVariantMap{{QStringLiteral("start"), QVariantMap()},
                                   {QStringLiteral("points"), QVariantList{QVariantMap{{QStringLiteral("x"), at.x() / w},
                                                                                      {QStringLiteral("y"), y / h}}}},
                                   {QStringLiteral("end"), QVariantMap()}}}},
        true);
    emit changed();
}

void ReaderAnnotationBox::noteButtonPressed(const QString &name)
{
    if (name == QLatin1String("remove")) {
        ReaderAnnotations *annotations = m_reader->annotations();
        // A new note has no stored record yet, so "remove" then only closes the box, as every
        // other name does.
        if (!m_textIsNew)
            annotations->removeAnnotationOf(annotations->annotationBoxDataText());
    }
    m_selection->showTextToolbar(false);
}

void ReaderAnnotationBox::confirmNote(const QString &text)
{
    ReaderAnnotations *annotations = m_reader->annotations();
    if (annotations->updatingAnnotation())
        return;
    QVariantMap note = annotations->annotationBoxDataText();
    // A new note confirmed while still empty ends here, so opening the box and leaving it blank
    // stores nothing.
    if (text == textOf(note))
        return;
    note.insert(kText, text);
    // The changed note has to be in the box data before AnnotationTexts runs, because that call
    // takes no argument.
    annotations->setAnnotationBoxDataText(note);
    annotations->updateAnnotationJustText(text);
    annotations->AnnotationTexts();
    m_textIsNew = false;
    emit changed();
}

} // namespace pagora::reader
