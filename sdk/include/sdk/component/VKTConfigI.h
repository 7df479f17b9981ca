// The trade configuration, "Veko.Platform.Service.VKTConfig": the trade add-ins' settings by
// section and key. No library of the terminal provides it; callers look it up at every use and
// keep their defaults when it is missing. The slot order is shared by every library: extend
// only at the end, never reorder.
#pragma once

#include <cstdint>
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

    // The order operations' settings. `category` is the trade category ("期货").
    virtual bool WriteSetting(const std::wstring& group, const std::wstring& key, const Json::Value& value) = 0;
    // False and `value` untouched when nothing is stored under the key.
    virtual bool ReadSetting(const std::wstring& group, const std::wstring& key, Json::Value& value) = 0;
    // Once after an insertion sent its orders; the answer is not read.
    virtual bool AfterOrderSent(const std::wstring& category, int code, const Json::Value& account,
                                const Json::Value& request) = 0;
    // False: the user declined the order.
    virtual bool ConfirmInsertOrder(const std::wstring& category, const Json::Value& account, const Json::Value& request,
                                    const Json::Value& options, std::uint32_t window, bool flag) = 0;
    // False: the user declined.
    virtual bool ConfirmTrade(const std::wstring& category, const std::wstring& question, const Json::Value& details,
                              std::uint32_t window) = 0;
    // True: an insertion runs its input checks.
    virtual bool IsOrderCheckEnabled() = 0;
    // True: a trade dialog broadcasts its contract changes.
    virtual bool IsLinkageOn() = 0;
    virtual void AfterOpenOrderSent(const Json::Value& account, const Json::Value& request) = 0;
    // "下单无需确认", "撤单无需确认", "改单无需确认", "全平无需确认" of the account.
    virtual bool GetAccountOption(const Json::Value& account, const std::wstring& option) = 0;
    // True: a close above the closable volume asks, and cancels the same side's closing orders.
    virtual bool CancelSameSideOnOverClose(const std::wstring& category, const Json::Value& order) = 0;
    // Its first character is the default hedge flag ("119").
    virtual bool GetDefaultHedgeFlag(std::wstring& flag, const std::wstring& category) = 0;
    virtual bool GetCategorySwitch(const std::wstring& category) = 0;
    // The default price type and tick offset of opening and of closing orders.
    virtual bool GetOpenPriceType(std::wstring& type, const std::wstring& category) = 0;
    virtual int GetOpenPriceOffset(const std::wstring& category) = 0;
    virtual bool GetClosePriceType(std::wstring& type, const std::wstring& category) = 0;
    virtual int GetClosePriceOffset(const std::wstring& category) = 0;
    // True: a reversal sends its opening leg first.
    virtual bool IsOpenLegFirst(const std::wstring& category) = 0;
    // The trade-password re-check.
    virtual bool LimitPasswordFailures(const Json::Value& unused) = 0;
    virtual int GetPasswordFailureLimit(const Json::Value& unused) = 0;
    virtual bool NeedTradePasswordCheck(const Json::Value& unused) = 0;
    // True: the contract takes the GIS order condition.
    virtual bool SupportsGIS(const Json::Value& contract) = 0;
    // Stores the section as a whole (an object); the next GetSection of that name returns it.
    virtual bool SetSection(const std::wstring& name, const Json::Value& value) = 0;
};

}  // namespace Veko::Interface
