/*
 * Gives callers one object for the account calls and hides which repository answers them. The
 * repository is chosen once, at construction, and each method returns that repository's future as
 * it is, so results and failures arrive unaltered.
 */
#pragma once

#include "shell/auth/AuthRepository.h"

#include <memory>

namespace pagora::shell {

// Forwards each call to its repository unchanged.
class AuthUsecase
{
public:
    // Defaults to AuthRepositoryImp; tests hand in a fake repository.
    explicit AuthUsecase(std::shared_ptr<AuthRepository> repository = {});

    QFuture<net::Result<LoginModel>> login(const LoginCommand &command) { return m_repository->login(command); }
    QFuture<net::Result<LoginModel>> register_(const RegisterCommand &command) { return m_repository->register_(command); }
    QFuture<net::Result<PhoneVerificationModel>> phoneVerification(const ForgotPasswordCommand &command)
    {
        return m_repository->phoneVerification(command);
    }
    QFuture<net::Result<LoginModel>> forgotPassword(const ForgotPasswordCommand &command)
    {
        return m_repository->forgotPassword(command);
    }
    QFuture<net::Result<DeviceModel>> devices(const DeviceModelCommand &command) { return m_repository->devices(command); }
    QFuture<net::Result<VersionModel>> version(const VersionCommand &command) { return m_repository->version(command); }

    // A borrowed pointer: the caller must not delete it, and it is good only while some shared
    // owner remains.
    AuthRepository *repository() const { return m_repository.get(); }

private:
    // Shared, so copies of this object use the same repository.
    std::shared_ptr<AuthRepository> m_repository;
};

} // namespace pagora::shell
