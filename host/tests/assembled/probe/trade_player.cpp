/*
 * Drives the host's trading windows and services from text commands and answers each with
 * ";key=value" text. Run takes the words of one command, hands them to a branch or helper, pumps
 * the message queue and adds whether the login and trade windows are visible. Pages made by Panel
 * and QuotePage stay in m_panels between commands, so later order and click commands need an
 * earlier one to have made their page. Texts of message boxes gather in m_boxes and account
 * notices in the message handler until Figures writes its snapshot. Stop releases content windows
 * before the host windows that hold them.
 */
#include "trade_player.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "../../../../login/tests/support/ModalScript.h"
#include "TradeKinds.h"
#include "TradeWindows.h"
#include "options/strategy/legs/CombinationOrder.h"
#include "controls/CustomGrid.h"
#include "platform/codec.h"
#include "platform/commctrl_listview.h"
#include "platform/headless.h"
#include "platform/winuser.h"
#include "platform/winuser_controls.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/VKTI.h"
#include "sdk/component/VKTLoginToolI.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/quote/MarketCategory.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/ModuleInfo.h"
#include "sdk/util/TextFormat.h"
#include "platform/windlg.h"
#include "platform/afx/afxwin.h"
#include "sdk/window/ContentWindowHandOff.h"

namespace assembled {

namespace {

using Veko::Utility::Handle;
using namespace Veko::Interface;
namespace Login = Veko::TradeStandIn::LoginControls;
namespace Trade = Veko::TradeStandIn::TradeControls;
namespace Order = Veko::TradeStandIn::AddinOrderControls;

// The account messages the test counts: the trade login and logout, the virtual account's
// order accepted and traded, a position detail changed, a chase's new order, an action's exit,
// the smart-order plug-in's combination and smart-order states.
constexpr std::uint32_t TradeMessageIds[] = { 58007055, 58007056, 58007131, 58007134, 58007139, 58007144, 58007140,
                                              58007203, 58007204 };

// Looks a service up by name at the moment of use and keeps nothing between calls. Without a
// registry the handle is empty, so callers test it before using it.
template <class I>
Handle<I> TradeApi(const wchar_t* name)
{
    const auto registry = GetAPIMgr();
    return registry ? Handle<I>::DynamicCast(registry->GetAPI(name, 1)) : Handle<I>();
}

// The quote pages' windows go with the pages (below).
void ForgetQuotePages();
void DropQueuedHandOffs(HWND page);

// A hidden window counts as absent: both cases give a null handle. The ";login=" and ";trade="
// flags that end every answer of Run rest on this.
HWND ShownWindow(const wchar_t* caption)
{
    const HWND window = platform::headless::FindWindowByText(caption);
    return window && IsWindowVisible(window) ? window : HWND();
}

// The buffer starts zeroed, so a null dialog or a missing control gives an empty string and
// callers need no check of their own. Text beyond 511 characters is cut.
std::wstring ControlText(HWND dialog, int id)
{
    wchar_t buffer[512] {};
    if (dialog) GetDlgItemTextW(dialog, id, buffer, 512);
    return buffer;
}

// The control is looked up inside the step, when the click is made. Pumping afterwards lets
// messages queued by the click be handled before the caller reads a result from the window.
void ClickControl(HWND dialog, int id)
{
    logintest::ClickOn([=] { return GetDlgItem(dialog, id); })();
    platform::headless::PumpUntilIdle();
}

// Works through focus and keys instead of setting the text. Press and Type name no control, so
// they depend on the click having moved the focus here first. EM_SETSEL with 0 and -1 selects the
// old text for Delete to remove; without these two steps the new text would be joined to the old.
void TypeIntoControl(HWND dialog, int id, const std::wstring& text)
{
    ClickControl(dialog, id);
    SendDlgItemMessageW(dialog, id, EM_SETSEL, 0, -1);
    logintest::Press(VK_DELETE)();
    logintest::Type(text)();
    platform::headless::PumpUntilIdle();
}

// A null dialog or a missing list gives an empty array. An element's index equals its row in the
// list box, which the cancel command relies on when it sets the selection.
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

// Records come out in the set's sorted order, so equal sets give equal arrays whatever order the
// records arrived in.
Json::Value AsArray(const std::set<Json::Value>& records)
{
    Json::Value array(Json::arrayValue);
    for (const Json::Value& record : records) array.append(record);
    return array;
}

// Takes the first virtual account whose Identity is "期货户". `id` is optional and receives the whole
// id object, not just the name; it stays untouched when nothing matches or the manager is absent.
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
    // RawAnswerMsg is added apart from TradeMessageIds because its payloads are filtered on
    // arrival, and Seen must not list it as a counted message.
    Messages()
    {
        for (const std::uint32_t id : TradeMessageIds) AddMsg(id);
        AddMsg(RawAnswerMsg);
    }
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        // Seen takes the same lock, so a snapshot cannot fall into the middle of an append.
        std::lock_guard guard(m_lock);
        if (msgId != RawAnswerMsg) {
            // The first payload of a number finds a null value, which append turns into an array.
            m_seen[msgId].append(payload);
            return;
        }
        // Of the broker's answers only the cancels' headers, under their function number.
        const Json::Value& raw = payload.isObject() ? payload[L"RawContent"] : Json::Value::null;
        // An answer that is no array, or an empty one, gives a null header here; the isObject test
        // below then drops it.
        const Json::Value header = raw.isArray() && raw.size() > 0 ? raw[0u] : Json::Value();
        // The field is compared as text while the key is a number, so the literal and
        // CancelFunction have to be changed together.
        if (header.isObject() && header[L"3"] == Json::Value(L"6022")) m_seen[CancelFunction].append(header);
    }
    // Every counted number gets an entry, an empty array when nothing arrived, so a reader can
    // count without testing for the key. Nothing is cleared: a later call returns the earlier
    // payloads again together with the new ones.
    Json::Value Seen()
    {
        std::lock_guard guard(m_lock);
        Json::Value seen(Json::objectValue);
        for (const std::uint32_t id : TradeMessageIds)
            seen[std::to_wstring(id)] = m_seen.count(id) ? m_seen[id] : Json::Value(Json::arrayValue);
        seen[std::to_wstring(CancelFunction)] = m_seen.count(CancelFunction) ? m_seen[CancelFunction] : Json::Value(Json::arrayValue);
        return seen;
    }

private:
    static constexpr std::uint32_t RawAnswerMsg = 58007020;
    static constexpr std::uint32_t CancelFunction = 6022;
    std::mutex m_lock;
    // Besides message numbers it holds one key that is a function number, CancelFunction.
    std::map<std::uint32_t, Json::Value> m_seen;
};

TradePlayer::TradePlayer() : m_messages(new Messages) {}

// Stop leaves m_panels empty, so running it again here after an explicit Stop finds no page to
// tear down.
TradePlayer::~TradePlayer() { Stop(); }

void TradePlayer::Stop()
{
    // Unsubscribed first, so that notices sent while the pages go down are not added to the
    // counts.
    if (m_messages) m_messages->RemoveAllMsgs();
    for (auto& [kind, page] : m_panels) {
        // The content window was made a child of the host window, so it is told and released while
        // that host still exists.
        if (page.second) page.second->PreDestroy({});
        page.second = {};
        // Has to come before DestroyWindow, which discards the messages still queued for the
        // window: the blocks those messages point to would then be lost without being freed.
        DropQueuedHandOffs(page.first);
        if (page.first) DestroyWindow(page.first);
    }
    m_panels.clear();
    // Kept for the end, because DropQueuedHandOffs recognises a quote page by its entry in this
    // map, and because each CWnd object has to outlive the destruction of its window.
    ForgetQuotePages();
}

