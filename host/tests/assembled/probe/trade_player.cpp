#include "trade_player.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "../../../../login/tests/support/ModalScript.h"
#include "TradeWindows.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/winuser.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/util/JsonConvert.h"

namespace assembled {

namespace {

using Veko::Utility::Handle;
using namespace Veko::Interface;
namespace Login = Veko::TradeStandIn::LoginControls;
namespace Trade = Veko::TradeStandIn::TradeControls;

// The account messages the test counts: the trade login and logout, the virtual account's
// order accepted and traded, a position detail changed, a chase's new order, an action's exit.
constexpr std::uint32_t TradeMessageIds[] = { 58007055, 58007056, 58007131, 58007134, 58007139, 58007144, 58007140 };

template <class I>
Handle<I> TradeApi(const wchar_t* name)
{
    const auto registry = GetAPIMgr();
    return registry ? Handle<I>::DynamicCast(registry->GetAPI(name, 1)) : Handle<I>();
}

HWND ShownWindow(const wchar_t* caption)
{
    const HWND window = platform::headless::FindWindowByText(caption);
    return window && IsWindowVisible(window) ? window : HWND();
}

std::wstring ControlText(HWND dialog, int id)
{
    wchar_t buffer[512] {};
    if (dialog) GetDlgItemTextW(dialog, id, buffer, 512);
    return buffer;
}

void ClickControl(HWND dialog, int id)
{
    logintest::ClickOn([=] { return GetDlgItem(dialog, id); })();
    platform::headless::PumpUntilIdle();
}

void TypeIntoControl(HWND dialog, int id, const std::wstring& text)
{
    ClickControl(dialog, id);
    SendDlgItemMessageW(dialog, id, EM_SETSEL, 0, -1);
    logintest::Press(VK_DELETE)();
    logintest::Type(text)();
    platform::headless::PumpUntilIdle();
}

Json::Value ListLines(HWND dialog, int id)
{
    Json::Value lines(Json::arrayValue);
    const HWND list = dialog ? GetDlgItem(dialog, id) : HWND();
    const LRESULT count = list ? SendMessageW(list, LB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t line[512] {};
        SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(line));
        lines.append(std::wstring(line));
    }
    return lines;
}

Json::Value AsArray(const std::set<Json::Value>& records)
{
    Json::Value array(Json::arrayValue);
    for (const Json::Value& record : records) array.append(record);
    return array;
}

Handle<VirtualAccountI> FuturesAccount(Json::Value* id = nullptr)
{
    const auto virtuals = TradeApi<VirtualAccountMgrI>(L"Veko.Platform.Service.VirtualAccountMgr");
    if (!virtuals) return {};
    for (const Json::Value& each : virtuals->GetVirtualAccountIDs())
        if (each.isObject() && each[L"Identity"] == Json::Value(L"期货户")) {
            if (id) *id = each;
            return virtuals->GetVirtualAccount(each);
        }
    return {};
}

}  // namespace

// Keeps every payload of the counted messages, by message number.
class TradePlayer::Messages : public Veko::Kernel::MsgHandler {
public:
    Messages()
    {
        for (const std::uint32_t id : TradeMessageIds) AddMsg(id);
    }
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        std::lock_guard guard(m_lock);
        m_seen[msgId].append(payload);
    }
    Json::Value Seen()
    {
        std::lock_guard guard(m_lock);
        Json::Value seen(Json::objectValue);
        for (const std::uint32_t id : TradeMessageIds)
            seen[std::to_wstring(id)] = m_seen.count(id) ? m_seen[id] : Json::Value(Json::arrayValue);
        return seen;
    }

private:
    std::mutex m_lock;
    std::map<std::uint32_t, Json::Value> m_seen;
};

TradePlayer::TradePlayer() : m_messages(new Messages) {}

TradePlayer::~TradePlayer() { Stop(); }

void TradePlayer::Stop()
{
    if (m_messages) m_messages->RemoveAllMsgs();
}

