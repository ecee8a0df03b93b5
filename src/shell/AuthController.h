#pragma once

#include "net/Result.h"
#include "shell/Controller.h"

#include <QFuture>
#include <QJsonObject>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace pagora::shell {

// Tells the client whether somebody is signed in ("Token" not empty) and holds the signed-in
// user's last fetched profile. Registered permanently at start-up.
class AuthController : public pagora::shell::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered at start-up")
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY isLoggedInChanged)
    Q_PROPERTY(QVariantMap profile READ profile NOTIFY profileChanged)

public:
    // Fetches the profile record (the profile feature's endpoint), keeping the request layer's
    // typed failure so the start-up can tell a refused sign-in from a lost connection.
    using ProfileLoader = std::function<QFuture<net::Result<QJsonObject>>()>;

    explicit AuthController(QObject *parent = nullptr);

    // Runs checkToken once the settings (and the token in the secret store) are loaded.
    void onInit() override;

    bool isLoggedIn() const { return m_isLoggedIn; }
    QVariantMap profile() const { return m_profile.toVariantMap(); }
    QJsonObject profileJson() const { return m_profile; }

    // isLoggedIn = the settings key "Token" holds a non-empty text.
    Q_INVOKABLE void checkToken();

    // Installed by the profile feature: how the profile is fetched.
    void setProfileLoader(ProfileLoader loader) { m_loader = std::move(loader); }
    // Fetches the profile; on success keeps it, hands it to AccountController.setUser, writes it
    // under "UserInfo" and gives true; on failure runs onFailure (when given) and gives false.
    QFuture<bool> getProfile(std::function<void()> onFailure = {});
    // The same, telling onFailure why: a 400/401 (the request layer has signed out already), no
    // connection, or another failure.
    QFuture<bool> fetchProfile(std::function<void(const net::Failure &)> onFailure);

signals:
    void isLoggedInChanged();
    void profileChanged();

private:
    void setIsLoggedIn(bool loggedIn);

    bool m_isLoggedIn = false;
    QJsonObject m_profile;
    ProfileLoader m_loader;
};

} // namespace pagora::shell
