#include "service/LoginBusiness.h"

namespace Veko::Login {

bool RunLoginBusiness(LoginThread&) { return false; }

}  // namespace Veko::Login
