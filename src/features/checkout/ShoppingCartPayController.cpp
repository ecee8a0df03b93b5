#include "features/checkout/ShoppingCartPayController.h"

#include "core/Formatting.h"
#include "core/PersianDigits.h"
#include "net/ServiceContext.h"
#include "shell/AuthController.h"
#include "shell/Browser.h"
#include "shell/Navigator.h"
#include "shell/PaymentUnderWay.h"
#include "shell/RouteArgs.h"
#include "shell/ServiceRegistry.h"
#include "shell/ShopState.h"
#include "shell/Tools.h"
#include "shell/WhileAlive.h"
#include "storage/SettingsStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCheckout, "pagora.checkout")

namespace pagora::checkout {

namespace {

// What validateAddress returns in place of an error message. submit shows any other text to the
// user, so each new outcome there must be either this value or a readable message.
const QString kTrue = QStringLiteral("true");
const QColor kRed(QStringLiteral("#FFE53935"));

// Empty when no auth controller is registered, which validateAddress treats like a profile that
// has not been filled in.
QJsonObject profile()
{
    if (auto *auth = shell::ServiceRegistry::instance()->find<shell::AuthController>())
        return auth->profileJson();
    return {};
}

// A profile value as text: missing, null and "" are all empty.
QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    // Going through qint64 keeps long numbers out of exponent form: 1234567890 becomes
    // "1234567890", where the default double formatting would give "1.23457e+09". A fraction is
    // dropped.
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return QString();
}

QString cityOf(const QJsonObject &profile)
{
    // A missing level yields an empty object, so the chain ends in an empty string without a check
    // at each step.
    return textOf(profile.value(QLatin1String("user")).toObject().value(QLatin1String("city")).toObject().value(
        QLatin1String("title")));
}

double amount(const std::optional<double> &value)
{
    return value.value_or(0.0);
}

QString money(double value)
{
    return core::formatMoney(QVariant(qRound64(value)));
}

// The basket as the service charges it when paid without a coupon: a discount left on it from an
// earlier coupon check goes back into the total (the pay request sets the coupon anew).
records::BasketModel withoutDiscount(const records::BasketModel &basket)
{
    if (amount(basket.totalOff) == 0 || !basket.total)
        return basket;
    QJsonObject json = basket.toJson();
    json.insert(QStringLiteral("total"), qRound64(*basket.total + *basket.totalOff));
    json.insert(QStringLiteral("total_off"), 0);
    json.remove(QStringLiteral("final_price"));
    return records::BasketModel::fromJson(json).value_or(basket);
}

// The amounts of a basket can be shown only when the service stated a total and a shipping cost
// that can be charged.
bool chargeable(const records::BasketModel &basket)
{
    return basket.total && *basket.total >= 0 && amount(basket.transportPrice) >= 0 && amount(basket.totalOff) >= 0;
}

} // namespace

ShoppingCartPayController::ShoppingCartPayController(std::shared_ptr<shell::ShoppingCartRepository> repository,
                                                     QObject *parent)
    : shell::BaseController(parent)
    , m_usecase(std::move(repository))
{
    // The address texts are read from the profile on each call and not cached here, so a profile
    // change only has to be announced for bindings to read them again.
    if (auto *auth = shell::ServiceRegistry::instance()->find<shell::AuthController>())
        connect(auth, &shell::AuthController::profileChanged, this, &ShoppingCartPayController::shippingChanged);
}

void ShoppingCartPayController::init(const QVariantMap &basket)
{
    init(QJsonObject::fromVariantMap(basket));
}

void ShoppingCartPayController::init(const QJsonObject &basket)
{
    QString error;
    std::optional<records::BasketModel> model = records::BasketModel::fromJson(basket, &error);
    if (!model) {
        qCWarning(lcCheckout) << "checkout opened with a basket it cannot read:" << error;
        // An unreadable basket is replaced by a default one, so a sheet used before does not keep
        // showing the previous orders and totals.
        model = records::BasketModel();
    }
    init(*model);
}

void ShoppingCartPayController::init(const records::BasketModel &basket)
{
    m_orders = basket.orders;
    m_plainBasket = withoutDiscount(basket);
    setPaymentAddress(QString());
    // A new checkout: no coupon until the user applies one to this basket, and the answer of a
    // check still on its way from an earlier opening counts for nothing.
    ++m_couponGeneration;
    m_appliedCoupon.clear();
    setCouponText(QString());
    setCouponState(false, false);
    setBasket(m_plainBasket);
    emit shippingChanged();
}

void ShoppingCartPayController::dropCoupon()
{
    m_appliedCoupon.clear();
    setCouponState(false, m_couponChecking);
    if (!m_basketModel || !(*m_basketModel == m_plainBasket))
        setBasket(m_plainBasket);
}

void ShoppingCartPayController::setBasket(const records::BasketModel &basket)
{
    m_basketModel = basket;
    emit basketChanged();
}

