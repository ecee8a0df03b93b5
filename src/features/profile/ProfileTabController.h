#pragma once

#include "features/profile/ProfileExtraModel.h"
#include "features/profile/ProfileMenuModel.h"
#include "net/StateStatus.h"
#include "shell/BaseController.h"

#include <QFuture>
#include <QJsonObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace pagora::profile {

class ProfileRepositoryImp;

// The profile tab of the home screen: the sign-in entries when nobody is signed in; otherwise the
// user's card with the reading figures, the basket badge, the two menus, the rating request and
// the sign-out. Lives while the home screen lives.
class ProfileTabController : public pagora::shell::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its route")
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY isLoggedInChanged)
    Q_PROPERTY(pagora::net::StateStatus::Status extraState READ extraState NOTIFY extraChanged)
    Q_PROPERTY(bool extraLoading READ extraLoading NOTIFY extraChanged)
    Q_PROPERTY(bool hasExtra READ hasExtra NOTIFY extraChanged)
    Q_PROPERTY(int pages READ pages NOTIFY extraChanged)
    Q_PROPERTY(int books READ books NOTIFY extraChanged)
    Q_PROPERTY(int highlights READ highlights NOTIFY extraChanged)
    Q_PROPERTY(int basketCount READ basketCount NOTIFY basketCountChanged)
    Q_PROPERTY(bool basketBadgeVisible READ basketBadgeVisible NOTIFY basketCountChanged)
    Q_PROPERTY(QVariantMap profile READ profile NOTIFY profileChanged)
    Q_PROPERTY(QString userTitle READ userTitle NOTIFY profileChanged)
    Q_PROPERTY(QString phone READ phone NOTIFY profileChanged)
    Q_PROPERTY(QString imagePath READ imagePath NOTIFY profileChanged)
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)
    Q_PROPERTY(bool showRateButton READ showRateButton NOTIFY showRateButtonChanged)
    Q_PROPERTY(pagora::profile::ProfileMenuModel *logoList READ logoList CONSTANT)
    Q_PROPERTY(pagora::profile::ProfileMenuModel *logoList2 READ logoList2 CONSTANT)

public:
    // The rating counters in the key-value settings (names as stored).
    static inline const QString kAppOpendTime = QStringLiteral("appOpendTime");
    static inline const QString kRatinShowTime = QStringLiteral("ratinShowTime");
    static inline const QString kIsRatingRegisterd = QStringLiteral("isRatingRegisterd");
    static inline const QString kDontShow = QStringLiteral("dontShow");

    explicit ProfileTabController(std::shared_ptr<ProfileRepositoryImp> repository = {}, QObject *parent = nullptr);
    ~ProfileTabController() override;

    // Builds the menus and copies the profile; when signed in fetches the figures and counts the
    // start for the rating request; asks for the version text.
    void onInit() override;

    bool isLoggedIn() const;
    net::StateStatus::Status extraState() const { return m_extraState; }
    bool extraLoading() const { return m_extraState == net::StateStatus::loading; }
    bool hasExtra() const { return m_extra.has_value(); }
    const std::optional<ProfileExtraModel> &extra() const { return m_extra; }
    int pages() const { return m_extra ? int(m_extra->pages) : 0; }
    int books() const { return m_extra ? int(m_extra->books) : 0; }
    int highlights() const { return m_extra ? int(m_extra->highlights) : 0; }
    int basketCount() const;
    // The red badge on the basket icon: not while the figures load, never for 0.
    bool basketBadgeVisible() const;
    QVariantMap profile() const { return m_profile.toVariantMap(); }
    QString userTitle() const;
    QString phone() const;
    // The profile picture's path under the image address base ("" when there is none).
    QString imagePath() const;
    // The profile editor's new picture: shown here at once.
    void setImagePath(const QString &path);
    QString versionText() const { return m_versionText; }
    bool showRateButton() const { return m_showRateButton; }
    ProfileMenuModel *logoList() const { return m_logoList; }
    ProfileMenuModel *logoList2() const { return m_logoList2; }

    // The figures of the signed-in user (nothing when signed out).
    Q_INVOKABLE void getProfileExtra() { fetchProfileExtra(); }
    QFuture<void> fetchProfileExtra();
    // Counts this start of the signed-in tab and, when due, asks for the rating card (phones with
    // a store only; elsewhere the counters still advance). True when the card was asked for.
    Q_INVOKABLE bool ratingPopUp();
    // The card's three actions.
    Q_INVOKABLE void onRating();
    Q_INVOKABLE void ratingLater();
    Q_INVOKABLE void ratingNever();
    // Signs out: forgets the token and the sign-in copy, goes back to the home screen's first tab
    // and says so.
    Q_INVOKABLE void logout() { signOut(); }
    QFuture<void> signOut();
    // Pull to refresh: the profile, then the figures.
    Q_INVOKABLE void reload() { refresh(); }
    QFuture<void> refresh();
    Q_INVOKABLE void getVersion();
    Q_INVOKABLE void initLogos();

    // What the tab's buttons and rows do.
    Q_INVOKABLE void runMenu(const QString &function);
    Q_INVOKABLE void openRoute(const QString &route);
    Q_INVOKABLE void showLibrary();
    Q_INVOKABLE void comingSoon();

    // Tests: what a platform with an in-store review does (nothing here on the desktop).
    void setReviewRequester(std::function<void()> requester) { m_requestReview = std::move(requester); }

signals:
    void isLoggedInChanged();
    void extraChanged();
    void basketCountChanged();
    void profileChanged();
    void versionTextChanged();
    void showRateButtonChanged();
    // The tab shows the rating card.
    void ratingPopUpRequested();
    // Sign-out finished: the tab closes its dialog.
    void loggedOut();

private:
    void copyProfile();
    QFuture<void> forgetSignIn();
    void setExtraState(net::StateStatus::Status state);
    void setShowRateButton(bool show);
    void onLoginChanged();

    std::shared_ptr<ProfileRepositoryImp> m_repository;
    net::StateStatus::Status m_extraState = net::StateStatus::initial;
    std::optional<ProfileExtraModel> m_extra;
    QJsonObject m_profile;
    QString m_versionText;
    bool m_showRateButton = true;
    ProfileMenuModel *m_logoList;
    ProfileMenuModel *m_logoList2;
    std::function<void()> m_requestReview;
    int m_extraRequest = 0;
};

} // namespace pagora::profile
