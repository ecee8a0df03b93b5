#pragma once

#include "net/Result.h"
#include "shell/auth/ForgotPasswordCommand.h"
#include "shell/auth/LoginCommand.h"
#include "shell/auth/LoginModel.h"
#include "shell/auth/PhoneVerificationModel.h"
#include "shell/auth/RegisterCommand.h"
#include "shell/auth/VersionCommand.h"
#include "shell/auth/VersionModel.h"
#include "shell/device/DeviceModel.h"
#include "shell/device/DeviceModelCommand.h"

#include <QFuture>

namespace pagora::shell {

// The account endpoints as the use cases see them. Every failure arrives as ServerFailure with
// an empty message (the request layer has already shown a 422 message or signed out on 400/401).
class AuthRepository
{
public:
    virtual ~AuthRepository() = default;

    virtual QFuture<net::Result<LoginModel>> login(const LoginCommand &command) = 0;
    virtual QFuture<net::Result<LoginModel>> register_(const RegisterCommand &command) = 0;
    // Sends only the command's phone.
    virtual QFuture<net::Result<PhoneVerificationModel>> phoneVerification(const ForgotPasswordCommand &command) = 0;
    virtual QFuture<net::Result<LoginModel>> forgotPassword(const ForgotPasswordCommand &command) = 0;
    virtual QFuture<net::Result<DeviceModel>> devices(const DeviceModelCommand &command) = 0;
    virtual QFuture<net::Result<VersionModel>> version(const VersionCommand &command) = 0;
};

} // namespace pagora::shell
