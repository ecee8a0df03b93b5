#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointF>
#include <QString>
#include <QVariantMap>

namespace pagora::reader {

class ReaderAnnotationBox;
class ReaderController;
class ReaderInteraction;

// Pointer input on the page and the text selection: turns gallery points into page points through
// the view's transform, finds the word under the pointer, keeps the run of selected words and the
// selection's type and colour, and runs the operations of the tools and boxes.
//
// Which input the page takes is the interaction state's (ReaderInteraction): the operations here
// ask it for its transitions, and the flags QML reads (disableGestures, canPan, isSelecting, the
// boxes' visibility) are read from it.
class ReaderSelection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader route")
    Q_PROPERTY(quint32 selectionColor READ selectionColor WRITE setSelectionColor NOTIFY selectionChanged)
    Q_PROPERTY(QColor selectionQColor READ selectionQColor NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionType READ selectionType WRITE setSelectionType NOTIFY selectionChanged)
    Q_PROPERTY(bool disableGestures READ disableGestures NOTIFY modeChanged)
    Q_PROPERTY(bool canPan READ canPan NOTIFY modeChanged)
    Q_PROPERTY(bool isSelecting READ isSelecting NOTIFY modeChanged)
    Q_PROPERTY(bool annotationBoxVisible READ annotationBoxVisible NOTIFY annotationBoxChanged)
    Q_PROPERTY(QPointF annotationBoxAnchor READ annotationBoxAnchor NOTIFY annotationBoxChanged)
    Q_PROPERTY(bool textToolbarOpen READ textToolbarOpen NOTIFY textToolbarChanged)
    Q_PROPERTY(bool textToolbarEditing READ textToolbarEditing NOTIFY textToolbarChanged)
    Q_PROPERTY(bool hasStartWord READ hasStartWord NOTIFY selectionChanged)
    Q_PROPERTY(QPointF lastPagePoint READ lastPagePoint NOTIFY selectionChanged)
    Q_PROPERTY(pagora::reader::ReaderAnnotationBox *box READ box CONSTANT)
    Q_PROPERTY(pagora::reader::ReaderInteraction *interaction READ interaction CONSTANT)
    Q_MOC_INCLUDE("features/reader/annotations/ReaderAnnotationBox.h")
    Q_MOC_INCLUDE("features/reader/view/ReaderInteraction.h")

public:
    // The plain selection colour: a selection in it opens the annotation box instead of saving.
    static constexpr quint32 selectionHighlightColor = 0x664ea1e5;
    static constexpr quint32 defaultAnnotationColor = 0xffffeb3b;
    // The three highlight colours offered (amber, green and red accents at 0.35).
    static constexpr quint32 firstHighlightColor = 0x59ffd740;
    static constexpr quint32 secondHighlightColor = 0x5969f0ae;
    static constexpr quint32 thirdHighlightColor = 0x59ff5252;
    // A long press is recognised after this long while the pointer stays this close.
    static constexpr int kLongPressMs = 140;
    static constexpr double kLongPressSlop = 25;

    explicit ReaderSelection(ReaderController *reader);

    quint32 selectionColor() const { return m_selectionColor; }
    void setSelectionColor(quint32 color);
    QColor selectionQColor() const { return QColor::fromRgba(m_selectionColor); }
    QString selectionType() const { return m_selectionType; }
    Q_INVOKABLE void setSelectionType(const QString &type);
    bool isDragging() const { return isSelecting(); }
    // The page's gestures are off (a selection drag, a tool in hand, a saved annotation's box).
    bool disableGestures() const;
    // A drag selects (a selection running, or a tool in hand); the gallery does not scroll.
    bool canPan() const;
    bool isSelecting() const;
    bool annotationBoxVisible() const;
    QPointF annotationBoxAnchor() const { return m_annotationBoxAnchor; }
    void setAnnotationBoxAnchor(const QPointF &anchor);
    bool textToolbarOpen() const;
    bool textToolbarEditing() const;
    bool hasStartWord() const { return !m_startWord.isEmpty(); }
    QPointF lastPagePoint() const { return m_lastPagePoint; }
    QVariantMap startWord() const { return m_startWord; }
    ReaderAnnotationBox *box() const { return m_box; }
    // The named interaction state, and the input the page takes in it.
    ReaderInteraction *interaction() const { return m_interaction; }
    // The range is applied from these anchors (turning a saved annotation back into a selection).
    void setAnchors(const QVariantMap &startWord, const QVariantMap &endWord);
    QVariantMap endWord() const { return m_endWord; }

