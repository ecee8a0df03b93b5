#pragma once

#include <QString>

namespace pagora::shell::RouteArgs {

// The keys of route arguments, one place for the route that is entered and the code that enters
// it. QML reads the same names from the singleton RouteArgs (RouteArgsQml).
inline const QString offline = QStringLiteral("offline");       // "/Home": open on the library tab
inline const QString screenType = QStringLiteral("screenType"); // "/OTP": "Register" or "ForgotPassword"
inline const QString phone = QStringLiteral("phone");           // "/OTP": the phone as typed
inline const QString book = QStringLiteral("book");             // "/Reader": the library record (or the book page's book)
inline const QString bookToken = QStringLiteral("bookToken");   // "/Reader": a library book by its token
inline const QString isPreview = QStringLiteral("isPreview");   // "/Reader": a preview from the store
inline const QString token = QStringLiteral("token");           // "/BooksPageScreen": the book's token
inline const QString canBuy = QStringLiteral("canBuy");         // "/BooksPageScreen": show the buy buttons
inline const QString index = QStringLiteral("index");           // "/EditProfile": the tab to open on
inline const QString success = QStringLiteral("success");       // payment status: the payment went through
// "/Login", then "/": where a sign-in started from a screen comes back to, {name, arguments}.
inline const QString returnTo = QStringLiteral("returnTo");
inline const QString returnName = QStringLiteral("name");
inline const QString returnArguments = QStringLiteral("arguments");

} // namespace pagora::shell::RouteArgs
