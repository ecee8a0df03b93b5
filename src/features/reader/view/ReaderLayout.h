#pragma once

#include "core/layout/PageLayout.h"
#include "records/EbookPageModel.h"

#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointF>
#include <QSizeF>
#include <QVariantMap>

#include <functional>

namespace pagora::reader {

class ReaderController;

// Lays pages out into reading-order lines, once per page per opening. The layout itself runs on
// the worker pool on a copy of the words; the result is written back on the GUI thread.
class ReaderLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the reader route")
    Q_PROPERTY(int laidOutCount READ laidOutCount NOTIFY pageLaidOut)

public:
    explicit ReaderLayout(ReaderController *reader);

    void runHeavyShit(int page, records::EbookPageModelPtr pageModel,
                      std::function<void(records::EbookPageModelPtr)> done);

    bool isLaidOut(int page) const;
    bool hasStarted(int page) const { return m_layoutStarted.contains(page); }
    int laidOutCount() const { return static_cast<int>(m_layouts.size()); }
    int runs() const { return m_runs; }
    // The page size the page's word and line boxes are measured in (the display size when it
    // was laid out; the current display size before that).
    Q_INVOKABLE QSizeF layoutSize(int page) const;
    const core::PageLayout *layoutOf(int page) const;
    core::PageLayout *mutableLayoutOf(int page);

    // The page's words in element and word order (`wordsByPage`), as word maps.
    Q_INVOKABLE QVariantList wordsByPage(int page) const;
    // The page lines of a laid-out page (`linesByPage`).
    Q_INVOKABLE QVariantList linesByPage(int page) const;
    // {"word": word map or null, "line": line map or null} for a point of the current page.
    Q_INVOKABLE QVariantMap findTargetWordIfExists(const QPointF &position) const;

    // Rewrites the page's lines on its PaperController after word flags changed.
    void refreshPage(int page);
    // Clears `highlighted` and `selected` of every word of the page.
    void clearFlags(int page);

signals:
    void pageLaidOut(int page);

private:
    void finish(int page, records::EbookPageModelPtr model, core::PageLayout layout,
                std::function<void(records::EbookPageModelPtr)> done);

    ReaderController *m_reader;
    QHash<int, core::PageLayout> m_layouts;
    QHash<int, bool> m_layoutStarted; // true while running, false once done
    QHash<int, QSizeF> m_layoutSizes;
    int m_runs = 0;
};

} // namespace pagora::reader
