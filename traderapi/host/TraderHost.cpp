/*
 * Runs one trading session over an asynchronous API: requests leave on the caller's thread and
 * answers arrive through callbacks on the API's threads. Start blocks until the login callback
 * settles m_login, after which Execute carries out commands and Stop logs out. Queries wait in Ask
 * until a callback marks their id answered, whereas orders and cancels return once sent and their
 * outcome shows up as later lines. Order callbacks feed m_orders, which Cancel reads, and
 * instrument answers feed m_exchanges, which Order reads. m_lock is released before each API
 * request and each Print, so callbacks can take it meanwhile.
 */
#include "TraderHost.h"

#include <iconv.h>
#include <string.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

namespace Veko::TraderHost {
namespace {

using namespace std::chrono_literals;

// Limits each wait in Ask, including the instrument lookup that can precede an order.
constexpr auto kAnswerWait = 10s;

// The bridge's texts are GBK; the host's lines are UTF-8. Bytes that do not convert are left out.
std::string Utf8OfGbk(const char* text)
{
    const std::size_t length = ::strnlen(text, THOST_FTDC_ERROR_TEXT_SIZE);
    if (length == 0) return {};
    iconv_t convert = ::iconv_open("UTF-8", "GBK");
    if (convert == iconv_t(-1)) return std::string(text, length);
    // A two-byte GBK character takes at most three bytes in UTF-8, so three times the length is
    // enough: ten bytes in give 34 bytes of room.
    std::string out(length * 3 + 4, '\0');
    char* in = const_cast<char*>(text);
    std::size_t inLeft = length, outLeft = out.size();
    char* to = out.data();
    // iconv moves `in` and `to` forward as it converts, so after stepping over one bad byte the
    // next round resumes behind the text already written. EILSEQ is an invalid sequence and EINVAL
    // a character cut off at the end; other errors end the loop with what was converted so far.
    while (inLeft > 0) {
        if (::iconv(convert, &in, &inLeft, &to, &outLeft) != std::size_t(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;
        ++in;
        --inLeft;
    }
    ::iconv_close(convert);
    // outLeft is the room not used, so this cuts the padding off.
    out.resize(out.size() - outLeft);
    return out;
}

// Cuts text longer than Size - 1 characters and always terminates it. The size is deduced from the
// array, so a bare pointer does not compile.
template <std::size_t Size>
void CopyText(char (&to)[Size], const std::string& text)
{
    std::snprintf(to, Size, "%s", text.c_str());
}

std::string Number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// Uses the same two codes that Order writes; any other code is shown as it came.
std::string Side(char direction) { return direction == '0' ? "buy" : direction == '1' ? "sell" : std::string(1, direction); }

std::string Quoted(const char* gbk) { return "\"" + Utf8OfGbk(gbk) + "\""; }

// A missing info field counts as success, just like ErrorID 0; the message is added only for a
// real error.
std::string Info(const CThostFtdcRspInfoField* info)
{
    if (!info) return " error=0";
    std::string text = " error=" + std::to_string(info->ErrorID);
    if (info->ErrorID != 0) text += " msg=" + Quoted(info->ErrorMsg);
    return text;
}

// A status of zero is shown as "-", since a NUL character would otherwise land inside the line.
std::string OrderText(const CThostFtdcOrderField& o)
{
    return std::string(" ref=") + o.OrderRef + " sys=" + o.OrderSysID + " exchange=" + o.ExchangeID +
           " instrument=" + o.InstrumentID + " side=" + Side(o.Direction) + " offset=" + o.CombOffsetFlag +
           " price=" + Number(o.LimitPrice) + " volume=" + std::to_string(o.VolumeTotalOriginal) +
           " traded=" + std::to_string(o.VolumeTraded) + " status=" + std::string(1, o.OrderStatus ? o.OrderStatus : '-') +
           " msg=" + Quoted(o.StatusMsg);
}

std::string TradeText(const CThostFtdcTradeField& t)
{
    return std::string(" trade=") + t.TradeID + " ref=" + t.OrderRef + " sys=" + t.OrderSysID + " exchange=" +
           t.ExchangeID + " instrument=" + t.InstrumentID + " side=" + Side(t.Direction) +
           " offset=" + std::string(1, t.OffsetFlag ? t.OffsetFlag : '-') + " price=" + Number(t.Price) +
           " volume=" + std::to_string(t.Volume);
}

std::string LastText(bool last) { return last ? " last=1" : " last=0"; }

}  // namespace

TraderHost::TraderHost(CThostFtdcTraderApi& api, HostOptions options, std::string password, LineSink output)
    : m_api(api), m_options(std::move(options)), m_password(std::move(password)), m_output(std::move(output))
{
}

// explicit_bzero is not optimised away, as a plain memset on a dying object could be.
TraderHost::~TraderHost() { ::explicit_bzero(m_password.data(), m_password.size()); }

bool TraderHost::Start()
{
    // The Spi, fronts and topics are set before Init, because Init starts the connection and
    // callbacks may then arrive at once on another thread.
    m_api.RegisterSpi(this);
    // Copied by value because RegisterFront takes a pointer to writable characters.
    for (std::string front : m_options.fronts) m_api.RegisterFront(front.data());
    m_api.SubscribePrivateTopic(THOST_TERT_QUICK);
    m_api.SubscribePublicTopic(THOST_TERT_QUICK);
    m_api.Init();
    std::unique_lock guard(m_lock);
    // The condition is tested before sleeping, so a login answered before this point is not
    // missed. A refusal ends the wait too; OnRspUserLogin has already printed its reason.
    m_changed.wait_for(guard, std::chrono::seconds(m_options.loginSeconds), [&] { return m_login != Login::Pending; });
    if (m_login == Login::Pending) {
        guard.unlock();
        Print("error no login answer within " + std::to_string(m_options.loginSeconds) + " s");
    }
    return m_login == Login::Accepted;
}

// True means "go on with the next command", not that this one succeeded: a Bad line or a failed
// query also returns true.
bool TraderHost::Execute(const HostCommand& command)
{
    using Kind = HostCommand::Kind;
    switch (command.kind) {
    case Kind::None: return true;
    case Kind::Bad: Print("error " + command.error); return true;
    case Kind::Quit: return false;
    case Kind::Buy:
    case Kind::Sell: Order(command); return true;
    case Kind::Cancel: Cancel(command.orderRef); return true;
    // AskAbout deduces the query structure from the parameter type of the method passed in, so a
    // list is chosen by naming its request.
    case Kind::Orders: AskAbout(&CThostFtdcTraderApi::ReqQryOrder); return true;
    case Kind::Trades: AskAbout(&CThostFtdcTraderApi::ReqQryTrade); return true;
    case Kind::Positions: AskAbout(&CThostFtdcTraderApi::ReqQryInvestorPosition); return true;
    case Kind::Fund: AskAbout(&CThostFtdcTraderApi::ReqQryTradingAccount); return true;
    }
    return true;
}

void TraderHost::Stop()
{
    {
        std::lock_guard guard(m_lock);
        // With a login pending or refused there is no session to log out of.
        if (m_login != Login::Accepted) return;
    }
    CThostFtdcUserLogoutField logout {};
    CopyText(logout.UserID, m_options.user);
    int id = 0;
    {
        std::lock_guard guard(m_lock);
        id = m_nextRequest++;
    }
    if (m_api.ReqUserLogout(&logout, id) != 0) return;
    std::unique_lock guard(m_lock);
    // OnRspUserLogout sets the flag even when its answer carries an error, so any answer ends the
    // wait; after five seconds Stop returns without a message.
    m_changed.wait_for(guard, 5s, [&] { return m_loggedOut; });
}

// The sink runs while m_outputLock is held, so it must not call back into Print: the mutex is not
// recursive and would deadlock.
void TraderHost::Print(const std::string& line)
{
    std::lock_guard guard(m_outputLock);
    m_output(line);
}

// The request id is not entered in m_waiting, because Start waits on m_login instead. If sending
// fails, m_login stays as it was and a waiting Start runs on to its time limit, unless a later
// connection logs in.
void TraderHost::SendLogin()
{
    CThostFtdcReqUserLoginField login {};
    CopyText(login.BrokerID, m_options.broker);
    CopyText(login.UserID, m_options.user);
    CopyText(login.Password, m_password);
    CopyText(login.UserProductInfo, "vktraderhost");
    int id = 0;
    {
        std::lock_guard guard(m_lock);
        id = m_nextRequest++;
    }
    const int sent = m_api.ReqUserLogin(&login, id);
    ::explicit_bzero(login.Password, sizeof login.Password);
    if (sent != 0) Print("error the login was not sent (" + std::to_string(sent) + ")");
}

// An answer may come in several rows, and only the last one releases the waiting query. Login and
// logout waiters share m_changed, so all are woken and each tests its own condition. Erasing an id
// that has already timed out does nothing.
void TraderHost::Answered(int requestId, bool last)
{
    if (!last) return;
    {
        std::lock_guard guard(m_lock);
        m_waiting.erase(requestId);
    }
    m_changed.notify_all();
}

bool TraderHost::Ask(const std::function<int(int)>& send)
{
    int id = 0;
    {
        std::lock_guard guard(m_lock);
        id = m_nextRequest++;
        // Entered before sending, since the answer may arrive on another thread before `send`
        // returns. Entered afterwards, an id already answered would stay in the set and the wait
        // would run to its limit.
        m_waiting.insert(id);
    }
    if (const int sent = send(id); sent != 0) {
        {
            std::lock_guard guard(m_lock);
            m_waiting.erase(id);
        }
        Print("error the request was not sent (" + std::to_string(sent) + ")");
        return false;
    }
    std::unique_lock guard(m_lock);
    if (m_changed.wait_for(guard, kAnswerWait, [&] { return !m_waiting.count(id); })) return true;
    // Forgets the id so that the set does not grow with unanswered requests. A late answer is
    // still printed, and its rows are still stored.
    m_waiting.erase(id);
    guard.unlock();
    Print("error no answer to request " + std::to_string(id));
    return false;
}

void TraderHost::Order(const HostCommand& command)
{
    // May block for a whole query when the exchange is neither given nor known yet.
    const std::string exchange = command.exchange.empty() ? ExchangeOf(command.instrument) : command.exchange;
    if (exchange.empty()) {
        Print("error unknown instrument " + command.instrument);
        return;
    }
    CThostFtdcInputOrderField order {};
    CopyText(order.InvestorID, m_options.user);
    CopyText(order.UserID, m_options.user);
    CopyText(order.ExchangeID, exchange);
    CopyText(order.InstrumentID, command.instrument);
    // The command supplies only instrument, exchange, side, price and volume. The codes below are
    // the same for each order; the offset flag in particular does not depend on buy or sell.
    order.Direction = command.kind == HostCommand::Kind::Buy ? '0' : '1';
    CopyText(order.CombOffsetFlag, "0");
    CopyText(order.CombHedgeFlag, "1");
    order.VolumeTotalOriginal = command.volume;
    order.OrderPriceType = '2';
    order.LimitPrice = command.price;
    order.TimeCondition = '3';
    order.VolumeCondition = '1';
    order.MinVolume = 1;
    order.ContingentCondition = '1';
    order.ForceCloseReason = '0';
    int id = 0;
    {
        std::lock_guard guard(m_lock);
        id = m_nextRequest++;
        // Taken under the same lock as the request id, because a login callback can raise this
        // counter from another thread. A reference is used up even when sending fails.
        CopyText(order.OrderRef, std::to_string(m_nextOrderRef++));
    }
    order.RequestID = id;
    // Told before it goes: its pushes may come before the insert call returns.
    Print(std::string("order ref=") + order.OrderRef + " request=" + std::to_string(id));
    if (const int sent = m_api.ReqOrderInsert(&order, id); sent != 0)
        Print(std::string("error the order ref=") + order.OrderRef + " was not sent (" + std::to_string(sent) + ")");
}

void TraderHost::Cancel(const std::string& orderRef)
{
    // Holds a copy, so the lock can be dropped before the request goes out and a push may replace
    // the stored order meanwhile.
    std::optional<CThostFtdcOrderField> found;
    {
        std::lock_guard guard(m_lock);
        if (const auto order = m_orders.find(orderRef); order != m_orders.end()) found = order->second;
    }
    // Only orders seen in a push or listed by "orders" are known here, and the reference must
    // match the stored text exactly: "012" does not find "12".
    if (!found) {
        Print("error no order with reference " + orderRef);
        return;
    }
    const CThostFtdcOrderField& known = *found;
    CThostFtdcInputOrderActionField action {};
    CopyText(action.InvestorID, m_options.user);
    CopyText(action.UserID, m_options.user);
    action.ActionFlag = '0';
    // Front and session come from the stored order, not from the current login, because an order
    // reference is only meaningful together with the session that issued it.
    action.FrontID = known.FrontID;
    action.SessionID = known.SessionID;
    CopyText(action.OrderRef, known.OrderRef);
    CopyText(action.ExchangeID, known.ExchangeID);
    CopyText(action.OrderSysID, known.OrderSysID);
    CopyText(action.InstrumentID, known.InstrumentID);
    int id = 0;
    {
        std::lock_guard guard(m_lock);
        id = m_nextRequest++;
    }
    action.RequestID = id;
    Print("cancel ref=" + orderRef + " request=" + std::to_string(id));
    if (const int sent = m_api.ReqOrderAction(&action, id); sent != 0)
        Print("error the cancel of ref=" + orderRef + " was not sent (" + std::to_string(sent) + ")");
}

// Answers from the map when it can and otherwise asks the API once, returning an empty string when
// the exchange stays unknown.
std::string TraderHost::ExchangeOf(const std::string& instrument)
{
    {
        std::lock_guard guard(m_lock);
        if (const auto found = m_exchanges.find(instrument); found != m_exchanges.end()) return found->second;
    }
    Ask([&](int id) {
        CThostFtdcQryInstrumentField query {};
        CopyText(query.InstrumentID, instrument);
        return m_api.ReqQryInstrument(&query, id);
    });
    // The result of Ask is not needed: the map alone decides, and OnRspQryInstrument fills it
    // before it releases the wait.
    std::lock_guard guard(m_lock);
    const auto found = m_exchanges.find(instrument);
    return found == m_exchanges.end() ? std::string() : found->second;
}

// ---- callbacks -----------------------------------------------------------------------------------

void TraderHost::OnFrontConnected()
{
    Print("OnFrontConnected");
    // Runs on each connect, so a restored connection logs in again.
    SendLogin();
}

void TraderHost::OnFrontDisconnected(int reason) { Print("OnFrontDisconnected reason=" + std::to_string(reason)); }

void TraderHost::OnRspUserLogin(CThostFtdcRspUserLoginField* login, CThostFtdcRspInfoField* info, int, bool)
{
    // The login field must be present, since its MaxOrderRef is read below.
    const bool accepted = login && (!info || info->ErrorID == 0);
    std::string line = "OnRspUserLogin" + Info(info);
    if (login)
        line += std::string(" user=") + login->UserID + " day=" + login->TradingDay + " front=" +
                std::to_string(login->FrontID) + " session=" + std::to_string(login->SessionID) + " maxref=" +
                login->MaxOrderRef;
    Print(line);
    {
        std::lock_guard guard(m_lock);
        m_login = accepted ? Login::Accepted : Login::Refused;
        if (accepted) {
            // Moves the counter past the references already used, and never back: "41" with the
            // counter at 1 gives 42, while a counter at 50 stays. An empty text reads as 0 and
            // changes nothing.
            const long max = std::strtol(login->MaxOrderRef, nullptr, 10);
            if (max >= m_nextOrderRef) m_nextOrderRef = max + 1;
        }
    }
    m_changed.notify_all();
}

void TraderHost::OnRspUserLogout(CThostFtdcUserLogoutField*, CThostFtdcRspInfoField* info, int, bool)
{
    Print("OnRspUserLogout" + Info(info));
    {
        std::lock_guard guard(m_lock);
        m_loggedOut = true;
    }
    m_changed.notify_all();
}

// Calls no Answered, since orders are never entered in m_waiting; the same holds for the cancel
// answer below.
void TraderHost::OnRspOrderInsert(CThostFtdcInputOrderField* order, CThostFtdcRspInfoField* info, int, bool)
{
    std::string line = "OnRspOrderInsert";
    if (order) line += std::string(" ref=") + order->OrderRef + " instrument=" + order->InstrumentID;
    Print(line + Info(info));
}

void TraderHost::OnRspOrderAction(CThostFtdcInputOrderActionField* action, CThostFtdcRspInfoField* info, int, bool)
{
    std::string line = "OnRspOrderAction";
    if (action) line += std::string(" ref=") + action->OrderRef + " sys=" + action->OrderSysID;
    Print(line + Info(info));
}

void TraderHost::OnRspQryOrder(CThostFtdcOrderField* order, CThostFtdcRspInfoField* info, int requestId, bool last)
{
    // Stored before Answered releases the query, so after "orders" completes a cancel finds the
    // listed orders. An empty list comes as a null order, which prints "none" and still ends the
    // wait by its last flag.
    if (order) {
        std::lock_guard guard(m_lock);
        m_orders[order->OrderRef] = *order;
    }
    Print("OnRspQryOrder" + (order ? OrderText(*order) : std::string(" none")) + Info(info) + LastText(last));
    Answered(requestId, last);
}

// Trades are only printed; no later command reads them.
void TraderHost::OnRspQryTrade(CThostFtdcTradeField* trade, CThostFtdcRspInfoField* info, int requestId, bool last)
{
    Print("OnRspQryTrade" + (trade ? TradeText(*trade) : std::string(" none")) + Info(info) + LastText(last));
    Answered(requestId, last);
}

void TraderHost::OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* p, CThostFtdcRspInfoField* info,
                                          int requestId, bool last)
{
    std::string line = "OnRspQryInvestorPosition";
    if (p)
        line += std::string(" exchange=") + p->ExchangeID + " instrument=" + p->InstrumentID +
                " direction=" + std::string(1, p->PosiDirection ? p->PosiDirection : '-') +
                " position=" + std::to_string(p->Position) + " today=" + std::to_string(p->TodayPosition) +
                " margin=" + Number(p->UseMargin) + " profit=" + Number(p->PositionProfit);
    else
        line += " none";
    // Each row gives one line, and last=1 tells a reader of the output that the list is complete.
    Print(line + Info(info) + LastText(last));
    Answered(requestId, last);
}

void TraderHost::OnRspQryTradingAccount(CThostFtdcTradingAccountField* f, CThostFtdcRspInfoField* info, int requestId,
                                        bool last)
{
    std::string line = "OnRspQryTradingAccount";
    if (f)
        line += std::string(" account=") + f->AccountID + " balance=" + Number(f->Balance) +
                " available=" + Number(f->Available) + " margin=" + Number(f->CurrMargin) +
                " commission=" + Number(f->Commission) + " closeprofit=" + Number(f->CloseProfit) +
                " positionprofit=" + Number(f->PositionProfit);
    else
        line += " none";
    Print(line + Info(info) + LastText(last));
    Answered(requestId, last);
}

void TraderHost::OnRspQryInstrument(CThostFtdcInstrumentField* instrument, CThostFtdcRspInfoField* info, int requestId,
                                    bool last)
{
    // Rows with an empty id or exchange are skipped, so the map never holds an empty exchange,
    // which Order would take for an unknown instrument.
    if (instrument && instrument->InstrumentID[0] && instrument->ExchangeID[0]) {
        std::lock_guard guard(m_lock);
        m_exchanges[instrument->InstrumentID] = instrument->ExchangeID;
    }
    std::string line = "OnRspQryInstrument";
    line += instrument ? std::string(" exchange=") + instrument->ExchangeID + " instrument=" + instrument->InstrumentID
                       : std::string(" none");
    Print(line + Info(info) + LastText(last));
    Answered(requestId, last);
}

void TraderHost::OnRtnOrder(CThostFtdcOrderField* order)
{
    if (!order) return Print("OnRtnOrder none");
    {
        // Stored before the line is printed, so whoever reacts to the line with a cancel finds the
        // order. The newest push replaces the earlier state under the same reference.
        std::lock_guard guard(m_lock);
        m_orders[order->OrderRef] = *order;
    }
    Print("OnRtnOrder" + OrderText(*order));
}

// Leaves m_orders alone; the traded volume kept there changes only with order pushes and order
// queries.
void TraderHost::OnRtnTrade(CThostFtdcTradeField* trade)
{
    Print("OnRtnTrade" + (trade ? TradeText(*trade) : std::string(" none")));
}

}  // namespace Veko::TraderHost
