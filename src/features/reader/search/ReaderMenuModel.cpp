/*
 * Turns one of four sources of the reader into a flat list for a menu: table of contents,
 * bookmarks, annotations or search results. Kind and controller decide which signals are
 * connected, and each of those signals leads to rebuild(), which collects all rows afresh as
 * string-keyed maps and swaps them in under a model reset. data() then only looks up the key that
 * belongs to a role. There is no incremental update, so persistent indexes do not survive a
 * change.
 */
#include "features/reader/search/ReaderMenuModel.h"

#include "core/PersianDigits.h"
#include "core/search/SearchPreview.h"
#include "features/reader/annotations/ReaderAnnotations.h"
#include "features/reader/ReaderController.h"
#include "features/reader/opening/ReaderOpening.h"
#include "features/reader/search/ReaderSearch.h"
#include "features/reader/view/ReaderSelection.h"

#include <algorithm>

namespace pagora::reader {

ReaderMenuModel::ReaderMenuModel(QObject *parent) : QAbstractListModel(parent) {}

void ReaderMenuModel::setController(ReaderController *controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    // The rows are rebuilt before the signal goes out, so a handler of controllerChanged already
    // sees the new contents.
    connectSources();
    emit controllerChanged();
}

void ReaderMenuModel::setKind(const QString &kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    connectSources();
    emit kindChanged();
}

void ReaderMenuModel::setPlainColor(const QColor &color)
{
    if (m_plainColor == color)
        return;
    m_plainColor = color;
    emit colorsChanged();
    // The colours are written into the rich text of search rows, so those have to be made again;
    // rows of other kinds do not hold them.
    if (m_kind == QLatin1String("search"))
        rebuild();
}

void ReaderMenuModel::setMarkColor(const QColor &color)
{
    if (m_markColor == color)
        return;
    m_markColor = color;
    emit colorsChanged();
    if (m_kind == QLatin1String("search"))
        rebuild();
}

void ReaderMenuModel::connectSources()
{
    // Without dropping the old connections, a model switched from bookmarks to search would still
    // rebuild on bookmark changes, and every switch would add one more rebuild per openedChanged.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_controller) {
        ReaderOpening *opening = m_controller->opening();
        m_connections.append(connect(opening, &ReaderOpening::openedChanged, this, &ReaderMenuModel::rebuild));
        m_connections.append(connect(opening, &ReaderOpening::startPageChanged, this, &ReaderMenuModel::rebuild));
        if (m_kind == QLatin1String("bookmarks"))
            m_connections.append(connect(m_controller->search(), &ReaderSearch::bookmarksChanged, this, &ReaderMenuModel::rebuild));
        else if (m_kind == QLatin1String("annotations"))
            m_connections.append(connect(m_controller->annotations(), &ReaderAnnotations::allAnnotationsChanged, this,
                                         &ReaderMenuModel::rebuild));
        else if (m_kind == QLatin1String("search"))
            m_connections.append(connect(m_controller->search(), &ReaderSearch::searchPagedDataChanged, this,
                                         &ReaderMenuModel::rebuild));
    }
    // Runs without a controller too, which empties the list.
    rebuild();
}

// Pages count from 0 inside and from 1 on screen: page 4 gets the text for 5 and is current when
// the start page is 4. An unreadable page stays -1 in the text as well, since adding 1 would show
// it as 0.
QVariantMap ReaderMenuModel::rowFor(const QVariantMap &entry, int page) const
{
    const int start = m_controller ? m_controller->opening()->startPage() : 0;
    return {{QStringLiteral("entry"), entry},
            {QStringLiteral("page"), page},
            {QStringLiteral("pageText"), core::replaceFarsiNumber(QString::number(page < 0 ? -1 : page + 1))},
            {QStringLiteral("current"), page == start}};
}

