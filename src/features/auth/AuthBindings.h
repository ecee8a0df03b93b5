#pragma once

namespace pagora::auth {

// The registration steps of the sign-in routes: each form controller is made when its screen
// first asks for it and goes with its route.
class AuthBindings
{
public:
    static void login();
    static void register_();
    static void forgotPassword();
    static void otp();
};

} // namespace pagora::auth