bool TradePlayer::Run(const std::string& verb, std::istringstream& words, std::ostringstream& answer)
{
    if (verb != "trade") return false;
    std::string what;
    words >> what;
    const auto next = [&] {
        std::string word;
        words >> word;
        return platform::Utf8ToWide(word);
    };
    if (what == "show") {
        const auto instructions = TradeApi<InstructSvcI>(L"Veko.Platform.Service.InstructSvc");
        if (instructions) {
            instructions->ReloadInstructs({});
            answer << ";known=" << instructions->HasInstruct(L"ShowTrade");
            instructions->Execute(L"ShowTrade", {}, {});
        }
        platform::headless::PumpUntilIdle();
    } else if (what == "login") {
        const std::wstring user = next(), password = next();
        const HWND login = ShownWindow(L"交易登录");
        if (login) {
            TypeIntoControl(login, Login::Account, user);
            TypeIntoControl(login, Login::Password, password);
            ClickControl(login, Login::LogIn);
        }
        answer << ";error=" << platform::WideToUtf8(ControlText(ShownWindow(L"交易登录"), Login::Error));
    } else if (what == "order") {
        const std::wstring code = next(), price = next(), volume = next(), side = next(), offset = next();
        const HWND trade = ShownWindow(L"模拟交易");
        if (trade) {
            TypeIntoControl(trade, Trade::Code, code);
            TypeIntoControl(trade, Trade::Price, price);
            TypeIntoControl(trade, Trade::Volume, volume);
            ClickControl(trade, offset == L"close" ? Trade::Close : Trade::Open);
            ClickControl(trade, side == L"sell" ? Trade::Sell : Trade::Buy);
        }
        answer << ";error=" << platform::WideToUtf8(ControlText(trade, Trade::Error));
    } else if (what == "cancel") {
        const std::wstring text = next();
        const HWND trade = ShownWindow(L"模拟交易");
        int line = -1;
        const Json::Value lines = ListLines(trade, Trade::Orders);
        for (Json::ArrayIndex i = 0; i < lines.size() && line < 0; ++i)
            if (lines[i].asString().find(text) != std::wstring::npos) line = int(i);
        answer << ";line=" << line;
        if (trade && line >= 0) {
            SendDlgItemMessageW(trade, Trade::Orders, LB_SETCURSEL, WPARAM(line), 0);
            ClickControl(trade, Trade::Cancel);
        }
        answer << ";error=" << platform::WideToUtf8(ControlText(trade, Trade::Error));
    } else if (what == "close") {
        if (const HWND trade = ShownWindow(L"模拟交易")) SendMessageW(trade, WM_CLOSE, 0, 0);
        platform::headless::PumpUntilIdle();
    } else if (what == "smart") {
        Smart(words, answer);
    } else if (what == "refresh") {
        const std::wstring how = next();
        const auto engine = TradeApi<VKTEngineI>(L"Veko.Platform.Service.VKTEngine");
        const auto entities = TradeApi<EntityAccountMgrI>(L"Veko.Platform.Service.EntityAccountMgr");
        const Json::Value active = engine ? engine->GetActiveAccount() : Json::Value();
        const auto account = entities ? entities->GetEntityAccount(active[L"EAccountID"]) : Handle<EntityAccountI>();
        if (account) {
            const auto started = std::chrono::steady_clock::now();
            if (how == L"block") {
                Json::Value parameters(Json::objectValue);
                parameters[L"BlockMode"] = true;
                answer << ";result=" << account->RefreshAllData(parameters);
            } else {
                answer << ";result=" << platform::WideToUtf8(JsonToFastText(
                                            account->RefreshData(Json::Value(L"Order"), Json::Value(), Json::Value())));
            }
            answer << ";ms=" << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        }
    } else if (what == "figures") {
        platform::headless::PumpUntilIdle();
        Figures(answer);
    }
    platform::headless::PumpUntilIdle();
    answer << ";login=" << (ShownWindow(L"交易登录") ? 1 : 0) << ";trade=" << (ShownWindow(L"模拟交易") ? 1 : 0);
    return true;
}

