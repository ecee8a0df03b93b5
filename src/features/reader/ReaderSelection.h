#pragma once

#include <QObject>
#include <QString>

namespace pagora::reader {

class ReaderController;

// Selection state and the colour toolbar's choice. The pointer handling fills this in; the
// reader core reads the selection colour and type and resets them.
class ReaderSelection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quint32 selectionColor READ selectionColor WRITE setSelectionColor NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionType READ selectionType WRITE setSelectionType NOTIFY selectionChanged)

public:
    // The plain selection colour: a selection in it opens the annotation box instead of saving.
    static constexpr quint32 selectionHighlightColor = 0x664ea1e5;
    static constexpr quint32 defaultAnnotationColor = 0xffffeb3b;

    explicit ReaderSelection(ReaderController *reader);

    quint32 selectionColor() const { return m_selectionColor; }
    void setSelectionColor(quint32 color);
    QString selectionType() const { return m_selectionType; }
    void setSelectionType(const QString &type);
    bool isDragging() const { return m_isDragging; }
    void setDragging(bool dragging) { m_isDragging = dragging; }

    void resetSelectionColor();
    void closeTextToolbar();
    void closeAnnotationBox();
    void clearSelection();
    void resetPoints();

signals:
    void selectionChanged();
    void annotationBoxClosed();

private:
    ReaderController *m_reader;
    quint32 m_selectionColor = selectionHighlightColor;
    QString m_selectionType = QStringLiteral("highlight");
    bool m_isDragging = false;
};

} // namespace pagora::reader
