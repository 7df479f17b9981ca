// The trade add-ins' stand-in, for tests and demonstrations of a build without the trade
// add-ins: the trade engine, the trade configuration, one demonstration function service
// ("Veko.Platform.Service.VKTDemoFunc") and the instruction "VKTIShowLogin".
//
// The engine keeps its properties, its active account, its integer settings and its query clock
// in memory; tests set them through the setters below. Its order side (TradeEngineOrders.cpp)
// works over the real entity and virtual accounts of the account records it is handed. The configuration is a JSON document of
// sections. The function service makes a small window per call and records every call.
// Any thread may call; one lock per object guards its state.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "TradeConfig.h"
#include "TradeContracts.h"
#include "sdk/component/InstructProviderI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VKTI.h"
#include "sdk/component/EntityAccountI.h"
#include "sdk/component/VirtualAccountI.h"

namespace Veko::TradeStandIn {

inline constexpr const wchar_t* EngineName = L"Veko.Platform.Service.VKTEngine";
inline constexpr const wchar_t* DemoFunctionName = L"Veko.Platform.Service.VKTDemoFunc";
inline constexpr const wchar_t* ShowLoginInstruct = L"VKTIShowLogin";
inline constexpr const wchar_t* ShowTradeInstruct = L"ShowTrade";

// The trade engine's active account changed; the payload is the new one (null: none).
inline constexpr std::uint32_t ActiveAccountChangedMsg = 58007001;

class TradeEngine : public Kernel::ServiceInterface, public Interface::VKTEngineI {
public:
    TradeEngine();

    void NotifyExitTrade(const Json::Value& value) override;
    int GetProperty(const std::wstring& name, int* value) override;
    void SetProperty(const std::wstring& name, int value) override;
    void ResetProperty(const std::wstring& name, double value = 0) override;
    bool IsTradeLocked() override;
    Json::Value GetActiveAccount(Json::Value* out) override;
    int GetAccountType(const Json::Value& account) override;
    int GetSetting(const std::wstring& section, const std::wstring& key, int defaultValue, int valueType,
                   int context) override;
    std::int64_t GetLastQueryTime() override;
    void UpdateLastQueryTime() override;
    void SetWindowPos(const std::wstring& name, const std::wstring& position) override;
    std::wstring GetWindowPos(const std::wstring& name, const std::wstring& defaultPosition) override;
    void NotifyUserActivity() override;
    void AddMessage(int kind, const Json::Value& account, const std::wstring& text, const std::wstring& title,
                    const std::wstring& source) override;
    bool CallAccountFunction(Json::Value& out, const Json::Value& account, const Json::Value& argument,
                             const std::wstring& name) override;
    bool ReportReorderFailure(const Json::Value& account, const Json::Value& reorder, const Json::Value& notice,
                              std::uint32_t window) override;
    bool BuildComboOrder(Json::Value& out, const Json::Value& account, const Json::Value& legs,
                         const Json::Value& options) override;
    bool BuildSmartOrder(Json::Value& out, const Json::Value& account, const Json::Value& order, int kind) override;
    bool GetOrderConfirmInfo(Json::Value& out, const Json::Value& account, const Json::Value& order,
                             int kind) override;
    bool BuildStopPositionAction(Json::Value& out, const Json::Value& account, const Json::Value& closingOrder,
                                 const Json::Value& stop) override;
    bool QueryRate(Json::Value& out, const Json::Value& account, const std::wstring& kind,
                   const Json::Value& parameters) override;
    bool QueryOrders(Json::Value& out, const Json::Value& account, const Json::Value& filter,
                     const Json::Value& options) override;
    bool GetContractPositions(Json::Value& out, const Json::Value& account, const Json::Value& filter) override;
    bool ExpandOrder(Json::Value& out, const Json::Value& account, const Json::Value& order,
                     const Json::Value& extra) override;
    bool Request(Json::Value& out, const Json::Value& account, int function, const Json::Value& parameters,
                 const Json::Value& extra) override;
    bool IsTradeConnected(const Json::Value& account, std::uint32_t window) override;
    // The active account is the one logged-in account; none while it is null.
    Json::Value GetLoggedInAccounts() override;
    // True unless a test set it otherwise.
    bool IsCloudBound(std::uint32_t window) override;
    // The entity account's own QueryTransparentInfo: the account of the identifier, else the
    // logged-in one of the record's "67", "249" and "879" (or "SeatGroup").
    bool GetTerminalInfo(const Json::Value& account, Json::Value& out, int flags) override;
    // "VKTrade <the library's version>".
    bool GetVersion(std::wstring& version) override;
    using VKTEngineI::GetVersion;
    // The account's trade-account rows (its data "TradeAccount"), the contract's exchange first.
    bool QueryTradeAccount(const Json::Value& account, const Json::Value& contract, Json::Value& out) override;