void TradePlayer::Smart(std::istringstream& words, std::ostringstream& answer)
{
    std::string code, exchange;
    int volume = 0, timeout = 0;
    words >> code >> exchange >> volume >> timeout;
    const auto engine = TradeApi<VKTEngineI>(L"Veko.Platform.Service.VKTEngine");
    const Json::Value active = engine ? engine->GetActiveAccount() : Json::Value();
    const auto account = FuturesAccount();
    if (!account || !active.isObject()) {
        answer << ";action=none";
        return;
    }
    Json::Value data(Json::objectValue);
    data[L"Contract"][L"ExchangeCode"] = platform::Utf8ToWide(exchange);
    data[L"Contract"][L"ContractCode"] = platform::Utf8ToWide(code);
    data[L"EntityAccountID"] = active[L"EAccountID"];
    data[L"Direction"] = L"0";
    data[L"OffsetFlag"] = L"0";
    data[L"PriceType"] = L"LimitPrice";
    data[L"LimitPriceType"] = L"挂单价";
    data[L"Volume"] = volume;
    // Each time-out cancels and places again at the counterparty's price, until a fill.
    Json::Value strategy(Json::objectValue);
    strategy[L"StrategyType"] = L"OrderStrategy";
    strategy[L"EnableReorder"] = true;
    strategy[L"MinTradedVolume"] = -1;
    strategy[L"AutoCancelBeforeExit"] = true;
    strategy[L"Timeout"] = timeout;
    strategy[L"CounterLimit"] = 100;
    strategy[L"ReorderPriceType"] = L"对手价";
    data[L"OrderStrategy"] = strategy;
    const Json::Value id =
        account->ExecuteTradeAction(account->CreateTradePlanID(), Json::Value(L"InsertSmartOrder"), data, Json::Value());
    answer << ";action=" << platform::WideToUtf8(JsonToFastText(id));
}

void TradePlayer::Figures(std::ostringstream& answer)
{
    Json::Value figures(Json::objectValue);
    const HWND login = ShownWindow(L"交易登录");
    const HWND trade = ShownWindow(L"模拟交易");
    figures[L"loginError"] = ControlText(login, Login::Error);
    figures[L"tradeError"] = ControlText(trade, Trade::Error);
    figures[L"window"][L"balance"] = ControlText(trade, Trade::Balance);
    figures[L"window"][L"available"] = ControlText(trade, Trade::Available);
    figures[L"window"][L"margin"] = ControlText(trade, Trade::Margin);
    figures[L"window"][L"positions"] = ListLines(trade, Trade::Positions);
    figures[L"window"][L"orders"] = ListLines(trade, Trade::Orders);

    const auto engine = TradeApi<VKTEngineI>(L"Veko.Platform.Service.VKTEngine");
    figures[L"active"] = engine ? engine->GetActiveAccount() : Json::Value();

    figures[L"entities"] = Json::Value(Json::arrayValue);
    if (const auto entities = TradeApi<EntityAccountMgrI>(L"Veko.Platform.Service.EntityAccountMgr"))
        for (const Json::Value& id : entities->GetEntityAccountIDs()) {
            const auto account = entities->GetEntityAccount(id);
            if (!account) continue;
            Json::Value one(Json::objectValue);
            one[L"id"] = id;
            one[L"status"] = account->GetStatus();
            one[L"fund"] = account->GetFund(Json::Value(), Json::Value());
            one[L"positions"] = account->GetPositions(Json::Value());
            one[L"orders"] = account->GetOrders(Json::Value(), Json::Value());
            one[L"trades"] = account->GetTradeDetails(Json::Value(), Json::Value());
            figures[L"entities"].append(one);
        }

    Json::Value futuresId;
    if (const auto futures = FuturesAccount(&futuresId)) {
        Json::Value& v = figures[L"virtual"];
        v[L"id"] = futuresId;
        v[L"entities"] = AsArray(futures->GetEntityAccounts(Json::Value()));
        v[L"orders"] = AsArray(futures->GetOrders(Json::Value()));
        v[L"details"] = AsArray(futures->GetPositionDetails(Json::Value()));
        v[L"storage"] = futures->GetStorageStatus(Json::Value());
    }
    figures[L"messages"] = m_messages->Seen();

    const char* dir = std::getenv("VEKO_ASSEMBLED_DIR");
    if (!dir) return;
    const std::string path = std::string(dir) + "/trade.json";
    std::ofstream(path + ".new", std::ios::binary) << platform::WideToUtf8(JsonToFastText(figures));
    std::rename((path + ".new").c_str(), path.c_str());
    answer << ";figures=1;entities=" << figures[L"entities"].size();
}

}  // namespace assembled