// Returns false for another verb with both streams untouched, so the caller can offer the line
// elsewhere. An unknown word after "trade" still returns true: no branch runs, and the answer
// holds just the two window flags.
bool TradePlayer::Run(const std::string& verb, std::istringstream& words, std::ostringstream& answer)
{
    if (verb != "trade") return false;
    std::string what;
    words >> what;
    // Reads one word up to the next blank. At the end of the line it gives an empty string, which
    // the check command uses to end its list.
    const auto next = [&] {
        std::string word;
        words >> word;
        return platform::Utf8ToWide(word);
    };
    if (what == "show") {
        const auto instructions = TradeApi<InstructSvcI>(L"Veko.Platform.Service.InstructSvc");
        if (instructions) {
            // The reload comes before the question, so ";known=" tells whether ShowTrade is in the
            // reloaded set.
            instructions->ReloadInstructs({});
            answer << ";known=" << instructions->HasInstruct(L"ShowTrade");
            instructions->Execute(L"ShowTrade", {}, {});
        }
        platform::headless::PumpUntilIdle();
    } else if (what == "login") {
        // Each variable of a declaration is initialised completely before the next, so the three
        // calls take their words from left to right.
        const std::wstring user = next(), password = next(), kind = next();
        const HWND login = ShownWindow(L"交易登录");
        if (login) {
            TypeIntoControl(login, Login::Account, user);
            TypeIntoControl(login, Login::Password, password);
            // The row of the matching table entry is used as the row of the combo box, so both
            // must keep the same order. If no entry matches, the selection stays as it was and
            // ";kind=" reports that row.
            for (std::size_t row = 0; row < Veko::TradeStandIn::TradeKinds.size(); ++row)
                if (kind == Veko::TradeStandIn::TradeKinds[row].field67)
                    SendDlgItemMessageW(login, Login::Kind, CB_SETCURSEL, WPARAM(row), 0);
            answer << ";kind=" << SendDlgItemMessageW(login, Login::Kind, CB_GETCURSEL, 0, 0);
            ClickControl(login, Login::LogIn);
        }
        // The window is looked up anew, since the click may have closed it. A login window that is
        // no longer shown gives an empty error.
        answer << ";error=" << platform::WideToUtf8(ControlText(ShownWindow(L"交易登录"), Login::Error));
    } else if (what == "order") {
        const std::wstring code = next(), price = next(), volume = next(), side = next(), offset = next();
        const HWND trade = ShownWindow(L"模拟交易");
        if (trade) {
            TypeIntoControl(trade, Trade::Code, code);
            TypeIntoControl(trade, Trade::Price, price);
            TypeIntoControl(trade, Trade::Volume, volume);
            // The offset is chosen ahead of the side, so it is already set when the Buy or Sell
            // button is clicked. Words other than "close" and "sell" mean open and buy: "order X
            // 10.5 2 sell close" clicks Close and then Sell, while "order X 10.5 2" clicks Open
            // and then Buy.
            ClickControl(trade, offset == L"close" ? Trade::Close : Trade::Open);
            ClickControl(trade, side == L"sell" ? Trade::Sell : Trade::Buy);
        }
        answer << ";error=" << platform::WideToUtf8(ControlText(trade, Trade::Error));
    } else if (what == "cancel") {
        const std::wstring text = next();
        const HWND trade = ShownWindow(L"模拟交易");
        int line = -1;
        const Json::Value lines = ListLines(trade, Trade::Orders);
        // The first line that contains the text is taken and ends the loop; -1 remains when none
        // does. An empty text is found in any line, so it picks row 0 of a list that is not empty.
        for (Json::ArrayIndex i = 0; i < lines.size() && line < 0; ++i)
            if (lines[i].asString().find(text) != std::wstring::npos) line = int(i);
        answer << ";line=" << line;
        // With no matching line nothing is clicked, and the error answered below is whatever the
        // window already showed.
        if (trade && line >= 0) {
            SendDlgItemMessageW(trade, Trade::Orders, LB_SETCURSEL, WPARAM(line), 0);
            ClickControl(trade, Trade::Cancel);
        }
        answer << ";error=" << platform::WideToUtf8(ControlText(trade, Trade::Error));
    } else if (what == "close") {
        // Sent, not posted, so the window has handled the request before the pump takes care of
        // what it queued.
        if (const HWND trade = ShownWindow(L"模拟交易")) SendMessageW(trade, WM_CLOSE, 0, 0);
        platform::headless::PumpUntilIdle();
    } else if (what == "smart") {
        Smart(words, answer);
    } else if (what == "smart2" || what == "combo2" || what == "cancel2" || what == "detail2") {
        Smart2(what, words, answer);
    } else if (what == "point") {
        Point(words, answer);
    } else if (what == "check") {
        std::int32_t market = 0;
        words >> market;
        std::vector<Veko::STKPTR> instruments;
        // All remaining words are codes of the one market read above. The list goes to CheckLogin
        // in a single call, so ";can=" is one answer for all of them.
        for (std::wstring code = next(); !code.empty(); code = next()) instruments.emplace_back(market, code);
        const auto registry = GetAPIMgr();
        const auto tool = registry ? Handle<VKTLoginToolI>::DynamicCast(registry->GetAPI(VKTLoginToolName, 1))
                                   : Handle<VKTLoginToolI>();
        answer << ";tool=" << (tool ? 1 : 0) << ";can=" << (tool && tool->CheckLogin(instruments, 0, 0) ? 1 : 0);
    } else if (what == "addin") {
        Addin(words, answer);
    } else if (what == "panel") {
        Panel(words, answer);
    } else if (what == "panelbuy" || what == "ladder" || what == "drag") {
        PanelOrder(what, words, answer);
    } else if (what == "page") {
        QuotePage(words, answer);
    } else if (what == "strategy") {
        Strategy(words, answer);
    } else if (what == "pagerows") {
        QuotePageRows(answer);
    } else if (what == "pageclick") {
        QuotePageClick(words, answer);
    } else if (what == "contract") {
        // The contract record the chart lines read, as the engine answers it.
        std::int32_t market = 0;
        words >> market;
        const std::wstring code = next();
        const auto engine = TradeApi<VKTEngineI>(L"Veko.Platform.Service.VKTEngine");
        // `info` starts as null and is filled by QueryRate. The loop below therefore tests for an
        // object before it looks a key up.
        Json::Value params(Json::objectValue), info;
        params[L"STKPTR"] = Veko::STKPTR(market, code).ToJson();
        const bool found = engine && engine->QueryRate(info, engine->GetActiveAccount(), L"ContractInfo", params);
        answer << ";found=" << (found ? 1 : 0);
        // Each key is answered even when its field is missing or no string; its value is then
        // empty, as in ";f54=".
        for (const wchar_t* key : { L"54", L"63", L"245" })
            answer << ";f" << platform::WideToUtf8(key) << "="
                   << (info.isObject() && info[key].isString() ? platform::WideToUtf8(info[key].asString()) : std::string());
    } else if (what == "boxes") {
        // Pumped first, so boxes raised by messages still in the queue are included. ";boxes=" is
        // the running total since the player was made, as m_boxes is not emptied here.
        platform::headless::PumpUntilIdle();
        TakeBoxes();
        answer << ";boxes=" << m_boxes.size();
        if (!m_boxes.empty()) answer << ";last=" << platform::WideToUtf8(m_boxes.back());
    } else if (what == "refresh") {
        const std::wstring how = next();
        const auto engine = TradeApi<VKTEngineI>(L"Veko.Platform.Service.VKTEngine");
        const auto entities = TradeApi<EntityAccountMgrI>(L"Veko.Platform.Service.EntityAccountMgr");
        const Json::Value active = engine ? engine->GetActiveAccount() : Json::Value();
        // Without an engine `active` is null, and indexing a null value gives null again, so the
        // lookup below simply asks for a null id.
        const auto account = entities ? entities->GetEntityAccount(active[L"EAccountID"]) : Handle<EntityAccountI>();
        if (account) {
            // The clock runs over the call and the formatting of its result, which lets a refresh
            // that waits be told from one that returns at once. A steady clock keeps changes of
            // the system time out of the figure.
            const auto started = std::chrono::steady_clock::now();
            // Any word but "block", also a missing one, takes the other path and refreshes the
            // orders alone.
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
        // Notices still queued are delivered before the snapshot is taken.
        platform::headless::PumpUntilIdle();
        Figures(answer);
    } else if (what == "publicorder") {
        PublicOrder(words, answer);
    }
    // Pumped once more for all branches, so the two flags describe the windows after the command's
    // effects, not during them.
    platform::headless::PumpUntilIdle();
    answer << ";login=" << (ShownWindow(L"交易登录") ? 1 : 0) << ";trade=" << (ShownWindow(L"模拟交易") ? 1 : 0);
    return true;
}

namespace {

// A request record as the quote lists fill it: window, command, 100 at byte 8 and the add-in's
// "-<number>-@" at byte 272.
VKTFunctionRecord AddinRecord(std::uint32_t window, std::int32_t command, int functionId)
{
    VKTFunctionRecord record;
    record.window = window;
    record.command = command;
    const std::int32_t mark = 100;
    // Copied as bytes, because the place is given as an offset into the record and not as a
    // member; a store through a cast pointer would depend on alignment and aliasing.
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + VKTRecordSubCommandOffset, &mark, sizeof mark);
    // With functionId 1534 the text becomes "-1534-@".
    WriteRecordText(record, VKTRecordCallerOffset, VKTRecordCallerUnits, FormatText(L"-%d-@", functionId).c_str());
    return record;
}

// Another name gives 0. Point never sends that number: for a stock of neither category the name is
// empty, and AddinService then returns an empty handle.
int AddinNumber(const std::wstring& addin) { return addin == L"VKTAddinFuture" ? 1534 : addin == L"VKTAddinForeign" ? 2206 : 0; }

// The empty name is refused before the registry is asked, so that the bare service prefix is not
// looked up.
Handle<VKTI> AddinService(const std::wstring& addin)
{
    const auto registry = GetAPIMgr();
    return registry && !addin.empty() ? Handle<VKTI>::DynamicCast(registry->GetAPI(L"Veko.Platform.Service." + addin, 1))
                                      : Handle<VKTI>();
}

// The futures window wins when both are shown, as its caption is tried first.
HWND ShownOrderWindow()
{
    for (const wchar_t* caption : { L"期货下单", L"外盘下单" })
        if (const HWND window = ShownWindow(caption)) return window;
    return {};
}

// `id` names a container in the dialog and `inner` the edit field within it. If either is missing,
// the zeroed buffer is returned as an empty string.
std::wstring InnerText(HWND dialog, int id, int inner)
{
    wchar_t buffer[256] {};
    const HWND field = dialog ? GetDlgItem(GetDlgItem(dialog, id), inner) : HWND();
    if (field) GetWindowTextW(field, buffer, 256);
    return buffer;
}

}  // namespace

