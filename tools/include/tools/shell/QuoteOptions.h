// The quote settings section "行情配置" of the global options, as the tools' dialogs read and
// write it: a copy to read, and a change applied to the whole tree, which is then saved.
#pragma once

#include <functional>

#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace zrtools {

inline constexpr const wchar_t* QuoteSectionName = L"行情配置";

Veko::Utility::Handle<Veko::Interface::GlobalOptionSvcI> GlobalOptions();
// A copy of the section; null without the service or the section.
Json::Value QuoteOptions();
// The change made to the section (an object, made when missing) and the tree saved; false,
// nothing done, without the service.
bool ChangeQuoteOptions(const std::function<void(Json::Value& section)>& change);

}  // namespace zrtools
