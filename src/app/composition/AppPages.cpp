#include "app/composition/AppPages.h"

#include "features/auth/AuthBindings.h"
#include "features/profile/ProfileBindings.h"
#include "features/reader/ReaderBindings.h"
#include "features/bookmark/BookmarkBinding.h"
#include "features/bookspage/BooksPageBinding.h"
#include "features/splash/SplashBindings.h"

namespace pagora::app {

QUrl AppPages::featureScreen(const QString &baseName)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Pagora/Features/%1.qml").arg(baseName));
}

QUrl AppPages::placeholder()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Pagora/Shell/PlaceholderScreen.qml"));
}

// One line per route. A feature fills its line with its screen and binding, e.g.
//   {"/Login", featureScreen("LoginScreen"), &LoginBinding::dependencies},
// where the binding puts its controller: ServiceRegistry::instance()->lazyPut<LoginController>().
QList<shell::RouteDefinition> AppPages::pages()
{
    return {
        {QStringLiteral("/"), featureScreen(QStringLiteral("SplashScreen")), &splash::SplashBindings::dependencies},
        {QStringLiteral("/Intro"), featureScreen(QStringLiteral("IntroScreen")), &splash::SplashBindings::intro},
        {QStringLiteral("/Register"), featureScreen(QStringLiteral("RegisterScreen")), &auth::AuthBindings::register_},
        {QStringLiteral("/ForgotPassword"), featureScreen(QStringLiteral("ForgotScreen")), &auth::AuthBindings::forgotPassword},
        {QStringLiteral("/Login"), featureScreen(QStringLiteral("LoginScreen")), &auth::AuthBindings::login},
        {QStringLiteral("/OTP"), featureScreen(QStringLiteral("OTPScreen")), &auth::AuthBindings::otp},
        {QStringLiteral("/Library"), placeholder(), {}},             // LibraryTabScreen ("Library")
        {QStringLiteral("/EditProfile"), placeholder(), {}},         // EditProfileScreen, EditProfileBinding
        {QStringLiteral("/Reader"), featureScreen(QStringLiteral("ReaderPage")), &reader::ReaderBindings::dependencies},
        {QStringLiteral("/Preview"), featureScreen(QStringLiteral("ReaderPage")), &reader::ReaderBindings::dependencies},
        {QStringLiteral("/ProfileTab"), featureScreen(QStringLiteral("ProfileTabScreen")), &profile::ProfileBindings::profileTab},
        {QStringLiteral("/Settings"), featureScreen(QStringLiteral("SettingScreen")), {}},
        {QStringLiteral("/Terms"), featureScreen(QStringLiteral("TermsScreen")), {}},
        {QStringLiteral("/Home"), placeholder(), {}},                // TabBarScreen, TabBarBinding
        {QStringLiteral("/ShoppingCartScreen"), placeholder(), {}},  // ShoppingCartScreen, ShoppingCartBinding
        {QStringLiteral("/BookmarkScreen"), featureScreen(QStringLiteral("BookmarkScreen")), &bookmark::BookmarkBinding::dependencies},
        {QStringLiteral("/OrderTrackingScreen"), placeholder(), {}}, // OrderTrackingScreen, OrderTrackingBinding
        {QStringLiteral("/BooksPageScreen"), featureScreen(QStringLiteral("BooksPageScreen")), &bookspage::BooksPageBinding::dependencies},
    };
}

void AppPages::permanentBindings()
{
    // ServiceRegistry::instance()->put(new DownloadController);
}

QUrl AppPages::paymentStatusScreen()
{
    return placeholder(); // PaymentStatusScreen
}

void AppPages::paymentStatusBinding()
{
}

} // namespace pagora::app
