#include "app/composition/AppPages.h"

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
        {QStringLiteral("/"), placeholder(), {}},                    // SplashScreen, SplashBindings
        {QStringLiteral("/Intro"), placeholder(), {}},               // IntroScreen
        {QStringLiteral("/Register"), placeholder(), {}},            // RegisterScreen, RegisterBinding
        {QStringLiteral("/ForgotPassword"), placeholder(), {}},      // ForgotScreen, ForgotPasswordBinding
        {QStringLiteral("/Login"), placeholder(), {}},               // LoginScreen, LoginBinding
        {QStringLiteral("/OTP"), placeholder(), {}},                 // OTPScreen, OTPBinding
        {QStringLiteral("/Library"), placeholder(), {}},             // LibraryTabScreen ("Library")
        {QStringLiteral("/EditProfile"), placeholder(), {}},         // EditProfileScreen, EditProfileBinding
        {QStringLiteral("/Reader"), placeholder(), {}},              // ReaderPage, ReaderBinding + ToolbarBindings
        {QStringLiteral("/Preview"), placeholder(), {}},             // ReaderPage
        {QStringLiteral("/Home"), placeholder(), {}},                // TabBarScreen, TabBarBinding
        {QStringLiteral("/ShoppingCartScreen"), placeholder(), {}},  // ShoppingCartScreen, ShoppingCartBinding
        {QStringLiteral("/BookmarkScreen"), placeholder(), {}},      // BookmarkScreen, BookmarkBinding
        {QStringLiteral("/OrderTrackingScreen"), placeholder(), {}}, // OrderTrackingScreen, OrderTrackingBinding
        {QStringLiteral("/BooksPageScreen"), placeholder(), {}},     // BooksPageScreen, BooksPageBinding (create)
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
