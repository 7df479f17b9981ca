// The post-login work of the login thread: downloads, market information, name tables and
// base data. It has not been built yet: until it is, it reports that the work did not run to
// its end, so the login thread announces "Logout".
#pragma once

namespace Veko::Login {

class LoginThread;

bool RunLoginBusiness(LoginThread& thread);

}  // namespace Veko::Login
