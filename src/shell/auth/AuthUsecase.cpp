/*
 * Replaces a null repository with a new AuthRepositoryImp, so the forwarding methods can
 * dereference m_repository unchecked.
 */
#include "shell/auth/AuthUsecase.h"

#include "shell/auth/AuthRepositoryImp.h"

namespace pagora::shell {

AuthUsecase::AuthUsecase(std::shared_ptr<AuthRepository> repository)
    : m_repository(repository ? std::move(repository) : std::make_shared<AuthRepositoryImp>())
{
}

} // namespace pagora::shell
