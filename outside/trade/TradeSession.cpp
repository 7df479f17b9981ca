#include "TradeSession.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "TradeKinds.h"
#include "SeatConfig.h"
#include "TradeStandIn.h"
#include "platform/paths.h"
#include "sdk/codec/scramble.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/json/reader.h"
#include "sdk/util/JsonConvert.h"

namespace Veko::TradeStandIn {

namespace {

std::wstring SessionText(const Json::Value& record, const wchar_t* key)
{
    const Json::Value& value = record.isObject() ? record[key] : Json::Value::null;
    return value.isString() ? value.asString() : std::wstring();
}

// A whole number of at least 1 written in digits only; 0 otherwise.
long long SessionVolume(const std::wstring& text)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of(L"0123456789") != std::wstring::npos) return 0;
    return std::stoll(text);
}

// A finite positive price in plain decimal digits; NaN otherwise.
double SessionPrice(const std::wstring& text)
{
    if (text.empty() || text.size() > 20 || text.find_first_not_of(L"0123456789.") != std::wstring::npos ||
        text.find(L'.') != text.rfind(L'.'))
        return std::nan("");
    const double price = std::wcstod(text.c_str(), nullptr);
    return std::isfinite(price) && price > 0 ? price : std::nan("");
}

bool SessionOnTick(double price, double tick)
{
    if (!(tick > 0)) return true;
    const double steps = price / tick;
    return std::fabs(steps - std::round(steps)) < 1e-6;
}

long long SessionLots(const Json::Value& record, const wchar_t* key)
{
    return std::wcstoll(SessionText(record, key).c_str(), nullptr, 10);
}

// The offset flag of a close: "1" closes earlier lots, "2" today's, which exchanges that keep
// them apart (SHFE, INE) refuse to close as earlier ones. Today's when the earlier lots of the
// closed position fall short of the volume and today's cover it, or when there are no earlier
// lots at all (today's opening fill may not have come yet). A queried record tells both ("743"
// today's, "744" earlier); one booked from trade pushes is of one kind ("742" "2": today's).
std::wstring SessionCloseFlag(const Json::Value& positions, const std::wstring& code, bool buy, long long volume)
{
    long long today = 0, earlier = 0;
    if (positions.isArray())
        for (const Json::Value& p : positions) {
            if (SessionText(p, L"63") != code || SessionText(p, L"112") != (buy ? L"1" : L"0")) continue;
            if (p.isMember(L"743") || p.isMember(L"744")) {
                today += SessionLots(p, L"743");
                earlier += SessionLots(p, L"744");
            } else {
                (SessionText(p, L"742") == L"2" ? today : earlier) += SessionLots(p, L"135");
            }
        }
    return earlier < volume && (today >= volume || earlier == 0) ? L"2" : L"1";
}

// What a login waits for: the account's status messages (58007129) and the accounts' raw answers
// (58007020), from which it keeps the broker's text of a refused login (the 6011 answer's header
// "2") and the account kind of an accepted one (its record's "67"). Delivered on the centre's
// workers; the lock guards the texts and the count of messages.
class SessionLoginWatch : public Kernel::MsgHandler {
public:
    SessionLoginWatch()
    {
        AddMsg(58007020);
        AddMsg(58007129);
    }
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        std::lock_guard guard(m_lock);
        if (msgId == 58007020) KeepRefusal(payload);
        ++m_messages;
        m_changed.notify_all();
    }
    std::wstring Text()
    {
        std::lock_guard guard(m_lock);
        return m_text;
    }
    // The login's answer came; the kind it named, empty when it named none.
    bool Answered()
    {
        std::lock_guard guard(m_lock);
        return m_answered;
    }
    std::wstring AnsweredKind()
    {
        std::lock_guard guard(m_lock);
        return m_kind;
    }
    // Waits for `done`, asked again after each message (and every quarter second, so that a
    // change without a message is seen too), until the deadline; `done`'s last answer.
    bool WaitFor(const std::function<bool()>& done, std::chrono::steady_clock::time_point until)
    {
        std::uint64_t seen = 0;
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= until) return false;
            std::unique_lock lock(m_lock);
            m_changed.wait_until(lock, std::min(until, now + std::chrono::milliseconds(250)),
                                 [&] { return m_messages != seen; });
            seen = m_messages;
        }
        return true;
    }

private:
    void KeepRefusal(const Json::Value& payload)
    {
        const Json::Value& content = payload.isObject() ? payload[L"RawContent"] : Json::Value::null;
        if (!content.isArray() || content.empty()) return;
        const Json::Value& header = content[0u];
        if (SessionText(header, L"3") != L"6011") return;
        m_answered = true;
        if (SessionText(header, L"1").rfind(L"-", 0) != 0) {
            if (content.size() > 1) m_kind = SessionText(content[1u], L"67");
            return;
        }
        m_text = SessionText(header, L"2");
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::uint64_t m_messages { 0 };
    std::wstring m_text;
    std::wstring m_kind;
    bool m_answered { false };
};

}  // namespace

