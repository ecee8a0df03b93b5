/*
 * Fetches the payments when the screen opens and turns the outcome into a screen state. onInit()
 * starts fetchOrder(), which sets Loading, asks the repository and, through thenWhileAlive,
 * handles the answer.
 */
#include "features/orders/OrderTrackingController.h"

#include "shell/WhileAlive.h"

namespace pagora::orders {

// Without a repository it makes the standard one; passing one in replaces where the payments come
// from.
OrderTrackingController::OrderTrackingController(std::shared_ptr<OrderTrackingRepositoryImp> repository,
                                                 QObject *parent)
    : shell::Controller(parent)
    , m_repository(repository ? std::move(repository) : std::make_shared<OrderTrackingRepositoryImp>())
{
}

void OrderTrackingController::onInit()
{
    fetchOrder();
}

void OrderTrackingController::setScreenState(ScreenState state)
{
    // The state starts as Loading, so the first fetch sends no signal for it.
    if (m_screenState == state)
        return;
    m_screenState = state;
    emit screenStateChanged();
}

QFuture<void> OrderTrackingController::fetchOrder()
{
    setScreenState(ScreenState::Loading);
    return shell::thenWhileAlive(m_repository->getOrderTracking(), this,
                                 [this](const net::Result<QList<records::Paymentable>> &result) {
                                     if (!result.isOk()) {
                                         setScreenState(ScreenState::Error);
                                         return;
                                     }
                                     // The rows go in before the state changes, so whoever reacts
                                     // to Success finds them there.
                                     m_payments.setPayments(result.value());
                                     setScreenState(result.value().isEmpty() ? ScreenState::Empty
                                                                             : ScreenState::Success);
                                 });
}

} // namespace pagora::orders
