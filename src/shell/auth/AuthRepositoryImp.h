/*
 * Declares the repository that does real network calls. It has no data members, so instances are
 * interchangeable, and AuthUsecase creates one when it is given no repository.
 */
#pragma once

#include "shell/auth/AuthRepository.h"

namespace pagora::shell {

// AuthRepository over AuthApi and APIProvider.
class AuthRepositoryImp : public AuthRepository
{
public:
    QFuture<net::Result<LoginModel>> login(const LoginCommand &command) override;
    QFuture<net::Result<LoginModel>> register_(const RegisterCommand &command) override;
    // Shares its command type with forgotPassword but yields a PhoneVerificationModel, not a
    // LoginModel.
    QFuture<net::Result<PhoneVerificationModel>> phoneVerification(const ForgotPasswordCommand &command) override;
    QFuture<net::Result<LoginModel>> forgotPassword(const ForgotPasswordCommand &command) override;
    QFuture<net::Result<DeviceModel>> devices(const DeviceModelCommand &command) override;
    QFuture<net::Result<VersionModel>> version(const VersionCommand &command) override;
};

} // namespace pagora::shell