// Opens an order window at the best price of an instrument, as a click on a quote would ask for
// it. The steps build on each other: the price is resolved, the account is checked, earlier
// windows of the same add-in are dropped, and only then is the new one requested. The answer ends
// early with ";item=0" or ";checked=0" when one of the first two fails.
void TradePlayer::Point(std::istringstream& words, std::ostringstream& answer)
{
    std::int32_t market = 0;
    std::string code, side;
    words >> market >> code >> side;
    const Veko::STKPTR stock(market, platform::Utf8ToWide(code));
    const auto quotes = TradeApi<BaseQuoteDataSvcI>(L"Veko.Platform.Service.BaseQuoteDataSvc");
    const auto item = quotes ? quotes->GetItemData(stock) : nullptr;
    // PriceRate is the divisor below, so a record with zero or a negative rate is treated like a
    // missing one.
    if (!item || item->PriceRate <= 0) {
        answer << ";item=0";
        return;
    }
    Veko::DynItemData quote {};
    quotes->CopyQuote(stock, &quote, sizeof quote);
    // Any side other than "bid" reads the ask.
    const std::int32_t stored = side == "bid" ? quote.Levels[0].BidPrice : quote.Levels[0].AskPrice;
    // The inner call builds the format and the outer one uses it: with Deci 2 the format is
    // "%.2lf", and a stored 12345 at a PriceRate of 100 gives "123.45". The clamp keeps the
    // precision within 0 to 10 whatever the record holds.
    const std::wstring price = FormatText(FormatText(L"%%.%dlf", std::clamp(item->Deci, 0, 10)).c_str(),
                                          double(stored) / item->PriceRate);
    answer << ";price=" << platform::WideToUtf8(price);

    const auto registry = GetAPIMgr();
    const auto tool = registry ? Handle<VKTLoginToolI>::DynamicCast(registry->GetAPI(VKTLoginToolName)) : Handle<VKTLoginToolI>();
    if (!tool || !tool->CheckLogin({ stock }, 0, 0)) {
        answer << ";checked=0";
        // A box naming what the account cannot trade must not hold the probe.
        const bool unattended = platform::headless::IsUnattended();
        platform::headless::SetUnattended(true);
        if (tool) tool->RequestLogin({ stock }, 0);
        // Pumped while the mode is still unattended, so a box that comes from a queued message
        // takes its default answer as well.
        platform::headless::PumpUntilIdle();
        // The saved value is put back instead of a fixed one, since the probe may have been
        // unattended before.
        platform::headless::SetUnattended(unattended);
        return;
    }
    answer << ";checked=1";
    const std::wstring category = Veko::GetMarketCategoryName(stock);
    const std::wstring addin = category == L"期货" ? L"VKTAddinFuture" : category == L"外盘" ? L"VKTAddinForeign" : L"";
    // Goes through the windows recorded by earlier calls. Those of the other add-in are kept and
    // stepped over. Those of this add-in get command 1002 with their own number and are then
    // forgotten, so at most the newest stays recorded for it.
    for (auto it = m_addinWindows.begin(); it != m_addinWindows.end();) {
        if (it->second != addin) {
            ++it;
            continue;
        }
        if (const auto service = AddinService(it->second)) {
            VKTFunctionRecord record = AddinRecord(std::uint32_t(it->first), 1002, AddinNumber(it->second));
            Json::Value result, extra;
            service->InvokeFunction(&record, Json::Value(), result, extra);
        }
        // erase returns the following entry, which is why only the skipping path above advances
        // the iterator.
        it = m_addinWindows.erase(it);
    }
    int window = 0;
    if (const auto service = AddinService(addin)) {
        VKTFunctionRecord record = AddinRecord(0, 1001, AddinNumber(addin));
        Json::Value parameters(Json::objectValue);
        parameters[L"stk"] = stock.ToJson();
        parameters[L"InitPrice"] = price;
        Json::Value result, extra;
        // The add-in's answer to command 1001 is taken as the number of the new window. It stays 0
        // without a service, and 0 is not recorded.
        window = service->InvokeFunction(&record, parameters, result, extra);
    }
    if (window != 0) m_addinWindows.emplace(window, addin);
    platform::headless::PumpUntilIdle();
    answer << ";addin=" << platform::WideToUtf8(addin) << ";window=" << window;
}

// Places an order in the window that is shown and then reports its fields. With a first word other
// than "buy" or "sell" nothing is pressed, so "addin show" only reads the window.
void TradePlayer::Addin(std::istringstream& words, std::ostringstream& answer)
{
    std::string side, answerText;
    int lots = 0;
    words >> side >> lots >> answerText;
    const HWND window = ShownOrderWindow();
    if (window && (side == "buy" || side == "sell")) {
        // By messages: "模拟交易" may lie over the order window's controls.
        SetDlgItemTextW(GetDlgItem(window, Order::Amount), Order::AmountEdit, std::to_wstring(lots).c_str());
        const bool unattended = platform::headless::IsUnattended();
        // One answer is scripted for one question. With "unattended" none is, and the default
        // answers apply; any other word leaves the mode off without a script.
        if (answerText == "yes" || answerText == "no") platform::ScriptDialogAnswers({ { answerText == "yes" ? IDYES : IDNO } });
        platform::headless::SetUnattended(answerText == "unattended");
        SendDlgItemMessageW(window, side == "sell" ? Order::Sell : Order::Buy, BM_CLICK, 0, 0);
        // Has to happen before the mode is restored and the script cleared, as the question may
        // come from a message the click has queued.
        platform::headless::PumpUntilIdle();
        platform::headless::SetUnattended(unattended);
        // An answer no question has used must not be left for a box of a later command.
        platform::ClearDialogAnswers();
    }
    answer << ";addin=" << (window ? 1 : 0);
    if (!window) return;
    wchar_t caption[64] {};
    GetWindowTextW(window, caption, 64);
    // The handle is given as a 32-bit number, the form in which Point passes a window to the
    // add-in.
    answer << ";caption=" << platform::WideToUtf8(caption) << ";window=" << std::uint32_t(window)
           << ";code=" << platform::WideToUtf8(ControlText(window, Order::Code))
           << ";price=" << platform::WideToUtf8(InnerText(window, Order::Price, Order::PriceEdit))
           << ";lots=" << platform::WideToUtf8(InnerText(window, Order::Amount, Order::AmountEdit))
           << ";error=" << platform::WideToUtf8(ControlText(window, Order::Error));
}

namespace {

// The panel a page's host window holds: the child with the control `id`.
HWND PanelOf(HWND host, int id)
{
    // Only direct children are tried, and a null host skips the loop. The first child that owns
    // the control is taken.
    for (HWND child = host ? GetWindow(host, GW_CHILD) : HWND(); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, id)) return child;
    return HWND();
}

// The control by which the fast page's panel is recognised; the normal page's panel is recognised
// by its Buy button.
constexpr int LadderControl = 2501;

// Runs `step` with the next question answered so, or left to the unattended default; the boxes
// shown so far go to `boxes` first.
template <class Step>
void Answered(const std::string& how, std::vector<std::wstring>& boxes, Step step)
{
    // Each time the texts are copied before ClearDialogAnswers is called, so no box is lost to the
    // clearing.
    for (const auto& box : platform::ShownMessageBoxes()) boxes.push_back(box.text);
    platform::ClearDialogAnswers();
    const bool unattended = platform::headless::IsUnattended();
    if (how == "yes") platform::ScriptDialogAnswers({ { IDYES } });
    if (how == "ok") platform::ScriptDialogAnswers({ { IDOK } });
    if (how == "no") platform::ScriptDialogAnswers({ { IDNO } });
    // The mode is attended just for the three scripted words. Anything else, an empty word
    // included, runs on default answers, so a mistyped word cannot leave a question waiting.
    platform::headless::SetUnattended(how != "yes" && how != "ok" && how != "no");
    step();
    // What comes later is not answered by this script.
    platform::headless::SetUnattended(unattended);
    for (const auto& box : platform::ShownMessageBoxes()) boxes.push_back(box.text);
    platform::ClearDialogAnswers();
    // This pump runs in the caller's own mode with the script gone. Boxes it brings up are
    // collected once more below; otherwise they would first appear under a later command.
    platform::headless::PumpUntilIdle();
    for (const auto& box : platform::ShownMessageBoxes()) boxes.push_back(box.text);
    platform::ClearDialogAnswers();
}

}  // namespace

