
/*
 * Gives chart windows their shared checks, prompts and price calculations, built on services
 * looked up by name at each call. The Ensure functions test a state first and, after the user
 * agrees, try to bring it about. The quote functions derive rights, depth, tick and last price,
 * and the rounding functions bring a price onto such a tick. Where a needed service is missing,
 * the functions refuse, return zero or an empty handle, or do nothing.
 */
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cstdint>
#include <limits>

#include "charts/component/ChartHelpers.h"
#include "charts/component/ThisComponent.h"
#include "platform/ini.h"
#include "platform/windlg.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/AlarmMgrI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/EntityAccountI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/JPath.h"
#include "sdk/quote/Block.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/TextFormat.h"

namespace zrgraph {

namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

auto HelperInstructs() { return GetNamedService<Interface::InstructSvcI, L"InstructSvc">(); }
auto HelperFrame() { return GetNamedService<Interface::UIFrameI, L"UIFrame">(); }
auto HelperEngine() { return GetNamedService<Interface::VKTEngineI, L"VKTEngine">(); }
auto HelperCloud() { return GetNamedService<Interface::CloudServiceI, L"CloudService">(); }
auto HelperQuotes() { return GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">(); }

// The engine's answer for the owner window: false when the cloud may not be used over it.
bool HelperCloudAllowed(HWND owner)
{
    const auto engine = HelperEngine();
    // Without an engine nothing forbids the cloud, so the answer is true.
    return !engine || engine->IsCloudBound(static_cast<std::uint32_t>(owner));
}

void HelperRunJson(const wchar_t* name)
{
    if (const auto instructs = HelperInstructs()) {
        Json::Value extra;
        instructs->ExecuteJson(name, Json::Value(), extra);
    }
}

bool HelperBound(Interface::CloudServiceI& cloud, const Json::Value& account)
{
    const Json::Value id = account.isObject() ? account[L"EAccountID"] : Json::Value();
    return !cloud.GetBindingIDOfAccount(id).empty();
}

// An element of the rights array as an integer; texts and other values count as 0.
std::int64_t HelperRightsElement(const Json::Value& element)
{
    if (element.isInt64()) return element.asInt64();
    return 0;
}

}  // namespace

bool ConfirmOkCancel(HWND owner, const std::wstring& text)
{
    if (!owner) {
        // A null owner falls back to the main frame window; without a frame the box has no owner.
        if (const auto frame = HelperFrame()) owner = frame->GetMainWnd();
    }
    return MessageBoxW(owner, text.c_str(), L"提示", MB_OKCANCEL | MB_ICONWARNING | MB_TOPMOST) == IDOK;
}

bool EnsureCloudAccountLogin(HWND owner, bool ask)
{
    if (!HelperCloudAllowed(owner)) return false;
    const auto cloud = HelperCloud();
    if (!cloud) return false;
    if (cloud->IsLoggedIn()) return true;
    if (!ask) return false;
    if (!ConfirmOkCancel(owner, L"您还没有登录云账号，无法使用该功能，是否现在登录？")) return false;
    HelperRunJson(L"PopZRCloudDlg");
    // The dialog's own result is not used: the login state is asked again, so a dismissed dialog
    // gives false.
    return cloud->IsLoggedIn();
}

// Login comes before binding, and one call prompts for only one of them. After a login prompt,
// true means logged in, not bound; the account is tested on the next call.
bool EnsureCloudBinding(HWND owner, const Json::Value& account, bool ask)
{
    if (!HelperCloudAllowed(owner)) return false;
    const auto cloud = HelperCloud();
    if (!cloud) return false;
    if (!cloud->IsLoggedIn()) {
        // The binding is asked about on a later call, once the user is logged in.
        if (!ask) return false;
        if (!ConfirmOkCancel(owner, L"您还没有登录云账号，无法使用该功能，是否现在登录？")) return false;
        HelperRunJson(L"PopZRCloudDlg");
        return cloud->IsLoggedIn();
    }
    if (HelperBound(*cloud, account)) return true;
    if (!ask) return false;
    if (!ConfirmOkCancel(owner, L"您还没有绑定云账号，无法使用该功能。是否现在绑定？")) return false;
    HelperRunJson(L"PopCloudAccountMgrDlg");
    return HelperBound(*cloud, account);
}

Veko::Utility::Handle<Veko::Interface::DrawOrderI> GetDrawOrder()
{
    const auto registry = GetAPIMgr();
    if (!registry) return {};
    return Veko::Kernel::LookUpService<Veko::Interface::DrawOrderI>(*registry, DrawOrderServiceName);
}

bool EnsureTradeLogin(HWND owner, bool ask)
{
    const auto engine = HelperEngine();
    if (!engine) return false;
    const Json::Value accounts = engine->GetLoggedInAccounts();
    if (accounts.isArray() && accounts.size() > 0) return true;
    if (!ask) return false;
    if (!ConfirmOkCancel(owner, L"您还没有登录交易账号。您是否现在登录交易账号？")) return false;
    // Without the instruction service nobody can log in: the caller may not go on.
    const auto instructs = HelperInstructs();
    if (!instructs) return false;
    // A non-null answer of the instruction counts as success; the account list is not read again.
    return !instructs->Execute(L"ShowTrade", {}, {}).isNull();
}

bool EnsureTradeAndCloudBinding(HWND owner, const Json::Value& account, bool ask)
{
    // The cloud side is not looked at or asked about until the trade login has succeeded.
    return EnsureTradeLogin(owner, ask) && EnsureCloudBinding(owner, account, ask);
}

bool EnsureAlarmEnabled()
{
    const auto alarms = GetNamedService<Interface::AlarmMgrI, L"AlarmMgr">();
    if (!alarms) return false;
    if (alarms->IsAlarmOn()) return true;
    if (MessageBoxW(HWND(), L"预警功能已禁用，是否启用？", L"确认", MB_YESNO) != IDYES) return false;
    alarms->SetAlarmSwitch(true);
    return true;
}

void ShowOptionEnquiry(const Veko::STKPTR& key)
{
    if (const auto instructs = HelperInstructs()) instructs->Execute(L"OptionEnquiry", { { L"Stock", key.ToText() } }, {});
}

void EndDrawLineOrder(bool abort)
{
    const auto instructs = HelperInstructs();
    if (!instructs) return;
    Json::Value params;
    if (abort) params[L"Abort"] = true;
    Json::Value extra;
    instructs->ExecuteJson(L"EndDrawLineOrder", params, extra);
}

void ShowFlushMsgBox(const std::wstring& text)
{
    const auto instructs = HelperInstructs();
    const auto frame = HelperFrame();
    if (!instructs || !frame) return;
    const HWND main = frame->GetMainWnd();
    instructs->Execute(L"FlushMSGBox",
                       { { L"颜色", std::to_wstring(0xFFFFFF) },
                         { L"内容", text },
                         { L"标题", L"提示" },
                         { L"窗口句柄", std::to_wstring(static_cast<std::uint32_t>(main)) } },
                       {});
}

void OpenActivityWindow(const Veko::STKPTR& key)
{
    const auto activities = GetNamedService<Interface::ActivityMgrSvcI, L"ActivityMgrSvc">();
    if (!activities) return;
    Json::Value activity(Json::objectValue);
    activity[L"ActivityParam"][L"Stock"] = key.ToText();
    activity[L"Function"] = L"Linkage";
    activity[L"Type"] = L"Stock";
    activities->DoStockActivity(activity, 1003, 0);
}

bool IsInSelfStockBlock(const Veko::STKPTR& key)
{
    const auto quotes = HelperQuotes();
    if (!quotes || !GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">()) return false;
    const auto block = quotes->GetFavouritesBlock();
    return block && block->Contains(key);
}

bool CanOptionEnquiry(const Veko::STKPTR& key)
{
    const auto engine = HelperEngine();
    if (!engine) return false;
    const Json::Value accounts = engine->GetLoggedInAccounts();
    if (!accounts.isArray() || accounts.size() == 0) return false;
    const auto options = GetNamedService<Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    return options && options->IsOption(key);
}

// Rights are a bit array with eight bits per element, counted from 1: n = 1 is bit 0 of element 0
// and n = 17 is bit 0 of element 2. Numbers beyond the array give false.
bool HasQuoteRightBit(int n)
{
    const Json::Value rights = GetJPathValue(L"jpath://KRLT/Veko/System/Quote/RB");
    if (!rights.isArray()) return false;
    const long long index = (static_cast<long long>(n) - 1) / 8;
    // C++ remainders take the sign of the dividend, so a negative one is lifted into 0..7 before
    // it is used as a shift count.
    int bit = static_cast<int>((static_cast<long long>(n) - 1) % 8);
    if (bit < 0) bit += 8;
    if (index < 0 || index >= static_cast<long long>(rights.size())) return false;
    return ((HelperRightsElement(rights[static_cast<Json::ArrayIndex>(index)]) >> bit) & 1) != 0;
}

// Starts from the caller's levels, at least 1, and replaces them with 10 when the market's right
// bit is set; kind then caps the count. With levels 5 and the bit set, kind 2 gives 5 and kind 3
// gives 10; kind 1 gives 1 regardless.
int GetQuoteLevelCount(int market, int levels, int kind)
{
    int count = levels < 1 ? 1 : levels;
    wchar_t value[256] {};
    const std::wstring path = GetCfgFolder() + L"/wpmktbits.ini";
    GetPrivateProfileStringW(L"BITMAP", std::to_wstring(market).c_str(), L"", value, 256, path.c_str());
    const std::wstring text(value);
    // The number of the right follows the first two characters, so "ab17" asks for n = 17; the
    // size test keeps shorter values out.
    if (text.size() > 2 && HasQuoteRightBit(WStringToInt(text.substr(2)))) count = 10;
    switch (kind) {
    case 1: return 1;
    case 2: return count > 5 ? 5 : count;
    case 3: return count > 10 ? 10 : count;
    default: return count;
    }
}

// The active account's contract data goes first, then the quote item. A result of zero means no
// tick is known, and RoundToTick leaves the price alone for it.
double GetContractPriceTick(const Veko::STKPTR& key)
{
    std::wstring tickText;
    const auto accounts = GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    const auto engine = HelperEngine();
    if (accounts && engine) {
        const Json::Value active = engine->GetActiveAccount();
        const Json::Value id = active.isObject() ? active[L"EAccountID"] : Json::Value();
        if (const auto account = accounts->GetEntityAccount(id)) {
            Json::Value request(Json::objectValue);
            request[L"STKPTR"] = key.ToJson();
            const Json::Value info = account->GetData(Json::Value(L"ContractInfo"), request);
            if (!info.isNull()) {
                const Json::Value tick = info.isObject() ? info[L"245"] : Json::Value();
                // An answer without a text in 245 counts as a tick of 1.0, so the quote item is
                // then not consulted.
                tickText = tick.isString() ? tick.asString() : L"1.0";
            }
        }
    }
    if (!tickText.empty()) return WStringToDouble(tickText);
    const auto quotes = HelperQuotes();
    if (!quotes) return 0;
    const auto item = quotes->GetItemData(key);
    if (!item) return 0;
    double tick = item->PriceMovement;
    // A missing movement is derived from the decimals: Deci 2 gives 0.1 squared, about 0.01.
    if (std::fabs(tick) <= 1e-12 && item->Deci > 0) tick = std::pow(0.1, item->Deci);
    return tick;
}

double GetContractLastPrice(const Veko::STKPTR& key)
{
    const auto quotes = HelperQuotes();
    if (!quotes) return 0;
    const auto item = quotes->GetItemData(key);
    if (!item) return 0;
    Veko::DynItemData quote;
    quotes->CopyQuote(key, &quote, sizeof quote);
    if (item->PriceRate == 0) return 0;
    // Prices are stored as scaled integers: Now 35125 at a rate of 10 gives 3512.5. LastClear
    // stands in while Now is zero.
    const std::int32_t price = quote.Now != 0 ? quote.Now : quote.LastClear;
    return static_cast<double>(price) / item->PriceRate;
}

// Rounds to the nearest multiple, halves away from zero: 10.37 at a tick of 0.25 is 41.48 steps,
// becomes 41.98, is cut to 41 and gives 10.25. A tick that is zero, negative or not a number
// leaves the price unchanged.
void RoundToTick(double& price, double tick)
{
    if (!(tick > 0)) return;
    const double quotient = price / tick + (price > 0 ? 0.5 : -0.5);
    // Beyond 64 bits (or not a number) there is nothing to round to.
    constexpr double Limit = 9.2e18;
    // The cast to a 64-bit integer is undefined for values out of its range, so they have to be
    // ruled out first.
    if (!std::isfinite(quotient) || std::fabs(quotient) >= Limit) return;
    const auto steps = static_cast<std::int64_t>(quotient);
    price = static_cast<double>(steps) * tick;
}

// Multiplying steps by the tick can leave binary residue, such as 3 * 0.1 giving
// 0.30000000000000004; printing with the wanted decimals and reading the text back gives the
// double nearest to 0.3.
double DrawOrderPrice(double price, double tick, int decimals)
{
    RoundToTick(price, tick);
    if (decimals < 0 || !std::isfinite(price)) return price;
    wchar_t text[400];
    // 400 characters hold the longest case: a sign, 309 integer digits, a point and 10 decimals.
    std::swprintf(text, 400, L"%.*f", std::min(decimals, 10), price);
    return std::wcstod(text, nullptr);
}

}  // namespace zrgraph