    // The raw pointer of the page gallery (positions local to the gallery). Decides between a
    // long press, a selection drag, panning a zoomed page and swiping the gallery; the answer of
    // pointerMoved says which: "select", "pan", "swipe" or "none" (not decided yet, or hover).
    Q_INVOKABLE void pointerPressed(const QPointF &position);
    Q_INVOKABLE QString pointerMoved(const QPointF &position);
    Q_INVOKABLE void pointerReleased(const QPointF &position);
    // The saved annotation drawn under a gallery point: {"record", "free"} or empty.
    Q_INVOKABLE QVariantMap annotationAt(const QPointF &position) const;

    // Pointer events of the page gallery; positions are local to the gallery.
    Q_INVOKABLE void onMoveStart(const QPointF &position);
    Q_INVOKABLE void onMoveUpdate(const QPointF &position, const QPointF &delta);
    Q_INVOKABLE void onMoveEnd();
    Q_INVOKABLE void onLongPressStart(const QPointF &position);
    Q_INVOKABLE void onLongPressMove(const QPointF &position);
    Q_INVOKABLE void onLongPressEnd();
    Q_INVOKABLE void onMouseHover(const QPointF &position);

    // The page-area point under a gallery point; an axis that falls outside the page keeps the
    // last point that was on it, so a drag leaving the page sticks to the edge word.
    Q_INVOKABLE QPointF getEventPosition(const QPointF &position) const;
    void onPan(const QPointF &position);
    Q_INVOKABLE void onPanEnd();
    void onTap(const QPointF &position);
    void selectWordConditionByLinesAndCols();
    // Ends a selection drag: hands the words to the annotation box or saves them at once.
    void highlitWord();

    Q_INVOKABLE bool checkSelected(const QString &name) const;
    Q_INVOKABLE void selectToolbar(const QString &name, bool force);
    Q_INVOKABLE void togglePressAnnotationButton(const QString &type, bool fromBox);
    Q_INVOKABLE void clearAndCloseAnnotation(bool clearWords);
    void resetForClicking();
    // The plain selection colour (a selection then opens the annotation box).
    void resetSelectionColor();
    // The first highlight colour, which the highlight and underline tools draw with.
    void resetToFirstHighlightColor();
    // Closes the note box (false), or shows an open one without its field (true).
    Q_INVOKABLE void showTextToolbar(bool value);
    // Shows the open note box with its field.
    void showTextToolbarValue();
    Q_INVOKABLE void closeTextToolbar();
    void closeAnnotationBox();
    // The annotation box is open on a saved highlight or underline (its changes may be sent).
    bool boxShowsSavedMark() const;
    void clearSelection();
    // Forgets the selection anchors (start and end word, lines, points).
    void resetPoints();
    Q_INVOKABLE void showPagingToolbar();

signals:
    void selectionChanged();
    void modeChanged();
    void annotationBoxChanged();
    void textToolbarChanged();
    void annotationBoxClosed();
    // The note fields should give up the keyboard.
    void unfocusNotes();

private:
    QPointF pagePointOf(const QPointF &position) const;
    QPointF layoutPointOf(const QPointF &pagePoint) const;
    void openAnnotation(const QVariantMap &hit);
    void cancelLongPress();
    void stateChanged();
    // Leaves an open annotation box with its selection (a tool is taken over it).
    void dropOpenBox();
    QVariantMap wordAt(const QPointF &pagePoint, QVariantMap *line) const;

    ReaderController *m_reader;
    ReaderAnnotationBox *m_box;
    ReaderInteraction *m_interaction;
    quint32 m_selectionColor = selectionHighlightColor;
    QString m_selectionType = QStringLiteral("highlight");
    bool m_isTouching = false;
    QPointF m_annotationBoxAnchor;
    QVariantMap m_startWord;
    QVariantMap m_endWord;
    QVariantMap m_startLine;
    QVariantMap m_endLine;
    QVariantMap m_line;
    bool m_hasStartPoint = false;
    QPointF m_selectionStartPoint;
    QPointF m_selectionEndPoint;
    QPointF m_tapPoint{-1, -1};
    QPointF m_lastPagePoint;
    // Raw pointer state.
    bool m_pressed = false;
    bool m_moved = false;
    bool m_longPressed = false;
    int m_longPressTimer = 0;
    QPointF m_pressPosition;
    QPointF m_lastPosition;
    QVariantMap m_pendingAnnotation;
};

} // namespace pagora::reader
