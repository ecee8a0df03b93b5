#pragma once

namespace pagora::net {

// Local sign-out: empties "Token", "UserInfo" and "Basket" in the settings store, then runs the
// shell's sign-out hook (AuthController.checkToken and the way back home).
void pgLogout();

} // namespace pagora::net
