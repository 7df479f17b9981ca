// The trade configuration, "Veko.Platform.Service.VKTConfig": the trade add-ins' settings by
// section and key. No library of the terminal provides it; callers look it up at every use and
// keep their defaults when it is missing. The slot order is shared by every library: extend
// only at the end, never reorder.
#pragma once

#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

class VKTConfigI : public virtual ServiceInterfaceI {
public:
    // True and `value` filled when the section holds the key.
    virtual bool GetConfigValue(const std::wstring& section, const std::wstring& key, Json::Value& value) = 0;
    // True: message boxes are placed at the focused trade button.
    virtual bool IsMsgBoxAtTradeButton() = 0;
    // True and `value` the whole section when it exists.
    virtual bool GetSection(const std::wstring& name, Json::Value& value) = 0;
    // The trade screen lock's settings.
    virtual bool IsPwdErrorLimitOn(const Json::Value& unused = Json::Value()) = 0;
    virtual int GetPwdErrorLimit(const Json::Value& unused = Json::Value()) = 0;
    virtual bool IsLockOnMinimize(const Json::Value& unused = Json::Value()) = 0;
    // Whether the mini money bar hides together with the trade panel.
    virtual bool IsMoneyBarHidden(const Json::Value& unused = Json::Value()) = 0;
};

}  // namespace Veko::Interface
