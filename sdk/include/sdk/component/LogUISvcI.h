// The trade-log service, "Veko.Platform.Service.LogUISvc": the tools component's trade log.
// ShowTradeTip routes a notice to the log windows and the passing tip (user-interface thread);
// AddLog keeps a line in the short log of at most 500 lines, which the list views read through
// GetLogCount and GetLog (any thread), and posts MsgTradeLogAdded. Callers look it up at every
// use and skip their call when it is missing. The slot order is shared by every library: extend
// only at the end, never reorder.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// Null body: a line joined the short log.
inline constexpr std::uint32_t MsgTradeLogAdded = 58007051;

class LogUISvcI : public virtual ServiceInterfaceI {
public:
    // The notice of `kind` (1 trade, 2 condition order, 3 stop-loss and take-profit) on the log
    // windows, stored once in the day file when `account` is not null; with `showTip` also in the
    // passing tip window.
    virtual void ShowTradeTip(int kind, const std::wstring& text, const Json::Value& account, bool showTip) = 0;
    // An empty text adds nothing; an empty time is stamped now. `unused` is not read.
    virtual void AddLog(int unused, const std::wstring& text, const std::wstring& time) = 0;
    virtual int GetLogCount() = 0;
    // False, with both untouched, outside 0 to count - 1; 0 is the oldest line.
    virtual bool GetLog(int index, std::wstring& time, std::wstring& text) = 0;
};

}  // namespace Veko::Interface
