/*
 * Settles which repository serves the basket calls.
 */
#include "shell/cart/ShoppingCartUsecase.h"

#include "shell/cart/ShoppingCartRepositoryImp.h"

namespace pagora::shell {

// A null argument is replaced by the service's repository, so the forwarding methods can
// dereference m_repository unchecked.
ShoppingCartUsecase::ShoppingCartUsecase(std::shared_ptr<ShoppingCartRepository> repository)
    : m_repository(repository ? std::move(repository) : std::make_shared<ShoppingCartRepositoryImp>())
{
}

} // namespace pagora::shell
