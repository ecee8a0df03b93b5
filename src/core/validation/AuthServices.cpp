/*
 * Checks the fields of the three account forms by sharing one phone rule and one password rule
 * between them. The rules run independently and each failure adds its message under its own key,
 * so a form can show several errors at once.
 */
#include "core/validation/AuthServices.h"

namespace pagora::core {

QString AuthServices::phoneMessage()
{
    return QStringLiteral("شماره موبایل باید بیشتر از ۹ کاراکتر باشد");
}

QString AuthServices::passwordMessage()
{
    return QStringLiteral("کلمه عبور باید بیشتر از ۶ کاراکتر باشد");
}

QString AuthServices::fullNameMessage()
{
    return QStringLiteral("نام و نام خانوادگی را وارد نمایید");
}

QString AuthServices::termsMessage()
{
    return QStringLiteral("قوانین و مقررات را تایید نکردید.");
}

namespace {

// Looks at the length alone, so the phone has to be normalised beforehand. An empty phone fails,
// and so does the bare prefix "98" with its 2 characters.
void checkPhone(QMap<QString, QString> &errors, const QString &normalisedPhone)
{
    if (normalisedPhone.size() < AuthServices::kMinPhoneLength)
        errors.insert(AuthServices::kPhoneKey, AuthServices::phoneMessage());
}

// Counts the password as typed, without trimming, so blanks count towards the length.
void checkPassword(QMap<QString, QString> &errors, const QString &password)
{
    if (password.size() < AuthServices::kMinPasswordLength)
        errors.insert(AuthServices::kPasswordKey, AuthServices::passwordMessage());
}

} // namespace

QMap<QString, QString> AuthServices::validateLogin(const QString &normalisedPhone, const QString &password)
{
    QMap<QString, QString> errors;
    checkPhone(errors, normalisedPhone);
    checkPassword(errors, password);
    return errors;
}

QMap<QString, QString> AuthServices::validateRegister(const QString &fullName, const QString &normalisedPhone,
                                                      const QString &password, bool termsAccepted)
{
    QMap<QString, QString> errors;
    // Trimmed for the test only: a name of nothing but blanks counts as missing.
    if (fullName.trimmed().isEmpty())
        errors.insert(kFullNameKey, fullNameMessage());
    checkPhone(errors, normalisedPhone);
    checkPassword(errors, password);
    if (!termsAccepted)
        errors.insert(kTermsKey, termsMessage());
    return errors;
}

// The new password meets the same rule as in validateLogin, so one accepted here also passes the
// check of the sign-in form.
QMap<QString, QString> AuthServices::validateForgotPassword(const QString &normalisedPhone,
                                                            const QString &newPassword)
{
    QMap<QString, QString> errors;
    checkPhone(errors, normalisedPhone);
    checkPassword(errors, newPassword);
    return errors;
}

} // namespace pagora::core
