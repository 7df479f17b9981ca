// The trade engine, "Veko.Platform.Service.VKTEngine": the trade add-ins' service that holds the
// logged-in trade accounts, a per-process store of named integer properties, the trade settings
// and window positions, builds orders and sends trade requests. No library of the terminal
// provides it; callers look it up at every use and skip their call when it is missing.
//
// Records are Json::Value objects with numbered text members. Window handles travel as 32-bit
// integers. The slot order is shared by every library: extend only at the end, never reorder.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"

namespace Veko::Interface {

// Trade notices on the normal centre: trading locked ("Lock" set to 1), unlocked ("Lock" set to
// 0), and the user left trading.
inline constexpr std::uint32_t TradeWindowsHideMsg = 58007008;
inline constexpr std::uint32_t TradeWindowsShowMsg = 58007009;
inline constexpr std::uint32_t TradeLockChangedMsg = 58007057;

class VKTEngineI : public virtual ServiceInterfaceI {
public:
    // Called with null when a panel leaves the trade.
    virtual void NotifyExitTrade(const Json::Value& value) = 0;
    // Fills `*value` with the named property and answers it; a name never set leaves `*value`
    // as the caller preset it (and answers that). "Lock", "HwndMainTrade", "UnLockFailTimes",
    // "TradeMainState", "TradeMainShow".
    virtual int GetProperty(const std::wstring& name, int* value) = 0;
    virtual void SetProperty(const std::wstring& name, int value) = 0;
    // Afterwards the property reads `value`.
    virtual void ResetProperty(const std::wstring& name, double value = 0) = 0;
    // True from "Lock" set to 1 until it is set to 0.
    virtual bool IsTradeLocked() = 0;
    // The active trade account ("EAccountID", "VAccountID", ...), null when none; `out`, when
    // given, receives it too.
    virtual Json::Value GetActiveAccount(Json::Value* out) = 0;
    virtual int GetAccountType(const Json::Value& account) = 0;
    // A setting of the trade configuration as an integer; `defaultValue` when it has none.
    virtual int GetSetting(const std::wstring& section, const std::wstring& key, int defaultValue, int valueType,
                           int context) = 0;
    // Seconds of the C run-time's 64-bit calendar time of the last trade query; 0 before any.
    virtual std::int64_t GetLastQueryTime() = 0;
    virtual void UpdateLastQueryTime() = 0;
    // Positions as "%d,%d,%d,%d" (left, top, right, bottom) under "TradeMainPos",
    // "QuickMousePos", "KeyOrderPos".
    virtual void SetWindowPos(const std::wstring& name, const std::wstring& position) = 0;
    virtual std::wstring GetWindowPos(const std::wstring& name, const std::wstring& defaultPosition) = 0;
    virtual void NotifyUserActivity() = 0;
    virtual void AddMessage(int kind, const Json::Value& account, const std::wstring& text,
                            const std::wstring& title, const std::wstring& source) = 0;
    virtual bool CallAccountFunction(Json::Value& out, const Json::Value& account, const Json::Value& argument,
                                     const std::wstring& name) = 0;
    // False: the caller shows the notice's "ErrorMsg".
    virtual bool ReportReorderFailure(const Json::Value& account, const Json::Value& reorder,
                                      const Json::Value& notice, std::uint32_t window) = 0;
    virtual bool BuildComboOrder(Json::Value& out, const Json::Value& account, const Json::Value& legs,
                                 const Json::Value& options) = 0;
    virtual bool BuildSmartOrder(Json::Value& out, const Json::Value& account, const Json::Value& order, int kind) = 0;
    virtual bool GetOrderConfirmInfo(Json::Value& out, const Json::Value& account, const Json::Value& order,
                                     int kind) = 0;
    virtual bool BuildStopPositionAction(Json::Value& out, const Json::Value& account, const Json::Value& closingOrder,
                                         const Json::Value& stop) = 0;
    // Kinds "ContractInfo", "Position", "MarginRate", "CommissionRate"; `out` null when uncached.
    virtual bool QueryRate(Json::Value& out, const Json::Value& account, const std::wstring& kind,
                           const Json::Value& parameters) = 0;
    virtual bool QueryOrders(Json::Value& out, const Json::Value& account, const Json::Value& filter,
                             const Json::Value& options) = 0;
    virtual bool GetContractPositions(Json::Value& out, const Json::Value& account, const Json::Value& filter) = 0;
    virtual bool ExpandOrder(Json::Value& out, const Json::Value& account, const Json::Value& order,
                             const Json::Value& extra) = 0;
    // `out`["5"] is the request number; the answer comes later as message 58007020.
    virtual bool Request(Json::Value& out, const Json::Value& account, int function, const Json::Value& parameters,
                         const Json::Value& extra) = 0;
    virtual bool IsTradeConnected(const Json::Value& account, std::uint32_t window) = 0;
    // The trade accounts logged in now, an array (empty when none).
    virtual Json::Value GetLoggedInAccounts() = 0;
    // False when the cloud functions may not be used over this window's trading (the charts
    // then ask nothing about the cloud account).
    virtual bool IsCloudBound(std::uint32_t window) = 0;
    // The look-through supervision information of the trade account (its identifier, or a record
    // with "249", "67" and "879"), for the cloud's bindings; false when it cannot be had. An
    // engine without it answers false.
    virtual bool GetTerminalInfo(const Json::Value& account, Json::Value& out, int flags)
    {
        (void)account, (void)out, (void)flags;
        return false;
    }
    // The engine's version text; false (and `version` untouched) from an engine without one.
    // Beside the service's own GetVersion number, which it does not replace.
    using ServiceInterfaceI::GetVersion;
    virtual bool GetVersion(std::wstring& version)
    {
        (void)version;
        return false;
    }
    // The trade-account rows of the account that trade the contract ({"ExchangeCode",
    // "ContractCode"}), an array whose rows carry "52" and "161"; false when there are none.
    virtual bool QueryTradeAccount(const Json::Value& account, const Json::Value& contract, Json::Value& out)
    {
        (void)account, (void)contract, (void)out;
        return false;
    }

    // The call forms without an out parameter.
    int GetProperty(const std::wstring& name)
    {
        int value = 0;
        return GetProperty(name, &value);
    }
    Json::Value GetActiveAccount() { return GetActiveAccount(nullptr); }
    Json::Value GetActiveAccount(Json::Value& out) { return GetActiveAccount(&out); }
};

}  // namespace Veko::Interface
