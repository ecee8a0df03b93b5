/*
 * Builds the application's route table and makes the feature registration that outlasts every
 * route. Startup hands pages() to the Navigator before the QML engine exists and before injector()
 * registers the long-lived controllers, so the table carries binding functions to run later. Once
 * the main window is up, Startup has permanentBindings() run, and only then pushes "/". The
 * payment status screen can be reached by its named route or by an application link; both use
 * paymentStatusScreen() and paymentStatusBinding(), which keeps them in step.
 */
#include "app/composition/AppPages.h"

#include "features/auth/AuthBindings.h"
#include "features/auth/ForgotPasswordController.h"
#include "features/auth/LoginController.h"
#include "features/auth/OTPController.h"
#include "features/auth/RegisterController.h"
#include "features/basket/ShoppingCartBinding.h"
#include "features/basket/ShoppingCartController.h"
#include "features/bookmark/BookmarkBinding.h"
#include "features/bookmark/BookmarkController.h"
#include "features/bookspage/BooksPageBinding.h"
#include "features/checkout/CheckoutBindings.h"
#include "features/checkout/PaymentStatusController.h"
#include "features/checkout/ShoppingCartPayController.h"
#include "features/download/DownloadController.h"
#include "features/home/TabBarBinding.h"
#include "features/home/TabBarController.h"
#include "features/info/AboutUsController.h"
#include "features/info/ContactUsController.h"
#include "features/info/InfoBindings.h"
#include "features/info/SupportController.h"
#include "features/library/LibraryBinding.h"
#include "features/library/LibraryController.h"
#include "features/orders/OrderTrackingBinding.h"
#include "features/orders/OrderTrackingController.h"
#include "features/profile/ProfileBindings.h"
#include "features/profile/ProfileTabController.h"
#include "features/reader/ReaderBindings.h"
#include "features/reader/ReaderController.h"
#include "features/search/SearchBinding.h"
#include "features/search/SearchController.h"
#include "features/splash/IntroController.h"
#include "features/splash/SplashBindings.h"
#include "features/splash/SplashController.h"
#include "shell/ControllerOf.h"
#include "shell/PageImageFetcher.h"
#include "shell/ServiceRegistry.h"
#include "shell/SettingController.h"

namespace pagora::app {

// Takes the file name without its extension: "LoginScreen" becomes
// qrc:/qt/qml/Pagora/Features/LoginScreen.qml. The name is only pasted in, with no check that such
// a file is compiled in, so renaming a screen means changing its line in pages() too.
QUrl AppPages::featureScreen(const QString &baseName)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Pagora/Features/%1.qml").arg(baseName));
}

// Spelled out in full because this screen belongs to the Shell module, while featureScreen()
// builds addresses in the Features one.
QUrl AppPages::placeholder()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Pagora/Shell/PlaceholderScreen.qml"));
}