TradeLoginFile ReadTradeLoginFile(const std::wstring& cfgFolder)
{
    TradeLoginFile file;
    std::ifstream in(std::filesystem::path(cfgFolder) / L"TradeMidware" / L"TradeLogin.json", std::ios::binary);
    if (!in) {
        file.error = L"找不到交易登录配置 TradeLogin.json";
        return file;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json::Value document;
    Json::Reader reader;
    if (!reader.parseUtf8(bytes, document) || !document.isObject() || SessionText(document, L"SvrAddr").empty()) {
        file.error = L"交易登录配置 TradeLogin.json 已损坏";
        return file;
    }
    file.address = SessionText(document, L"SvrAddr");
    file.user = SessionText(document, L"249");
    file.broker = SessionText(document, L"53");
    file.platform = SessionText(document, L"795");
    file.kind = SessionText(document, L"67");
    const Json::Value& timeout = document[L"AnswerTimeout"];
    if (timeout.isInt() && timeout.asInt() > 0) file.answerTimeout = timeout.asInt();
    return file;
}

TradeSession::TradeSession(Utility::Handle<Interface::EntityAccountMgrI> entities,
                           Utility::Handle<Interface::VirtualAccountMgrI> virtuals, Utility::Handle<TradeEngine> engine,
                           std::wstring cfgFolder)
    : m_entities(std::move(entities)), m_virtuals(std::move(virtuals)), m_engine(std::move(engine)),
      m_cfgFolder(std::move(cfgFolder))
{
}

TradeSession::~TradeSession() { EndAccount(false); }

std::wstring TradeSession::LogIn(const std::wstring& user, const std::wstring& password,
                                 std::chrono::milliseconds timeout)
{
    const std::wstring kind = ReadTradeLoginFile(m_cfgFolder).kind;
    return LogInAs(kind.empty() ? L"8" : kind, user, password, timeout);
}

std::wstring TradeSession::LogInAs(const std::wstring& kind, const std::wstring& user, const std::wstring& password,
                                   std::chrono::milliseconds timeout)
{
    return LogInOnce(kind, user, password, timeout, true);
}

std::wstring TradeSession::LogInOnce(const std::wstring& kind, const std::wstring& user, const std::wstring& password,
                                     std::chrono::milliseconds timeout, bool followAnswer)
{
    if (m_entity) return {};
    if (!m_entities || !m_virtuals) return L"账户组件未启动";
    const TradeLoginFile file = ReadTradeLoginFile(m_cfgFolder);
    if (!file.error.empty()) return file.error;
    if (user.empty()) return L"请输入账号";
    if (password.empty()) return L"请输入密码";

    Json::Value record(Json::objectValue);
    record[L"67"] = kind;
    record[L"795"] = file.platform;
    record[L"796"] = m_cfgFolder;
    record[L"249"] = user;
    if (file.answerTimeout > 0) record[L"AnswerTimeout"] = file.answerTimeout;
    const auto account = m_entities->CreateEntityAccount(record, Json::Value());
    if (!account) return L"无法创建交易账户";
    // What the cloud's bindings read of a trade account: its seat group (the broker's in the
    // seat configuration, none without one), number and scrambled password, and its trade token,
    // which the simulated broker does not give.
    const std::wstring seatGroup = SeatConfig(platform::JoinPath(m_cfgFolder, L"SeatCfg.json")).SeatGroupOfBroker(file.broker);
    account->SetOption(L"SeatGroup", Json::Value(seatGroup));
    account->SetOption(L"249", Json::Value(user));
    account->SetOption(L"58", Json::Value(Utility::ScrambleText(password.c_str(), int(password.size()), user.c_str(),
                                                                int(user.size()))));
    account->SetOption(L"7043", Json::Value(L""));

    Json::Value login(Json::arrayValue);
    login.append(Json::Value());
    Json::Value fields(Json::objectValue);
    fields[L"67"] = kind;
    fields[L"53"] = file.broker;
    fields[L"249"] = user;
    fields[L"58"] = password;
    if (!seatGroup.empty()) fields[L"879"] = seatGroup;
    login.append(fields);
    const Utility::Handle<SessionLoginWatch> watch(new SessionLoginWatch());
    account->Connect(login, Json::Value(file.address));

    std::wstring status;
    watch->WaitFor([&] {
        status = SessionText(account->GetStatus(), L"ConnectStatus");
        return status == L"OK" || status == L"Failed";
    }, std::chrono::steady_clock::now() + timeout);
    if (status != L"OK") {
        m_entities->DestroyEntityAccount(account->GetAccountID());
        if (status == L"Failed") {
            // The raw answer is posted just after the status changes.
            watch->WaitFor([&] { return !watch->Text().empty(); },
                           std::chrono::steady_clock::now() + std::chrono::seconds(1));
            const std::wstring text = watch->Text();
            watch->RemoveAllMsgs();
            return L"登录失败" + (text.empty() ? std::wstring() : L": " + text);
        }
        watch->RemoveAllMsgs();
        return L"连接交易服务器超时";
    }
    // The broker knows the account's kind: an account made as another kind would misread its
    // records, so the login is made again as the kind the broker named. Its raw answer is
    // posted just after the status changes.
    watch->WaitFor([&] { return watch->Answered(); }, std::chrono::steady_clock::now() + std::chrono::seconds(1));
    const std::wstring answered = watch->AnsweredKind();
    watch->RemoveAllMsgs();
    if (followAnswer && !answered.empty() && answered != kind && FindTradeKind(answered)) {
        m_entities->DestroyEntityAccount(account->GetAccountID());
        return LogInOnce(answered, user, password, timeout, false);
    }

    m_entity = account;
    m_kind = kind;
    // Bound before the books are read: the virtual account books from them what the link took
    // with it.
    m_virtual = VirtualAccountOf(TradeKindIdentity(kind));
    if (m_virtual) m_virtual->AttachEntityAccount(account);
    // Fund, positions, orders, trades and contracts, on the account's refresh thread.
    account->RefreshAllData(Json::Value());
    // The contracts' exchanges and ticks, which the order line needs.
    account->RefreshData(Json::Value(L"Contract"), Json::Value(), Json::Value());
    Json::Value active(Json::objectValue);
    active[L"EAccountID"] = account->GetAccountID();
    active[L"VAccountID"] = m_virtual ? m_virtual->GetAccountID() : Json::Value();
    if (m_engine) m_engine->SetActiveAccount(active);
    PostJsonMsg(TradeLoggedInMsg, active);
    // The trade panels opened before the login show their windows now, not the login line.
    PostJsonMsg(Interface::TradeWindowsShowMsg, Json::Value());
    ShowTradePanelCell();
    return {};
}

Utility::Handle<Interface::VirtualAccountI> TradeSession::VirtualAccountOf(const std::wstring& identity)
{
    for (const Json::Value& id : m_virtuals->GetVirtualAccountIDs())
        if (SessionText(id, L"Identity") == identity)
            if (auto filed = m_virtuals->GetVirtualAccount(id)) return filed;
    Json::Value record(Json::objectValue);
    record[L"Type"] = L"VAccountID";
    record[L"Generator"] = L"UUID";
    record[L"Identity"] = identity;
    return m_virtuals->CreateVirtualAccount(record);
}

void ShowTradePanelCell()
{
    if (const auto instructions = Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"ShowFrameCW", { { L"FrameCW", L"CWVKTFrame" } }, {});
}

void HideTradeCells()
{
    if (const auto instructions = Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"ShowHideFrameCWs", { { L"ShowCWs", L"" }, { L"HideCWs", L"CWVKTFrame,CWMiniMoneyBar" } },
                              {});
}

void TradeSession::LogOut() { EndAccount(true); }

void TradeSession::EndAccount(bool hideCells)
{
    if (!m_entity) return;
    const Json::Value id = m_entity->GetAccountID();
    if (m_engine) m_engine->SetActiveAccount(Json::Value());
    // The next login binds an account object of its own: "期货户" must not keep this one (and
    // all its books) alive beside it.
    if (m_virtual) m_virtual->DetachEntityAccount(m_entity);
    if (m_entities) m_entities->DestroyEntityAccount(id);
    m_entity = {};
    Json::Value body(Json::objectValue);
    body[L"EAccountID"] = id;
    PostJsonMsg(TradeLoggedOutMsg, body);
    // And the login line again once the user left trading.
    PostJsonMsg(Interface::TradeLockChangedMsg, Json::Value());
    if (hideCells) HideTradeCells();
}

Json::Value TradeSession::FindContractRecord(const std::wstring& code)
{
    if (!m_entity) return {};
    for (const Json::Value& record : m_entity->GetContracts(Json::Value(), Json::Value()))
        if (SessionText(record, L"63") == code) return record;
    return {};
}

std::wstring TradeSession::LinkRefusal() const
{
    if (!m_entity) return L"未登录";
    const std::wstring status = SessionText(m_entity->GetStatus(), L"ConnectStatus");
    if (status == L"OK") return {};
    return L"交易未连接（" + (status.empty() ? std::wstring(L"Unknown") : status) + L"），请重新登录";
}

std::wstring TradeSession::PlaceOrder(const OrderLine& line)
{
    if (const std::wstring refused = LinkRefusal(); !refused.empty()) return refused;
    if (!m_virtual) return L"未登录";
    const long long volume = SessionVolume(line.volume);
    if (volume < 1) return L"数量无效";
    const double price = SessionPrice(line.price);
    if (std::isnan(price)) return L"价格无效";
    const Json::Value contract = FindContractRecord(line.code);
    if (!contract.isObject()) return L"合约不存在";
    if (!SessionOnTick(price, std::wcstod(SessionText(contract, L"245").c_str(), nullptr))) return L"价格不是最小变动价位的整数倍";

    Json::Value order(Json::objectValue);
    order[L"54"] = SessionText(contract, L"54");
    order[L"63"] = line.code;
    order[L"40"] = L"0";
    order[L"112"] = line.buy ? L"0" : L"1";
    order[L"117"] = line.open ? L"0" : SessionCloseFlag(m_entity->GetPositions(Json::Value()), line.code, line.buy, volume);
    order[L"129"] = line.price;
    order[L"130"] = std::to_wstring(volume);
    Json::Value parameters(Json::objectValue);
    parameters[L"EntityAccountID"] = m_entity->GetAccountID();
    parameters[L"RawOrder"] = order;
    // A close names the oldest detail with free lots, which it freezes and closes first; the
    // virtual account takes what that detail lacks from the others of the position.
    if (!line.open)
        if (const Json::Value detail = ClosedDetail(line.code, line.buy); detail.isObject()) {
            parameters[L"TradePlanID"] = detail[L"TradePlanID"];
            parameters[L"PositionDetailID"] = detail[L"PositionDetailID"];
        }
    const Json::Value answer = m_virtual->Invoke(L"InsertOrder", parameters, Json::Value());
    if (!answer.isObject() || !answer[L"5"].isString()) return L"下单失败";
    // The library gives a failed send a request number too: only its code says it never went.
    if (std::wcstol(SessionText(answer, L"1").c_str(), nullptr, 10) < 0) return L"下单失败: 与交易服务器的连接已断开";
    m_lastRequest = answer[L"5"].asString();
    return {};
}

Json::Value TradeSession::ClosedDetail(const std::wstring& code, bool buy)
{
    const Json::Value entity = m_entity->GetAccountID();
    Json::Value oldest;
    long long oldestAt = 0;
    for (const Json::Value& detail : m_virtual->GetPositionDetails(Json::Value())) {
        const Json::Value& key = detail[L"PositionKey"];
        if (detail[L"EntityAccountID"] != entity || SessionText(key, L"63") != code ||
            SessionText(key, L"112") != (buy ? L"1" : L"0"))
            continue;
        const Json::Value& held = detail[L"Volume"];
        const Json::Value& frozen = detail[L"VolumeFrozenByOrder"];
        const long long free = (held.isIntegral() ? held.asInt64() : 0) - (frozen.isIntegral() ? frozen.asInt64() : 0);
        const Json::Value& created = detail[L"CreatedAt"];
        const long long at = created.isIntegral() ? created.asInt64() : 0;
        if (free > 0 && (oldest.isNull() || at < oldestAt)) {
            oldest = detail;
            oldestAt = at;
        }
    }
    return oldest;
}

std::wstring TradeSession::CancelOrder(const std::wstring& orderNo)
{
    if (const std::wstring refused = LinkRefusal(); !refused.empty()) return refused;
    if (orderNo.empty()) return L"请选择要撤的委托";
    Json::Value cancel(Json::arrayValue);
    cancel.append(Json::Value(Json::objectValue));
    Json::Value fields(Json::objectValue);
    fields[L"65"] = orderNo;
    cancel.append(fields);
    const Json::Value answer = m_entity->CancelOrder(cancel, Json::Value());
    if (answer.isNull() || (answer.isBool() && !answer.asBool())) return L"撤单失败";
    if (answer.isObject() && std::wcstol(SessionText(answer, L"1").c_str(), nullptr, 10) < 0)
        return L"撤单失败: 与交易服务器的连接已断开";
    m_lastRequest = answer.isObject() ? JsonValueText(answer[L"5"]) : std::wstring();
    return {};
}

Json::Value TradeSession::Fund() { return m_entity ? m_entity->GetFund(Json::Value(), Json::Value()) : Json::Value(); }

Json::Value TradeSession::Positions() { return m_entity ? m_entity->GetPositions(Json::Value()) : Json::Value(); }

Json::Value TradeSession::Orders()
{
    Json::Value orders(Json::arrayValue);
    if (!m_virtual) return orders;
    for (const Json::Value& order : m_virtual->GetOrders(Json::Value())) orders.append(order);
    return orders;
}

}  // namespace Veko::TradeStandIn