// Reads the number of copies, then legs as code:side or code:side:volume, then the answer for the
// question. For "3 A:buy B:sell:2 yes" that is 3 copies, one lot of A with '0', two lots of B with
// '1', and "yes". Nothing is sent if the add-in is missing or the request cannot be built.
void TradePlayer::PublicOrder(std::istringstream& words, std::ostringstream& answer)
{
    int copies = 0;
    words >> copies;
    std::vector<zrfunc::stgy::OrderLeg> legs;
    std::string word;
    // The first word without a colon ends the loop and stays in `word` as the answer. If the line
    // ends after the legs, a failed read leaves the last leg there, which Answered treats as
    // unattended.
    while (words >> word && word.find(':') != std::string::npos) {
        const std::size_t first = word.find(':'), second = word.find(':', first + 1);
        zrfunc::stgy::OrderLeg leg;
        leg.Key = zrfunc::stgy::ContractKey(2000, platform::Utf8ToWide(word.substr(0, first)));
        // Without a second colon `second` is npos and the length becomes huge; substr cuts it at
        // the end of the word, so "A:sell" still gives "sell".
        leg.BS = word.substr(first + 1, second - first - 1) == "sell" ? '1' : '0';
        // The volume is one lot unless the word has a third part.
        leg.Volume = second == std::string::npos ? 1 : std::atoi(word.c_str() + second + 1);
        legs.push_back(leg);
    }
    zrfunc::stgy::CombinationRequest request;
    const auto addin = TradeApi<VKTI>(zrfunc::stgy::PublicAddinName);
    answer << ";addin=" << (addin ? 1 : 0);
    if (!addin || !zrfunc::stgy::BuildCombinationRequest(legs, copies, L"", request)) return;
    int sent = 0;
    const std::size_t before = m_boxes.size();
    Answered(word, m_boxes, [&] {
        Json::Value result, extra;
        sent = addin->InvokeFunction(&request.record, request.body, result, extra);
    });
    answer << ";answer=" << sent;
    if (m_boxes.size() > before) {
        std::string text = platform::WideToUtf8(m_boxes.back());
        // Keeps a box text of several lines on the answer's single line.
        std::replace(text.begin(), text.end(), '\n', '|');
        answer << ";box=" << text;
    }
}

void TradePlayer::TakeBoxes()
{
    for (const auto& box : platform::ShownMessageBoxes()) m_boxes.push_back(box.text);
    platform::ClearDialogAnswers();
}

// Creates the order page of one kind at its first use and points it at an instrument. Later calls
// reuse the page and only change the instrument, so the command also serves to switch codes.
void TradePlayer::Panel(std::istringstream& words, std::ostringstream& answer)
{
    std::string kind, code;
    std::int32_t market = 0;
    words >> kind >> market >> code;
    const auto windows = TradeApi<ContentWindowSvcI>(L"Veko.Platform.Service.ContentWindowSvc");
    if (!windows || (kind != "normal" && kind != "fast")) {
        answer << ";panel=0";
        return;
    }
    // The first use inserts an empty pair. Host window and content window are tested and made
    // separately, so if the content window could not be created, the next call tries again in the
    // host already there.
    auto& page = m_panels[kind];
    if (!page.first)
        page.first = CreateWindowExW(0, L"Static", kind == "normal" ? L"传统下单页" : L"快鼠下单页",
                                     WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 700, 640, HWND(), HMENU(), nullptr,
                                     nullptr);
    if (!page.second) {
        ContentWindowParams params;
        page.second = windows->CreateContentWindow(kind == "normal" ? L"CWDlgTradeNormal" : L"CWFastMousePanel", params);
        if (page.second) {
            page.second->SetParent(page.first);
            page.second->Move(0, 0, 680, 620);
        }
    }
    if (page.second) {
        page.second->SetActiveStock(Veko::STKPTR(market, platform::Utf8ToWide(code)), L"", Json::Value());
        page.second->Show(true);
    }
    platform::headless::PumpUntilIdle();
    // Looked up after the pump, so that a panel built while messages are handled is found too.
    // ";shown=" tells an existing but hidden panel from a visible one.
    const HWND panel = PanelOf(page.first, kind == "normal" ? Order::Buy : LadderControl);
    answer << ";panel=" << (panel ? 1 : 0) << ";shown=" << (panel && IsWindowVisible(panel) ? 1 : 0);
    if (kind == "normal" && panel) answer << ";code=" << platform::WideToUtf8(ControlText(panel, Order::Code));
}

// Three ways of ordering without the order window. "panelbuy" and "ladder" need the page that
// Panel made before; "drag" works on the account's orders and needs no page.
void TradePlayer::PanelOrder(const std::string& what, std::istringstream& words, std::ostringstream& answer)
{
    if (what == "panelbuy") {
        std::string price, how;
        int lots = 0;
        words >> price >> lots >> how;
        // find instead of the index operator, so asking for a page that was never opened does not
        // insert an empty entry.
        const auto found = m_panels.find("normal");
        const HWND panel = found == m_panels.end() ? HWND() : PanelOf(found->second.first, Order::Buy);
        answer << ";panel=" << (panel ? 1 : 0);
        if (!panel) return;
        // Price and amount are set by message before the button is pressed, because the press is
        // what makes the panel read them.
        SetDlgItemTextW(GetDlgItem(panel, Order::Price), Order::PriceEdit, platform::Utf8ToWide(price).c_str());
        SetDlgItemTextW(GetDlgItem(panel, Order::Amount), Order::AmountEdit, std::to_wstring(lots).c_str());
        // The click is sent, so its handler runs inside Answered, while the script for its
        // question is in force.
        Answered(how, m_boxes, [&] { SendDlgItemMessageW(panel, Order::Buy, BM_CLICK, 0, 0); });
        answer << ";error=" << platform::WideToUtf8(ControlText(panel, Order::Error));
        return;
    }
    if (what == "ladder") {
        std::string action, side, how;
        long long price = 0;
        words >> action >> price >> side >> how;
        const auto found = m_panels.find("fast");
        const HWND panel = found == m_panels.end() ? HWND() : PanelOf(found->second.first, LadderControl);
        answer << ";panel=" << (panel ? 1 : 0);
        // Unknown actions are refused before the allocation below, so no return path leaves the
        // request without an owner.
        if (!panel || (action != "new" && action != "cancel")) return;
        // As the ladder posts it: a heap array of one request, which the panel frees.
        auto* request = new Json::Value(Json::arrayValue);
        Json::Value one(Json::objectValue);
        // A new order carries its price under "PriceNow", a cancellation under "Price"; the number
        // posted with the message differs in the same way, 4 for new and 1 for cancel.
        one[action == "new" ? L"PriceNow" : L"Price"] = static_cast<Json::Int64>(price);
        one[L"BS"] = platform::Utf8ToWide(side);
        request->append(one);
        Answered(how, m_boxes, [&] {
            // If posting fails the panel never receives the pointer, so it is freed here; after a
            // successful post it must not be touched again. The pump belongs inside the step: the
            // panel has to handle the request while the scripted answer is in force.
            if (!PostMessageW(panel, WM_USER + 4, action == "new" ? 4 : 1, reinterpret_cast<LPARAM>(request))) delete request;
            platform::headless::PumpUntilIdle();
        });
        return;
    }
    // drag
    std::string oldPrice, newPrice, how;
    words >> oldPrice >> newPrice >> how;
    const auto engine = TradeApi<VKTEngineI>(L"Veko.Platform.Service.VKTEngine");
    const auto entities = TradeApi<EntityAccountMgrI>(L"Veko.Platform.Service.EntityAccountMgr");
    const auto instructions = TradeApi<InstructSvcI>(L"Veko.Platform.Service.InstructSvc");
    const Json::Value active = engine ? engine->GetActiveAccount() : Json::Value();
    const auto account = entities ? entities->GetEntityAccount(active[L"EAccountID"]) : Handle<EntityAccountI>();
    // Stays null when no working order has the old price, and nothing is then modified.
    Json::Value working;
    if (account) {
        Json::Value selection(Json::objectValue);
        selection[L"CanBeCancelled"] = true;
        // Prices are compared as numbers, so "3500" finds an order stored as "3500.0". The loop
        // does not stop at a match: with several orders at that price the last one is kept.
        for (const Json::Value& order : account->GetOrders(Json::Value(), selection))
            if (order.isObject() && std::wcstod(order[L"129"].asString().c_str(), nullptr) == std::strtod(oldPrice.c_str(), nullptr))
                working = order;
    }
    answer << ";order=" << (working.isNull() ? 0 : 1);
    if (working.isNull() || !instructions) return;
    // The new order is a copy of the working one with only field 129 replaced, so contract, side
    // and volume carry over unchanged.
    Json::Value moved = working;
    moved[L"129"] = platform::Utf8ToWide(newPrice);
    Json::Value params(Json::objectValue);
    params[L"OrdersToWithdraw"].append(working);
    params[L"NewOrders"].append(moved);
    Json::Value extra;
    Answered(how, m_boxes, [&] { instructions->ExecuteJson(L"DragAndModifyOrder", params, extra); });
    // What the add-in tells the line: whether the move went out.
    answer << ";sent=" << (extra.isObject() && extra[L"Sent"] == Json::Value(true) ? 1 : 0);
}

