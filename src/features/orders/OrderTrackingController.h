/*
 * Declares the controller QML reads the tracking screen from: a state that tells which view fits
 * and a model with the rows.
 */
#pragma once

#include "features/orders/OrderTrackingRepositoryImp.h"
#include "features/orders/PaymentListModel.h"
#include "shell/Controller.h"

#include <QFuture>

#include <memory>

namespace pagora::orders {

// The order tracking screen: the user's payments, fetched once when the screen opens.
class OrderTrackingController : public pagora::shell::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the order tracking route's binding")
    Q_PROPERTY(ScreenState screenState READ screenState NOTIFY screenStateChanged)
    Q_PROPERTY(pagora::orders::PaymentListModel *payments READ payments CONSTANT)

public:
    // Empty is a successful answer without payments; a failed or undecodable answer is Error.
    enum class ScreenState { Loading, Success, Empty, Error };
    Q_ENUM(ScreenState)

    explicit OrderTrackingController(std::shared_ptr<OrderTrackingRepositoryImp> repository = {},
                                     QObject *parent = nullptr);

    void onInit() override;

    ScreenState screenState() const { return m_screenState; }
    PaymentListModel *payments() { return &m_payments; }

    // Calling it again reloads: the state returns to Loading and a successful answer replaces the
    // rows, while a failed one leaves them.
    QFuture<void> fetchOrder();

signals:
    void screenStateChanged();

private:
    void setScreenState(ScreenState state);

    std::shared_ptr<OrderTrackingRepositoryImp> m_repository;
    // Part of the controller itself, so the pointer from payments() is valid only while the
    // controller lives.
    PaymentListModel m_payments;
    ScreenState m_screenState = ScreenState::Loading;
};

} // namespace pagora::orders
