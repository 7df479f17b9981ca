#include "TradeStandIn.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/winuser.h"
#include "sdk/json/reader.h"

namespace Veko::TradeStandIn {

namespace {

using Guard = std::lock_guard<std::mutex>;

std::int64_t SystemClock() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace

TradeEngine::TradeEngine() : ServiceInterface(EngineName, 1) {}

void TradeEngine::NotifyExitTrade(const Json::Value&) {}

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

void TradeEngine::ResetProperty(const std::wstring& name, double value)
{
    Guard guard(m_lock);
    m_properties[name] = static_cast<int>(value);
}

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
    Guard guard(m_lock);
    m_messages.push_back(message);
}

// The stand-in holds no accounts and sends nothing: every trade operation reports failure.
bool TradeEngine::CallAccountFunction(Json::Value& out, const Json::Value&, const Json::Value&, const std::wstring&)
{
    out = Json::Value();
    return false;
}

bool TradeEngine::ReportReorderFailure(const Json::Value&, const Json::Value&, const Json::Value&, std::uint32_t)
{
    return false;
}

bool TradeEngine::BuildComboOrder(Json::Value& out, const Json::Value&, const Json::Value&, const Json::Value&)
{
    out = Json::Value();
    return false;
}

bool TradeEngine::BuildSmartOrder(Json::Value& out, const Json::Value&, const Json::Value&, int)
{
    out = Json::Value();
    return false;
}

bool TradeEngine::GetOrderConfirmInfo(Json::Value& out, const Json::Value&, const Json::Value&, int)
{
    out = Json::Value();
    return false;
}

bool TradeEngine::BuildStopPositionAction(Json::Value& out, const Json::Value&, const Json::Value&,
                                          const Json::Value&)
{
    out = Json::Value();
    return false;
}

bool TradeEngine::QueryRate(Json::Value& out, const Json::Value&, const std::wstring&, const Json::Value&)
{
    out = Json::Value();
    return false;
}

bool TradeEngine::QueryOrders(Json::Value& out, const Json::Value&, const Json::Value&, const Json::Value&)
{
    out = Json::Value(Json::arrayValue);
    return false;
}

bool TradeEngine::GetContractPositions(Json::Value& out, const Json::Value&, const Json::Value&)
{
    Guard guard(m_lock);
    out = m_contractPositions;
    return out.size() > 0;
}

void TradeEngine::SetContractPositions(const Json::Value& positions)
{
    Guard guard(m_lock);
    m_contractPositions = positions.isArray() ? positions : Json::Value(Json::arrayValue);
}

bool TradeEngine::ExpandOrder(Json::Value& out, const Json::Value&, const Json::Value&, const Json::Value&)
{
    out = Json::Value(Json::arrayValue);
    return false;
}

bool TradeEngine::Request(Json::Value& out, const Json::Value&, int, const Json::Value&, const Json::Value&)
{
    out = Json::Value();
    return false;
}

bool TradeEngine::IsTradeConnected(const Json::Value&, std::uint32_t) { return false; }

void TradeEngine::SetActiveAccount(const Json::Value& account)
{
    Guard guard(m_lock);
    m_account = account;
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

TradeContracts::TradeContracts() : ServiceInterface(Interface::VKTContractSvcName, 1) {}

STKPTR TradeContracts::ContractToStock(const Json::Value&, const Json::Value& contract)
{
    const Json::Value& exchange = contract.isObject() ? contract[L"ExchangeCode"] : Json::Value::null;
    const Json::Value& code = contract.isObject() ? contract[L"ContractCode"] : Json::Value::null;
    Guard guard(m_lock);
    const auto found = exchange.isString() ? m_markets.find(exchange.asString()) : m_markets.end();
    if (found == m_markets.end() || !code.isString()) return STKPTR(-1, L"", -1, -1);
    return STKPTR(found->second, code.asString());
}

bool TradeContracts::IsCombinationCode(const std::wstring& code) { return code.find(L'&') != std::wstring::npos; }

void TradeContracts::SetMarket(const std::wstring& exchange, int marketId)
{
    Guard guard(m_lock);
    m_markets[exchange] = marketId;
}

TradeConfig::TradeConfig(Json::Value document) : ServiceInterface(ConfigName, 1), m_document(std::move(document))
{
    if (!m_document.isObject()) m_document = Json::Value(Json::objectValue);
}

Json::Value TradeConfig::ReadDocument(const std::wstring& path)
{
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    if (!file) return Json::Value(Json::objectValue);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Json::Value document;
    Json::Reader reader;
    if (!reader.parseUtf8(bytes, document) || !document.isObject()) return Json::Value(Json::objectValue);
    return document;
}

bool TradeConfig::GetConfigValue(const std::wstring& section, const std::wstring& key, Json::Value& value)
{
    Guard guard(m_lock);
    const Json::Value& found = m_document[section];
    if (!found.isObject() || !found.isMember(key)) return false;
    value = found[key];
    return true;
}

bool TradeConfig::GetSection(const std::wstring& name, Json::Value& value)
{
    Guard guard(m_lock);
    if (!m_document.isMember(name) || !m_document[name].isObject()) return false;
    value = m_document[name];
    return true;
}

Json::Value TradeConfig::Member(const wchar_t* section, const wchar_t* key)
{
    Json::Value value;
    GetConfigValue(section, key, value);
    return value;
}

bool TradeConfig::IsMsgBoxAtTradeButton() { return Member(L"Control", L"MsgBoxAtTradeButton").asBool(); }
bool TradeConfig::IsPwdErrorLimitOn(const Json::Value&) { return Member(L"Lock", L"PwdErrorLimitOn").asBool(); }
int TradeConfig::GetPwdErrorLimit(const Json::Value&) { return Member(L"Lock", L"PwdErrorLimit").asInt(); }
bool TradeConfig::IsLockOnMinimize(const Json::Value&) { return Member(L"Lock", L"LockOnMinimize").asBool(); }
bool TradeConfig::IsMoneyBarHidden(const Json::Value&) { return Member(L"Control", L"MoneyBarHidden").asBool(); }

DemoFunction::DemoFunction() : ServiceInterface(DemoFunctionName, 1) {}

DemoFunction::~DemoFunction()
{
    for (std::uint32_t window : m_windows) {
        if (IsWindow(HWND(window))) DestroyWindow(HWND(window));
    }
}

int DemoFunction::InvokeFunction(Interface::VKTFunctionRecord* record, const Json::Value& parameters,
                                 Json::Value&, Json::Value&)
{
    const std::uint32_t window = record ? record->window : 0;
    const std::int32_t command = record ? record->command : 0;
    int answer = 0;
    if (command == Interface::VKTFunctionHostClosing) {
        if (IsWindow(HWND(window))) DestroyWindow(HWND(window));
    } else {
        const HWND parent(window);
        const DWORD style = IsWindow(parent) ? WS_CHILD : WS_POPUP;
        const HWND made = CreateWindowExW(0, L"Static", L"VKTDemoFunc", style, 0, 0, 200, 120,
                                          IsWindow(parent) ? parent : HWND(), HMENU(), HINSTANCE(), nullptr);
        answer = static_cast<int>(std::uint32_t(made));
    }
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

void ShowLoginProvider::Run(const std::wstring& name)
{
    if (name != ShowLoginInstruct && name != ShowTradeInstruct) return;
    ++m_runs;
    Opener opener;
    {
        Guard guard(m_openerLock);
        opener = m_opener;
    }
    if (opener) opener(name);
}

void ShowLoginProvider::ExecuteJson(const std::wstring& name, const Json::Value&, Json::Value&) { Run(name); }

Json::Value ShowLoginProvider::Execute(const std::wstring& name, const Interface::InstructParams&,
                                       const Interface::InstructParams&)
{
    Run(name);
    return Json::Value();
}

}  // namespace Veko::TradeStandIn
