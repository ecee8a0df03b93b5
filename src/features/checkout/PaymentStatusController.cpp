/*
 * Works out what the payment result screen shows and where its buttons lead. The constructor takes
 * the outcome from the current route's arguments, then reload() derives the name and amount from
 * the stored settings. The button methods navigate, and two of them also ask other screens to
 * refresh through ShopState.
 */
#include "features/checkout/PaymentStatusController.h"

#include "core/Formatting.h"
#include "shell/Navigator.h"
#include "shell/RouteArgs.h"
#include "shell/ShopState.h"
#include "storage/SettingsStore.h"

#include <QJsonObject>

#include <optional>

namespace pagora::checkout {

namespace {

// A stored amount: a JSON number, nothing else.
std::optional<double> numberOf(const QVariant &value)
{
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber || value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Bool)
        return std::nullopt;
    return number;
}

} // namespace

PaymentStatusController::PaymentStatusController(QObject *parent)
    : shell::Controller(parent)
{
    // Only a real boolean true counts as success; a missing argument or the text "true" shows the
    // failure form.
    const QVariant outcome = shell::Navigator::instance()->currentArguments().value(shell::RouteArgs::success);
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

    // The amount the payment page charged: the basket's total and its shipping.
    const QVariantMap basket = settings->value(QStringLiteral("SubmitedBasket")).toMap();
    std::optional<double> total = numberOf(basket.value(QStringLiteral("total")));
    // Missing or null shipping counts as 0, but shipping of another type, or a missing total,
    // leaves the amount unknown. A total of 120000 with shipping 30000 gives 150000; with shipping
    // stored as the text "30000" the amount stays empty.
    const QVariant transportValue = basket.value(QStringLiteral("transport_price"));
    const std::optional<double> transport = transportValue.isValid() && !transportValue.isNull()
                                                ? numberOf(transportValue)
                                                : std::optional<double>(0.0);
    const bool known = total && transport && *total >= 0 && *transport >= 0;
    m_amountText = known ? core::formatToman(QVariant(qRound64(*total + *transport))) : QString();
    emit changed();
}

void PaymentStatusController::showBooks()
{
    shell::Navigator *navigator = shell::Navigator::instance();
    // Unwinds to "/Home" first, so the tab is switched once that screen is back on top.
    navigator->popUntilNamed(QStringLiteral("/Home"));
    emit navigator->homeTabRequested(1);
    emit shell::ShopState::instance()->libraryReloadRequested();
    emit shell::ShopState::instance()->storeSearchCloseRequested();
}

void PaymentStatusController::backToBasket()
{
    shell::Navigator::instance()->pop();
    // The service holds the lines aside while a payment is open, so the basket shown before may be
    // out of date.
    emit shell::ShopState::instance()->basketReloadRequested();
}

void PaymentStatusController::contactSupport()
{
    shell::Navigator::instance()->pushNamed(QStringLiteral("/Support"));
}

} // namespace pagora::checkout