void ShoppingCartPayController::setCouponText(const QString &text)
{
    if (m_couponText == text)
        return;
    m_couponText = text;
    emit couponTextChanged();
    // The discount on screen belongs to the confirmed coupon; another text in the field is
    // charged without it.
    if (!m_appliedCoupon.isEmpty() && text != m_appliedCoupon)
        dropCoupon();
}

void ShoppingCartPayController::setTransactionRunning(bool running)
{
    if (m_transactionRunning == running)
        return;
    m_transactionRunning = running;
    emit transactionRunningChanged();
}

void ShoppingCartPayController::setCouponState(bool applied, bool checking)
{
    if (m_couponApplied == applied && m_couponChecking == checking)
        return;
    // Both flags are set before the one signal, so a listener never sees a finished check paired
    // with the old result.
    m_couponApplied = applied;
    m_couponChecking = checking;
    emit couponChanged();
}

QString ShoppingCartPayController::city() const
{
    return core::replaceFarsiNumber(cityOf(profile()));
}

QString ShoppingCartPayController::postalCode() const
{
    return core::replaceFarsiNumber(textOf(profile().value(QLatin1String("postal_code"))));
}

QString ShoppingCartPayController::address() const
{
    return core::replaceFarsiNumber(textOf(profile().value(QLatin1String("address"))));
}

QString ShoppingCartPayController::transportText() const
{
    if (!m_basketModel)
        return QString();
    return core::PersianNumeric(QVariant(qRound64(amount(m_basketModel->transportPrice))));
}

QString ShoppingCartPayController::totalText() const
{
    if (!m_basketModel || !chargeable(*m_basketModel))
        return QString();
    return money(*m_basketModel->total + amount(m_basketModel->transportPrice));
}

QString ShoppingCartPayController::struckTotalText() const
{
    if (!m_basketModel || !chargeable(*m_basketModel) || amount(m_basketModel->totalOff) == 0)
        return QString();
    return money(*m_basketModel->total + *m_basketModel->totalOff + amount(m_basketModel->transportPrice));
}

QString ShoppingCartPayController::amountProblem() const
{
    if (!m_basketModel || chargeable(*m_basketModel))
        return QString();
    return QStringLiteral("مبلغ سبد خرید از سرویس دریافت نشد؛ سبد خرید را دوباره باز کنید");
}

void ShoppingCartPayController::checkCoupon()
{
    const QString code = m_couponText;
    // A second press for the text already on its way adds nothing; a press for another text (typed
    // while the service was still answering the first) is checked in its own right, and the
    // earlier answer then counts for nothing.
    if (m_couponChecking && code == m_checkingCoupon)
        return;
    m_checkingCoupon = code;
    const int generation = ++m_couponGeneration;
    setCouponState(m_couponApplied, true);
    shell::thenWhileAlive(m_usecase.checkCoupon({code}), this,
                          [this, code, generation](const net::Result<records::BasketModel> &result) {
                              // Edited, or a new checkout, meanwhile: the answer is for another coupon.
                              if (generation != m_couponGeneration || code != m_couponText) {
                                  // After a new opening the flag is already that opening's.
                                  if (generation == m_couponGeneration)
                                      setCouponState(m_couponApplied, false);
                                  return;
                              }
                              if (result.isOk()) {
                                  m_appliedCoupon = code;
                                  setBasket(result.value());
                                  setCouponState(true, false);
                                  shell::Tools::showDialog(QStringList{QStringLiteral("کد تخفیف اعمال شد")});
                              } else {
                                  // Refused: whatever was confirmed before is no longer in the field.
                                  setCouponState(false, false);
                                  dropCoupon();
                              }
                          });
}

void ShoppingCartPayController::submit()
{
    const QString answer = validateAddress();
    if (answer != kTrue)
        shell::Tools::showDialog(QStringList{answer}, kRed);
}

QString ShoppingCartPayController::validateAddress()
{
    if (m_transactionRunning)
        return kTrue;
    // No payment for an amount the service has not stated: the sheet shows why instead of a total.
    if (!amountProblem().isEmpty())
        return amountProblem();
    bool print = false;
    for (const records::Order &order : m_orders)
        print = print || order.type == QLatin1String("print");
    if (!print) {
        createTransaction();
        return kTrue;
    }
    const QJsonObject user = profile();
    if (user.isEmpty())
        return QStringLiteral("مشخصات خود را وارد کنید");
    const bool hasCity = !cityOf(user).isEmpty();
    const bool hasAddress = !textOf(user.value(QLatin1String("address"))).isEmpty();
    const bool hasPostal = !textOf(user.value(QLatin1String("postal_code"))).isEmpty();
    if (!hasCity && hasAddress && hasPostal)
        return QStringLiteral("شهر را وارد کنید");
    if (!hasCity && hasAddress && !hasPostal)
        return QStringLiteral("شهر و کدپستی را وارد کنید");
    if (!hasCity && !hasAddress && hasPostal)
        return QStringLiteral("شهر و ادرس را وارد کنید");
    if (!hasCity && !hasAddress && !hasPostal)
        return QStringLiteral("شهر، ادرس و کدپستی را وارد کنید");
    if (hasCity && !hasAddress && hasPostal)
        return QStringLiteral("ادرس را وارد کنید");
    if (hasCity && !hasAddress && !hasPostal)
        return QStringLiteral("ادرس و کدپستی را وارد کنید");
    if (hasCity && hasAddress && !hasPostal)
        return QStringLiteral("کدپستی را وارد کنید");
    createTransaction();
    return kTrue;
}

