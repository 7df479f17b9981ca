// Order insertion: the price and tick of an order, the input checks, the over-close question,
// the confirmation and password, then the send list (a close split over the position dates of a
// contract that keeps today apart) sent as smart orders. An over-close first cancels the same
// side's closing orders and leaves the order waiting in the pending-cancel registry.
//
// A message box runs a nested loop that may switch the account or leave the trade: the order is
// built for a copy of the account taken at entry, and an account switched (or a trade left)
// across a box ends the insertion unsent.
#include <cfloat>
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <span>
#include <string>
#include <vector>

#include "controls/OrderUniformControl.h"
#include "controls/VKUIFunctions.h"
#include "platform/afx/afxwnd.h"
#include "platform/crt.h"
#include "platform/windlg.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/json/json_helpers.h"
#include "sdk/json/value_text.h"
#include "sdk/trade/OrderEntry.h"
#include "sdk/util/JsonGetters.h"

namespace {

using Veko::Interface::VKTConfigI;
using Veko::Interface::VKTContractI;
using Veko::Interface::VKTEngineI;

constexpr const wchar_t* InsertionCategory = L"期货";
constexpr int AfterSentCode = 1512;
constexpr UINT OverCloseStyle = 1;  // OK and Cancel

auto InsertionConfig() { return Veko::Kernel::GetNamedService<VKTConfigI, L"VKTConfig">(); }

// The services one insertion asks, each looked up at its first use and kept until the next box:
// a box's nested loop may replace or remove one, so they are all looked up again after it. One
// not there stays unkept and raises NullHandleException where it is used, as a fresh look-up does.
class InsertionServices {
public:
    explicit InsertionServices(Veko::Interface::LogServiceI* entryLog) : m_entryLog(entryLog) {}

