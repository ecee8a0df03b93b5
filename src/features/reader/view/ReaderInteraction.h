#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pagora::reader {

class ReaderController;

// The reader's interaction state: one named state at a time, moved only by the transitions below.
// What the page does with the pointer is read from the state, never stored beside it:
//
//   state                  page input                                   data that lives in it
//   Reading                a drag turns (or pans a zoomed) page, a      none
//                          long press selects, a tap opens a mark
//   Selecting              the drag extends the selection               the selection anchors
//   ToolMode               (highlight or underline in hand) a drag      none
//                          selects and saves, a tap opens a mark
//   FreshSelectionBox      as Reading; a tap beside the box closes it   annotationBoxData (no token)
//   SavedAnnotationBox     a press beside the box closes it             annotationBoxData (its token)
//   NoteBox                as the state under it                        annotationBoxDataText
//
// The note box lies over the other states: while it is open the page takes the input of the
// state under it, and that state still moves. A box's data is set when its state is entered and
// emptied when it is left. A transition the table does not have is refused, logged, and changes
// nothing.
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

    ReaderInteraction(ReaderController *reader, QObject *parent);

    // NoteBox while the note box is open, else the state that takes the page's input.
    State state() const { return m_noteBox ? State::NoteBox : m_base; }
    QString stateName() const;
    // The state whose page input applies (the one under the note box while it is open).
    State pageState() const { return m_base; }

    // What the page does with the pointer now.
    bool pageTurns() const;
    bool dragSelects() const;
    // The page's gestures (turning, zooming from the keys) are off.
    bool gesturesOff() const;
    bool selecting() const { return m_base == State::Selecting; }
    bool annotationBoxOpen() const { return isAnnotationBox(m_base); }
    bool noteBoxOpen() const { return m_noteBox; }
    bool noteBoxEditing() const { return m_noteBox && m_noteEditing; }
    // The saved annotation the box is open on (empty in any other state).
    QString savedBoxToken() const { return m_base == State::SavedAnnotationBox ? m_savedToken : QString(); }

    // Transitions. Each answers whether it was taken.
    // A long press, or a drag with a tool in hand, starts a selection.
    bool beginSelection();
    // The drag ends with nothing to show: back to where the selection began.
    bool endSelection();
    // The selection (or the words of a saved annotation) is shown in the box, unsaved.
    bool openFreshBox(const QVariantMap &data);
    // A saved highlight or underline is shown in the box.
    bool openSavedBox(const QVariantMap &data);
    // The highlight or underline tool is taken; an open box closes.
    bool takeTool();
    bool putToolDown();
    // The annotation box closes (a tap beside it, its buttons, a page turn).
    bool closeBox();
    // Every box and tool is put away: the page is read (the note box stays as it is).
    void reset();
    // The note box opens on a note (a new one has no token); editing shows its field.
    bool openNoteBox(const QVariantMap &note, bool editing);
    bool closeNoteBox();

signals:
    void stateChanged();
    // The annotation box or the note box was left (its data is gone).
    void annotationBoxLeft();
    void noteBoxLeft();

private:
    static bool isAnnotationBox(State state) { return state == State::FreshSelectionBox || state == State::SavedAnnotationBox; }
    static QString nameOf(State state);
    bool refuse(const char *transition) const;
    // Moves the state under the note box, leaving (and emptying) a box state when it goes.
    void moveTo(State next);

    ReaderController *m_reader;
    State m_base = State::Reading;
    // Where the current selection began (Reading or ToolMode): where it goes back to.
    State m_selectionFrom = State::Reading;
    bool m_noteBox = false;
    bool m_noteEditing = false;
    QString m_savedToken;
};

} // namespace pagora::reader
