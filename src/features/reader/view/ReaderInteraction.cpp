/*
 * Moves the reader between its interaction states and keeps the box data in ReaderAnnotations in
 * step with them. Each transition checks the current state, then either changes it and signals or
 * hands over to refuse, which logs and changes nothing. The note box is a flag beside m_base, so
 * opening or closing it leaves the state beneath untouched. Most moves go through moveTo, which
 * empties an annotation box on leaving it; the two methods that open such a box set m_base
 * themselves.
 */
#include "features/reader/view/ReaderInteraction.h"

#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/ReaderController.h"
#include "features/reader/ReaderLog.h"

#include <QMetaEnum>

namespace pagora::reader {

ReaderInteraction::ReaderInteraction(ReaderController *reader, QObject *parent)
    : QObject(parent), m_reader(reader)
{
}

// Reads the name from the meta-object, so it depends on Q_ENUM in the header.
QString ReaderInteraction::nameOf(State state)
{
    return QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(int(state)));
}

QString ReaderInteraction::stateName() const
{
    return nameOf(state());
}

bool ReaderInteraction::pageTurns() const
{
    return m_base == State::Reading || m_base == State::FreshSelectionBox;
}

bool ReaderInteraction::dragSelects() const
{
    return m_base == State::Selecting || m_base == State::ToolMode;
}

// Exactly the opposite of pageTurns, because m_base is never set to NoteBox. A new state has to be
// placed in one of the two.
bool ReaderInteraction::gesturesOff() const
{
    return dragSelects() || m_base == State::SavedAnnotationBox;
}

// Returns false so that a transition can log and answer in one statement.
bool ReaderInteraction::refuse(const char *transition) const
{
    // Not an error of the user's: an operation asked for a move the reader does not make. It is
    // named so the operation can be found; the state stays what it was.
    qCInfo(lcReader).noquote() << "interaction:" << transition << "refused in" << stateName();
    return false;
}

void ReaderInteraction::moveTo(State next)
{
    const State before = m_base;
    if (before == next)
        return;
    // Changed before the box data is emptied, so code reacting to that already sees the new state.
    // annotationBoxLeft comes before stateChanged.
    m_base = next;
    if (isAnnotationBox(before) && !isAnnotationBox(next)) {
        // The annotation box is left: its data (and its open note field) go with it.
        ReaderAnnotations *annotations = m_reader->annotations();
        m_savedToken.clear();
        if (!annotations->annotationBoxData().isEmpty())
            annotations->setAnnotationBoxData({});
        if (annotations->annotationBoxExpanded())
            annotations->openAnnotationTextBoxToggle();
        emit annotationBoxLeft();
    }
    qCDebug(lcReader).noquote() << "interaction:" << nameOf(before) << "->" << nameOf(next);
    emit stateChanged();
}

bool ReaderInteraction::beginSelection()
{
    switch (m_base) {
    case State::Selecting:
        // Already selecting counts as taken, and the state to return to stays as first recorded.
        return true;
    case State::Reading:
    case State::FreshSelectionBox:
        // Reading is recorded for a fresh box too, since moving to Selecting empties that box and
        // there is nothing to go back to.
        m_selectionFrom = State::Reading;
        break;
    case State::ToolMode:
        m_selectionFrom = State::ToolMode;
        break;
    default:
        return refuse("beginSelection");
    }
    moveTo(State::Selecting);
    return true;
}

bool ReaderInteraction::endSelection()
{
    if (m_base != State::Selecting)
        return refuse("endSelection");
    moveTo(m_selectionFrom);
    return true;
}

bool ReaderInteraction::openFreshBox(const QVariantMap &data)
{
    // Any token key, even with an empty value, marks the data as saved and is refused here.
    if ((m_base != State::Selecting && m_base != State::SavedAnnotationBox) || data.isEmpty()
        || data.contains(QStringLiteral("token")))
        return refuse("openFreshBox");
    // Entered before the data is set, so that leaving a saved box cannot empty the new data.
    m_savedToken.clear();
    const State before = m_base;
    m_base = State::FreshSelectionBox;
    m_reader->annotations()->setAnnotationBoxData(data);
    qCDebug(lcReader).noquote() << "interaction:" << nameOf(before) << "-> FreshSelectionBox";
    emit stateChanged();
    return true;
}

// Allowed from every state but Selecting. Going from one saved annotation to another replaces
// token and data but sends no stateChanged, as the state is the same.
bool ReaderInteraction::openSavedBox(const QVariantMap &data)
{
    const QString token = data.value(QStringLiteral("token")).toString();
    if (m_base == State::Selecting || token.isEmpty())
        return refuse("openSavedBox");
    const State before = m_base;
    m_base = State::SavedAnnotationBox;
    m_savedToken = token;
    m_reader->annotations()->setAnnotationBoxData(data);
    if (before != m_base) {
        qCDebug(lcReader).noquote() << "interaction:" << nameOf(before) << "-> SavedAnnotationBox";
        emit stateChanged();
    }
    return true;
}

// Taking a tool while one is in hand succeeds without a signal, because moveTo ignores a move to
// the same state.
bool ReaderInteraction::takeTool()
{
    if (m_base == State::Selecting)
        return refuse("takeTool");
    moveTo(State::ToolMode);
    return true;
}

bool ReaderInteraction::putToolDown()
{
    if (m_base != State::ToolMode)
        return refuse("putToolDown");
    moveTo(State::Reading);
    return true;
}

bool ReaderInteraction::closeBox()
{
    if (!isAnnotationBox(m_base))
        return refuse("closeBox");
    moveTo(State::Reading);
    return true;
}

// Unlike the other transitions it cannot be refused, and it also ends a running selection.
void ReaderInteraction::reset()
{
    moveTo(State::Reading);
}

bool ReaderInteraction::openNoteBox(const QVariantMap &note, bool editing)
{
    if (note.isEmpty())
        return refuse("openNoteBox");
    // Another note in the same mode only replaces the data. Going from viewing to editing signals,
    // though the box was already open.
    const bool changed = !m_noteBox || m_noteEditing != editing;
    m_noteBox = true;
    m_noteEditing = editing;
    m_reader->annotations()->setAnnotationBoxDataText(note);
    if (changed) {
        qCDebug(lcReader) << "interaction: note box open, editing" << editing;
        emit stateChanged();
    }
    return true;
}

bool ReaderInteraction::closeNoteBox()
{
    if (!m_noteBox)
        return refuse("closeNoteBox");
    // Cleared before the data and the signals, so listeners already get the state beneath from
    // state().
    m_noteBox = false;
    m_noteEditing = false;
    ReaderAnnotations *annotations = m_reader->annotations();
    if (!annotations->annotationBoxDataText().isEmpty())
        annotations->setAnnotationBoxDataText({});
    qCDebug(lcReader) << "interaction: note box closed";
    emit noteBoxLeft();
    emit stateChanged();
    return true;
}

} // namespace pagora::reader
