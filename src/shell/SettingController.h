#pragma once

#include "shell/BaseController.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <memory>

namespace pagora::storage {
class RecordStore;
class SettingsStore;
} // namespace pagora::storage

namespace pagora::shell {

class AuthUsecase;

// Theme, device identity and device registration; the source of the token and "MacId" that
// every request sends. Registered permanently at start-up.
class SettingController : public pagora::shell::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered at start-up")
    Q_PROPERTY(bool isDark READ isDark NOTIFY isDarkChanged)

public:
    static inline const QString kThemeCollection = QStringLiteral("theme");
    static inline const QString kIsDarkKey = QStringLiteral("isDark");

    explicit SettingController(QObject *parent = nullptr);
    ~SettingController() override;

    // Computes the device identity once.
    void onInit() override;
    // Restores the stored theme choice.
    void onReady() override;

    bool isDark() const { return m_isDark; }
    void setIsDark(bool dark);

    // The settings key "Token", or "" when absent.
    QString token() const;
    // The "mac_id" of the stored "DeviceModel" when there is one, else the identity computed at
    // init.
    QString macId() const;
    QString computedMacId() const { return m_macId; }

    // Registers this device with the service: true at once on Linux (no request); elsewhere the
    // registration call with the computed identity and the device model.
    QFuture<bool> getPaltformDevices();
    // The registration call: on success the answer is kept under "DeviceModel".
    QFuture<bool> getDevices(const QString &macId, const QString &model);

    // Flips the theme and keeps the choice in the collection "theme".
    Q_INVOKABLE void changeTheme();

    // "Delete all stored books": removes the local record store and the client's temporary
    // files (LocalDataEraser), then ends the process. When something could not be removed the
    // client stays and says so.
    Q_INVOKABLE void reFactor() { eraseLocalData(); }
    QFuture<bool> eraseLocalData();
    // How the process ends after reFactor (tests replace it).
    void setQuit(std::function<void()> quit) { m_quit = std::move(quit); }

    // Tests: the platform decides whether a registration request is made.
    void setRegistersDevice(bool registers) { m_registersDevice = registers; }

signals:
    void isDarkChanged();

private:
    storage::RecordStore *recordStore() const;

    bool m_isDark = false;
    // The user has switched the theme since the start; the stored choice is older.
    bool m_themeChosen = false;
    QString m_macId;
    QString m_model;
    bool m_registersDevice;
    std::unique_ptr<AuthUsecase> m_auth;
    std::function<void()> m_quit;
    bool m_erasing = false;
};

} // namespace pagora::shell
