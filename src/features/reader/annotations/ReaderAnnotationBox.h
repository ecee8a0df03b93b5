#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pagora::reader {

class ReaderController;
class ReaderSelection;

// The annotation box (a fresh selection or a saved highlight/underline), the note box (free notes
// pinned to a page) and the colour toolbar: what their buttons do to the selection and to the
// annotations. Saving itself is ReaderAnnotations'.
class ReaderAnnotationBox : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader route")
    // The three highlight colours offered, opaque in the order shown.
    Q_PROPERTY(QVariantList highlightColors READ highlightColors CONSTANT)
    // Their names as a screen reader says them, in the same order.
    Q_PROPERTY(QStringList colorNames READ colorNames CONSTANT)
    // The box holds a selection not saved yet (drawn in the plain selection colour).
    Q_PROPERTY(bool isFreshSelection READ isFreshSelection NOTIFY changed)
    Q_PROPERTY(bool annotationDataTextIsNew READ annotationDataTextIsNew NOTIFY changed)
    Q_PROPERTY(bool annotationClicked READ annotationClicked NOTIFY changed)

public:
    ReaderAnnotationBox(ReaderController *reader, ReaderSelection *selection);

    QVariantList highlightColors() const;
    QStringList colorNames() const;
    bool isFreshSelection() const;
    bool annotationDataTextIsNew() const { return m_textIsNew; }
    bool annotationClicked() const { return m_annotationClicked; }

    // A saved highlight or underline was clicked: shown in the annotation box.
    Q_INVOKABLE void selectClickedAnnotation(const QVariantMap &record);
    // A saved free note's icon was clicked: shown in the note box, ready to edit.
    Q_INVOKABLE void selectClickedAnnotationText(const QVariantMap &record);
    // A colour of the box (fromBox) or of the colour toolbar was pressed.
    Q_INVOKABLE void setSelectionColor(const QColor &color, bool fromBox);
    // The box's annotation becomes a plain selection of its words again, in the box; false when
    // its words are not on the shown page.
    Q_INVOKABLE bool selectWordsByStartAndEnd();
    // "highlight", "underline", "text" or "remove" in the annotation box.
    Q_INVOKABLE void boxButtonPressed(const QString &name);
    Q_INVOKABLE void confirmText(const QString &text);
    // The saved note text to put back into the annotation box's field, or the note box's.
    Q_INVOKABLE QString revertText() const;
    Q_INVOKABLE QString revertNoteText() const;
    // Opens the note box for a new free note (the point's height does not matter).
    Q_INVOKABLE void anonntationBoxOpening(const QPointF &point);
    // "text", "close" or "remove" in the note box.
    Q_INVOKABLE void noteButtonPressed(const QString &name);
    Q_INVOKABLE void confirmNote(const QString &text);

signals:
    void changed();
    // The field of the annotation box or of the note box should show this text.
    void annotationFieldText(const QString &text);
    void noteFieldText(const QString &text);

private:
    void setAnnotationClicked(bool clicked);

    ReaderController *m_reader;
    ReaderSelection *m_selection;
    bool m_textIsNew = true;
    bool m_annotationClicked = false;
};

} // namespace pagora::reader
