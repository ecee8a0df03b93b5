/*
 * Fills the payment result screen from two sources: the outcome from the current route's
 * arguments, and the name and amount from the stored settings. The constructor reads both, so the
 * route has to be current before the controller is made. The three actions navigate, and showBooks
 * also signals through shared objects that the library should reload and the store search close.
 */
#include "features/checkout/PaymentStatusController.h"

#include "core/Formatting.h"
#include "shell/Navigator.h"
#include "shell/RouteArgs.h"
#include "shell/ShopState.h"
#include "storage/SettingsStore.h"

#include <QJsonObject>

namespace pagora::checkout {

PaymentStatusController::PaymentStatusController(QObject *parent)
    : shell::Controller(parent)
{
    const QVariant outcome = shell::Navigator::instance()->currentArguments().value(shell::RouteArgs::success);
    // Only a real bool counts: a missing argument, a number or the text "true" all give the
    // failure form.
    m_success = outcome.typeId() == QMetaType::Bool && outcome.toBool();
    reload();
}

void PaymentStatusController::setSuccess(bool success)
{
    if (m_success == success)
        return;
    m_success = success;
    emit changed();
}

void PaymentStatusController::reload()
{
    storage::SettingsStore *settings = storage::SettingsStore::instance();
    const QVariantMap user = settings->value(QStringLiteral("UserInfo")).toMap();
    const QVariant title = user.value(QStringLiteral("title"));
    m_fullName = title.typeId() == QMetaType::QString ? title.toString() : QString();

    const QVariantMap basket = settings->value(QStringLiteral("SubmitedBasket")).toMap();
    const QVariant total = basket.value(QStringLiteral("total"));
    bool isNumber = false;
    const double value = total.toDouble(&isNumber);
    const bool numeric = isNumber && total.typeId() != QMetaType::QString && total.typeId() != QMetaType::Bool;
    m_amountText = numeric ? core::formatToman(QVariant(qRound64(value))) : QString();
    emit changed();
}

void PaymentStatusController::showBooks()
{
    shell::Navigator *navigator = shell::Navigator::instance();
    navigator->popUntilNamed(QStringLiteral("/Home"));
    emit navigator->homeTabRequested(1);
    emit shell::ShopState::instance()->libraryReloadRequested();
    emit shell::ShopState::instance()->storeSearchCloseRequested();
}

void PaymentStatusController::backToBasket()
{
    shell::Navigator::instance()->pop();
}

void PaymentStatusController::contactSupport()
{
    shell::Navigator::instance()->pushNamed(QStringLiteral("/Support"));
}

} // namespace pagora::checkout
