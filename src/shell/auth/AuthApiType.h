#pragma once

namespace pagora::shell {

// The endpoints of AuthApi. `register` is a reserved word in C++, hence `register_`.
enum class AuthApiType { login, register_, phoneVerification, forgotPassword, devices, version };

} // namespace pagora::shell
