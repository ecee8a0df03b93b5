/*
 * Hands the shared service registry one factory for each form controller of the sign-in screens.
 * Nothing is constructed here: a lambda builds its controller, with default constructor arguments,
 * when it is called. A controller has to be registered before it is looked up.
 */
#include "features/auth/AuthBindings.h"

#include "features/auth/ForgotPasswordController.h"
#include "features/auth/LoginController.h"
#include "features/auth/OTPController.h"
#include "features/auth/RegisterController.h"
#include "shell/ServiceRegistry.h"

namespace pagora::auth {

void AuthBindings::login()
{
    shell::ServiceRegistry::instance()->lazyPut<LoginController>(
        std::function<LoginController *()>([] { return new LoginController; }));
}

// The trailing underscore is needed because register is a C++ keyword.
void AuthBindings::register_()
{
    shell::ServiceRegistry::instance()->lazyPut<RegisterController>(
        std::function<RegisterController *()>([] { return new RegisterController; }));
}

void AuthBindings::forgotPassword()
{
    shell::ServiceRegistry::instance()->lazyPut<ForgotPasswordController>(
        std::function<ForgotPasswordController *()>([] { return new ForgotPasswordController; }));
}

void AuthBindings::otp()
{
    shell::ServiceRegistry::instance()->lazyPut<OTPController>(
        std::function<OTPController *()>([] { return new OTPController; }));
}

} // namespace pagora::auth
