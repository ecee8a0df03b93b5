#pragma once

#include "features/basket/BasketLinesModel.h"
#include "records/BasketModel.h"
#include "shell/BaseController.h"
#include "shell/cart/ShoppingCartUsecase.h"

#include <QFuture>
#include <QStringList>
#include <QJsonObject>
#include <QUrl>

#include <optional>

namespace pagora::basket {

// The basket screen: fetches the user's basket from the service each time the screen opens (and
// on every pull), lists its lines, removes lines, keeps the last copy under "Basket" and the
// profile tab's counter, and hands the basket to checkout.
class ShoppingCartController : public pagora::shell::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the basket route's binding")
    Q_PROPERTY(ScreenState screenState READ screenState NOTIFY screenStateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY screenStateChanged)
    Q_PROPERTY(pagora::basket::BasketLinesModel *lines READ lines CONSTANT)
    Q_PROPERTY(bool removing READ removing NOTIFY removingChanged)
    Q_PROPERTY(bool hasBasket READ hasBasket NOTIFY basketChanged)
    // The basket as the checkout sheet takes it (a map: QML has no JSON object type).
    Q_PROPERTY(QVariantMap basketJson READ basketMap NOTIFY basketChanged)
    Q_PROPERTY(QUrl checkoutSheet READ checkoutSheet CONSTANT)

public:
    enum class ScreenState { Loading, Success, Empty, Error };
    Q_ENUM(ScreenState)

    static inline const QString kBasketKey = QStringLiteral("Basket");
    static constexpr int kPullDelayMs = 675;

    explicit ShoppingCartController(std::shared_ptr<shell::ShoppingCartRepository> repository = {},
                                    QObject *parent = nullptr);

    void onInit() override;

    ScreenState screenState() const { return m_screenState; }
    QString errorMessage() const { return m_errorMessage; }
    BasketLinesModel *lines() { return &m_lines; }
    bool removing() const { return m_removing; }
    bool hasBasket() const { return m_basketModel.has_value(); }
    const std::optional<records::BasketModel> &basketModel() const { return m_basketModel; }
    QJsonObject basketJson() const { return m_basketModel ? m_basketModel->toJson() : QJsonObject(); }
    QVariantMap basketMap() const { return basketJson().toVariantMap(); }

    // Fetches the basket; true when it was loaded.
    Q_INVOKABLE QFuture<bool> getBasket();
    // Pull to refresh: fetches again after a short pause, so the pull can settle.
    Q_INVOKABLE void pullToRefresh();
    // Takes the line off the screen at once and asks the service to remove it.
    Q_INVOKABLE void removeFromBasket(int index);
    // Opens the book page of the line's book (not to buy from there).
    Q_INVOKABLE void bookOntap(int index);

    // The continue button acts only with a basket, at least one line, and no removal running.
    Q_INVOKABLE bool canContinue() const;
    // The checkout sheet's screen and its controller (registered the first time it is asked for
    // and kept for the rest of the run); found through the route table and the registry.
    QUrl checkoutSheet() const;
    Q_INVOKABLE QObject *checkoutController() const;

    // Layout by window width: row height, cover tile columns and the content's width.
    Q_INVOKABLE static int rowHeight(qreal windowWidth);
    Q_INVOKABLE static int tileColumns(qreal windowWidth);
    Q_INVOKABLE static qreal contentWidth(qreal windowWidth);

signals:
    void screenStateChanged();
    void removingChanged();
    void basketChanged();

private:
    void setScreenState(ScreenState state, const QString &message = {});
    void setRemoving(bool removing);
    // Keeps the answer as the basket, sets the counter and writes the copy under "Basket".
    void keepBasket(const records::BasketModel &basket);
    void sendNextRemoval();

    shell::ShoppingCartUsecase m_usecase;
    BasketLinesModel m_lines;
    std::optional<records::BasketModel> m_basketModel;
    ScreenState m_screenState = ScreenState::Loading;
    QString m_errorMessage;
    bool m_removing = false;
    // Tokens of the lines taken off and not yet answered; the first one is on its way.
    // Removals on their way, oldest first: each line with the row it was shown at, to be put back
    // there when the service keeps it.
    QList<std::pair<records::Order, int>> m_removalQueue;
    int m_pullTimer = 0;
};

} // namespace pagora::basket
