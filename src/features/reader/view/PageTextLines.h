#pragma once

#include "core/layout/LayoutWord.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pagora::reader {

class ReaderController;

// The text of one page as a screen reader reads it: one row per line, in reading order, each
// with the line's words and its box on the page (fractions of the page's width and height).
// Lines are the runs of words that the reading order puts on the same line. The words come from
// the page the reader already holds; ordering and grouping run on the worker pool.
class PageTextLines : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pagora::reader::ReaderController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_MOC_INCLUDE("features/reader/ReaderController.h")

public:
    enum Role { TextRole = Qt::UserRole + 1, LineRole, BoxRole };

    struct Line
    {
        int line = 0;
        QString text;
        QRectF box; // page fractions
    };

    explicit PageTextLines(QObject *parent = nullptr);

    ReaderController *controller() const { return m_controller; }
    void setController(ReaderController *controller);
    int page() const { return m_page; }
    void setPage(int page);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The page's words in reading order, cut into lines where the line number changes; a line's
    // text is its words joined by one space (words without text are left out).
    static QList<Line> linesOf(const QList<core::LayoutWord> &words);

signals:
    void controllerChanged();
    void pageChanged();
    void countChanged();

private:
    void refresh();
    void pageLaidOut(int page);
    void setLines(QList<Line> lines);

    QPointer<ReaderController> m_controller;
    QMetaObject::Connection m_laidOut;
    int m_page = -1;
    // Answers of an earlier page or controller are dropped.
    int m_generation = 0;
    QList<Line> m_lines;
};

} // namespace pagora::reader