namespace {

// The list views under a window, depth first.
void ListViewsUnder(HWND root, std::vector<HWND>& lists)
{
    // Descends into every child, whether visible or not and also below a list. IsWindowVisible
    // takes ancestors into account, so a list within a hidden page is still left out.
    for (HWND child = root ? GetWindow(root, GW_CHILD) : HWND(); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] {};
        GetClassNameW(child, name, 64);
        if (std::wstring(name) == WC_LISTVIEWW && IsWindowVisible(child)) lists.push_back(child);
        ListViewsUnder(child, lists);
    }
}

// The row travels in wParam; column, buffer and capacity are read from the item, so those three
// members are all that is filled in. Longer text is cut to fit.
std::wstring ListViewText(HWND list, int row, int column)
{
    wchar_t text[256] {};
    LVITEMW item;
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

// The instrument of a name the rankings show, in any market.
Veko::STKPTR InstrumentNamed(const std::wstring& name)
{
    // Searches all markets in the order the service lists them, and the first equal name wins.
    // Callers read an empty VKCode as not found. The whole stock list may be walked for a single
    // name, so it is costly inside loops.
    const auto quotes = TradeApi<BaseQuoteDataSvcI>(L"Veko.Platform.Service.BaseQuoteDataSvc");
    if (!quotes || name.empty()) return {};
    for (const std::int32_t market : quotes->GetMarketIDs())
        for (const Veko::BaseItemData& item : quotes->GetMarketItems(market))
            if (item.Name == name) return Veko::STKPTR(item.MarketID, item.VKCode);
    return {};
}

// A page as the frame's desktop is one to its content windows: a window of the window layer
// (so the notices of its children come back to them reflected), the hand-offs posted to it
// (11025 to 11027, 11028 for the focus) reach the window's OnMsg, and it frees their blocks.
class QuotePageWindow : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message < 11025 || message > 11028) return CWnd::WindowProc(message, wParam, lParam);
        // Takes over the block at once, so every return below frees it.
        std::unique_ptr<ContentWindowHandOff> block(reinterpret_cast<ContentWindowHandOff*>(wParam));
        // The focus notice is swallowed without looking at its lParam; DropQueuedHandOffs makes
        // the same exception.
        if (message == 11028) return 0;
        // The window gets the raw wParam, which is still valid because the block is released only
        // after this call.
        if (block && block->window) block->window->OnMsg(message, wParam, lParam);
        block.reset();
        // The two parameters are freed differently: the block in wParam with delete, the memory in
        // lParam with free. DropQueuedHandOffs has to keep to the same pairing.
        std::free(reinterpret_cast<void*>(lParam));
        return 0;
    }
};

// The quote pages' windows, kept until the player stops (the panels' map holds their handles).
std::map<HWND, std::unique_ptr<QuotePageWindow>>& QuotePageWindows()
{
    // Made at first use. The map owns the window objects, so a page's handle keeps its CWnd until
    // ForgetQuotePages clears the map.
    static std::map<HWND, std::unique_ptr<QuotePageWindow>> windows;
    return windows;
}

void ForgetQuotePages() { QuotePageWindows().clear(); }

// A hand-off still queued when its page goes holds its content window: freed as handled.
void DropQueuedHandOffs(HWND page)
{
    // The hosts that Panel makes are plain Static windows and are not in this map. Only for a
    // quote page is wParam known to be a hand-off block that may be deleted.
    if (!page || !QuotePageWindows().count(page)) return;
    MSG queued {};
    // Limited to this window and this range of numbers, so messages of other windows stay in the
    // queue.
    while (PeekMessageW(&queued, page, 11025, 11028, PM_REMOVE)) {
        delete reinterpret_cast<ContentWindowHandOff*>(queued.wParam);
        if (queued.message != 11028) std::free(reinterpret_cast<void*>(queued.lParam));
    }
}

HWND MakeQuotePage(const wchar_t* caption)
{
    auto window = std::make_unique<QuotePageWindow>();
    if (!window->CreateEx(0, AfxDefaultWndClass(), caption, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1200, 700,
                          HWND(), HMENU()))
        return HWND();
    // Read before the move, since `window` is empty afterwards. When creation fails the object is
    // dropped on return and never enters the map.
    const HWND hwnd = window->GetSafeHwnd();
    QuotePageWindows()[hwnd] = std::move(window);
    return hwnd;
}

// ";price=" and the instrument's best bid or ask in its units; nothing without its record.
void AnswerBestPrice(const Veko::STKPTR& stock, bool bid, std::ostringstream& answer)
{
    const auto quotes = TradeApi<BaseQuoteDataSvcI>(L"Veko.Platform.Service.BaseQuoteDataSvc");
    const auto item = quotes ? quotes->GetItemData(stock) : nullptr;
    // Same guard as in Point: PriceRate divides the stored price.
    if (!item || item->PriceRate <= 0) return;
    Veko::DynItemData quote {};
    quotes->CopyQuote(stock, &quote, sizeof quote);
    const std::int32_t stored = bid ? quote.Levels[0].BidPrice : quote.Levels[0].AskPrice;
    // Fifteen significant digits hide the binary rounding of the division, and no trailing zeros
    // are printed: 12350 at a rate of 100 gives "123.5", where Point would print the instrument's
    // own number of decimals.
    answer << ";price=" << platform::WideToUtf8(FormatText(L"%.15g", double(stored) / item->PriceRate));
}

// Ties the word used in commands to the caption of the host window and to the type name given to
// CreateContentWindow.
struct QuotePageKind {
    const char* kind;
    const wchar_t* caption;
    const wchar_t* type;
};
constexpr QuotePageKind QuotePageKinds[] = { { "rankings", L"排名页", L"HotSortWindow" },
                                             { "boards", L"报价牌页", L"QuoteBoard" },
                                             { "tquote", L"T型报价页", L"OptionTReportChart" },
                                             { "strategy", L"期权策略页", L"OptionStrategy" } };
// An unknown word falls back to the first row. QuotePage refuses such words beforehand, so a kind
// added to the table must be added to its test as well.
const QuotePageKind& QuotePageKindOf(const std::string& kind)
{
    for (const QuotePageKind& each : QuotePageKinds)
        if (kind == each.kind) return each;
    return QuotePageKinds[0];
}

// The T-quote's call and put grids (the dialog's controls 4010 and 4012) and, in the shipped
// layout "期权行情" of its first tab (买价, 买量, 卖价, ...), the columns of the bid and the ask.
constexpr int TQuoteCallGridId = 4010;
constexpr int TQuotePutGridId = 4012;
constexpr int TQuoteBidColumn = 0;
// Counted from 0 in the layout's order; column 1 between the two prices is the bid's volume.
constexpr int TQuoteAskColumn = 2;

// A board's rows at 96 dpi: name 20, high and low 20, then the price boxes, 51 high, across its
// 159 pixels (bid left, ask right).
constexpr POINT BoardBidPoint { 40, 20 + 20 + 25 };
// Both points lie at the quarters of the width, 159 / 4 being about 40 and 3 * 159 / 4 about 119.
// The 25 is about half of the 51 pixels of a price box, so y is 65.
constexpr POINT BoardAskPoint { 119, 20 + 20 + 25 };

}  // namespace

