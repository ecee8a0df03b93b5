/*
 * Each method turns its command into JSON, puts it in an AuthApi of the matching type, sends the
 * request and lets toRecord turn the reply into the typed result. Nothing is kept between calls.
 */
#include "shell/auth/AuthRepositoryImp.h"

#include "net/RepositoryCall.h"
#include "shell/auth/AuthApi.h"

namespace pagora::shell {

using net::toRecord;

QFuture<net::Result<LoginModel>> AuthRepositoryImp::login(const LoginCommand &command)
{
    return toRecord<LoginModel>(AuthApi(AuthApiType::login, command.toJson()).request());
}

QFuture<net::Result<LoginModel>> AuthRepositoryImp::register_(const RegisterCommand &command)
{
    return toRecord<LoginModel>(AuthApi(AuthApiType::register_, command.toJson()).request());
}

QFuture<net::Result<PhoneVerificationModel>>
AuthRepositoryImp::phoneVerification(const ForgotPasswordCommand &command)
{
    // Uses the command's separate phone-verification JSON, whereas forgotPassword sends the toJson
    // form of the same command type.
    return toRecord<PhoneVerificationModel>(
        AuthApi(AuthApiType::phoneVerification, command.toJsonPhoneVerification()).request());
}

QFuture<net::Result<LoginModel>> AuthRepositoryImp::forgotPassword(const ForgotPasswordCommand &command)
{
    return toRecord<LoginModel>(AuthApi(AuthApiType::forgotPassword, command.toJson()).request());
}

QFuture<net::Result<DeviceModel>> AuthRepositoryImp::devices(const DeviceModelCommand &command)
{
    return toRecord<DeviceModel>(AuthApi(AuthApiType::devices, command.toJson()).request());
}

QFuture<net::Result<VersionModel>> AuthRepositoryImp::version(const VersionCommand &command)
{
    // The fields travel as the query rather than a body, since AuthApi makes this type a GET;
    // hence the named instance.
    AuthApi api(AuthApiType::version);
    api.setQuery(command.toJson());
    return toRecord<VersionModel>(api.request());
}

} // namespace pagora::shell
