/*
 * Holds the theme choice and the device's identity, and runs device registration and the erasing
 * of local data. onInit() computes the identity, which macId() falls back on while no registration
 * answer is stored; getDevices() stores that answer in the settings. The theme lives in the record
 * store instead: onReady() reads it asynchronously and changeTheme() writes it. The record store
 * is looked up in the registry at each use and may be absent, while the settings store must exist
 * before token() or macId() is called.
 */
#include "shell/SettingController.h"

#include "core/LastingContext.h"
#include "core/WhenAlive.h"
#include "shell/ClientConfig.h"
#include "shell/LocalDataEraser.h"
#include "shell/Tools.h"
#include "shell/ServiceRegistry.h"
#include "shell/SignOut.h"
#include "shell/auth/AuthUsecase.h"
#include "shell/device/DeviceModel.h"
#include "shell/device/DeviceModelCommand.h"
#include "shell/device/DeviceUtil.h"
#include "storage/RecordStore.h"
#include "storage/SettingsStore.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSettingController, "pagora.shell.settings")

#ifndef PAGORA_BUILD_NUMBER
#define PAGORA_BUILD_NUMBER 100
#endif

namespace pagora::shell {

namespace {

const QString kTokenKey = QStringLiteral("Token");
const QString kDeviceModelKey = QStringLiteral("DeviceModel");

bool platformRegistersDevice()
{
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    // Q_OS_LINUX is defined on Android as well, hence the second test: Android registers, desktop
    // Linux does not.
    return false;
#else
    return true;
#endif
}

QJsonObject storedDeviceModel()
{
    // getDevices() stores a map; JSON text is accepted as well, and anything else gives an empty
    // object.
    const QVariant stored = storage::SettingsStore::instance()->value(kDeviceModelKey);
    if (stored.typeId() == QMetaType::QVariantMap)
        return QJsonObject::fromVariantMap(stored.toMap());
    if (stored.typeId() == QMetaType::QString)
        return QJsonDocument::fromJson(stored.toString().toUtf8()).object();
    return {};
}

} // namespace

SettingController::SettingController(QObject *parent)
    : BaseController(parent)
    , m_registersDevice(platformRegistersDevice())
    , m_auth(std::make_unique<AuthUsecase>())
{
}

// Defined here because AuthUsecase is only forward-declared in the header and unique_ptr needs the
// full type to delete it.
SettingController::~SettingController() = default;

void SettingController::onInit()
{
    const QVariantMap identity = DeviceUtil::genaretMacId();
    m_macId = identity.value(QStringLiteral("macId")).toString();
    m_model = identity.value(QStringLiteral("deviceData")).toMap().value(QStringLiteral("model")).toString();
}

storage::RecordStore *SettingController::recordStore() const
{
    return ServiceRegistry::instance()->find<storage::RecordStore>();
}

void SettingController::onReady()
{
    storage::RecordStore *store = recordStore();
    if (!store)
        return;
    core::whenAlive(store->collection(kThemeCollection).get(kIsDarkKey), this, [this](const QVariant &value) {
        // A tap made while this was read is newer than what was stored.
        if (m_themeChosen)
            return;
        // m_isDark starts false, so only a stored true changes anything; a missing or non-boolean
        // value is ignored.
        if (value.typeId() == QMetaType::Bool && value.toBool())
            setIsDark(true);
    });
}

void SettingController::setIsDark(bool dark)
{
    // Setting the same value emits nothing. The choice is not stored here, so restoring it in
    // onReady() causes no write.
    if (m_isDark == dark)
        return;
    m_isDark = dark;
    emit isDarkChanged();
}

void SettingController::changeTheme()
{
    // Set before the flip, so a read still under way in onReady() cannot undo this tap.
    m_themeChosen = true;
    setIsDark(!m_isDark);
    // Without a record store the choice lasts only for this run.
    if (storage::RecordStore *store = recordStore())
        store->collection(kThemeCollection).put(kIsDarkKey, m_isDark);
}

QFuture<bool> SettingController::eraseLocalData()
{
    // A second call during an erase gets false at once and starts nothing.
    if (m_erasing)
        return QtFuture::makeReadyFuture(false);
    m_erasing = true;
    storage::RecordStore *store = recordStore();
    // The "auth" collection goes with the rest, so the reader's token kept for it goes too (the
    // next start would otherwise sign the reader in again); "Token" stays, like every setting.
    QFuture<bool> erasing = SignOut::forgetReaderToken().then([store] {
        // erase() returns a future of its own; unwrap() flattens the two, so erasing carries its
        // result.
        return LocalDataEraser::erase(store, LocalDataEraser::current(store));
    }).unwrap();
    return core::whenAlive(erasing, this, [this](bool erased) {
        // Cleared on failure too, so the user can try again.
        m_erasing = false;
        if (!erased) {
            Tools::showDialog(QStringList{QStringLiteral("حذف همه داده ها انجام نشد")});
            return false;
        }
        qCInfo(lcSettingController) << "local data deleted; ending the process";
        if (m_quit)
            m_quit();
        else
            QCoreApplication::exit(0);
        return true;
    });
}

QString SettingController::token() const
{
    storage::SettingsStore *settings = storage::SettingsStore::instance();
    if (!settings->contains(kTokenKey))
        return {};
    return settings->value(kTokenKey).toString();
}

QString SettingController::macId() const
{
    if (storage::SettingsStore::instance()->contains(kDeviceModelKey)) {
        const QJsonObject device = storedDeviceModel();
        // A stored model without "mac_id" falls through to the identity from onInit().
        if (device.contains(QStringLiteral("mac_id")))
            return device.value(QStringLiteral("mac_id")).toString();
    }
    return m_macId;
}

QFuture<bool> SettingController::getPaltformDevices()
{
    if (!m_registersDevice)
        return QtFuture::makeReadyFuture(true);
    const QVariantMap identity = DeviceUtil::genaretMacId();
    const QString macId = identity.value(QStringLiteral("macId")).toString();
    const QString model = identity.value(QStringLiteral("deviceData")).toMap().value(QStringLiteral("model")).toString();
    return getDevices(macId, model);
}

QFuture<bool> SettingController::getDevices(const QString &macId, const QString &model)
{
    DeviceModelCommand command;
    command.macId = macId;
    command.type = ClientConfig::current().clientKind();
    command.screen = ClientConfig::current().clientKind();
    command.appVersion = QString::number(PAGORA_BUILD_NUMBER);
    command.model = model;
    // Stored whoever asked: the answer is the device's, not a screen's.
    return m_auth->devices(command).then(core::lastingContext(), [](const net::Result<DeviceModel> &result) {
        // A failed call leaves the model stored by an earlier success in place.
        if (!result.isOk())
            return false;
        storage::SettingsStore::instance()->setValue(kDeviceModelKey,
                                                     result.value().toJson().toVariantMap());
        return true;
    });
}

} // namespace pagora::shell