// Opens one of the four quote pages, or leaves it as it is if already open. For "boards" a given
// code is also inserted as a custom stock, on every call.
void TradePlayer::QuotePage(std::istringstream& words, std::ostringstream& answer)
{
    std::string kind, code;
    std::int32_t market = 0;
    words >> kind >> market >> code;
    const auto windows = TradeApi<ContentWindowSvcI>(L"Veko.Platform.Service.ContentWindowSvc");
    if (!windows || (kind != "rankings" && kind != "boards" && kind != "tquote" && kind != "strategy")) {
        answer << ";page=0";
        return;
    }
    if (kind == "boards" && !code.empty()) {
        // Remembered for QuotePageClick, which answers this instrument's price when it clicks the
        // board. Without a code the earlier one is kept.
        m_boardStock = Veko::STKPTR(market, platform::Utf8ToWide(code));
        if (const auto instructions = TradeApi<InstructSvcI>(L"Veko.Platform.Service.InstructSvc"))
            instructions->Execute(L"InsertCustomStock", { { L"Stock", m_boardStock.ToText() } }, {});
    }
    auto& page = m_panels[kind];
    const QuotePageKind& what = QuotePageKindOf(kind);
    // The host comes first because its handle is passed to the content window as the "PageHwnd"
    // parameter, written as decimal text.
    if (!page.first) page.first = MakeQuotePage(what.caption);
    // Placing, showing and activating the page happen once, at its creation.
    if (!page.second) {
        ContentWindowParams params { { L"PageHwnd", std::to_wstring(static_cast<std::intptr_t>(page.first)) } };
        page.second = windows->CreateContentWindow(what.type, params);
        if (page.second) {
            page.second->SetParent(page.first);
            page.second->Move(0, 0, 1180, 680);
            page.second->Show(true);
            page.second->DoCommand(L"UpdateState", { { L"State", L"Active" } });
        }
    }
    platform::headless::PumpUntilIdle();
    answer << ";page=" << (page.second ? 1 : 0);
}

namespace {

// The strategy window's controls: its selectors, and in its order strip the count input (the
// spin edit's field) and "下单".
constexpr int StrategyUnderlyingId = 10008;
constexpr int StrategyMonthId = 10009;
constexpr int StrategyCountFieldId = 4036;
constexpr int StrategyOrderButtonId = 4023;
constexpr int QueryAddinListId = 100;

// Carries the search through the single LPARAM of EnumChildWindows: `id` and `className` say what
// is wanted, and `found` stays null when no window fits. A null `className` accepts any class.
struct ChildSearch {
    int id;
    const wchar_t* className;
    HWND found {};
};

BOOL FindChildOf(HWND window, LPARAM search)
{
    auto* wanted = reinterpret_cast<ChildSearch*>(search);
    // TRUE goes on to the next window. FALSE at the end stops the enumeration, so the first match
    // is the one kept.
    if (GetDlgCtrlID(window) != wanted->id) return TRUE;
    if (wanted->className) {
        wchar_t name[64] {};
        GetClassNameW(window, name, 63);
        if (std::wstring(name) != wanted->className) return TRUE;
    }
    wanted->found = window;
    return FALSE;
}

// The first descendant of `root` with that id (and window class).
HWND DescendantWithId(HWND root, int id, const wchar_t* className = nullptr)
{
    // EnumChildWindows returns only after the last callback, so a local can be handed over. It
    // visits grandchildren too, unlike GetDlgItem. `root` must not be null, as the call would then
    // go through the top-level windows; callers test it before.
    ChildSearch search { id, className };
    EnumChildWindows(root, &FindChildOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string ComboTexts(HWND combo)
{
    std::string texts;
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // CB_ERR is negative and is raised to 0, so a failed length query still gives a valid
        // buffer. The extra unit is for the terminator: a text of 4 characters gets 5 units and is
        // then cut back to 4.
        std::wstring text(std::size_t(std::max<LRESULT>(0, SendMessageW(combo, CB_GETLBTEXTLEN, WPARAM(i), 0))) + 1, L'\0');
        SendMessageW(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::wcslen(text.c_str()));
        texts += (texts.empty() ? "" : ",") + platform::WideToUtf8(text);
    }
    return texts;
}

// The item picked in a selector as the user's pick tells its dialog; false without the item.
bool PickInSelector(HWND dialog, int id, const std::wstring& text)
{
    const HWND combo = GetDlgItem(dialog, id);
    // -1 starts the search at the first item. The match covers the whole text, so a month is not
    // confused with a longer entry that begins alike.
    const LRESULT index = combo ? SendMessageW(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str())) : CB_ERR;
    if (index == CB_ERR) return false;
    SendMessageW(combo, CB_SETCURSEL, WPARAM(index), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the notice is sent by hand. Without it the combo box
    // would show the new item while the dialog went on with the old one.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), static_cast<LPARAM>(static_cast<std::uint32_t>(combo)));
    platform::headless::PumpUntilIdle();
    return true;
}

}  // namespace

// Works on the page that QuotePage made for "strategy". "choose" picks a template, underlying and
// month, "order" presses the order button, and "query" reads the lines of the result list. Without
// the page the answer is just ";strategy=0".
void TradePlayer::Strategy(std::istringstream& words, std::ostringstream& answer)
{
    std::string what;
    words >> what;
    const auto found = m_panels.find("strategy");
    const HWND dialog = found != m_panels.end() && found->second.second ? found->second.second->GetHandle() : HWND();
    answer << ";strategy=" << (dialog ? 1 : 0);
    if (!dialog) return;
    // Brings the page above the other windows, so the click at screen coordinates in "choose"
    // lands on it.
    SetWindowPos(found->second.first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (what == "choose") {
        std::string underlying, month;
        words >> underlying >> month;
        // The first template of the catalogue's first tab: under its category's header row, 28
        // pixels each, below the tab strip (30) under the selectors' band (31).
        POINT first { 25, 31 + 30 + 28 + 14 };
        // The point is y = 31 + 30 + 28 + 14 = 103 in the dialog, the last 14 being half of the
        // 28-pixel row, which puts it in the middle of the template.
        ClientToScreen(dialog, &first);
        platform::headless::Click(first.x, first.y);
        platform::headless::PumpUntilIdle();
        // The month is looked for only after the underlying was found. PickInSelector pumps before
        // it returns, so the dialog can react to the first pick before the second search.
        const bool picked = PickInSelector(dialog, StrategyUnderlyingId, platform::Utf8ToWide(underlying)) &&
                            PickInSelector(dialog, StrategyMonthId, platform::Utf8ToWide(month));
        answer << ";underlyings=" << ComboTexts(GetDlgItem(dialog, StrategyUnderlyingId))
               << ";months=" << ComboTexts(GetDlgItem(dialog, StrategyMonthId)) << ";picked=" << (picked ? 1 : 0);
    } else if (what == "order") {
        std::string copies, how;
        words >> copies >> how;
        const HWND button = DescendantWithId(dialog, StrategyOrderButtonId);
        const HWND strip = button ? GetParent(button) : HWND();
        // Searched within the button's parent, not the whole dialog, so that a control with the
        // same id elsewhere is not taken.
        const HWND count = strip ? DescendantWithId(strip, StrategyCountFieldId) : HWND();
        answer << ";button=" << (button ? 1 : 0) << ";count=" << (count ? 1 : 0);
        if (!button || !count) return;
        SetWindowTextW(count, platform::Utf8ToWide(copies).c_str());
        const std::size_t before = m_boxes.size();
        // The click is delivered as the notice the button would send to its parent, and sent
        // synchronously, so the question comes up while its answer is scripted.
        Answered(how, m_boxes, [&] {
            SendMessageW(strip, WM_COMMAND, MAKEWPARAM(StrategyOrderButtonId, BN_CLICKED),
                         static_cast<LPARAM>(static_cast<std::uint32_t>(button)));
        });
        // Here ";boxes=" is the growth of m_boxes over this command, unlike the running total that
        // the boxes command answers.
        answer << ";boxes=" << m_boxes.size() - before;
        if (m_boxes.size() > before) {
            std::string text = platform::WideToUtf8(m_boxes.back());
            std::replace(text.begin(), text.end(), '\n', '|');
            answer << ";box=" << text;
        }
    } else if (what == "query") {
        platform::headless::PumpUntilIdle();
        // The class is asked for as well, so another control that happens to have this id is
        // passed over.
        const HWND list = DescendantWithId(dialog, QueryAddinListId, L"ListBox");
        // Judged by the list's parent, not the list itself. The lines below are read even if that
        // parent is hidden.
        answer << ";query=" << (list && IsWindowVisible(GetParent(list)) ? 1 : 0);
        std::string lines;
        const LRESULT count = list ? SendMessageW(list, LB_GETCOUNT, 0, 0) : 0;
        for (LRESULT i = 0; i < count; ++i) {
            std::wstring line(std::size_t(std::max<LRESULT>(0, SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0))) + 1, L'\0');
            SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(line.data()));
            line.resize(std::wcslen(line.c_str()));
            lines += (lines.empty() ? "" : "|") + platform::WideToUtf8(line);
        }
        answer << ";lines=" << lines;
    }
}

