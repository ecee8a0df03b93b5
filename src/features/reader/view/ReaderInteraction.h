#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pagora::reader {

class ReaderController;
class ReaderSelection;

// The reader's interaction state, named. The selection's flags (disableGestures, canPan, the
// boxes' visibility) are set step by step by the documented operations; once each operation has
// run, this names the state they make and holds the reader to it:
//
//   state                  page input                                   data that lives in it
//   Reading                a drag turns (or pans a zoomed) page, a      none
//                          long press selects, a tap opens a mark
//   Selecting              the drag extends the selection               the selection anchors
//   ToolMode               (highlight or underline in hand) a drag      none
//                          selects and saves, a tap opens a mark
//   FreshSelectionBox      a tap beside the box closes it               annotationBoxData (no token)
//   SavedAnnotationBox     a tap beside the box closes it               annotationBoxData (its token)
//   NoteBox                as the state under it                        annotationBoxDataText
//
// A box's data exists only while its state does: leaving the two annotation-box states empties
// annotationBoxData, leaving NoteBox empties the note box's. A combination of flags that names no
// state (gestures off with no box to close and no tool in hand) would leave the page taking no
// input at all: the page is read again.
class ReaderInteraction : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader route")
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString stateName READ stateName NOTIFY stateChanged)
    Q_PROPERTY(bool pageTurns READ pageTurns NOTIFY stateChanged)
    Q_PROPERTY(bool dragSelects READ dragSelects NOTIFY stateChanged)

public:
    enum class State { Reading, Selecting, ToolMode, FreshSelectionBox, SavedAnnotationBox, NoteBox };
    Q_ENUM(State)

    ReaderInteraction(ReaderController *reader, ReaderSelection *selection);

    State state() const { return m_state; }
    QString stateName() const;
    // What the page does with the pointer now.
    bool pageTurns() const;
    bool dragSelects() const;

    // Names the state again once the current operation has run (queued, once).
    void changed();
    // The same at once.
    void settle();

signals:
    void stateChanged();

private:
    State derive() const;
    static bool isAnnotationBox(State state) { return state == State::FreshSelectionBox || state == State::SavedAnnotationBox; }

    ReaderController *m_reader;
    ReaderSelection *m_selection;
    State m_state = State::Reading;
    // The state under the note box (its page input is that one's).
    State m_under = State::Reading;
    bool m_queued = false;
};

} // namespace pagora::reader