void ReaderMenuModel::rebuild()
{
    QList<QVariantMap> rows;
    if (m_controller) {
        if (m_kind == QLatin1String("toc")) {
            for (const QVariant &v : m_controller->opening()->toc()) {
                const QVariantMap entry = v.toMap();
                bool ok = false;
                // "12 " reads as page 12, while "xii" or an empty text fails and gives -1; the
                // entry keeps its row either way.
                const int page = entry.value(QStringLiteral("page")).toString().trimmed().toInt(&ok);
                QVariantMap row = rowFor(entry, ok ? page : -1);
                row.insert(QStringLiteral("title"), entry.value(QStringLiteral("title")).toString());
                rows.append(row);
            }
        } else if (m_kind == QLatin1String("bookmarks")) {
            // Keyed by the page as text, so the map's own order puts "10" before "2": the menu
            // lists the pages in reading order, and only pages the book has.
            const QVariantMap bookmarks = m_controller->search()->bookmarks();
            QList<int> pages;
            for (auto it = bookmarks.cbegin(); it != bookmarks.cend(); ++it) {
                // A text value is a bookmark (empty while it is being saved).
                if (it.value().typeId() != QMetaType::QString)
                    continue;
                bool ok = false;
                const int page = it.key().toInt(&ok);
                if (ok && page >= 0 && page < m_controller->pagesCount())
                    pages.append(page);
            }
            std::sort(pages.begin(), pages.end());
            for (int page : std::as_const(pages)) {
                // The entry is made here with the page as text, the form in which contents entries
                // are read above; the bookmark's token is not part of it.
                QVariantMap row = rowFor({{QStringLiteral("page"), QString::number(page)}}, page);
                row.insert(QStringLiteral("title"), QStringLiteral("صفحه"));
                rows.append(row);
            }
        } else if (m_kind == QLatin1String("annotations")) {
            const int start = m_controller->opening()->startPage();
            for (const QVariant &v : m_controller->annotations()->allAnnotations()) {
                const QVariantMap entry = v.toMap();
                const bool hasPage = entry.contains(QStringLiteral("page_index"));
                // An annotation without a page is counted to the start page, so its row also shows
                // as current.
                const int page = hasPage ? entry.value(QStringLiteral("page_index")).toInt() : start;
                QVariantMap row = rowFor(entry, page);
                const QString type = entry.value(QStringLiteral("type")).toString();
                row.insert(QStringLiteral("icon"), type == QLatin1String("shape") ? QStringLiteral("note")
                                                   : type == QLatin1String("highlight") ? QStringLiteral("highlight")
                                                                                        : QStringLiteral("underline"));
                const QString colorText = entry.value(QStringLiteral("color")).toString();
                // fromRgba() keeps the alpha it is given, so the mask forces the highlight colour
                // opaque: 0x40ffee00 would become 0xffffee00.
                QColor tint = colorText.isEmpty() ? QColor::fromRgba(ReaderSelection::selectionHighlightColor | 0xff000000u)
                                                  : QColor(colorText);
                // A text that names no colour leaves an invalid QColor and gets the same tint as a
                // missing one.
                if (!tint.isValid())
                    tint = QColor::fromRgba(ReaderSelection::selectionHighlightColor | 0xff000000u);
                row.insert(QStringLiteral("tint"), tint);
                const QVariant text = entry.value(QStringLiteral("text"));
                // The word "null" is treated like a missing text, so it does not show up as a
                // title.
                row.insert(QStringLiteral("title"), text.isNull() || text.toString() == QLatin1String("null") ? QString() : text.toString());
                rows.append(row);
            }
        } else if (m_kind == QLatin1String("search")) {
            for (const QVariant &v : m_controller->search()->searchResults()) {
                const QVariantMap entry = v.toMap();
                QVariantMap row = rowFor(entry, entry.value(QStringLiteral("page_index")).toInt());
                const QString preview = entry.value(QStringLiteral("preview")).toString();
                row.insert(QStringLiteral("title"), core::SearchPreview::parse(preview).text);
                row.insert(QStringLiteral("richText"), searchRichText(preview, m_plainColor, m_markColor));
                rows.append(row);
            }
        }
    }
    // Compared before m_rows is replaced. Five rows swapped for five others raise no countChanged;
    // the reset alone tells the views.
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = rows;
    endResetModel();
    if (countChanges)
        emit countChanged();
}

QString ReaderMenuModel::searchRichText(const QString &preview, const QColor &plain, const QColor &mark)
{
    const core::SearchPreview parsed = core::SearchPreview::parse(preview);
    QString html;
    for (const core::SearchPreview::Segment &segment : parsed.segments) {
        // Each segment is escaped by itself, so "a<b" stays text while the span around it is
        // markup. Both values go into one arg() call, which fills them in a single pass: a "%1"
        // inside the preview is not taken for a placeholder.
        html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                    .arg((segment.hit ? mark : plain).name(QColor::HexRgb), segment.text.toHtmlEscaped());
    }
    return html;
}

int ReaderMenuModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent must report none.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

// A key the row does not hold, such as the icon of a contents row, gives an invalid QVariant.
QVariant ReaderMenuModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return {};
    const QVariantMap &row = m_rows.at(index.row());
    switch (role) {
    case EntryRole: return row.value(QStringLiteral("entry"));
    case TitleRole: return row.value(QStringLiteral("title"));
    case PageRole: return row.value(QStringLiteral("page"));
    case PageTextRole: return row.value(QStringLiteral("pageText"));
    case CurrentRole: return row.value(QStringLiteral("current"));
    case IconRole: return row.value(QStringLiteral("icon"));
    case TintRole: return row.value(QStringLiteral("tint"));
    case RichTextRole: return row.value(QStringLiteral("richText"));
    default: return {};
    }
}

QHash<int, QByteArray> ReaderMenuModel::roleNames() const
{
    // Delegates see the icon as "glyph" and the tint as "mark", unlike the row keys; QML binds to
    // these names, not to the keys.
    return {{EntryRole, "entry"}, {TitleRole, "title"}, {PageRole, "page"}, {PageTextRole, "pageText"},
            {CurrentRole, "current"}, {IconRole, "glyph"}, {TintRole, "mark"}, {RichTextRole, "richText"}};
}

} // namespace pagora::reader
