// The post-login work of the login thread: the normal sequence after the quote session has
// connected, or the offline sequence of offline browsing (business/Sequences.h). It takes its
// services once at its start; without the base quote data service or the quote session
// manager it returns false at once, posting and logging nothing.
#pragma once

namespace Veko::Login {

class LoginThread;

// True only when the whole normal sequence ran to its end.
bool RunLoginBusiness(LoginThread& thread);

}  // namespace Veko::Login
