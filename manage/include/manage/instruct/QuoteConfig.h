// The quote settings: the member "行情配置" of the global option service's working tree, whose
// members are flat dotted keys ("系统.系统时区", "系统.更新.自动更新"). The service's typed
// reads and writes work on the root of the tree, so the instructions that keep their settings
// in "行情配置" read and write the member itself, here.
//
// Threads: any thread; each call holds the option service's lock for its whole read or write.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace Veko::Interface {
class GlobalOptionSvcI;
}

namespace zrmanage {

inline constexpr const wchar_t* QuoteConfigMember = L"行情配置";

// A copy of the member; null when the tree has none (or it is no object).
Json::Value ReadQuoteConfig(Veko::Interface::GlobalOptionSvcI& options);

// Sets `key` in the member and saves the working options. A missing member is made first when
// `makeMember` says so; otherwise, and for a member that is no object, nothing is stored and the
// answer is false.
bool StoreQuoteOption(Veko::Interface::GlobalOptionSvcI& options, const std::wstring& key, const Json::Value& value,
                      bool makeMember);

}  // namespace zrmanage
