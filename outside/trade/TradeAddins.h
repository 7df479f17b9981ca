// The trade add-ins' stand-ins over the stand-in's engine: the login tool
// ("Veko.TradeTool.LoginTool"), the trade login service ("Veko.Platform.Service.TradeLogin")
// and the two order add-ins "VKTAddinFuture" (1534, "期货下单") and "VKTAddinForeign" (2206,
// "外盘下单"), whose 1001 opens their one order window and 1002 hides it.
//
// An instrument can be traded when the engine's active account is connected and its entity
// account knows the instrument's contract. The login window itself belongs to the component:
// the tool and the service hand the request to its opener.
//
// Threads: CheckLogin and IsTradeLoggedIn on any thread; the prompts and 1001 on the UI thread;
// a 1002 from any thread posts the hide to the window and answers at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/component/LoginUIInterface.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VKTI.h"
#include "sdk/component/VKTLoginToolI.h"
#include "sdk/core/Handle.h"

namespace Veko::TradeStandIn {

class AddinOrderWindow;

inline constexpr const wchar_t* TradeLoginServiceName = L"Veko.Platform.Service.TradeLogin";
inline constexpr const wchar_t* FutureAddinName = L"VKTAddinFuture";
inline constexpr const wchar_t* ForeignAddinName = L"VKTAddinForeign";
inline constexpr std::int32_t AddinOpenOrder = 1001;
inline constexpr std::int32_t AddinHideWindow = 1002;
inline constexpr std::int32_t AddinRecordMark = 100;

// What the tool and the service share: the check, and the opener of "交易登录" (UI thread),
// which hands the opened login what it goes on to once it succeeds (none: "模拟交易").
class TradeLoginCheck {
public:
    using Opener = std::function<void(std::function<void()> then)>;
    TradeLoginCheck(Utility::Handle<Interface::VKTEngineI> engine, Opener opener);

    // False for an empty list, without a connected active account, or when the account knows
    // the contract of one of them not.
    bool CanTrade(const std::vector<STKPTR>& instruments);
    // The instruments the active account cannot trade (all of them when none is logged in).
    std::vector<STKPTR> Untradable(const std::vector<STKPTR>& instruments);
    bool LoggedIn();
    void OpenLogin(std::function<void()> then = {});

private:
    bool Knows(const Json::Value& account, const STKPTR& instrument);

    Utility::Handle<Interface::VKTEngineI> m_engine;
    Opener m_opener;
};

class TradeLoginTool : public Kernel::ServiceInterface, public Interface::VKTLoginToolI {
public:
    explicit TradeLoginTool(std::shared_ptr<TradeLoginCheck> check);
    ~TradeLoginTool() override;
    void Reserved0() override {}
    bool CheckLogin(const std::vector<STKPTR>& instruments, int flags, int options) override;
    void Reserved2() override {}
    void Reserved3() override {}
    // "交易登录" when nobody is logged in, else a box naming what the account cannot trade.
    void RequestLogin(const std::vector<STKPTR>& instruments, int flags) override;
    // The same; once the login succeeded and its account knows the instruments' contracts
    // (whose list comes a moment after the login), runs `then`; a box when it still does not
    // know them after WaitForContracts.
    void RequestLoginThen(const std::vector<STKPTR>& instruments, int flags, std::function<void()> then) override;
    // Forgets the order a login goes on to (the component's stop).
    void DropWaiting();

    static constexpr unsigned WaitForContractsMs = 15000;

private:
    struct Waiting;
    static void OnWaitTimer(HWND, UINT, UINT_PTR timer, DWORD);
    void AwaitTradable(const std::vector<STKPTR>& instruments, std::function<void()> then);

    std::shared_ptr<TradeLoginCheck> m_check;
    std::unique_ptr<Waiting> m_waiting;
};

class TradeLoginService : public Kernel::ServiceInterface, public Interface::LoginUIInterface {
public:
    explicit TradeLoginService(std::shared_ptr<TradeLoginCheck> check);
    void ShowTradeLogin(int x, int y, const Json::Value& options) override;
    void Reserved1() override {}
    void Reserved2() override {}
    bool IsTradeLoggedIn(const std::vector<STKPTR>& instruments, int reserved1, int reserved2) override;

private:
    std::shared_ptr<TradeLoginCheck> m_check;
};

class TradeAddin : public Kernel::ServiceInterface, public Interface::VKTI {
public:
    // `logFile`: the file that gets one line per request (none when empty).
    TradeAddin(std::wstring addinName, int functionId, std::wstring caption, std::wstring logFile);
    ~TradeAddin() override;

    int InvokeFunction(Interface::VKTFunctionRecord* record, const Json::Value& parameters, Json::Value& result,
                       Json::Value& extra) override;
    // The order window while it lives (UI thread).
    AddinOrderWindow* Window();
    // Destroys the window (UI thread); the component's stop.
    void CloseWindow();

private:
    // Whether the record is one of this add-in's requests.
    bool IsOwnRecord(const Interface::VKTFunctionRecord& record) const;
    int OpenOrder(std::uint32_t owner, const Json::Value& parameters);
    int Hide(std::uint32_t window);
    void Log(std::int32_t command, std::uint32_t window, int answer);

    const std::wstring m_addinName;
    const int m_functionId;
    const std::wstring m_caption;
    const std::wstring m_logFile;
    std::mutex m_lock;
    // The window's handle and its newest showing, for the workers' 1002, under m_lock.
    std::uint32_t m_shown { 0 };
    std::uint32_t m_showing { 0 };
    std::unique_ptr<AddinOrderWindow> m_window;
};

}  // namespace Veko::TradeStandIn
