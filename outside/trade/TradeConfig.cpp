#include "TradeConfig.h"

#include <filesystem>
#include <fstream>
#include <cwchar>
#include <iterator>

#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwnd.h"
#include "platform/windlg.h"
#include "sdk/json/reader.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::TradeStandIn {

namespace {

using ConfigGuard = std::lock_guard<std::mutex>;

constexpr const wchar_t* OrderDefaults = L"OrderDefaults";
constexpr const wchar_t* AccountOptions = L"AccountOptions";
// Question icon, Yes and No, No the default, topmost.
constexpr UINT ConfirmStyle = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TOPMOST;

// The key of an account's options: its entity account's identity.
std::wstring ConfigAccountKey(const Json::Value& account)
{
    const Json::Value& id = account.isObject() ? account[L"EAccountID"] : Json::Value::null;
    const std::wstring identity = JsonGetWString(id, L"Identity", std::wstring());
    return identity.empty() ? id.toFastString() : identity;
}

// A member of an object, read in place: no name copied, none made; null when absent.
const Json::Value* ConfigFind(const Json::Value& object, const wchar_t* name)
{
    return object.isObject() ? object.find(name, name + std::wcslen(name)) : nullptr;
}

bool ConfigAsk(const std::wstring& text, std::uint32_t window)
{
    const HWND owner(window);
    CWnd* parent = ::IsWindow(owner) ? CWnd::FromHandle(owner) : nullptr;
    return VKUI_MsgBox(parent, text.c_str(), L"提示", 0, ConfirmStyle) == IDYES;
}

}  // namespace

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
    ConfigGuard guard(m_lock);
    const Json::Value& found = m_document[section];
    if (!found.isObject() || !found.isMember(key)) return false;
    value = found[key];
    return true;
}

bool TradeConfig::GetSection(const std::wstring& name, Json::Value& value)
{
    ConfigGuard guard(m_lock);
    if (!m_document.isMember(name) || !m_document[name].isObject()) return false;
    value = m_document[name];
    return true;
}

bool TradeConfig::SetSection(const std::wstring& name, const Json::Value& value)
{
    if (!value.isObject()) return false;
    ConfigGuard guard(m_lock);
    m_document[name] = value;
    return true;
}

Json::Value TradeConfig::Member(const wchar_t* section, const wchar_t* key)
{
    // Read on every order: in place, as GetConfigValue answers it.
    ConfigGuard guard(m_lock);
    const Json::Value* found = ConfigFind(m_document, section);
    if (found) found = ConfigFind(*found, key);
    return found ? *found : Json::Value();
}

std::wstring TradeConfig::DefaultText(const wchar_t* key, const wchar_t* fallback)
{
    const Json::Value value = Member(OrderDefaults, key);
    return value.isString() ? value.asString() : fallback;
}

bool TradeConfig::DefaultBool(const wchar_t* key, bool fallback)
{
    const Json::Value value = Member(OrderDefaults, key);
    return value.isBool() ? value.asBool() : fallback;
}

int TradeConfig::DefaultInt(const wchar_t* key, int fallback)
{
    const Json::Value value = Member(OrderDefaults, key);
    return value.isInt() ? value.asInt() : fallback;
}

bool TradeConfig::IsMsgBoxAtTradeButton() { return Member(L"Control", L"MsgBoxAtTradeButton").asBool(); }
bool TradeConfig::IsPwdErrorLimitOn(const Json::Value&) { return Member(L"Lock", L"PwdErrorLimitOn").asBool(); }
int TradeConfig::GetPwdErrorLimit(const Json::Value&) { return Member(L"Lock", L"PwdErrorLimit").asInt(); }
bool TradeConfig::IsLockOnMinimize(const Json::Value&) { return Member(L"Lock", L"LockOnMinimize").asBool(); }
bool TradeConfig::IsMoneyBarHidden(const Json::Value&) { return Member(L"Control", L"MoneyBarHidden").asBool(); }

bool TradeConfig::WriteSetting(const std::wstring& group, const std::wstring& key, const Json::Value& value)
{
    ConfigGuard guard(m_lock);
    Json::Value& section = m_document[group];
    if (!section.isObject()) section = Json::Value(Json::objectValue);
    section[key] = value;
    return true;
}