// Summarises the rankings page by the first row of each visible list, resolving its name to an
// instrument. Without the page all counts are 0 and the texts empty.
void TradePlayer::QuotePageRows(std::ostringstream& answer)
{
    const auto found = m_panels.find("rankings");
    std::vector<HWND> lists;
    if (found != m_panels.end()) ListViewsUnder(found->second.first, lists);
    std::string codes, names;
    LRESULT rows = 0;
    for (const HWND list : lists) {
        const LRESULT count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
        rows += count;
        if (count <= 0) continue;
        const std::wstring name = ListViewText(list, 0, 0);
        names += (names.empty() ? "" : ",") + platform::WideToUtf8(name);
        const Veko::STKPTR stock = InstrumentNamed(name);
        // A name that no market knows is still reported in ";names=", but adds no code.
        if (stock.VKCode.empty()) continue;
        const std::string code = platform::WideToUtf8(stock.VKCode);
        // Written while the loop runs, hence ahead of ";lists=", and only once, for the first name
        // that could be resolved.
        if (codes.empty()) answer << ";first=" << code << ";firstmarket=" << stock.MarketID;
        // Commas around both sides make this a comparison of whole codes: with "6000001" already
        // listed, "600000" still counts as new.
        if (("," + codes + ",").find("," + code + ",") == std::string::npos) codes += (codes.empty() ? "" : ",") + code;
    }
    answer << ";lists=" << lists.size() << ";rows=" << rows << ";names=" << names << ";codes=" << codes;
}

// Clicks a price on an open quote page and collects the boxes that follow. The rankings take a
// code, the T-quote an option code and a side, and the board just the side.
void TradePlayer::QuotePageClick(std::istringstream& words, std::ostringstream& answer)
{
    std::string kind, what;
    words >> kind >> what;
    const auto found = m_panels.find(kind);
    if (found == m_panels.end() || !found->second.second) {
        answer << ";clicked=0";
        return;
    }
    const HWND host = found->second.first;
    // The page comes up first, as the user brings it over "模拟交易".
    SetWindowPos(host, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Boxes of earlier commands are put away before the click brings up its own.
    TakeBoxes();
    // No question is answered here: one that would send must decline.
    const bool unattended = platform::headless::IsUnattended();
    platform::headless::SetUnattended(true);
    if (kind == "rankings") {
        const std::wstring code = platform::Utf8ToWide(what);
        std::vector<HWND> lists;
        ListViewsUnder(host, lists);
        HWND list {};
        int row = -1;
        for (const HWND each : lists) {
            RECT client {};
            GetClientRect(each, &client);
            const int count = int(SendMessageW(each, LVM_GETITEMCOUNT, 0, 0));
            // Testing `row` in the condition stops at the first hit. `row` and `list` are set
            // together, so a non-null list always comes with a valid row.
            for (int i = 0; i < count && row < 0; ++i) {
                RECT cell {};
                // For LVM_GETSUBITEMRECT the rectangle is also input: `top` holds the column and
                // `left` the kind of rectangle. The answer overwrites both, so they are set anew
                // for each row and again before the click.
                cell.top = 1;
                cell.left = LVIR_LABEL;
                SendMessageW(each, LVM_GETSUBITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&cell));
                // A row that reaches below the client area is skipped, as a click on it could miss
                // the list. The name lookup stands second because it is much the dearer test.
                if (cell.bottom > client.bottom || InstrumentNamed(ListViewText(each, i, 0)).VKCode != code) continue;
                row = i;
                list = each;
            }
            if (list) break;
        }
        answer << ";row=" << row;
        if (list) {
            RECT cell {};
            cell.top = 1;
            cell.left = LVIR_LABEL;
            SendMessageW(list, LVM_GETSUBITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&cell));
            // The price is drawn at the right of its cell, where the mouse makes it a link.
            POINT at { cell.right - 4, (cell.top + cell.bottom) / 2 };
            ClientToScreen(list, &at);
            answer << ";price=" << platform::WideToUtf8(ListViewText(list, row, 1));
            // The hover has to be handled and painted before the press, hence the pumps and
            // UpdateWindow in between; a click straight away would meet a price that is not a link
            // yet.
            platform::headless::MouseMove(at.x, at.y);
            platform::headless::PumpUntilIdle();
            UpdateWindow(list);
            platform::headless::PumpUntilIdle();
            platform::headless::Click(at.x, at.y);
            platform::headless::PumpUntilIdle();
        }
    } else if (kind == "tquote") {
        // For this kind `what` is the option's code; the side is still unread in `words`.
        ClickTQuotePrice(found->second.second, words, what, answer);
    } else {
        AnswerBestPrice(m_boardStock, what == "bid", answer);
        // As the frame's loop hands a press to the page's content window before dispatching it.
        const POINT inBoard = what == "bid" ? BoardBidPoint : BoardAskPoint;
        POINT screen = inBoard;
        ClientToScreen(host, &screen);
        // The message is filled as the queue would deliver it: lParam holds the point in the
        // host's client coordinates, pt the same point on the screen.
        MSG press {};
        press.hwnd = host;
        press.message = WM_LBUTTONDOWN;
        press.wParam = MK_LBUTTON;
        press.lParam = MAKELPARAM(inBoard.x, inBoard.y);
        press.pt = screen;
        found->second.second->PreTranslateMessage(&press);
        platform::headless::PumpUntilIdle();
    }
    // Every branch falls through to here, and ClickTQuotePrice returns early only from itself, so
    // the mode is restored in all cases.
    platform::headless::SetUnattended(unattended);
    TakeBoxes();
    answer << ";clicked=1;boxes=" << m_boxes.size();
}

// Has the page select the option itself, then reads the selected row back from the grid and clicks
// the bid or ask cell of that row. That way the row is never computed here, and the page may order
// its strikes as it likes.
void TradePlayer::ClickTQuotePrice(const Handle<ContentWindowI>& window, std::istringstream& words, const std::string& code,
                                   std::ostringstream& answer)
{
    std::string side;
    words >> side;
    const Veko::STKPTR option(2000, platform::Utf8ToWide(code));
    // The option's row selected, its month shown, as another window's linkage selects it.
    Json::Value change(Json::objectValue);
    change[L"Function"] = L"ChangeStock";
    change[L"Stock"] = option.ToText();
    // The window need not offer this interface; a null pointer then leaves `located` false and
    // nothing is clicked.
    auto* functions = dynamic_cast<Do2I*>(window.get());
    const bool located = functions && functions->Do(change)[L"Result"].asBool();
    platform::headless::PumpUntilIdle();
    const auto options = TradeApi<OptionsDataSvcI>(L"Veko.Platform.Service.OptionsDataSvc");
    // A negative answer marks a call. Without the service the put grid is taken.
    const bool call = options && options->GetCallPut(option) < 0;
    const HWND grid = GetDlgItem(window->GetHandle(), call ? TQuoteCallGridId : TQuotePutGridId);
    // FromHandlePermanent returns only an object already attached to the handle and makes no
    // temporary one, so the cast sees the page's own grid or null.
    auto* cells = dynamic_cast<CCustomGrid*>(CWnd::FromHandlePermanent(grid));
    int row = -1, column = -1;
    if (cells) cells->GetActiveCell(row, column);
    answer << ";located=" << (located ? 1 : 0) << ";row=" << row << ";rows=" << (cells ? cells->GetRows() : -1)
           << ";series=" << (options ? platform::WideToUtf8(options->GetSeriesKeyOfOption(option)) : std::string());
    // Fixed rows are headings, which hold no price. The test also turns away the -1 that `row`
    // keeps when no cell is active. The answer above is already written, so a failed search still
    // shows how far it got.
    if (!located || !cells || row < cells->GetFixedRows()) return;
    const CRect cell = cells->GetCellRect(row, side == "bid" ? TQuoteBidColumn : TQuoteAskColumn);
    AnswerBestPrice(option, side == "bid", answer);
    POINT at { (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2 };
    ClientToScreen(grid, &at);
    platform::headless::MouseMove(at.x, at.y);
    platform::headless::PumpUntilIdle();
    // As in the rankings, the mouse first moves there and its messages are handled before the
    // press.
    platform::headless::Click(at.x, at.y);
    platform::headless::PumpUntilIdle();
}

// Sends a smart order that buys at a limit price and is placed again after each time-out. The
// futures account carries out the action, while the order itself names the active entity account,
// so both must be there; otherwise the answer is ";action=none".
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
    // Indexing with a key that is not there creates it, so nested members such as Contract need no
    // object made for them first.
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
    // The id is answered as JSON text. The cancelling command for second-generation orders takes
    // its id in the same notation.
    answer << ";action=" << platform::WideToUtf8(JsonToFastText(id));
}