    const Veko::Utility::Handle<VKTConfigI>& Config() { return Kept(m_config, [] { return InsertionConfig(); }); }
    const Veko::Utility::Handle<VKTContractI>& Contracts()
    {
        return Kept(m_contracts, [] { return Veko::Kernel::GetNamedService<VKTContractI, L"VKTContract">(); });
    }
    const Veko::Utility::Handle<VKTEngineI>& Engine()
    {
        return Kept(m_engine, [] { return Veko::Kernel::GetNamedService<VKTEngineI, L"VKTEngine">(); });
    }
    // The log of the order's line: the one looked up at the insertion's entry, until a box.
    Veko::Interface::LogServiceI* LineLog()
    {
        if (!m_forgotten) return m_entryLog;
        return Kept(m_lineLog, [] { return Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">(); })
            .get();
    }
    // After a box.
    void Forget()
    {
        m_config = {};
        m_contracts = {};
        m_engine = {};
        m_lineLog = {};
        m_forgotten = true;
    }

private:
    template <class I, class LookUp>
    static const Veko::Utility::Handle<I>& Kept(Veko::Utility::Handle<I>& kept, LookUp lookUp)
    {
        if (!kept) kept = lookUp();
        return kept;
    }

    Veko::Utility::Handle<VKTConfigI> m_config;
    Veko::Utility::Handle<VKTContractI> m_contracts;
    Veko::Utility::Handle<VKTEngineI> m_engine;
    Veko::Interface::LogServiceI* m_entryLog;
    Veko::Utility::Handle<Veko::Interface::LogServiceI> m_lineLog;
    bool m_forgotten { false };
};

// JsonGetWString's text, found without making a wide copy of the key.
std::wstring InsertionText(const Json::Value& record, const wchar_t* key, const wchar_t* fallback = L"")
{
    const Json::Value* member = JsonFindMember(record, key);
    return member && member->isString() ? member->asString() : std::wstring(fallback);
}

wchar_t FirstChar(const std::wstring& text, wchar_t fallback = 0) { return text.empty() ? fallback : text[0]; }

// FirstChar(InsertionText(record, key), fallback), read where the record holds the text: the
// flags are one-character codes, and the order's steps ask for several of them.
wchar_t InsertionFlag(const Json::Value& record, const wchar_t* key, wchar_t fallback = 0)
{
    const Json::Value* member = JsonFindMember(record, key);
    Json::HeldText text;
    if (!member || !Json::ViewString(*member, text) || text.length == 0) return fallback;
    if (text.wide) return text.wide[0];
    if (static_cast<unsigned char>(text.bytes[0]) < 0x80) return static_cast<wchar_t>(text.bytes[0]);
    return FirstChar(member->asString(), fallback);
}

// Lots of a text or integral member (positions carry either).
int InsertionLots(const Json::Value& record, const wchar_t* key, const wchar_t* fallback = L"0")
{
    // Found once: the order's lots are read on every insertion.
    const Json::Value* member = JsonFindMember(record, key);
    const Json::Value& value = member ? *member : Json::Value::null;
    if (value.isIntegral()) return value.asInt();
    return _wtoi((value.isString() ? value.asString() : std::wstring(fallback)).c_str());
}

// As "%d" writes it, without the C library's formatter on every order.
std::wstring LotsText(int volume)
{
    wchar_t digits[12];
    wchar_t* const end = digits + sizeof digits / sizeof digits[0];
    wchar_t* at = end;
    auto rest = static_cast<unsigned>(volume);
    if (volume < 0) rest = 0u - rest;
    do {
        *--at = static_cast<wchar_t>(L'0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (volume < 0) *--at = L'-';
    return std::wstring(at, end);
}

// _wtof of a member's text, or of `fallback` when the member is no text, read where it is held.
double InsertionNumberOf(const Json::Value* member, const wchar_t* fallback)
{
    return member && member->isString() ? WtofOfTextValue(*member) : _wtof(fallback);
}

// _wtof(InsertionText(record, key, fallback)), read where the record holds a number text.
double InsertionNumber(const Json::Value& record, const wchar_t* key, const wchar_t* fallback)
{
    return InsertionNumberOf(JsonFindMember(record, key), fallback);
}

bool IsCloseOffset(wchar_t c) { return c == L'y' || c == L'z' || c == L'1' || c == L'2'; }
std::wstring OppositeSide(const std::wstring& side) { return side == L"0" ? L"1" : L"0"; }
// The close flag of a position date: today's "2", any other "1".
std::wstring CloseFlagOfDate(wchar_t date) { return date == L'2' ? L"2" : L"1"; }

void ShowInsertionError(HWND window, const std::wstring& text)
{
    VKUI_MsgBox(::IsWindow(window) ? CWnd::FromHandle(window) : nullptr, text.c_str(), L"提示", 0,
                COrderUniformControl::ErrorStyle);
}

bool IsEmptyAccount(const Json::Value& account)
{
    return account.isNull() || ((account.isArray() || account.isObject()) && account.size() == 0);
}

// The positions on the other side of the order's contract (and hedge flag, when it names one).
Json::Value OpposingPositionQuery(const Json::Value& order, const Json::Value& hedge)
{
    Json::Value query = BuildContractKey(order);
    query[L"112"] = OppositeSide(InsertionText(order, L"112"));
    if (!hedge.isNull()) query[L"119"] = hedge;
    return query;
}

Json::Value WithVolumeAndFlag(const Json::Value& request, int volume, const std::wstring& flag)
{
    Json::Value order = request;
    order[L"130"] = LotsText(volume);
    order[L"117"] = flag;
    return order;
}

}  // namespace

bool COrderUniformControl::AccountLeftSince(const Json::Value& account, std::uint32_t exits, const Json::Value& record)
{
    const Json::Value& now = m_jsonAccount.isObject() ? m_jsonAccount[L"EAccountID"] : Json::Value::null;
    const Json::Value& then = account.isObject() ? account[L"EAccountID"] : Json::Value::null;
    if (now == then && exits == m_nTradeExits) return false;
    WriteOrderLog(exits == m_nTradeExits ? L"：账号已切换，未下单" : L"：已退出交易，未下单", record);
    return true;
}

bool COrderUniformControl::InsertOrderWithConformProcess(const Json::Value& order, HWND window, int orderKind,
                                                         bool confirm, bool check, bool flag)
{
    const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">();
    const auto trace = [&log](int kind, int round, int node) {
        if (log) log->AddOrderTraceNode(kind, round, node);
    };
    InsertionServices services(log.get());
    // As IsTradeConnected asks it, of the engine the insertion then goes on with.
    if (!services.Engine() || !services.Engine()->IsTradeConnected(m_jsonAccount, window.value)) return false;
    // The smart order's thread is asked for before the checks, whose time then covers its wake;
    // with a confirmation to come, only once the questions are answered.
    const auto prepareAction = [] {
        if (const auto manager =
                Veko::Kernel::GetNamedService<Veko::Interface::VirtualAccountMgrI, L"VirtualAccountMgr">())
            manager->PrepareTradeAction();
    };
    if (!confirm) prepareAction();
    const Json::Value account = m_jsonAccount;
    const std::uint32_t exits = m_nTradeExits;

    std::wstring priceType = InsertionText(order, L"40");
    const std::wstring priceText = InsertionText(order, L"129");
    if (priceType.empty() && priceText.empty()) priceType = ConfiguredPriceType(orderKind);
    const int offset = ConfiguredOffset(orderKind, priceType);
    double price = 0;
    const wchar_t priceKind = ResolveOrderPrice(account, order, priceText, priceType, offset, price);

    trace(10, 0, 11);
    double tick = 0;
    if (order.isObject() && order.isMember(L"245")) {
        tick = InsertionNumber(order, L"245", L"0.0");
    } else {
        // The tick alone: the contract's record is not copied for it.
        Json::Value listedTick;
        services.Contracts()->FindContractMemberOfCode(listedTick, account, InsertionText(order, L"63"), L"245");
        tick = InsertionNumberOf(&listedTick, L"0.0");
    }
    trace(10, 0, 12);

    const wchar_t offsetFlag = InsertionFlag(order, L"117");
    // Only a close asks what it does over the closable lots and over position dates.
    const bool closing = IsCloseOffset(offsetFlag);
    const bool overCloseSwitch = closing && services.Config()->CancelSameSideOnOverClose(InsertionCategory, order);
    const bool todayApart = closing && services.Contracts()->SeparatesTodayPositions(order);
    const int volume = InsertionLots(order, L"130");
    const bool marketKind = IsMarketPriceType(FirstChar(priceType));

    bool overClosing = false;
    if (check && services.Config()->IsOrderCheckEnabled()) {
        const wchar_t* failure = nullptr;
        if (IsEmptyAccount(account))
            failure = L"账号不存在！";
        else if (std::isfinite(price) && (price < 0 || std::fabs(price) < 1e-12) && !marketKind &&
                 !services.Contracts()->AcceptsNonPositivePrice(order))
            failure = L"请输入价格！";
        else if ((!std::isfinite(price) || std::fabs(price - DBL_MAX) < 2.220446049250313e-16) && !marketKind)
            failure = L"无法获取正确的价格，请尝试手动输入价格下单。";
        else if (IsNumberText(priceText) && !IsPriceOnTick(price, tick))
            failure = L"下单价格不是该合约最小变动价位的整数倍！";
        else if (volume < 1)
            failure = L"请输入数量!";
        if (failure) {
            ShowInsertionError(window, failure);
            return false;
        }
        if (closing) {
            const Json::Value hedge = order.isMember(L"119") ? order[L"119"] : Json::Value();
            Json::Value positions;
            services.Engine()->GetContractPositions(positions, account, OpposingPositionQuery(order, hedge));
            int byDate[3] = { 0, 0, 0 };
            for (const Json::Value& position : positions) {
                const wchar_t date = InsertionFlag(position, L"742");
                if (date >= L'0' && date <= L'2') byDate[date - L'0'] += InsertionLots(position, L"137");
            }
            int closable = byDate[0] + byDate[1] + byDate[2];
            if (offsetFlag == L'1') closable = todayApart ? byDate[1] : byDate[0];
            if (offsetFlag == L'2') closable = byDate[2];
            if (volume > closable && overCloseSwitch) {
                if (AskOrderQuestion(window, L"平仓数超过可用持仓数，将撤销所有同向平仓委托，是否继续？", OverCloseStyle, 0) !=
                    IDOK)
                    return false;
                services.Forget();
                if (AccountLeftSince(account, exits, order)) return false;
                overClosing = true;
            }
        }
    }

    Json::Value options;
    services.Engine()->GetOrderConfirmInfo(options, account, order, orderKind);
    if (!options.isObject()) options = Json::Value(Json::objectValue);

    Json::Value request = order.isObject() ? order : Json::Value(Json::objectValue);
    request[L"130"] = LotsText(volume);
    request[L"40"] = std::wstring(1, priceKind);
    // With the contract's decimals, so that what the tick check passed is what goes.
    request[L"129"] = OrderPriceText(price, tick);
    if (!todayApart && (offsetFlag == L'y' || offsetFlag == L'z')) request[L"117"] = L"1";
    wchar_t condition41 = InsertionFlag(request, L"41", L'3');
    wchar_t condition42 = InsertionFlag(request, L"42", L'1');
    {
        int unused = 0;
        wchar_t c41 = 0, c42 = 0;
        std::wstring first, second;
        if (services.Contracts()->GetPriceKindConditions(priceType, unused, c41, c42, first, second)) {
            condition41 = c41;
            condition42 = c42;
        }
    }
    request[L"42"] = std::wstring(1, condition42);
    request[L"41"] = std::wstring(1, condition41);

    trace(10, 0, 1);
    if (confirm) {
        if (orderKind == 2) options[L"NeedConfirm"] = true;
        if (!services.Config()->ConfirmInsertOrder(InsertionCategory, account, request, options, window.value, flag))
            return false;
        services.Forget();
        if (AccountLeftSince(account, exits, request)) return false;
    }
    trace(10, 0, 2);

    bool dropStop = false;
    // The cloud is asked only for an order with an automatic stop.
    const auto cloud = JsonGetBool(options, L"PositionStopEnable", false)
                           ? Veko::Kernel::GetNamedService<Veko::Interface::CloudServiceI, L"CloudService">()
                           : Veko::Utility::Handle<Veko::Interface::CloudServiceI>();
    if (cloud) {
        const wchar_t* question = nullptr;
        if (!cloud->IsLoggedIn()) {
            question = L"您未登陆云账号，自动止损止盈无法生效，是否继续发出委托单？";
        } else {
            const std::wstring bindId = cloud->GetBindingIDOfAccount(account);
            const Json::Value binding = bindId.empty() ? Json::Value() : cloud->GetBinding(bindId);
            if (binding.isNull() || ((binding.isObject() || binding.isArray()) && binding.size() == 0))
                question = L"当前交易账号未绑定云服务，自动止损止盈无法生效，是否继续发出委托单？";
        }
        if (question) {
            if (AskOrderQuestion(window, question, QuestionStyle, 0) != IDYES) return false;
            services.Forget();
            if (AccountLeftSince(account, exits, request)) return false;
            dropStop = true;
        }
    }
    if (confirm && services.Config()->NeedTradePasswordCheck(account)) {
        const bool limit = services.Config()->LimitPasswordFailures(account);
        if (!VKUI_CheckPwdWhenTrade2(account, limit, services.Config()->GetPasswordFailureLimit(account))) return false;
        services.Forget();
        if (AccountLeftSince(account, exits, request)) return false;
    }
    if (dropStop) {
        options[L"PositionStopEnable"] = false;
        options[L"PositionStop"] = Json::Value();
    }
    if (confirm) prepareAction();
    if (const auto lineLog = services.LineLog()) WriteOrderLogTo(*lineLog, L"", request);

    Veko::Utility::Handle<Veko::Interface::EntityAccountI> entity;
    if (overClosing && overCloseSwitch && account.isObject()) {
        const auto entities = Veko::Kernel::GetNamedService<Veko::Interface::EntityAccountMgrI, L"EntityAccountMgr">();
        if (entities) entity = entities->GetEntityAccount(account[L"EAccountID"]);
    }
    if (entity) {
        Json::Value filter = BuildContractKey(request);
        filter[L"112"] = InsertionText(request, L"112");
        Json::Value condition(Json::objectValue);
        condition[L"CanBeCancelled"] = true;
        Json::Value items(Json::arrayValue);
        for (const Json::Value& found : entity->GetOrders(filter, condition)) {
            // The question names closing orders: a same-side opening order stays.
            if (InsertionText(found, L"117") == L"0") continue;
            Json::Value parameters(Json::arrayValue);
            parameters.append(Json::Value());
            parameters.append(found);
            const Json::Value answer = entity->CancelOrder(parameters, Json::Value(L""));
            Json::Value item(Json::objectValue);
            item[L"65"] = InsertionText(found, L"65");
            item[L"5"] = InsertionText(answer, L"5");
            items.append(item);
        }
        if (items.size() > 0) {
            Json::Value waiting = order;
            waiting[L"130"] = LotsText(volume);
            AddCancelItems(items, waiting, orderKind);
            return true;
        }
    }

    const wchar_t requestFlag = InsertionFlag(request, L"117");
    // The orders that go: the request itself, or the parts of a close split over position dates.
    std::vector<Json::Value> split;
    if (IsCloseOffset(requestFlag)) {
        const Json::Value hedge =
            request.isMember(L"119") ? Json::Value(InsertionText(request, L"119", std::wstring(1, wchar_t(m_chHedgeFlag)).c_str()))
                                     : Json::Value();
        Json::Value query = OpposingPositionQuery(request, hedge);
        const bool todayFirst = requestFlag == L'2' || requestFlag == L'y';
        const wchar_t date = todayApart ? (todayFirst ? L'2' : L'1') : L'0';
        const wchar_t otherDate = date == L'2' ? L'1' : L'2';
        Json::Value positions;
        services.Engine()->GetContractPositions(positions, account, query);
        if (positions.size() == 0 || requestFlag == L'1' || requestFlag == L'2') {
            split.push_back(WithVolumeAndFlag(request, volume, CloseFlagOfDate(date)));
        } else {
            query[L"742"] = std::wstring(1, date);
            Json::Value dated;
            services.Engine()->GetContractPositions(dated, account, query);
            if (dated.size() == 0) {
                split.push_back(WithVolumeAndFlag(request, volume, CloseFlagOfDate(otherDate)));
            } else {
                const int available = InsertionLots(dated[0u], L"137");
                if (available >= volume) {
                    split.push_back(WithVolumeAndFlag(request, volume, CloseFlagOfDate(date)));
                } else {
                    if (available >= 1) split.push_back(WithVolumeAndFlag(request, available, CloseFlagOfDate(date)));
                    split.push_back(
                        WithVolumeAndFlag(request, volume - std::max(available, 0), CloseFlagOfDate(otherDate)));
                }
            }
        }
    }
    // A plain order goes as the request itself, a close split as its parts: no list is made
    // for the plain one.
    const Json::Value* const plain[] = { &request };
    std::vector<const Json::Value*> parts;
    if (IsCloseOffset(requestFlag))
        for (const Json::Value& each : split) parts.push_back(&each);
    const std::span<const Json::Value* const> sendList =
        IsCloseOffset(requestFlag) ? std::span<const Json::Value* const>(parts) : std::span<const Json::Value* const>(plain);

    // A combination close with no legs would report success with nothing sent. The legs are
    // kept only once an order has them.
    std::vector<Json::Value> legsOf;
    for (std::size_t i = 0; i < sendList.size(); ++i) {
        if (InsertionFlag(*sendList[i], L"117") != L'3') continue;
        Json::Value legs;
        services.Engine()->ExpandOrder(legs, account, *sendList[i], Json::Value());
        if (!legs.isArray() || legs.size() == 0) {
            ShowInsertionError(window, L"委托无法拆分为可发出的委托单，未下单！");
            return false;
        }
        if (legsOf.empty()) legsOf.resize(sendList.size());
        legsOf[i] = std::move(legs);
    }

    trace(10, 0, 3);
    static const std::wstring smartOrderAction = L"InsertSmartOrder";
    bool openingSent = false;
    const auto send = [&](const Json::Value& part, bool combination) {
        trace(11, 1, 0);
        Json::Value built;
        // An order the engine cannot build is never sent.
        if (!services.Engine()->BuildSmartOrder(built, account, part, orderKind)) return;
        built = CompleteRecord(std::move(built), options);
        const bool opening = combination ? InsertionText(part, L"117") == L"0" : InsertionFlag(part, L"117") == L'0';
        if (combination && !opening) {
            built[L"PositionStopEnable"] = false;
            built[L"PositionStop"] = Json::Value();
        }
        if (!combination) {
            trace(11, 0, 1);
            trace(11, 0, 2);
        }
        Json::Value answer;
        services.Engine()->CallAccountFunction(answer, account, built, smartOrderAction);
        AddSmartOrderToMonitor(answer);
        openingSent = openingSent || opening;
    };
    for (std::size_t i = 0; i < sendList.size(); ++i) {
        if (!legsOf.empty() && !legsOf[i].isNull())
            for (const Json::Value& leg : legsOf[i]) send(leg, true);
        else
            send(*sendList[i], false);
    }
    trace(10, 0, 4);

    services.Config()->AfterOrderSent(InsertionCategory, AfterSentCode, account, request);
    if (openingSent) services.Config()->AfterOpenOrderSent(account, request);
    return true;
}
