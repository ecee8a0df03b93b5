#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pagora::reader {

class ReaderController;

// The rows of one reader menu: "toc" (contents), "bookmarks", "annotations" or "search" results.
// Each row has the entry itself, its title, its page (−1 when unreadable), that page in Persian
// digits, whether it is the page the book was opened on, and for annotations the icon and colour.
// Search previews come as rich text in which only the marked words are markup; everything else
// the service wrote is shown as text.
class ReaderMenuModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pagora::reader::ReaderController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QColor plainColor READ plainColor WRITE setPlainColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor markColor READ markColor WRITE setMarkColor NOTIFY colorsChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { EntryRole = Qt::UserRole + 1, TitleRole, PageRole, PageTextRole, CurrentRole, IconRole, TintRole, RichTextRole };

    explicit ReaderMenuModel(QObject *parent = nullptr);

    ReaderController *controller() const { return m_controller; }
    void setController(ReaderController *controller);
    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    QColor plainColor() const { return m_plainColor; }
    void setPlainColor(const QColor &color);
    QColor markColor() const { return m_markColor; }
    void setMarkColor(const QColor &color);
    int count() const { return static_cast<int>(m_rows.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The preview of a search hit as rich text: marked words in one colour, the rest in another,
    // everything escaped.
    static QString searchRichText(const QString &preview, const QColor &plain, const QColor &mark);

signals:
    void controllerChanged();
    void kindChanged();
    void colorsChanged();
    void countChanged();

private:
    void rebuild();
    void connectSources();
    QVariantMap rowFor(const QVariantMap &entry, int page) const;

    QPointer<ReaderController> m_controller;
    QString m_kind;
    QColor m_plainColor{0x61, 0x61, 0x61};
    QColor m_markColor{0xff, 0x7c, 0x09};
    QList<QVariantMap> m_rows;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace pagora::reader
