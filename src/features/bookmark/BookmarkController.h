#pragma once

#include "features/bookmark/BookmarkListModel.h"
#include "shell/BaseController.h"
#include "shell/bookmark/BookmarkRepositoryImp.h"

#include <QFuture>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace pagora::bookmark {

// The bookmarked-books screen: the list from the service, removal from it (the row goes at once;
// a refused removal puts the book back at the end), pull to refresh and the go-to-top button.
class BookmarkController : public pagora::shell::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its route")
    Q_PROPERTY(pagora::bookmark::BookmarkListModel *bookmarks READ bookmarks CONSTANT)
    Q_PROPERTY(bool goTop READ goTop NOTIFY goTopChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    // A pull completes this long after the finger lets go; then the list is fetched again.
    static constexpr int kPullCompleteMs = 675;
    // Past this offset the go-to-top button shows.
    static constexpr double kGoTopOffset = 150;

    explicit BookmarkController(std::shared_ptr<shell::BookmarkRepositoryImp> repository = {}, QObject *parent = nullptr);
    ~BookmarkController() override;

    void onInit() override;

    BookmarkListModel *bookmarks() const { return m_bookmarks; }
    bool goTop() const { return m_goTop; }
    bool refreshing() const { return m_refreshing; }

    QFuture<void> getBookMarks();
    // Removes the book of that token from the marks; resolves once the service answered.
    QFuture<void> removeFromBookMark(const QString &token);
    Q_INVOKABLE void remove(const QString &token) { removeFromBookMark(token); }
    Q_INVOKABLE void pullToRefresh();
    Q_INVOKABLE void scrollListener(double offset, bool inRange);
    Q_INVOKABLE void openBook(const QString &token);

signals:
    void goTopChanged();
    void refreshingChanged();

private:
    void setGoTop(bool on);

    std::shared_ptr<shell::BookmarkRepositoryImp> m_repository;
    BookmarkListModel *m_bookmarks;
    bool m_goTop = false;
    bool m_refreshing = false;
};

} // namespace pagora::bookmark
