#include "quotecom/session/login_timeout.h"

#include <string>

#include "platform/ini.h"
#include "platform/paths.h"

namespace Veko::QuoteCom {

int LoginTimeoutMs()
{
    constexpr int kDefaultMs = 30000;
    const std::wstring file = platform::JoinPath(platform::GetCfgFolder(), L"Server.ini");
    const int ms = static_cast<int>(GetPrivateProfileIntW(L"Option", L"LoginTimeout", kDefaultMs, file.c_str()));
    return ms > 0 ? ms : kDefaultMs;
}

}  // namespace Veko::QuoteCom