bool TradeConfig::ReadSetting(const std::wstring& group, const std::wstring& key, Json::Value& value)
{
    return GetConfigValue(group, key, value);
}

bool TradeConfig::AfterOrderSent(const std::wstring&, int, const Json::Value&, const Json::Value&)
{
    ConfigGuard guard(m_lock);
    ++m_ordersSent;
    return true;
}

void TradeConfig::AfterOpenOrderSent(const Json::Value&, const Json::Value&)
{
    ConfigGuard guard(m_lock);
    ++m_openOrdersSent;
}

int TradeConfig::OrdersSentCount()
{
    ConfigGuard guard(m_lock);
    return m_ordersSent;
}

int TradeConfig::OpenOrdersSentCount()
{
    ConfigGuard guard(m_lock);
    return m_openOrdersSent;
}

bool TradeConfig::ConfirmInsertOrder(const std::wstring&, const Json::Value&, const Json::Value& request,
                                     const Json::Value&, std::uint32_t window, bool)
{
    const auto text = [&request](const wchar_t* key) { return JsonGetWString(request, key, std::wstring()); };
    const std::wstring offset = text(L"117");
    const std::wstring question = L"确认下单：" + text(L"63") + L" " + (text(L"112") == L"0" ? L"买入" : L"卖出") +
                                  L" " + (offset.empty() || offset == L"0" ? L"开仓" : L"平仓") + L" 价格 " +
                                  text(L"129") + L" 数量 " + text(L"130") + L"？";
    return ConfigAsk(question, window);
}

bool TradeConfig::ConfirmTrade(const std::wstring&, const std::wstring& question, const Json::Value&,
                               std::uint32_t window)
{
    return ConfigAsk(question, window);
}

bool TradeConfig::IsOrderCheckEnabled() { return DefaultBool(L"OrderCheck", true); }
bool TradeConfig::IsLinkageOn() { return DefaultBool(L"Linkage", true); }

bool TradeConfig::GetAccountOption(const Json::Value& account, const std::wstring& option)
{
    ConfigGuard guard(m_lock);
    const Json::Value* options = ConfigFind(m_document, AccountOptions);
    // Without options for any account no key is made (an id without identity is written out).
    if (!options || !options->isObject() || options->empty()) return false;
    const Json::Value& own = (*options)[ConfigAccountKey(account)];
    return own.isObject() && own[option].isBool() && own[option].asBool();
}

bool TradeConfig::CancelSameSideOnOverClose(const std::wstring&, const Json::Value&)
{
    return DefaultBool(L"CancelSameSideOnOverClose", true);
}

bool TradeConfig::GetDefaultHedgeFlag(std::wstring& flag, const std::wstring&)
{
    flag = DefaultText(L"HedgeFlag", L"1");
    return true;
}

bool TradeConfig::GetCategorySwitch(const std::wstring&) { return DefaultBool(L"CategorySwitch", true); }

bool TradeConfig::GetOpenPriceType(std::wstring& type, const std::wstring&)
{
    type = DefaultText(L"OpenPriceType", L"1");
    return true;
}

int TradeConfig::GetOpenPriceOffset(const std::wstring&) { return DefaultInt(L"OpenPriceOffset", 0); }

bool TradeConfig::GetClosePriceType(std::wstring& type, const std::wstring&)
{
    type = DefaultText(L"ClosePriceType", L"1");
    return true;
}

int TradeConfig::GetClosePriceOffset(const std::wstring&) { return DefaultInt(L"ClosePriceOffset", 0); }
bool TradeConfig::IsOpenLegFirst(const std::wstring&) { return DefaultBool(L"OpenLegFirst", false); }
bool TradeConfig::LimitPasswordFailures(const Json::Value&) { return IsPwdErrorLimitOn(); }
int TradeConfig::GetPasswordFailureLimit(const Json::Value&) { return GetPwdErrorLimit(); }
bool TradeConfig::NeedTradePasswordCheck(const Json::Value&) { return DefaultBool(L"TradePasswordCheck", false); }
bool TradeConfig::SupportsGIS(const Json::Value&) { return false; }

}  // namespace Veko::TradeStandIn
