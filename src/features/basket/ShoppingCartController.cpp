/*
 * Runs the basket screen: it fetches the basket, shows its lines, removes lines and opens the way
 * to checkout. A fetched basket fills the line model and then goes through keepBasket, which
 * updates the held copy, the shop counter and the settings. Removals change the line model first
 * and then wait in a queue that sends one request at a time, each answer starting the next.
 * Checkout stays closed until that queue is empty, so the basket handed over is not one with a
 * removal still open.
 */
#include "features/basket/ShoppingCartController.h"

#include "net/failures/ConnectionFailure.h"
#include "shell/AccountController.h"
#include "shell/Navigator.h"
#include "shell/RouteArgs.h"
#include "shell/ServiceRegistry.h"
#include "shell/ShopState.h"
#include "shell/Tools.h"
#include "shell/Timers.h"
#include "shell/WhileAlive.h"
#include "storage/SettingsStore.h"

namespace pagora::basket {

namespace {

const QString kNoInternet = QStringLiteral("به اینترنت دسترسی ندارید");
const QString kNothingFound = QStringLiteral("موردی یافت نشد");
const QString kRemovalFailed = QStringLiteral("حذف از سبد خرید انجام نشد؛ این کتاب هنوز در سبد شماست");
const QString kCheckoutRoute = QStringLiteral("/Checkout");
const QString kCheckoutController = QStringLiteral("ShoppingCartPayController");

} // namespace

ShoppingCartController::ShoppingCartController(std::shared_ptr<shell::ShoppingCartRepository> repository,
                                               QObject *parent)
    : shell::BaseController(parent)
    , m_usecase(std::move(repository))
{
    // With this controller as the context object, Qt drops the connection when the controller is
    // destroyed.
    connect(shell::ShopState::instance(), &shell::ShopState::basketReloadRequested, this, [this] { getBasket(); });
}

void ShoppingCartController::onInit()
{
    getBasket();
}

void ShoppingCartController::setScreenState(ScreenState state, const QString &message)
{
    // Both values are compared because one signal serves both properties: an Error whose message
    // alone changes must still be announced.
    if (m_screenState == state && m_errorMessage == message)
        return;
    m_screenState = state;
    m_errorMessage = message;
    emit screenStateChanged();
}

void ShoppingCartController::setRemoving(bool removing)
{
    if (m_removing == removing)
        return;
    m_removing = removing;
    emit removingChanged();
}

void ShoppingCartController::keepBasket(const records::BasketModel &basket)
{
    // The shown lines are left alone here, since a removal's answer also comes through this method
    // and must not bring back lines already taken off. A caller that wants the lines replaced does
    // so itself, as getBasket does.
    m_basketModel = basket;
    emit basketChanged();
    shell::ShopState::instance()->setBasketCount(int(basket.orders.size()));
    storage::SettingsStore::instance()->setValue(kBasketKey, basket.toJson().toVariantMap());
}

QFuture<bool> ShoppingCartController::getBasket()
{
    shell::AccountController *account = shell::ServiceRegistry::instance()->find<shell::AccountController>();
    if (account)
        account->getUserFromCache();
    // Offline, the call ends here with a finished false; the lines and the basket from an earlier
    // fetch stay as they were.
    if (account && account->connectionStat() && !account->connectionStat()->isConnected()) {
        setScreenState(ScreenState::Error, kNoInternet);
        return QtFuture::makeReadyFuture(false);
    }
    setScreenState(ScreenState::Loading);
    setIsLoading(true);
    return shell::thenWhileAlive(m_usecase.getBasket(), this, [this](const net::Result<records::BasketModel> &result) {
        bool loaded = false;
        if (result.isOk()) {
            // The lines go in before keepBasket emits basketChanged, so whoever reads the line
            // count on that signal sees the new one. An answer with no lines is still a Success.
            m_lines.setOrders(result.value().orders);
            keepBasket(result.value());
            setScreenState(ScreenState::Success);
            loaded = true;
        } else {
            setScreenState(ScreenState::Error,
                           result.failure().is<net::ConnectionFailure>() ? kNoInternet : kNothingFound);
        }
        setIsLoading(false);
        return loaded;
    });
}

void ShoppingCartController::pullToRefresh()
{
    // Another pull within the pause starts it again, so two pulls 300 ms apart lead to one fetch,
    // 675 ms after the second. The id goes back to 0 once the timer has fired.
    shell::Timers::instance()->cancel(m_pullTimer);
    m_pullTimer = shell::Timers::instance()->singleShot(kPullDelayMs, this, [this] {
        m_pullTimer = 0;
        getBasket();
    });
}

void ShoppingCartController::removeFromBasket(int index)
{
    // An index outside the list gives nothing, and no request is made.
    std::optional<records::Order> line = m_lines.takeAt(index);
    if (!line)
        return;
    m_removalQueue.append({*line, index});
    setRemoving(true);
    // The entry being sent stays at the front until its answer comes, so a size of 1 means nothing
    // else is running. Taking off A, B and C quickly sends A now; B and C are sent from the
    // answers before them.
    if (m_removalQueue.size() == 1)
        sendNextRemoval();
}

void ShoppingCartController::sendNextRemoval()
{
    // Sends the front entry and leaves it in the queue; the queue must not be empty here.
    const shell::BaseTokenIdCommand command{m_removalQueue.constFirst().first.token.value_or(QString())};
    shell::thenWhileAlive(m_usecase.removeFromBasket(command), this,
                          [this](const net::Result<records::BasketModel> &result) {
                              // The answer's lines do not replace the shown ones: lines taken off
                              // meanwhile stay off. Removals go one at a time, so each answer counts every
                              // removal before it; sent side by side, the service could take the
                              // later one first and its count would be the last word.
                              const auto [line, row] = m_removalQueue.takeFirst();
                              // Either way the entry has left the queue by now, so a refusal does
                              // not hold up the removals behind it.
                              if (result.isOk()) {
                                  keepBasket(result.value());
                              } else {
                                  // The service still holds the line, and would charge it: it
                                  // shows again, with a word.
                                  m_lines.insert(row, line);
                                  shell::Tools::showDialog(QStringList{kRemovalFailed});
                              }
                              // The removing flag stays on between queued requests, which keeps
                              // canContinue false until the last answer.
                              if (!m_removalQueue.isEmpty()) {
                                  sendNextRemoval();
                                  return;
                              }
                              setRemoving(false);
                              // After a refusal the screen shows what the service holds, which
                              // is what checkout will charge.
                              if (!result.isOk())
                                  getBasket();
                          });
}

void ShoppingCartController::bookOntap(int index)
{
    if (index < 0 || index >= m_lines.count())
        return;
    const std::optional<records::Book> &book = m_lines.orders().at(index).book;
    // A line without a book, or whose book has no token, has no page to open.
    if (!book || !book->token)
        return;
    shell::Navigator::instance()->pushNamed(QStringLiteral("/BooksPageScreen"),
                                            {{shell::RouteArgs::token, *book->token},
                                             {shell::RouteArgs::canBuy, false}});
}

bool ShoppingCartController::canContinue() const
{
    // The line count is checked besides the basket, because lines leave the screen before the held
    // basket is updated.
    return !m_removing && m_basketModel.has_value() && m_lines.count() > 0;
}

QUrl ShoppingCartController::checkoutSheet() const
{
    const shell::RouteDefinition *route = shell::Navigator::instance()->definition(kCheckoutRoute);
    return route ? route->screen : QUrl();
}

QObject *ShoppingCartController::checkoutController() const
{
    shell::ServiceRegistry *registry = shell::ServiceRegistry::instance();
    // The binding must run before the lookups below, and only while the name is unregistered, so
    // that opening the sheet again does not register it twice.
    const shell::RouteDefinition *route = shell::Navigator::instance()->definition(kCheckoutRoute);
    // Registered outside any route's recording, so it stays for the rest of the run.
    if (route && route->binding && !registry->isRegisteredByName(kCheckoutController))
        route->binding();
    // The route line names the sheet's controller like every other screen's.
    if (route && route->controller)
        return route->controller({});
    return registry->findByName(kCheckoutController);
}

int ShoppingCartController::rowHeight(qreal w)
{
    // The bounds are exclusive and tested from the widest down: 1400 gives 210, 1401 gives 220.
    // tileColumns uses the same bounds, so both change at the same widths.
    if (w > 1400)
        return 220;
    if (w > 1200)
        return 210;
    if (w > 960)
        return 190;
    if (w > 650)
        return 180;
    if (w > 550)
        return 170;
    return 160;
}

int ShoppingCartController::tileColumns(qreal w)
{
    if (w > 1400)
        return 7;
    if (w > 1200)
        return 6;
    if (w > 960)
        return 5;
    if (w > 650)
        return 4;
    if (w > 550)
        return 3;
    return 2;
}

qreal ShoppingCartController::contentWidth(qreal w)
{
    // Narrow windows use their full width, wider ones a fixed column: 700 stays 700, while 701
    // gives 680.
    return w <= 700 ? w : 680;
}

} // namespace pagora::basket
