/*
 * Keeps the trade engine's state in memory and answers from it, opens demonstration windows on
 * request, and passes login instructions on to a callback. The engine's setters and getters meet
 * in maps and fields under one mutex, while terminal details and account rows come from the entity
 * account that the account manager finds. Closing orders are split by looking up the opposite
 * side's positions and sharing the volume out over them. A change of the active account is stored
 * first and then posted as a message. The window service and the instruction provider each have a
 * lock of their own.
 */
#include "TradeStandIn.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/crt.h"
#include "platform/winuser.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/reader.h"
#include "sdk/trade/OrderEntry.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/ModuleInfo.h"

namespace Veko::TradeStandIn {

namespace {

using Guard = std::lock_guard<std::mutex>;

// The fallback for UpdateLastQueryTime while no clock has been set; it counts in whole seconds.
std::int64_t SystemClock() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace

TradeEngine::TradeEngine() : ServiceInterface(EngineName, 1) {}

void TradeEngine::NotifyExitTrade(const Json::Value&) {}

// For an unknown name the caller's own variable acts as the default: it is left as it was and its
// value is returned, or 0 without a pointer.
int TradeEngine::GetProperty(const std::wstring& name, int* value)
{
    Guard guard(m_lock);
    const auto found = m_properties.find(name);
    if (found == m_properties.end()) return value ? *value : 0;
    if (value) *value = found->second;
    return found->second;
}

void TradeEngine::SetProperty(const std::wstring& name, int value)
{
    Guard guard(m_lock);
    m_properties[name] = value;
}

// The fraction is cut off, so 2.9 is stored as 2. The entry stays in the map even when reset to 0,
// so GetProperty then answers 0 and no longer the caller's default.
void TradeEngine::ResetProperty(const std::wstring& name, double value)
{
    Guard guard(m_lock);
    m_properties[name] = static_cast<int>(value);
}

// The lock is the ordinary property "Lock", set through SetProperty; an absent entry counts as
// unlocked.
bool TradeEngine::IsTradeLocked()
{
    Guard guard(m_lock);
    const auto found = m_properties.find(L"Lock");
    return found != m_properties.end() && found->second != 0;
}

Json::Value TradeEngine::GetActiveAccount(Json::Value* out)
{
    Guard guard(m_lock);
    if (out) *out = m_account;
    return m_account;
}

int TradeEngine::GetAccountType(const Json::Value&) { return 0; }

Json::Value TradeEngine::GetLoggedInAccounts()
{
    Guard guard(m_lock);
    Json::Value accounts(Json::arrayValue);
    if (!m_account.isNull()) accounts.append(m_account);
    return accounts;
}

bool TradeEngine::IsCloudBound(std::uint32_t)
{
    Guard guard(m_lock);
    return m_cloudBound;
}

bool TradeEngine::GetTerminalInfo(const Json::Value& account, Json::Value& out, int)
{
    const auto manager = Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    if (!manager) return false;
    auto entity = manager->GetEntityAccount(account);
    // The manager's direct lookup comes first; only an object that it does not resolve is searched
    // again by its separate members.
    if (!entity && account.isObject()) {
        const auto text = [&](const wchar_t* name) { return JsonGetWString(account, name, L""); };
        // The presence of "879" decides, not its content: an empty "879" still wins over
        // "SeatGroup".
        const std::wstring seat = account.isMember(L"879") ? text(L"879") : text(L"SeatGroup");
        entity = manager->FindEntityAccount(text(L"67"), text(L"249"), seat);
    }
    if (!entity) return false;
    // The query fills a local value, so the caller's output is untouched when it fails.
    Json::Value information(Json::objectValue);
    if (!entity->QueryTransparentInfo(information)) return false;
    out = information;
    return true;
}

bool TradeEngine::GetVersion(std::wstring& version)
{
    version = L"VKTrade " + GetModuleVersionString();
    return true;
}

bool TradeEngine::QueryTradeAccount(const Json::Value& account, const Json::Value& contract, Json::Value& out)
{
    const auto manager = Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    const auto entity = manager ? manager->GetEntityAccount(account) : Utility::Handle<Interface::EntityAccountI>();
    if (!entity) return false;
    const Json::Value rows = entity->GetData(Json::Value(L"TradeAccount"), Json::Value());
    const std::wstring exchange = JsonGetWString(contract, L"ExchangeCode", L"");
    // Two lists keep the account's own row order within each group. With exchange "SHFE" and rows
    // DCE, SHFE, CZCE the answer is SHFE, DCE, CZCE.
    Json::Value found(Json::arrayValue), others(Json::arrayValue);
    for (Json::ArrayIndex i = 0; rows.isArray() && i < rows.size(); ++i) {
        const Json::Value& row = rows[i];
        // Rows without "52" are left out; if none remain, the method answers false and leaves the
        // output alone.
        if (!row.isObject() || !row.isMember(L"52")) continue;
        (JsonGetWString(row, L"54", L"") == exchange ? found : others).append(row);
    }
    for (const Json::Value& row : others) found.append(row);
    if (found.empty()) return false;
    out = found;
    return true;
}

void TradeEngine::SetCloudBound(bool bound)
{
    Guard guard(m_lock);
    m_cloudBound = bound;
}

int TradeEngine::GetSetting(const std::wstring& section, const std::wstring& key, int defaultValue, int, int)
{
    Guard guard(m_lock);
    const auto found = m_settings.find({ section, key });
    return found == m_settings.end() ? defaultValue : found->second;
}

std::int64_t TradeEngine::GetLastQueryTime()
{
    Guard guard(m_lock);
    return m_lastQuery;
}

void TradeEngine::UpdateLastQueryTime()
{
    Guard guard(m_lock);
    // The clock runs while m_lock is held, and the mutex is not recursive, so a clock function
    // must not call back into this engine.
    m_lastQuery = (m_clock ? m_clock : SystemClock)();
}

void TradeEngine::SetWindowPos(const std::wstring& name, const std::wstring& position)
{
    Guard guard(m_lock);
    m_positions[name] = position;
}

std::wstring TradeEngine::GetWindowPos(const std::wstring& name, const std::wstring& defaultPosition)
{
    Guard guard(m_lock);
    const auto found = m_positions.find(name);
    return found == m_positions.end() ? defaultPosition : found->second;
}

void TradeEngine::NotifyUserActivity()
{
    Guard guard(m_lock);
    ++m_userActivity;
}

void TradeEngine::AddMessage(int kind, const Json::Value& account, const std::wstring& text,
                             const std::wstring& title, const std::wstring& source)
{
    Json::Value message(Json::objectValue);
    message[L"Kind"] = kind;
    message[L"Account"] = account;
    message[L"Text"] = text;
    message[L"Title"] = title;
    message[L"Source"] = source;
    // The message is built before locking, so the lock covers only the append.
    Guard guard(m_lock);
    m_messages.push_back(message);
}

bool TradeEngine::ReportReorderFailure(const Json::Value&, const Json::Value&, const Json::Value&, std::uint32_t)
{
    return false;
}

// Anything but an array is stored as an empty one. The flag records that positions were set, which
// an empty array alone could not show.
void TradeEngine::SetContractPositions(const Json::Value& positions)
{
    Guard guard(m_lock);
    m_contractPositions = positions.isArray() ? positions : Json::Value(Json::arrayValue);
    m_positionsSet = true;
}

// A close the engine splits: the closed side's earlier lots first ("117" "1"), then today's
// ("117" "2") where the exchange keeps them apart; elsewhere one close of the whole volume. The
// lots are the available ones ("137") of the account's position records by their date ("742"
// "2" today's). A volume that the position cannot cover answers no legs: closing part of it
// would leave the user believing the rest was closed too.
bool TradeEngine::ExpandOrder(Json::Value& out, const Json::Value& account, const Json::Value& order,
                              const Json::Value&)
{
    // Cleared before any check, so each refusal below leaves an empty array and no legs of an
    // earlier call.
    out = Json::Value(Json::arrayValue);
    const Json::Value key = BuildContractKey(order);
    const std::wstring code = key[L"63"].asString();
    const std::wstring side = JsonGetWString(order, L"112", std::wstring());
    const std::wstring volumeText = JsonGetWString(order, L"130", std::wstring());
    // Digits only, which rules out signs, spaces and decimals; at most nine of them, so the
    // largest value, 999999999, still fits the int that _wtoi returns.
    if (code.empty() || (side != L"0" && side != L"1") || volumeText.empty() || volumeText.size() > 9 ||
        volumeText.find_first_not_of(L"0123456789") != std::wstring::npos)
        return false;
    const long long volume = _wtoi(volumeText.c_str());
    // Catches "0" and "000", which pass the digit test.
    if (volume < 1) return false;

    Json::Value query = key;
    // A close works against the opposite side: an order with "112" "0" looks for positions with
    // "112" "1", and the reverse.
    query[L"112"] = side == L"0" ? L"1" : L"0";
    if (order.isMember(L"119")) query[L"119"] = order[L"119"];
    Json::Value positions;
    GetContractPositions(positions, account, query);
    long long today = 0, earlier = 0;
    for (const Json::Value& position : positions) {
        // The rows are checked again for code and side, so a wider answer than the query asked for
        // cannot add foreign lots.
        if (JsonGetWString(position, L"63", std::wstring()) != code || position[L"112"] != query[L"112"]) continue;
        // The available lots "137" count first, then "135" where a record lacks them, then zero.
        const std::wstring held = JsonGetWString(position, L"137", JsonGetWString(position, L"135", L"0"));
        // A negative count is raised to zero so that it cannot reduce the lots of other records.
        const long long lots = std::max(0LL, std::wcstoll(held.c_str(), nullptr, 10));
        (JsonGetWString(position, L"742", std::wstring()) == L"2" ? today : earlier) += lots;
    }
    // With 3 earlier lots and 4 of today, a volume of 7 passes and 8 is refused. No positions at
    // all refuses every volume.
    if (volume > today + earlier) return false;

    // Each leg is a full copy of the order with only the volume and the "117" flag replaced, so
    // price and other members carry over.
    const auto leg = [&](long long lots, const wchar_t* flag) {
        Json::Value part = order;
        part[L"130"] = std::to_wstring(lots);
        part[L"117"] = flag;
        out.append(part);
    };
    const std::wstring exchange = key[L"54"].asString();
    // Outside these two exchanges the date of the lots has no effect on the legs, though both sums
    // counted for the check above.
    if (exchange != L"SHFE" && exchange != L"INE") {
        leg(volume, L"1");
        return true;
    }
    // With 3 earlier lots and 4 of today, a volume of 5 gives a leg of 3 flagged "1" and one of 2
    // flagged "2"; a volume of 2 gives the first leg only.
    const long long fromEarlier = std::min(volume, earlier);
    if (fromEarlier > 0) leg(fromEarlier, L"1");
    if (volume > fromEarlier) leg(volume - fromEarlier, L"2");
    return true;
}

void TradeEngine::SetActiveAccount(const Json::Value& account)
{
    {
        Guard guard(m_lock);
        // Setting the same account again posts nothing, so receivers hear only of real changes.
        if (m_account == account) return;
        m_account = account;
    }
    // The order panels follow the active account (those made before the login too).
    PostJsonMsg(ActiveAccountChangedMsg, account);
}

void TradeEngine::SetSetting(const std::wstring& section, const std::wstring& key, int value)
{
    Guard guard(m_lock);
    m_settings[{ section, key }] = value;
}

void TradeEngine::SetQueryClock(std::int64_t (*clock)())
{
    Guard guard(m_lock);
    m_clock = clock;
}

int TradeEngine::UserActivityCount()
{
    Guard guard(m_lock);
    return m_userActivity;
}

std::vector<Json::Value> TradeEngine::Messages()
{
    Guard guard(m_lock);
    return m_messages;
}

DemoFunction::DemoFunction() : ServiceInterface(DemoFunctionName, 1) {}

DemoFunction::~DemoFunction()
{
    for (std::uint32_t window : m_windows) {
        // The list still names windows that a closing command or their parent has already
        // destroyed, hence the check.
        if (IsWindow(HWND(window))) DestroyWindow(HWND(window));
    }
}

int DemoFunction::InvokeFunction(Interface::VKTFunctionRecord* record, const Json::Value& parameters,
                                 Json::Value&, Json::Value&)
{
    // A null record counts as window 0 and command 0, and so makes a pop-up.
    const std::uint32_t window = record ? record->window : 0;
    const std::int32_t command = record ? record->command : 0;
    int answer = 0;
    if (command == Interface::VKTFunctionHostClosing) {
        if (IsWindow(HWND(window))) DestroyWindow(HWND(window));
    } else {
        const HWND parent(window);
        // A child window needs a living parent, so a missing or dead one switches both the style
        // and the parent argument.
        const DWORD style = IsWindow(parent) ? WS_CHILD : WS_POPUP;
        const HWND made = CreateWindowExW(0, L"Static", L"VKTDemoFunc", style, 0, 0, 200, 120,
                                          IsWindow(parent) ? parent : HWND(), HMENU(), HINSTANCE(), nullptr);
        answer = static_cast<int>(std::uint32_t(made));
    }
    // Locked only after the window work, since creating and destroying windows sends messages
    // synchronously. A failed creation is recorded as a call with answer 0 but adds no window.
    Guard guard(m_lock);
    if (answer) m_windows.push_back(static_cast<std::uint32_t>(answer));
    m_calls.push_back({ window, command, parameters, answer });
    return answer;
}

std::vector<DemoFunction::Call> DemoFunction::Calls()
{
    Guard guard(m_lock);
    return m_calls;
}

std::shared_ptr<Interface::InstructRecords> ShowLoginProvider::GetInstructs(const Interface::InstructParams&)
{
    return std::make_shared<Interface::InstructRecords>(Interface::InstructRecords {
        { { L"Instruct", ShowLoginInstruct }, { L"Name", L"交易登录" }, { L"Description", L"" },
          { L"Searchable", L"0" } },
        { { L"Instruct", ShowTradeInstruct }, { L"Name", L"交易" }, { L"Description", L"" },
          { L"Searchable", L"0" } } });
}

void ShowLoginProvider::SetOpener(Opener opener)
{
    Guard guard(m_openerLock);
    m_opener = std::move(opener);
}

void ShowLoginProvider::Run(const std::wstring& name, const std::wstring& loginType)
{
    // Other names are ignored and not counted; a known one counts even when no opener is set.
    if (name != ShowLoginInstruct && name != ShowTradeInstruct) return;
    ++m_runs;
    // The opener is copied under the lock and called outside it, so it may itself call SetOpener,
    // and a replacement during the call does not destroy the running one.
    Opener opener;
    {
        Guard guard(m_openerLock);
        opener = m_opener;
    }
    if (opener) opener(name, loginType);
}

void ShowLoginProvider::ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&)
{
    // Parameters that are no object, or a "LoginType" that is no string, end up as an empty login
    // type.
    const Json::Value& type = params.isObject() ? params[L"LoginType"] : Json::Value::null;
    Run(name, type.isString() ? type.asString() : std::wstring());
}

Json::Value ShowLoginProvider::Execute(const std::wstring& name, const Interface::InstructParams& params,
                                       const Interface::InstructParams&)
{
    const auto type = params.find(L"LoginType");
    Run(name, type == params.end() ? std::wstring() : type->second);
    return Json::Value();
}

}  // namespace Veko::TradeStandIn
