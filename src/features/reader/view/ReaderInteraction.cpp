#include "features/reader/view/ReaderInteraction.h"

#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/ReaderController.h"
#include "features/reader/ReaderLog.h"
#include "features/reader/view/ReaderSelection.h"

#include <QMetaEnum>

namespace pagora::reader {

ReaderInteraction::ReaderInteraction(ReaderController *reader, ReaderSelection *selection)
    : QObject(selection), m_reader(reader), m_selection(selection)
{
    connect(selection, &ReaderSelection::modeChanged, this, &ReaderInteraction::changed);
    connect(selection, &ReaderSelection::annotationBoxChanged, this, &ReaderInteraction::changed);
    connect(selection, &ReaderSelection::textToolbarChanged, this, &ReaderInteraction::changed);
}

QString ReaderInteraction::stateName() const
{
    return QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(int(m_state)));
}

bool ReaderInteraction::pageTurns() const
{
    return (m_state == State::NoteBox ? m_under : m_state) == State::Reading;
}

bool ReaderInteraction::dragSelects() const
{
    const State input = m_state == State::NoteBox ? m_under : m_state;
    return input == State::Selecting || input == State::ToolMode;
}

void ReaderInteraction::changed()
{
    if (m_queued)
        return;
    m_queued = true;
    QMetaObject::invokeMethod(this, &ReaderInteraction::settle, Qt::QueuedConnection);
}

ReaderInteraction::State ReaderInteraction::derive() const
{
    if (m_selection->annotationBoxVisible()) {
        const QString token = m_reader->annotations()->annotationBoxData().value(QStringLiteral("token")).toString();
        return m_reader->annotations()->storedAnnotation(token) ? State::SavedAnnotationBox : State::FreshSelectionBox;
    }
    if (m_selection->isSelecting())
        return State::Selecting;
    if (m_selection->disableGestures() && m_selection->canPan())
        return State::ToolMode;
    return State::Reading;
}

void ReaderInteraction::settle()
{
    m_queued = false;
    State base = derive();
    if (base == State::Reading && (m_selection->disableGestures() || m_selection->canPan())) {
        // Gestures off with nothing to select and no box to close: no state takes its input so,
        // and the page would answer nothing. It is read again.
        qCDebug(lcReader) << "the page took no input; it is read again";
        m_selection->setDisableGestures(false);
        m_selection->setCanPan(false);
        base = derive();
    }
    const State before = m_state;
    const State next = m_selection->textToolbarOpen() ? State::NoteBox : base;
    const State beforeBase = before == State::NoteBox ? m_under : before;
    if (isAnnotationBox(beforeBase) && !isAnnotationBox(base) && !m_reader->annotations()->annotationBoxData().isEmpty()
        && m_reader->annotations()->annotationBoxData().value(QStringLiteral("type")).toString() != QLatin1String("shape")) {
        // The annotation box closed: its data goes with it.
        m_reader->annotations()->setAnnotationBoxData({});
    }
    m_under = base;
    if (next == before)
        return;
    m_state = next;
    emit stateChanged();
}

} // namespace pagora::reader
