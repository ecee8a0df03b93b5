#pragma once

#include "shell/Controller.h"

#include <QFuture>
#include <QJsonObject>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace pagora::shell {

// Tells the client whether somebody is signed in ("Token" not empty) and holds the signed-in
// user's last fetched profile. Registered permanently at start-up.
class AuthController : public Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered at start-up")
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY isLoggedInChanged)
    Q_PROPERTY(QVariantMap profile READ profile NOTIFY profileChanged)

public:
    // Fetches the profile record (the profile feature's use case); none on failure.
    using ProfileLoader = std::function<QFuture<std::optional<QJsonObject>>()>;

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