namespace {

// A smart order of the second generation: a buy of `volume` lots to open at 涨停价, cut in
// children of `split` lots `timeSpan` ms apart (everything at once when `split` is 0), no chase.
Json::Value SmartOrder2Item(const std::wstring& id, const Json::Value& account, const std::string& code,
                            const std::string& exchange, int volume, int split, int timeSpan)
{
    Json::Value item(Json::objectValue);
    item[L"Id"] = id;
    Json::Value& order = item[L"Order"];
    order[L"EAccountId"] = account;
    order[L"Contract"][L"ExchangeCode"] = platform::Utf8ToWide(exchange);
    order[L"Contract"][L"ContractCode"] = platform::Utf8ToWide(code);
    order[L"Direction"] = L"0";
    order[L"OffsetFlag"] = L"0";
    order[L"PriceType"] = L"2";
    order[L"LimitPriceType"] = L"涨停价";
    order[L"Volume"] = volume;
    item[L"Reorder"][L"PriceType"] = L"2";
    item[L"Reorder"][L"LimitPriceType"] = L"涨停价";
    item[L"Reorder"][L"TimeOut"] = 60000;
    // The switch, the mode and the volume all follow from `split`: 3 gives true, 1 and 3, while 0
    // gives false, 0 and 0.
    item[L"SplitOrderEnable"] = split > 0;
    item[L"SplitOrder"][L"Mode"] = split > 0 ? 1 : 0;
    item[L"SplitOrder"][L"FixSplit"][L"Volume"] = split;
    item[L"SplitOrder"][L"TimeSpan"] = timeSpan;
    return item;
}

}  // namespace

// Serves four commands that share the account lookup. "cancel2" and "detail2" take the id of an
// existing action and return early; "smart2" and "combo2" build a new one and meet again at the
// common call at the end.
void TradePlayer::Smart2(const std::string& what, std::istringstream& words, std::ostringstream& answer)
{
    Json::Value accountId;
    const auto account = FuturesAccount(&accountId);
    const auto engine = TradeApi<VKTEngineI>(L"Veko.Platform.Service.VKTEngine");
    const Json::Value active = engine ? engine->GetActiveAccount() : Json::Value();
    if (!account || !active.isObject()) {
        answer << ";action=none";
        return;
    }
    const Json::Value entity = active[L"EAccountID"];
    if (what == "cancel2" || what == "detail2") {
        std::string text, cancelOrder;
        // The id is read as one word, so its JSON text must be passed without blanks.
        words >> text >> cancelOrder;
        const Json::Value id = ParseJsonText(platform::Utf8ToWide(text));
        if (what == "detail2") {
            Json::Value options(Json::objectValue);
            options[L"StrategyOrderDetail"] = true;
            const Json::Value record = account->GetStrategyOrderDetail(id, options);
            // A record that is no object is answered as a null value instead of being indexed.
            answer << ";detail=" << platform::WideToUtf8(JsonToFastText(record.isObject() ? record[L"StrategyOrderDetail"] : Json::Value()));
            return;
        }
        Json::Value option(Json::objectValue);
        // Only the word "yes" asks for the orders to be cancelled along with the action; a missing
        // word means no.
        option[L"CancelOrder"] = cancelOrder == "yes";
        const Json::Value done = account->ExecuteTradeAction(Json::Value(), Json::Value(L"CancelAction"), id, option);
        answer << ";cancelled=" << platform::WideToUtf8(JsonToFastText(done));
        return;
    }
    Json::Value data(Json::objectValue);
    Json::Value type;
    if (what == "smart2") {
        std::string code, exchange;
        int volume = 0, split = 0, timeSpan = 0;
        std::string stop;
        words >> code >> exchange >> volume >> split >> timeSpan >> stop;
        Json::Value& item = data[L"SmartOrderItem"];
        // The GUID makes the id unique, so the same code can be ordered repeatedly; the code in
        // front keeps it readable.
        item = SmartOrder2Item(platform::Utf8ToWide(code) + L"-" + CreateGuidString(), entity, code, exchange, volume,
                               split, timeSpan);
        // "stop": a stop-loss of 10 ticks on the opened position, registered with the cloud.
        if (stop == "stop") {
            item[L"PositionStopEnable"] = true;
            item[L"PositionStop"][L"StopLoss"] = 10;
            item[L"PositionStop"][L"MiniPriceTick"] = 1;
            item[L"Order"][L"ExtRawData"] = Json::Value(Json::objectValue);
        }
        type = Json::Value(L"InsertSmartOrder2");
    } else {
        int parallelism = 0;
        words >> parallelism;
        Json::Value& combo = data[L"ComboOrderItem"];
        combo[L"Id"] = L"combo-" + CreateGuidString();
        combo[L"Parallelism"] = parallelism;
        combo[L"TimeSpan"] = 0;
        combo[L"SmartOrderIdList"] = Json::Value(Json::arrayValue);
        data[L"SmartOrderList"] = Json::Value(Json::arrayValue);
        // A combination here always has two legs, each read as code, exchange and volume: "combo2
        // 1 A X 1 B X 2" is one lot of A and two of B with a parallelism of 1.
        for (int leg = 0; leg < 2; ++leg) {
            std::string code, exchange;
            int volume = 0;
            words >> code >> exchange >> volume;
            const std::wstring id = platform::Utf8ToWide(code) + L"-" + CreateGuidString();
            // The same id goes into the combination's list and into the order itself; it is what
            // ties the two together.
            combo[L"SmartOrderIdList"].append(id);
            // Legs are sent whole: split and time span are 0.
            data[L"SmartOrderList"].append(SmartOrder2Item(id, entity, code, exchange, volume, 0, 0));
        }
        type = Json::Value(L"InsertComboOrder2");
    }
    const Json::Value id = account->ExecuteTradeAction(account->CreateTradePlanID(), type, data, Json::Value());
    answer << ";action=" << platform::WideToUtf8(JsonToFastText(id));
}

// Collects what the windows show and what the services hold into one JSON object, so a test can
// compare the two sides. Parts whose window or service is missing come out empty or null instead
// of stopping the rest.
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

    // Set before the service is asked, so the key is an array even when there is none; the count
    // in the answer relies on that.
    figures[L"entities"] = Json::Value(Json::arrayValue);
    if (const auto entities = TradeApi<EntityAccountMgrI>(L"Veko.Platform.Service.EntityAccountMgr"))
        for (const Json::Value& id : entities->GetEntityAccountIDs()) {
            const auto account = entities->GetEntityAccount(id);
            // An id the manager lists but cannot resolve is left out of the array.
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
        // Indexing creates the member, so "virtual" appears in the figures only when the futures
        // account was found.
        Json::Value& v = figures[L"virtual"];
        v[L"id"] = futuresId;
        v[L"entities"] = AsArray(futures->GetEntityAccounts(Json::Value()));
        v[L"orders"] = AsArray(futures->GetOrders(Json::Value()));
        v[L"details"] = AsArray(futures->GetPositionDetails(Json::Value()));
        v[L"storage"] = futures->GetStorageStatus(Json::Value());
    }
    // Per virtual account name, how many of its entity accounts the manager holds: what lights
    // the status bar's account item of that name.
    figures[L"identities"] = Json::Value(Json::objectValue);
    const auto virtuals = TradeApi<VirtualAccountMgrI>(L"Veko.Platform.Service.VirtualAccountMgr");
    const auto entities = TradeApi<EntityAccountMgrI>(L"Veko.Platform.Service.EntityAccountMgr");
    if (virtuals && entities)
        for (const Json::Value& id : virtuals->GetVirtualAccountIDs()) {
            const auto account = virtuals->GetVirtualAccount(id);
            // The name becomes a key below, so an id without a text Identity is passed over.
            if (!account || !id[L"Identity"].isString()) continue;
            int held = 0;
            // Only entity accounts that the manager can resolve are counted: two linked accounts
            // of which one is known give 1.
            for (const Json::Value& entity : account->GetEntityAccounts(Json::Value())) held += entities->GetEntityAccount(entity) ? 1 : 0;
            figures[L"identities"][id[L"Identity"].asString()] = held;
        }
    figures[L"messages"] = m_messages->Seen();

    const char* dir = std::getenv("VEKO_ASSEMBLED_DIR");
    // Without the directory nothing is written, and the missing ";figures=1" tells the caller so.
    if (!dir) return;
    const std::string path = std::string(dir) + "/trade.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the rename below. Writing under another name first keeps a reader from finding
    // trade.json half written.
    std::ofstream(path + ".new", std::ios::binary) << platform::WideToUtf8(JsonToFastText(figures));
    std::rename((path + ".new").c_str(), path.c_str());
    answer << ";figures=1;entities=" << figures[L"entities"].size();
}

}  // namespace assembled