// One line per route. A feature fills its line with its screen, its binding and the controller its
// screen is given, e.g.
//   {"/Login", featureScreen("LoginScreen"), &AuthBindings::login, controllerOf<LoginController>()},
// where the binding puts the controller (ServiceRegistry::instance()->lazyPut<LoginController>())
// and the screen declares `required property LoginController controller`.
QList<shell::RouteDefinition> AppPages::pages()
{
    // Route names and file names are independent: "/Library" opens LibraryTabScreen and "/Home"
    // opens TabBarScreen. An empty binding means nothing is registered on entry: "/Terms" names no
    // controller either, while "/Settings" uses the SettingController that Startup::injector()
    // keeps for the whole run. "/Reader" and "/Preview" share screen, binding and controller type
    // and differ only in name. "/EditProfile" and "/BooksPageScreen" pass a function of their own
    // binding class in place of controllerOf().
    return {
        {QStringLiteral("/"), featureScreen(QStringLiteral("SplashScreen")), &splash::SplashBindings::dependencies,
         shell::controllerOf<splash::SplashController>()},
        {QStringLiteral("/Intro"), featureScreen(QStringLiteral("IntroScreen")), &splash::SplashBindings::intro,
         shell::controllerOf<splash::IntroController>()},
        {QStringLiteral("/Register"), featureScreen(QStringLiteral("RegisterScreen")), &auth::AuthBindings::register_,
         shell::controllerOf<auth::RegisterController>()},
        {QStringLiteral("/ForgotPassword"), featureScreen(QStringLiteral("ForgotScreen")), &auth::AuthBindings::forgotPassword,
         shell::controllerOf<auth::ForgotPasswordController>()},
        {QStringLiteral("/Login"), featureScreen(QStringLiteral("LoginScreen")), &auth::AuthBindings::login,
         shell::controllerOf<auth::LoginController>()},
        {QStringLiteral("/OTP"), featureScreen(QStringLiteral("OTPScreen")), &auth::AuthBindings::otp,
         shell::controllerOf<auth::OTPController>()},
        {QStringLiteral("/Terms"), featureScreen(QStringLiteral("TermsScreen")), {}},
        {QStringLiteral("/Library"), featureScreen(QStringLiteral("LibraryTabScreen")), &library::LibraryBinding::dependencies,
         shell::controllerOf<library::LibraryController>()},
        {QStringLiteral("/EditProfile"), featureScreen(QStringLiteral("EditProfileScreen")), &profile::ProfileBindings::editProfile,
         &profile::ProfileBindings::editProfileController},
        {QStringLiteral("/Reader"), featureScreen(QStringLiteral("ReaderPage")), &reader::ReaderBindings::dependencies,
         shell::controllerOf<reader::ReaderController>()},
        {QStringLiteral("/Preview"), featureScreen(QStringLiteral("ReaderPage")), &reader::ReaderBindings::dependencies,
         shell::controllerOf<reader::ReaderController>()},
        {QStringLiteral("/ProfileTab"), featureScreen(QStringLiteral("ProfileTabScreen")), &profile::ProfileBindings::profileTab,
         shell::controllerOf<profile::ProfileTabController>()},
        {QStringLiteral("/Settings"), featureScreen(QStringLiteral("SettingScreen")), {},
         shell::controllerOf<shell::SettingController>()},
        {QStringLiteral("/AboutUs"), featureScreen(QStringLiteral("AboutUsScreen")), &info::InfoBindings::aboutUs,
         shell::controllerOf<info::AboutUsController>()},
        {QStringLiteral("/ContactUs"), featureScreen(QStringLiteral("ContactUsScreen")), &info::InfoBindings::contactUs,
         shell::controllerOf<info::ContactUsController>()},
        {QStringLiteral("/Support"), featureScreen(QStringLiteral("SupportScreen")), &info::InfoBindings::support,
         shell::controllerOf<info::SupportController>()},
        {QStringLiteral("/Home"), featureScreen(QStringLiteral("TabBarScreen")), &home::TabBarBinding::dependencies,
         shell::controllerOf<home::TabBarController>()},
        {QStringLiteral("/StoreSearch"), featureScreen(QStringLiteral("StoreSearchBar")), &search::SearchBinding::dependencies,
         shell::controllerOf<search::SearchController>()},
        {QStringLiteral("/ShoppingCartScreen"), featureScreen(QStringLiteral("ShoppingCartScreen")), &basket::ShoppingCartBinding::dependencies,
         shell::controllerOf<basket::ShoppingCartController>()},
        // The checkout sheet, shown inside the basket screen (never pushed); its controller stays for the run.
        {QStringLiteral("/Checkout"), featureScreen(QStringLiteral("CheckoutSheet")), &checkout::CheckoutBindings::checkout,
         shell::controllerOf<checkout::ShoppingCartPayController>()},
        {QStringLiteral("/PaymentStatus"), paymentStatusScreen(), &paymentStatusBinding,
         shell::controllerOf<checkout::PaymentStatusController>()},
        {QStringLiteral("/BookmarkScreen"), featureScreen(QStringLiteral("BookmarkScreen")), &bookmark::BookmarkBinding::dependencies,
         shell::controllerOf<bookmark::BookmarkController>()},
        {QStringLiteral("/OrderTrackingScreen"), featureScreen(QStringLiteral("OrderTrackingScreen")), &orders::OrderTrackingBinding::dependencies,
         shell::controllerOf<orders::OrderTrackingController>()},
        {QStringLiteral("/BooksPageScreen"), featureScreen(QStringLiteral("BooksPageScreen")), &bookspage::BooksPageBinding::dependencies,
         &bookspage::BooksPageBinding::controller},
    };
}

// Meant to run once, from Startup::injector(), since each call creates another DownloadController.
// The template argument is written out because deduction would pick DownloadController; as a
// PageImageFetcher it can be asked for without including the download feature. This happens before
// the first route is pushed, so the fetcher is registered by the time a reader screen opens.
void AppPages::permanentBindings()
{
    // The single-page image fetch the reader asks for through the shell.
    shell::ServiceRegistry::instance()->putPermanent<shell::PageImageFetcher>(new download::DownloadController);
}

// Shared by the "/PaymentStatus" line in pages() and the link handling set up in Startup, so the
// file name stands in one place.
QUrl AppPages::paymentStatusScreen()
{
    return featureScreen(QStringLiteral("PaymentStatusScreen"));
}

// Startup passes this function's address to AppLinks, so nothing is registered until it is called.
// Going through AppPages also spares Startup an include of the checkout feature.
void AppPages::paymentStatusBinding()
{
    checkout::CheckoutBindings::paymentStatus();
}

} // namespace pagora::app
