#include "TradeAddins.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>

#include "AddinOrderWindow.h"
#include "WindowPlacement.h"
#include "controls/VKUIFunctions.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/trade/OrderEntry.h"
#include "sdk/util/TextFormat.h"

namespace Veko::TradeStandIn {

namespace {

Json::Value ContractQuery(const STKPTR& instrument)
{
    Json::Value query(Json::objectValue);
    query[L"STKPTR"] = instrument.ToJson();
    return query;
}

// The price text as the field shows it: a number as given, anything else (or a non-finite
// number) an empty field.
std::wstring AddinPriceText(const Json::Value& price)
{
    if (price.isString()) {
        const std::wstring text = price.asString();
        if (text.empty()) return {};
        wchar_t* end = nullptr;
        const double value = std::wcstod(text.c_str(), &end);
        return end && *end == 0 && std::isfinite(value) ? text : std::wstring();
    }
    if (price.isIntegral() || price.isDouble()) {
        const double value = price.asDouble();
        return std::isfinite(value) ? OrderPriceText(value) : std::wstring();
    }
    return {};
}

// The box naming what the logged-in account cannot trade; none for an empty list.
void UntradableBox(const std::vector<STKPTR>& untradable)
{
    if (untradable.empty()) return;
    std::wstring names;
    for (const STKPTR& instrument : untradable) names += (names.empty() ? L"" : L"、") + instrument.VKCode;
    const std::wstring text = L"当前交易账号不能交易：" + names;
    VKUI_MsgBox(nullptr, CString(text.c_str()), CString(L"提示"), 0, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

TradeLoginCheck::TradeLoginCheck(Utility::Handle<Interface::VKTEngineI> engine, Opener opener)
    : m_engine(std::move(engine)), m_opener(std::move(opener))
{
}

bool TradeLoginCheck::LoggedIn()
{
    if (!m_engine) return false;
    const Json::Value account = m_engine->GetActiveAccount();
    return !account.isNull() && m_engine->IsTradeConnected(account, 0);
}

bool TradeLoginCheck::Knows(const Json::Value& account, const STKPTR& instrument)
{
    Json::Value contract;
    return m_engine->QueryRate(contract, account, L"ContractInfo", ContractQuery(instrument)) && !contract.isNull();
}

bool TradeLoginCheck::CanTrade(const std::vector<STKPTR>& instruments)
{
    if (instruments.empty() || !LoggedIn()) return false;
    const Json::Value account = m_engine->GetActiveAccount();
    for (const STKPTR& instrument : instruments)
        if (!Knows(account, instrument)) return false;
    return true;
}

std::vector<STKPTR> TradeLoginCheck::Untradable(const std::vector<STKPTR>& instruments)
{
    if (!LoggedIn()) return instruments;
    const Json::Value account = m_engine->GetActiveAccount();
    std::vector<STKPTR> untradable;
    for (const STKPTR& instrument : instruments)
        if (!Knows(account, instrument)) untradable.push_back(instrument);
    return untradable;
}

void TradeLoginCheck::OpenLogin(std::function<void()> then)
{
    if (m_opener) m_opener(std::move(then));
}

// An order waiting for the logged-in account to know its instruments, polled on a thread timer
// of the UI thread.
struct TradeLoginTool::Waiting {
    std::vector<STKPTR> instruments;
    std::function<void()> then;
    std::uint64_t until { 0 };
    UINT_PTR timer { 0 };
};

namespace {
// The tool whose order waits, for the timer's callback (UI thread).
TradeLoginTool* g_waitingTool = nullptr;
constexpr UINT WaitPollMs = 100;
}  // namespace

TradeLoginTool::TradeLoginTool(std::shared_ptr<TradeLoginCheck> check)
    : ServiceInterface(Interface::VKTLoginToolName, 1), m_check(std::move(check))
{
}

TradeLoginTool::~TradeLoginTool() { DropWaiting(); }

void TradeLoginTool::DropWaiting()
{
    if (!m_waiting) return;
    if (m_waiting->timer) ::KillTimer(HWND(), m_waiting->timer);
    m_waiting.reset();
    if (g_waitingTool == this) g_waitingTool = nullptr;
}

void TradeLoginTool::AwaitTradable(const std::vector<STKPTR>& instruments, std::function<void()> then)
{
    DropWaiting();
    if (m_check->CanTrade(instruments)) {
        then();
        return;
    }
    m_waiting = std::make_unique<Waiting>();
    m_waiting->instruments = instruments;
    m_waiting->then = std::move(then);
    m_waiting->until = platform::NowMs() + WaitForContractsMs;
    m_waiting->timer = ::SetTimer(HWND(), 0, WaitPollMs, &TradeLoginTool::OnWaitTimer);
    g_waitingTool = this;
}

void TradeLoginTool::OnWaitTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    TradeLoginTool* tool = g_waitingTool;
    if (!tool || !tool->m_waiting || tool->m_waiting->timer != timer) {
        ::KillTimer(HWND(), timer);
        return;
    }
    const bool tradable = tool->m_check->CanTrade(tool->m_waiting->instruments);
    if (!tradable && platform::NowMs() < tool->m_waiting->until) return;
    const std::function<void()> then = std::move(tool->m_waiting->then);
    const std::vector<STKPTR> instruments = tool->m_waiting->instruments;
    tool->DropWaiting();
    if (tradable)
        then();
    else
        UntradableBox(tool->m_check->Untradable(instruments));
}

bool TradeLoginTool::CheckLogin(const std::vector<STKPTR>& instruments, int, int)
{
    return m_check->CanTrade(instruments);
}

void TradeLoginTool::RequestLogin(const std::vector<STKPTR>& instruments, int flags)
{
    RequestLoginThen(instruments, flags, {});
}

void TradeLoginTool::RequestLoginThen(const std::vector<STKPTR>& instruments, int, std::function<void()> then)
{
    if (!m_check->LoggedIn()) {
        if (!then) {
            m_check->OpenLogin();
            return;
        }
        DropWaiting();
        // What the login goes on to opens at the click that asked for the login.
        POINT clicked {};
        if (::GetCursorPos(&clicked))
            then = [then = std::move(then), clicked] {
                const ClickAnchor anchor(clicked);
                then();
            };
        m_check->OpenLogin([this, instruments, then = std::move(then)]() mutable { AwaitTradable(instruments, std::move(then)); });
        return;
    }
    UntradableBox(m_check->Untradable(instruments));
}

TradeLoginService::TradeLoginService(std::shared_ptr<TradeLoginCheck> check)
    : ServiceInterface(TradeLoginServiceName, 1), m_check(std::move(check))
{
}

void TradeLoginService::ShowTradeLogin(int, int, const Json::Value&) { m_check->OpenLogin(); }

bool TradeLoginService::IsTradeLoggedIn(const std::vector<STKPTR>& instruments, int, int)
{
    return m_check->CanTrade(instruments);
}

TradeAddin::TradeAddin(std::wstring addinName, int functionId, std::wstring caption, std::wstring logFile)
    : ServiceInterface(std::wstring(Kernel::ServiceNamePrefix) + addinName, 1),
      m_addinName(std::move(addinName)),
      m_functionId(functionId),
      m_caption(std::move(caption)),
      m_logFile(std::move(logFile))
{
}

TradeAddin::~TradeAddin() { CloseWindow(); }

void TradeAddin::CloseWindow()
{
    {
        std::lock_guard guard(m_lock);
        m_shown = 0;
    }
    m_window.reset();
}

AddinOrderWindow* TradeAddin::Window()
{
    return m_window && ::IsWindow(m_window->m_hWnd) ? m_window.get() : nullptr;
}

bool TradeAddin::IsOwnRecord(const Interface::VKTFunctionRecord& record) const
{
    if (record.command != AddinOpenOrder && record.command != AddinHideWindow) return false;
    std::int32_t mark = 0;
    std::memcpy(&mark, reinterpret_cast<const unsigned char*>(&record) + Interface::VKTRecordSubCommandOffset, sizeof mark);
    if (mark != AddinRecordMark) return false;
    return Interface::ReadRecordText(record, Interface::VKTRecordCallerOffset, Interface::VKTRecordCallerUnits) ==
           FormatText(L"-%d%s", m_functionId, L"-@");
}

int TradeAddin::InvokeFunction(Interface::VKTFunctionRecord* record, const Json::Value& parameters, Json::Value&,
                               Json::Value&)
{
    if (!record) return 0;
    int answer = 0;
    if (IsOwnRecord(*record))
        answer = record->command == AddinOpenOrder ? OpenOrder(record->window, parameters) : Hide(record->window);
    Log(record->command, record->window, answer);
    return answer;
}

int TradeAddin::OpenOrder(std::uint32_t owner, const Json::Value& parameters)
{
    if (!parameters.isObject() || !parameters[L"stk"].isObject()) return 0;
    STKPTR stock { -1, L"", -1, -1 };
    stock.FromJson(parameters[L"stk"]);
    const auto quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto item = quotes && stock.MarketID >= 0 ? quotes->GetItemData(stock) : nullptr;
    if (!item) return 0;

    if (!Window()) {
        {
            std::lock_guard guard(m_lock);
            m_shown = 0;
        }
        m_window.reset();
        try {
            auto made = std::make_unique<AddinOrderWindow>(m_caption);
            if (!made->Make(HWND(owner))) return 0;
            m_window = std::move(made);
        } catch (const Utility::NullHandleException&) {
            // Without the trade configuration or engine there is no order window to show.
            return 0;
        }
    }
    std::uint32_t showing = 0;
    {
        std::lock_guard guard(m_lock);
        showing = ++m_showing;
    }
    m_window->ShowOrder(stock, item->Name, AddinPriceText(parameters[L"InitPrice"]), showing);
    const auto handle = static_cast<std::uint32_t>(m_window->m_hWnd);
    std::lock_guard guard(m_lock);
    m_shown = handle;
    return static_cast<int>(handle);
}

int TradeAddin::Hide(std::uint32_t window)
{
    std::lock_guard guard(m_lock);
    if (window == 0 || window != m_shown) return 0;
    // The window lives on the UI thread; a worker's request only posts.
    return ::PostMessageW(HWND(window), AddinOrderWindow::HideMsg, m_showing, 0) ? 1 : 0;
}

void TradeAddin::Log(std::int32_t command, std::uint32_t window, int answer)
{
    if (m_logFile.empty()) return;
    const std::string line = platform::WideToUtf8(
        FormatText(L"%s %d %u %d\n", m_addinName.c_str(), command, window, answer));
    std::lock_guard guard(m_lock);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(m_logFile).parent_path(), ignored);
    std::ofstream(std::filesystem::path(m_logFile), std::ios::app | std::ios::binary) << line;
}

}  // namespace Veko::TradeStandIn
