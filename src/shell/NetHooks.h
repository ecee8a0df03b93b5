#pragma once

namespace pagora::shell {

class AuthController;
class SettingController;

// Connects the request layer to the shell: where the headers read the token and "MacId", how a
// 422 message reaches the user, and the shell's part of a local sign-out (checkToken, then back
// to "/Home").
class NetHooks
{
public:
    static void install(SettingController *settings, AuthController *auth);
};

} // namespace pagora::shell