    using VKTEngineI::GetActiveAccount;
    using VKTEngineI::GetProperty;

    // The stand-in's own controls.
    void SetActiveAccount(const Json::Value& account);
    // What GetContractPositions answers from now on (an array), whatever the accounts hold.
    void SetContractPositions(const Json::Value& positions);
    void SetCloudBound(bool bound);
    void SetSetting(const std::wstring& section, const std::wstring& key, int value);
    // The clock UpdateLastQueryTime reads; the system's calendar time when not set.
    void SetQueryClock(std::int64_t (*clock)());
    int UserActivityCount();
    std::vector<Json::Value> Messages();
    // The trade plan a smart order or combination this engine sent belongs to; null for others.
    Json::Value PlanOfSmartOrder(const std::wstring& smartOrderId);

private:
    using Guard = std::lock_guard<std::mutex>;

    // The record's member, else the active account's.
    Json::Value AccountOf(const Json::Value& account, const wchar_t* key);
    // The same, without a copy when the record has it: the active account's is put in `kept`.
    const Json::Value& AccountOf(const Json::Value& account, const wchar_t* key, Json::Value& kept);
    Utility::Handle<Interface::EntityAccountI> EntityOf(const Json::Value& account);
    Utility::Handle<Interface::VirtualAccountI> VirtualOf(const Json::Value& account);

    std::mutex m_lock;
    std::map<std::wstring, int> m_properties;
    std::map<std::wstring, std::wstring> m_positions;
    std::map<std::pair<std::wstring, std::wstring>, int> m_settings;
    Json::Value m_account;
    Json::Value m_contractPositions { Json::arrayValue };
    bool m_positionsSet { false };
    std::int64_t m_lastQuery { 0 };
    std::int64_t (*m_clock)() { nullptr };
    int m_userActivity { 0 };
    bool m_cloudBound { true };
    std::vector<Json::Value> m_messages;
    // By smart order id; filled at every send, beside the smart order's own thread.
    std::unordered_map<std::wstring, Json::Value> m_smartOrderPlans;
};

class DemoFunction : public Kernel::ServiceInterface, public Interface::VKTI {
public:
    struct Call {
        std::uint32_t window;
        std::int32_t command;
        Json::Value parameters;
        int answer;
    };

    DemoFunction();
    ~DemoFunction() override;

    // A new child window of the record's window (a pop-up without one) whose handle is the
    // answer; with command 1003 the recorded window is destroyed and the answer is 0.
    int InvokeFunction(Interface::VKTFunctionRecord* record, const Json::Value& parameters, Json::Value& result,
                       Json::Value& extra) override;
    std::vector<Call> Calls();

private:
    std::mutex m_lock;
    std::vector<Call> m_calls;
    std::vector<std::uint32_t> m_windows;
};

// "VKTIShowLogin" and "ShowTrade": count their runs and hand each run to the opener, which
// shows "交易登录" (or "模拟交易" once logged in) on the UI thread, with the parameter
// "LoginType" (the account kind "67" the login offers first; empty when not given).
class ShowLoginProvider : public Interface::InstructProviderI {
public:
    using Opener = std::function<void(const std::wstring& instruct, const std::wstring& loginType)>;
    void SetOpener(Opener opener);
    std::shared_ptr<Interface::InstructRecords> GetInstructs(const Interface::InstructParams& options) override;
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value& extra) override;
    Json::Value Execute(const std::wstring& name, const Interface::InstructParams& params,
                        const Interface::InstructParams& extra) override;
    int Runs() const { return m_runs; }

private:
    void Run(const std::wstring& name, const std::wstring& loginType);

    std::atomic<int> m_runs { 0 };
    std::mutex m_openerLock;
    Opener m_opener;
};

}  // namespace Veko::TradeStandIn
