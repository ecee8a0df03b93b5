#pragma once

#include <QMap>
#include <QString>

namespace pagora::core {

// The checks of the sign-in, registration and password-reset forms. Each returns the messages of
// the rules that fail, keyed by field ("phone", "password", "fullName", "termsCheck"); an empty
// map means the form may be sent.
class AuthServices
{
public:
    static inline const QString kPhoneKey = QStringLiteral("phone");
    static inline const QString kPasswordKey = QStringLiteral("password");
    static inline const QString kFullNameKey = QStringLiteral("fullName");
    static inline const QString kTermsKey = QStringLiteral("termsCheck");

    static QString phoneMessage();
    static QString passwordMessage();
    static QString fullNameMessage();
    static QString termsMessage();

    // normalisedPhone: the "98..." form, or empty when the typed text was no number.
    static QMap<QString, QString> validateLogin(const QString &normalisedPhone, const QString &password);
    static QMap<QString, QString> validateRegister(const QString &fullName, const QString &normalisedPhone,
                                                   const QString &password, bool termsAccepted);
    static QMap<QString, QString> validateForgotPassword(const QString &normalisedPhone,
                                                         const QString &newPassword);

    // "98" + ten digits is the shortest number accepted.
    static constexpr int kMinPhoneLength = 11;
    static constexpr int kMinPasswordLength = 6;
};

} // namespace pagora::core