void ShoppingCartPayController::createTransaction()
{
    if (m_transactionRunning)
        return;
    setTransactionRunning(true);
    // Only a coupon the service confirmed in this checkout goes with the payment: the total on
    // screen is then what the payment page charges.
    QFuture<net::Result<QVariant>> answer = m_usecase.gateway({m_couponApplied ? m_appliedCoupon : QString()});
    // The basket screen keeps its lines while the payment is open: the service holds them aside
    // until the payment page is paid or given up, and the basket is read again on coming back.
    shell::thenWhileAlive(answer, this, [this](const net::Result<QVariant> &result) {
        if (!result.isOk()) {
            setTransactionRunning(false);
            return;
        }
        onGatewayAnswer(result.value());
    });
}

void ShoppingCartPayController::onGatewayAnswer(const QVariant &answer)
{
    if (answer.typeId() != QMetaType::QString) {
        // Settled by the service without a payment: straight to the library.
        setTransactionRunning(false);
        shell::Navigator *navigator = shell::Navigator::instance();
        navigator->popUntilNamed(QStringLiteral("/Home"));
        emit navigator->homeTabRequested(1);
        emit shell::ShopState::instance()->libraryReloadRequested();
        emit closeRequested();
        return;
    }
    if (m_basketModel)
        storage::SettingsStore::instance()->setValue(kSubmitedBasketKey, m_basketModel->toJson().toVariantMap());
    const QString refId = refIdOf(answer.toString());
    if (refId.isEmpty()) {
        setTransactionRunning(false);
        emit closeRequested();
        qCWarning(lcCheckout) << "the gateway's page holds no reference id";
        shell::Tools::showDialog(QStringList{net::genericErrorMessage()});
        return;
    }
    const QUrl page = paymentPage(refId);
    // From here the return link of this payment is awaited (and only it, once), also when the
    // user opens the page by hand.
    shell::PaymentUnderWay::begin(refId);
    // Until the system has said whether the page opened, the pay button stays busy.
    shell::Browser::instance()->openChecked(page, this, [this, page](bool opened) {
        setTransactionRunning(false);
        if (opened) {
            emit closeRequested();
            return;
        }
        // No browser: the sheet stays, with the address to open by hand and a button to copy it.
        qCWarning(lcCheckout) << "the payment page could not be opened; its address is shown to the user";
        setPaymentAddress(page.toString(QUrl::FullyEncoded));
    });
}

void ShoppingCartPayController::setPaymentAddress(const QString &address)
{
    if (m_paymentAddress == address)
        return;
    m_paymentAddress = address;
    emit paymentAddressChanged();
}

void ShoppingCartPayController::copyPaymentAddress()
{
    if (m_paymentAddress.isEmpty())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(m_paymentAddress);
        shell::Tools::showDialog(QStringList{QStringLiteral("نشانی پرداخت کپی شد")});
    }
}

void ShoppingCartPayController::editProfile()
{
    emit closeRequested();
    shell::Navigator::instance()->pushNamed(QStringLiteral("/EditProfile"), {{shell::RouteArgs::index, 1}});
}

QString ShoppingCartPayController::refIdOf(const QString &page)
{
    // The reference is the text between this marker and the next single quote: postRefId('A1B2')
    // gives A1B2. Only the first marker is looked at, and a missing marker or closing quote gives
    // an empty string.
    static const QString marker = QStringLiteral("postRefId('");
    const qsizetype start = page.indexOf(marker);
    if (start < 0)
        return QString();
    const qsizetype from = start + marker.size();
    const qsizetype end = page.indexOf(QLatin1Char('\''), from);
    if (end < 0)
        return QString();
    return page.mid(from, end - from);
}

QUrl ShoppingCartPayController::paymentPage(const QString &refId)
{
    QString base = net::ServiceContext::instance().baseAddress();
    // The path added below starts with its own slash, so all trailing ones go first; a base ending
    // in two slashes still gives a single one before "pay".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // The reference comes from the page: escaped, so it stays one query value.
    return QUrl(base + QStringLiteral("/pay?refId=") + QString::fromLatin1(QUrl::toPercentEncoding(refId)),
                QUrl::StrictMode);
}

} // namespace pagora::checkout
