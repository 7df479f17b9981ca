/*
 * Owns the trade lines of one chart, builds them from the engine, broker and alarm records, draws
 * them and routes the mouse to them. RebuildLines replaces the whole set for a contract, and lines
 * are then found by id, with m_currentId naming the one being dragged or otherwise in use. A drag
 * runs from OnLButtonDown through OnMouseMove to a drop on button release or on a second press.
 * During it the cursor is clipped to the chart and the host holds the mouse capture, and
 * ReleaseCursorClip undoes both. Entry points take a lock that must nest, because they call one
 * another.
 */
#include "charts/tradelines/TradeLineMgr.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BaseUI.h"
#include "charts/tradelines/NowPriceLine.h"
#include "charts/tradelines/OderLine.h"
#include "charts/tradelines/OrderMoves.h"
#include "charts/tradelines/TradeLineMakers.h"
#include "charts/tradelines/TradeLineRelateWnd.h"
#include "platform/sync.h"
#include "platform/winuser.h"
#include "sdk/component/AlarmSvcI.h"
#include "sdk/component/EntityAccountI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/ModuleInfo.h"
#include "sdk/util/TextFormat.h"

namespace {

std::atomic<TradeLineFactory> g_tradeLineFactory { &MakeLibraryTradeLine };

// Shared by all managers and raised before use, so two drawings never carry the same number, even
// on different charts.
std::atomic<std::uint64_t> g_tradeLineDrawings { 0 };

// The manager whose dragged line holds the mouse with its host's capture (one at a time on a
// thread), and the hook that sees the host lose it to another window.
thread_local TradeLineMgr* t_capturingLines = nullptr;
// The window whose capture loss matters. It is cleared together with t_capturingLines, so the hook
// never compares against the host of a finished drag.
thread_local HWND t_capturingHost;
thread_local HHOOK t_captureLossHook;
// ReleaseCapture itself sends WM_CAPTURECHANGED; this flag keeps the hook from taking a deliberate
// release for a loss.
thread_local bool t_lettingCaptureGo = false;

LRESULT TradeLineCaptureLossProc(int code, WPARAM wParam, LPARAM lParam)
{
    // Copied first because OnCaptureLost removes the hook and clears the variable before the call
    // below passes the message on.
    const HHOOK hook = t_captureLossHook;
    if (code >= 0 && lParam && !t_lettingCaptureGo) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // The message's lParam is the window gaining the capture. When that is the host itself
        // nothing is lost, so the drag goes on.
        if (call->message == WM_CAPTURECHANGED && call->hwnd == t_capturingHost && t_capturingLines &&
            HWND(static_cast<std::uint32_t>(call->lParam)) != t_capturingHost)
            t_capturingLines->OnCaptureLost();
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

// Numbers a drawing of the lines, restoring the outer one's number after it (the value axis's
// labels draw within a chart's drawing).
class TradeLineDrawing {
public:
    // m_outer is read from the manager before the body overwrites the number; the destructor puts
    // it back, so nested drawings unwind in order.
    explicit TradeLineDrawing(TradeLineMgr& mgr) : m_mgr(mgr), m_outer(mgr.m_drawing)
    {
        mgr.m_drawing = ++g_tradeLineDrawings;
    }
    ~TradeLineDrawing() { m_mgr.m_drawing = m_outer; }
    TradeLineDrawing(const TradeLineDrawing&) = delete;
    TradeLineDrawing& operator=(const TradeLineDrawing&) = delete;

private:
    TradeLineMgr& m_mgr;
    std::uint64_t m_outer;
};

auto TradeLineEngine() { return Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">(); }
auto TradeLineContracts() { return Veko::Kernel::GetNamedService<Veko::Interface::VKTContractI, L"VKTContract">(); }
auto TradeLineAccounts()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::EntityAccountMgrI, L"EntityAccountMgr">();
}

const QuoteSettings& TradeLineSettings() { return GetUIPropertyMgr()->settings; }

// Texts of a record member: strings as they are, numbers in decimal, anything else empty.
std::wstring TradeLineText(const Json::Value& record, const wchar_t* key)
{
    if (!record.isObject()) return {};
    const Json::Value& value = record[key];
    if (value.isString() || value.isIntegral() || value.isDouble()) return value.asString();
    return {};
}

// The first element of an array member; null when there is none.
const Json::Value& TradeLineFirst(const Json::Value& record, const wchar_t* key)
{
    // Static so that a reference to it stays valid after the return.
    static const Json::Value none;
    if (!record.isObject()) return none;
    const Json::Value& list = record[key];
    if (!list.isArray() || list.size() == 0) return none;
    return list[0];
}

bool TradeLineSameText(const std::wstring& a, const std::wstring& b, bool ignoreCase)
{
    if (!ignoreCase) return a == b;
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

// Every member of a list that is an array or an object, in order.
std::vector<Json::Value> TradeLineMembers(const Json::Value& list)
{
    std::vector<Json::Value> members;
    if (list.isArray()) {
        for (Json::ArrayIndex i = 0; i < list.size(); ++i) members.push_back(list[i]);
    } else if (list.isObject()) {
        for (const std::wstring& name : list.getMemberNames()) members.push_back(list[name]);
    }
    return members;
}

// The decimal text of an integer "ConditionID", "-1" when absent.
std::wstring TradeLineConditionId(const Json::Value& record)
{
    const Json::Value& id = record[L"ConditionID"];
    // An ID that is not an integer also becomes "-1". Records without a usable ID therefore share
    // one id, and FileLine keeps the first of them.
    return id.isIntegral() ? IntToWString(id.asInt()) : std::wstring(L"-1");
}

bool TradeLineContractMatches(const Json::Value& record, const std::wstring& exchange, const std::wstring& code)
{
    // Looks at the first contract of the record and ignores later ones; both codes must match
    // exactly, case included.
    const Json::Value& first = TradeLineFirst(record, L"Contracts");
    return first.isObject() && TradeLineText(first, L"ContractCode") == code &&
           TradeLineText(first, L"ExchangeCode") == exchange;
}

bool TradeLineFromPc(const Json::Value& record)
{
    // The source is compared without regard to case, but the status must be the text 22: a number
    // 22 does not pass.
    return TradeLineSameText(TradeLineText(record, L"Source"), L"PC", true) &&
           record[L"Status"].isString() && record[L"Status"].asString() == L"22";
}

}  // namespace

void SetTradeLineFactory(TradeLineFactory factory) { g_tradeLineFactory = factory; }

CTradeLine* MakeTradeLine(TradeLineMgr* mgr, int kind)
{
    // Loaded once, so the null test and the call use the same factory even if another thread sets
    // a new one in between.
    const TradeLineFactory factory = g_tradeLineFactory.load();
    return factory ? factory(mgr, kind) : nullptr;
}

TradeLineMgr::TradeLineMgr(CTradeLineRelateWnd* relate, bool borrowed) : m_relateWnd(relate), m_relateWndBorrowed(borrowed) {}

TradeLineMgr::~TradeLineMgr()
{
    // A chart that lends itself as the relate window is being destroyed: it is not asked again.
    m_currentId.clear();
    // With the current id already empty, ClearLines returns before it frees the cursor or calls
    // the relate window, so the clip and capture have to be released here.
    ReleaseCursorClip();
    ClearLines();
    m_priceTick = 0;
    if (m_relateWnd && !m_relateWndBorrowed) delete m_relateWnd;
}

void TradeLineMgr::Lock()
{
    // The depth changes only while the lock is held: raised after locking, lowered before
    // unlocking. The same thread may lock again, as IsCarried does by calling IsDragging.
    m_lock.lock();
    ++m_lockDepth;
}

void TradeLineMgr::Unlock()
{
    --m_lockDepth;
    m_lock.unlock();
}

// Takes ownership whatever the result: on false the line has been deleted and the caller's pointer
// must not be used. The id has to be set beforehand, since it is copied as the key and a later
// SetId would leave the line under its old one.
bool TradeLineMgr::FileLine(CTradeLine* line)
{
    if (!line) return false;
    std::unique_ptr<CTradeLine> owned(line);
    const std::wstring id = line->GetId();
    // Ids are unique within a manager: a second line of one id is dropped.
    if (m_lines.count(id)) return false;
    m_lines.emplace(id, std::move(owned));
    return true;
}

// Takes no lock itself; callers hold it for as long as they use the returned pointer.
CTradeLine* TradeLineMgr::FindLine(const std::wstring& id)
{
    const auto found = m_lines.find(id);
    return found == m_lines.end() ? nullptr : found->second.get();
}

void TradeLineMgr::ClearLines()
{
    TradeLineLock lock(*this);
    m_lines.clear();
    // Without a current line there is no drag to end, so the cursor and the magnifier are left as
    // they are.
    if (m_currentId.empty()) return;
    ReleaseCursorClip();
    if (m_relateWnd) m_relateWnd->CloseMagnifier();
    m_currentId.clear();
}

bool TradeLineMgr::RebuildLines(const Veko::STKPTR& key)
{
    // A contract without a market leaves the existing lines in place and does not clear them.
    if (key.MarketID < 0) return false;
    TradeLineLock lock(*this);
    // A trade notice may come while the user carries a line: the line built again under its id
    // takes the drag over, so that the drag still ends where the button is let go. A line being
    // placed (built by no rebuild) or one under the magnifier ends its drag as before.
    std::wstring held;
    if (CTradeLine* current = GetCurrentLine(); current && current->GetState() == TradeLinePressed &&
                                                !current->IsMagnifierOpen() && current->GetKind() != TradeLineAlarmTemp &&
                                                current->GetKind() != TradeLineStopTemp)
        held = m_currentId;
    // The branch for a held line drops the objects but keeps m_currentId, the clip and the
    // capture, so the drag survives the moment in which its line does not exist.
    if (held.empty()) ClearLines();
    else m_lines.clear();
    bool result = false;
    if (TradeLineSettings().alarmLines && zrgraph::EnsureCloudAccountLogin(HWND(), false)) result = BuildAlarmLines(key);
    // The |= runs the builder whatever the earlier result was; a short-circuiting || would skip
    // the later kinds once one had succeeded.
    result |= BuildOrderAndPositionLines(key);
    if (TradeLineSettings().conditionOrderLines) result |= BuildConditionLines(key);
    if (TradeLineSettings().stopLines) result |= BuildStopLines(key);
    if (m_showNowPriceLine) FileLine(new CNowPriceLine(this));
    if (held.empty()) return result;
    CTradeLine* again = FindLine(held);
    // A moving line takes no drag; a line whose record went takes none either.
    if (auto* order = dynamic_cast<COderLine*>(again); order && order->IsMoving()) again = nullptr;
    // The drag ends without a drop. m_carried is cleared as well, so that letting the button go
    // later is not read as the end of this carry.
    if (!again) {
        m_carried = false;
        ReleaseCursorClip();
        if (m_relateWnd) m_relateWnd->CloseMagnifier();
        m_currentId.clear();
        return result;
    }
    // The new object starts without the old one's state. The id, the pick point and m_carried live
    // in the manager, so marking the line pressed is enough to continue.
    again->SetState(TradeLinePressed);
    return result;
}

bool TradeLineMgr::BuildOrderAndPositionLines(const Veko::STKPTR& key)
{
    const auto engine = TradeLineEngine();
    if (!engine) return false;
    const Json::Value account = engine->GetActiveAccount();
    if (account.isNull()) return false;
    Json::Value params(Json::objectValue);
    params[L"STKPTR"] = key.ToJson();
    Json::Value info;
    engine->QueryRate(info, account, L"ContractInfo", params);
    if (info.isNull()) return false;
    m_contractInfo = info;
    const Json::Value& tick = info.isObject() ? info[L"245"] : Json::Value::null;
    // A tick that is missing or not given as text counts as 1. One parsed as less than 1e-8 is
    // replaced later by GetPriceTick, which works from the decimals.
    m_priceTick = WStringToDouble(tick.isString() ? tick.asString() : std::wstring(L"1.0"));
    const int accountType = engine->GetAccountType(account);

    bool gotPositions = false;
    Json::Value positions;
    if (TradeLineSettings().showPositionLines) {
        Json::Value reply;
        engine->QueryRate(reply, account, L"Position", params);
        // Anything but an array counts as no answer, while an empty array is a valid answer with
        // no positions.
        if (reply.isArray()) {
            positions = reply;
            gotPositions = true;
        }
    }
    bool gotOrders = false;
    Json::Value orders;
    if (TradeLineSettings().showOrderLines) {
        Json::Value filter(Json::objectValue);
        // A record without the two keys filters by empty texts, never by null (which matches all).
        filter[L"63"] = TradeLineText(info, L"63");
        filter[L"54"] = TradeLineText(info, L"54");
        // Added after the position query, which shares these parameters, so the restriction
        // reaches the order query alone.
        params[L"CanBeCancelled"] = true;
        Json::Value reply;
        engine->QueryOrders(reply, account, filter, params);
        if (reply.isArray()) {
            orders = reply;
            gotOrders = true;
        }
    }
    bool result = false;
    if (gotOrders) {
        m_orders = orders;
        // True even when the list is empty: the result tells that the records were obtained, not
        // that lines were made.
        result = true;
        for (Json::ArrayIndex i = 0; i < orders.size(); ++i) {
            if (!orders[i].isObject()) continue;
            CTradeLine* line = MakeTradeLine(this, TradeLineOrder);
            if (!line) continue;
            line->SetKind(TradeLineOrder);
            line->SetAccountType(accountType);
            line->SetData(orders[i]);
            FileLine(line);
        }
        // Has to follow the loop, because it looks up the order lines just filed and marks those
        // whose price is being changed.
        ShowMovesOnTheirWay(orders, info, accountType);
    } else {
        m_orders = Json::Value(Json::arrayValue);
    }
    if (gotPositions) {
        m_positions = positions;
        result = true;
        for (Json::ArrayIndex i = 0; i < positions.size(); ++i) {
            if (!positions[i].isObject()) continue;
            CTradeLine* line = MakeTradeLine(this, TradeLinePosition);
            if (!line) continue;
            line->SetKind(TradeLinePosition);
            line->SetData(positions[i]);
            FileLine(line);
        }
    }
    return result;
}

bool TradeLineMgr::BuildConditionLines(const Veko::STKPTR& key) { return BuildBoundLines(key, &TradeLineMgr::AddConditionLines); }

bool TradeLineMgr::BuildStopLines(const Veko::STKPTR& key) { return BuildBoundLines(key, &TradeLineMgr::AddStopLines); }

// Common gate for condition and stop lines: neither is built without an engine or without the
// trade account bound to the cloud account. The member pointer picks which kind is added.
bool TradeLineMgr::BuildBoundLines(const Veko::STKPTR& key, bool (TradeLineMgr::*add)(const Json::Value&, const Veko::STKPTR&))
{
    const auto engine = TradeLineEngine();
    if (!engine) return false;
    const Json::Value account = engine->GetActiveAccount();
    if (!zrgraph::EnsureTradeAndCloudBinding(HWND(), account, false)) return false;
    return (this->*add)(account, key);
}

bool TradeLineMgr::ContractTexts(const Json::Value& account, const Veko::STKPTR& key, std::wstring& exchange,
                                 std::wstring& code)
{
    const auto contracts = TradeLineContracts();
    if (!contracts) return false;
    Json::Value contract;
    contracts->GetContractInfo(contract, account, key.ToJson());
    if (contract.isNull()) return false;
    exchange = TradeLineText(contract, L"54");
    code = TradeLineText(contract, L"63");
    return true;
}

bool TradeLineMgr::AddConditionLines(const Json::Value& account, const Veko::STKPTR& key)
{
    if (account.isNull()) return false;
    std::wstring exchange, code;
    const bool haveContract = ContractTexts(account, key, exchange, code);
    const auto accounts = TradeLineAccounts();
    // An account that is not an object is looked up with a null id and not indexed by name.
    const auto broker = accounts ? accounts->GetEntityAccount(account.isObject() ? account[L"EAccountID"] : Json::Value())
                                 : Veko::Utility::Handle<Veko::Interface::EntityAccountI>();
    if (!broker || !haveContract) return false;
    Json::Value filter(Json::objectValue);
    filter[L"Status"] = L"22";
    filter[L"Type"] = L"1";
    // Indexing by name creates the missing levels, and the reference points into filter, so the
    // two assignments below complete the filter itself.
    Json::Value& contract = filter[L"OrderAction"][L"SmartOrder"][L"Order"][L"Contract"];
    contract[L"ExchangeCode"] = exchange;
    contract[L"ContractCode"] = code;
    bool made = false;
    for (const Json::Value& member : TradeLineMembers(broker->GetConditionOrders(filter, false, false))) {
        // The reply is checked again here, member by member, so a record that slips past the
        // filter still makes no line.
        if (!member.isObject() || !TradeLineFromPc(member)) continue;
        const Json::Value& choice = member[L"ConditionChoiced"];
        // Conditions of any other choice get no line, nor do records in which the choice is not an
        // integer.
        if (!choice.isIntegral() || (choice.asInt() != 1 && choice.asInt() != 6)) continue;
        if (member.isMember(L"CustomFlag")) {
            const int flag = WStringToInt(TradeLineText(member, L"CustomFlag"));
            if (flag == 103 || flag == 203) continue;
        }
        if (!TradeLineContractMatches(member, exchange, code)) continue;
        const Json::Value& conditions = member[L"ConditionList"];
        if (!conditions.isArray()) continue;
        bool priced = false;
        for (Json::ArrayIndex i = 0; i < conditions.size() && !priced; ++i) {
            const Json::Value& price = conditions[i].isObject() ? conditions[i][L"Price"] : Json::Value::null;
            // One condition whose Price has a non-empty Operator is enough, and the loop stops
            // there; a record with none has no price to draw a line at.
            priced = price.isObject() && !TradeLineText(price, L"Operator").empty();
        }
        if (!priced) continue;
        CTradeLine* line = MakeTradeLine(this, TradeLineCondition);
        if (!line) continue;
        line->SetKind(TradeLineCondition);
        line->SetData(member);
        // FileLine answers false for an id already filed, so a duplicate record neither adds a
        // line nor counts as made.
        made |= FileLine(line);
    }
    return made;
}

bool TradeLineMgr::AddStopLines(const Json::Value& account, const Veko::STKPTR& key)
{
    if (account.isNull()) return false;
    const auto accounts = TradeLineAccounts();
    const Json::Value id = account.isObject() ? account[L"EAccountID"] : Json::Value();
    const auto broker = accounts ? accounts->GetEntityAccount(id) : Veko::Utility::Handle<Veko::Interface::EntityAccountI>();
    if (!broker) return false;
    std::wstring exchange, code;
    ContractTexts(account, key, exchange, code);
    Json::Value filter(Json::objectValue);
    filter[L"Type"] = L"2";
    Json::Value contract(Json::objectValue);
    contract[L"ContractCode"] = code;
    contract[L"ExchangeCode"] = exchange;
    filter[L"Contracts"].append(contract);
    const std::wstring accountNo = TradeLineText(id, L"249");
    bool made = false;
    for (const Json::Value& member : TradeLineMembers(broker->GetConditionOrders(filter, false, false))) {
        if (!member.isObject() || !TradeLineFromPc(member) || !TradeLineContractMatches(member, exchange, code)) continue;
        const Json::Value& order = member[L"OrderAction"][L"SmartOrder"][L"Order"];
        // Stop records of another account on the same contract are passed over. The number is
        // compared as text, so a numeric and a text form of it can match.
        if (TradeLineText(order[L"EAccountId"], L"249") != accountNo) continue;
        CTradeLine* line = MakeTradeLine(this, TradeLineStop);
        if (!line) continue;
        line->SetId(TradeLineConditionId(member));
        line->SetData(member);
        made |= FileLine(line);
    }
    return made;
}

bool TradeLineMgr::BuildAlarmLines(const Veko::STKPTR& key)
{
    const auto alarms = Veko::Kernel::GetNamedService<Veko::Interface::AlarmSvcI, L"AlarmSvc">();
    if (!alarms) return false;
    bool made = false;
    for (const Json::Value& member : TradeLineMembers(alarms->GetConditionOrders(Json::Value(), false))) {
        if (!member.isObject() || !TradeLineFromPc(member)) continue;
        Veko::STKPTR stock;
        if (member[L"Stock"].isObject()) stock.FromJson(member[L"Stock"]);
        // The instrument code is compared without regard to case here, unlike the exact match for
        // condition and stop orders.
        if (stock.MarketID != key.MarketID || !TradeLineSameText(stock.VKCode, key.VKCode, true)) continue;
        const Json::Value& conditions = member[L"ConditionList"];
        if (!conditions.isArray()) continue;
        bool enabled = false;
        for (Json::ArrayIndex i = 0; i < conditions.size() && !enabled; ++i) {
            for (const wchar_t* limit : { L"PriceUpLimit", L"PriceDownLimit" }) {
                const Json::Value& side = conditions[i].isObject() ? conditions[i][limit] : Json::Value::null;
                // One enabled side in any condition keeps the alarm: an upper limit switched off
                // and a lower one switched on still gives a line. Enabled must be a real boolean,
                // so a 1 or a text does not count.
                if (side.isObject() && side[L"Enabled"].isBool() && side[L"Enabled"].asBool()) enabled = true;
            }
        }
        if (!enabled) continue;
        CTradeLine* line = MakeTradeLine(this, TradeLineAlarm);
        if (!line) continue;
        line->SetData(member);
        line->SetId(TradeLineConditionId(member));
        made |= FileLine(line);
    }
    return made;
}

void TradeLineMgr::ShowMovesOnTheirWay(const Json::Value& orders, const Json::Value& info, int accountType)
{
    const auto moves = OrderMoves::Instance().Settle(orders, TradeLineText(info, L"54"), TradeLineText(info, L"63"),
                                                     GetPriceTick());
    for (const OrderMoves::Move& move : moves) {
        // The old order withdrawn and its replacement not listed yet: the move alone is drawn,
        // under the old order's number, which is free now.
        CTradeLine* line = FindLine(move.orderId);
        // A move whose order has no line and is not withdrawn is skipped, as there is nothing to
        // mark.
        if (!line && move.withdrawn) {
            line = MakeTradeLine(this, TradeLineOrder);
            if (!line) continue;
            line->SetKind(TradeLineOrder);
            line->SetAccountType(accountType);
            line->SetData(move.moved);
            if (!FileLine(line)) continue;
            // Looked up again by the order's number because ownership has passed to the map; null
            // simply means that nothing is marked below.
            line = FindLine(move.orderId);
        }
        if (auto* order = dynamic_cast<COderLine*>(line)) order->SetMoving(move.price);
    }
}

void TradeLineMgr::LayoutLabelRows(int decimals, const RECT& mainRect, double high, double low)
{
    m_orderRows.clear();
    m_orderRowVolumes.clear();
    m_stopRows.clear();
    m_stopRowVolumes.clear();
    TradeLineLock lock(*this);
    const bool inverted = m_relateWnd && m_relateWnd->IsInvertedAxis();
    for (auto& [id, line] : m_lines) {
        if (line->GetKind() == TradeLineOrder) {
            auto* order = dynamic_cast<TradeLineOrderRows*>(line.get());
            if (!order) continue;
            // PriceToY takes low before high, the reverse of this method's own order; both are
            // doubles, so a swap would compile unnoticed.
            const int y = line->PriceToY(inverted, order->GetOrderPrice(), low, high, decimals, mainRect, m_topOffset);
            m_orderRows[y].push_back(id);
            // Orders falling on the same pixel row share an entry: volumes 2 and 3 both at row 120
            // give two ids and a total of 5. Grouping is by row, so slightly different prices can
            // merge when the scale is coarse.
            m_orderRowVolumes[y] += order->GetOrderVolume();
        } else if (line->GetKind() == TradeLineStop) {
            auto* stop = dynamic_cast<TradeLineStopRows*>(line.get());
            if (!stop) continue;
            // One stop line can add several entries, one per active side, listed under the side's
            // id and not the line's.
            for (const TradeLineStopRows::Side& side : stop->ActiveSides()) {
                const int y = line->PriceToY(inverted, side.price, low, high, decimals, mainRect, m_topOffset);
                m_stopRows[y].push_back(side.id);
                m_stopRowVolumes[y] += side.volume;
            }
        }
    }
}

void TradeLineMgr::DrawLines(HDC dc, POINT mouse, int decimals, const RECT& mainRect, double high, double low,
                             bool layout)
{
    TradeLineLock lock(*this);
    const TradeLineDrawing drawing(*this);
    // Read before the layout, which uses it to place the rows.
    if (m_relateWnd) m_topOffset = m_relateWnd->GetTopOffset();
    if (layout) LayoutLabelRows(decimals, mainRect, high, low);
    // Drawn ahead of the others so that m_nowPriceTag is already known while they draw, and
    // skipped in the loop below so it is not drawn twice.
    CTradeLine* now = DrawNowPriceLineFirst(dc, mouse, decimals, mainRect, high, low);
    for (auto& entry : m_lines)
        if (entry.second.get() != now) entry.second->Draw(dc, mouse, high, low, decimals, mainRect);
}

CTradeLine* TradeLineMgr::DrawNowPriceLineFirst(HDC dc, POINT mouse, int decimals, const RECT& mainRect, double high,
                                               double low)
{
    // Emptied first, so a tag from an earlier drawing does not linger when the line is absent or
    // drew fewer than two boxes.
    m_nowPriceTag = RECT {};
    for (auto& entry : m_lines) {
        auto* now = dynamic_cast<CNowPriceLine*>(entry.second.get());
        if (!now) continue;
        now->Draw(dc, mouse, high, low, decimals, mainRect);
        // Its tag's box, when it drew one into the strip.
        if (now->DrawnBoxes().size() >= 2) m_nowPriceTag = now->DrawnBoxes()[1];
        return now;
    }
    return nullptr;
}

void TradeLineMgr::DrawRelatedLines(HDC dc, POINT mouse, int decimals, const RECT& mainRect, const RECT& range,
                                    double high, double low)
{
    TradeLineLock lock(*this);
    const TradeLineDrawing drawing(*this);
    if (m_relateWnd) m_topOffset = m_relateWnd->GetTopOffset();
    m_nowPriceTag = RECT {};
    // Draws just the lines whose close box overlaps the strip vertically, and leaves the label
    // rows of the last layout untouched.
    for (auto& entry : m_lines)
        if (entry.second->IsInRange(range)) entry.second->Draw(dc, mouse, high, low, decimals, mainRect);
}

void TradeLineMgr::DrawPriceLabels(HDC dc, const RECT& mainRect, int decimals, double low, double high)
{
    // The value axis clips the device context to its label: the lines' tags in it are drawn again.
    POINT mouse {};
    GetCursorPos(&mouse);
    // Passes high before low, the reverse of this method's parameters. Layout is off, so the rows
    // grouped by the chart's own drawing are reused.
    DrawLines(dc, mouse, decimals, mainRect, high, low, false);
}

CTradeLine* TradeLineMgr::GetHotLine()
{
    TradeLineLock lock(*this);
    for (auto& entry : m_lines)
        if (entry.second->IsMouseOver()) return entry.second.get();
    return nullptr;
}

CTradeLine* TradeLineMgr::GetCurrentLine()
{
    TradeLineLock lock(*this);
    return m_currentId.empty() ? nullptr : FindLine(m_currentId);
}

bool TradeLineMgr::TradeLocked()
{
    const auto engine = TradeLineEngine();
    // Without an engine the screen counts as unlocked.
    return engine && engine->GetProperty(L"Lock") == 1;
}

int TradeLineMgr::OnLButtonDown(UINT flags, POINT point)
{
    TradeLineLock lock(*this);
    // While a line is current it alone gets the press. A result of 1 means the line was being
    // carried and is dropped now; the reset follows whatever the result.
    if (CTradeLine* current = GetCurrentLine()) {
        const int r = current->OnLButtonDown(flags, point);
        if (r == 1) DropCurrentLine(*current);
        ResetCurrentLine();
        return r;
    }
    const bool locked = TradeLocked();
    for (auto& entry : m_lines) {
        CTradeLine* line = entry.second.get();
        // A locked trade screen leaves only the alarm lines active.
        if (locked && line->GetKind() != TradeLineAlarm) continue;
        const int r = line->OnLButtonDown(flags, point);
        if (r == 0) continue;
        if (r == 2) {
            // Kept as the origin from which OnMouseMove measures whether the press has turned into
            // a carry.
            m_pickedAt = point;
            m_carried = false;
            ClipCursorToMainRect();
            HoldCapture();
            return 2;
        }
        // A delete may have taken the line out of m_lines, so the loop is left at once and the
        // line is not touched again.
        ResetCurrentLine();
        return r;
    }
    return 0;
}

void TradeLineMgr::DropCurrentLine(CTradeLine& current)
{
    // The drop may ask a question: its box takes the mouse, which is no loss of this drag.
    LetCaptureGo();
    std::wstring text;
    // The drop price is the chart's cursor price text, not a conversion of the mouse point, so the
    // line lands on the price the chart reports.
    if (m_relateWnd) m_relateWnd->GetCursorPriceText(text);
    current.OnDropAtPrice(WStringToDouble(text));
    // The drop may have removed the line.
    if (CTradeLine* still = GetCurrentLine()) still->SetState(TradeLineIdle);
}

int TradeLineMgr::OnLButtonUp(UINT flags, POINT point)
{
    TradeLineLock lock(*this);
    if (CTradeLine* current = GetCurrentLine()) {
        // Two ways to drag meet here. Press, move and release drops on the release; a click that
        // did not move leaves the line pressed, and it follows the mouse until the next press
        // drops it.
        if (current->GetState() == TradeLinePressed && m_carried) {
            // Cleared before the drop, which may show a box and let messages through: a second
            // button release arriving then is not taken for another drop.
            m_carried = false;
            DropCurrentLine(*current);
            ReleaseCursorClip();
            ResetCurrentLine();
            return 1;
        }
        if (const int r = current->OnLButtonUp(flags, point)) return r;
    }
    for (auto& entry : m_lines)
        if (const int r = entry.second->OnLButtonUp(flags, point)) return r;
    return 0;
}

int TradeLineMgr::OnMouseMove(UINT flags, int& kind, POINT point)
{
    TradeLineLock lock(*this);
    if (CTradeLine* current = GetCurrentLine()) {
        // A pixel or two of jitter under a click do not make a carry; three do, since on a day
        // K-line a tick is hardly more than a pixel and a move of three ticks is meant.
        constexpr int kCarrySlop = 2;
        // From a pick at (100, 50), moving to (102, 52) is still a click and (103, 50) is a carry.
        // Once set, the flag stays even if the pointer comes back to where it began.
        if (current->GetState() == TradeLinePressed && (flags & MK_LBUTTON) &&
            (std::abs(point.x - m_pickedAt.x) > kCarrySlop || std::abs(point.y - m_pickedAt.y) > kCarrySlop))
            m_carried = true;
        return current->OnMouseMove(flags, point, kind);
    }
    for (auto& entry : m_lines)
        if (const int r = entry.second->OnMouseMove(flags, point, kind)) return r;
    return 0;
}

std::wstring TradeLineMgr::TypeCodeOfKind(int kind)
{
    switch (kind) {
    case TradeLineAlarm: return L"3";
    case TradeLineOrder: return L"4";
    case TradeLineCondition: return L"1";
    case TradeLineStop: return L"2";
    default: return {};
    }
}

int TradeLineMgr::HitTestForMenu(POINT point, Json::Value& out)
{
    TradeLineLock lock(*this);
    CTradeLine* hit = nullptr;
    int r = 0;
    // The current line is asked first, so it wins where labels overlap. A hit is not a pure test:
    // HitForMenu marks the line as having its menu open and makes it current.
    if (CTradeLine* current = GetCurrentLine()) {
        r = current->HitForMenu(0, point);
        if (r) hit = current;
    }
    for (auto it = m_lines.begin(); !hit && it != m_lines.end(); ++it) {
        r = it->second->HitForMenu(0, point);
        if (r) hit = it->second.get();
    }
    // On a miss the caller's value is left untouched.
    if (!hit) return 0;
    if (!out.isObject()) out = Json::Value(Json::objectValue);
    out[L"ID"] = hit->GetId();
    out[L"Data"] = hit->GetData();
    out[L"Type"] = TypeCodeOfKind(hit->GetKind());
    out[L"ConditionID"] = hit->GetId();
    out[L"ActiveStock"] = GetStockKey().ToJson();
    return r;
}

void TradeLineMgr::DeleteLine(const std::wstring& id)
{
    TradeLineLock lock(*this);
    // An empty id stands for the current line. OnDelete may remove the line, so its pointer is not
    // used afterwards.
    if (CTradeLine* line = FindLine(id.empty() ? m_currentId : id)) line->OnDelete();
}

void TradeLineMgr::ResetCurrentLine()
{
    TradeLineLock lock(*this);
    if (CTradeLine* current = GetCurrentLine()) {
        // Must precede SetState, after which the line may no longer exist. The current id is
        // cleared last because GetCurrentLine finds the line through it.
        current->SetMagnifierOpen(false);
        // A line being placed removes itself here: nothing touches it afterwards.
        current->SetState(TradeLineIdle);
    }
    m_currentId.clear();
    ReleaseCursorClip();
}

int TradeLineMgr::GetCurrentLineState()
{
    TradeLineLock lock(*this);
    CTradeLine* current = GetCurrentLine();
    return current ? current->GetState() : TradeLineIdle;
}

bool TradeLineMgr::IsDragging()
{
    TradeLineLock lock(*this);
    CTradeLine* current = GetCurrentLine();
    return current && current->GetState() == TradeLinePressed;
}

bool TradeLineMgr::IsCarried()
{
    TradeLineLock lock(*this);
    // The flag alone is not enough: it counts only while the current line is still pressed.
    return m_carried && IsDragging();
}

bool TradeLineMgr::HasLines()
{
    TradeLineLock lock(*this);
    return !m_lines.empty();
}

bool TradeLineMgr::OfferClick(POINT point)
{
    TradeLineLock lock(*this);
    for (auto& entry : m_lines)
        if (entry.second->OnLabelClick(point)) return true;
    return false;
}

bool TradeLineMgr::LineBoxes(HDC dc, POINT mouse, int decimals, const RECT& mainRect, double low, double high,
                             std::vector<RECT>& boxes)
{
    TradeLineLock lock(*this);
    boxes.clear();
    // The boxes are reported only when nothing but now-price lines is present; any other kind
    // gives false with an empty list. No lines at all gives true, also with an empty list.
    for (auto& entry : m_lines)
        if (entry.second->GetKind() != TradeLineNowPrice) return false;
    // Drawn under an empty clip: the lines work out where they go and leave the picture.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, 0, 0);
    DrawLines(dc, mouse, decimals, mainRect, high, low, true);
    // Brings back the caller's clip, which would otherwise stay empty and hide whatever is drawn
    // next.
    RestoreDC(dc, saved);
    for (auto& entry : m_lines)
        if (const auto* line = dynamic_cast<const CNowPriceLine*>(entry.second.get()))
            boxes.insert(boxes.end(), line->DrawnBoxes().begin(), line->DrawnBoxes().end());
    return true;
}

CTradeLine* TradeLineMgr::GetNowPriceLine()
{
    TradeLineLock lock(*this);
    for (auto& entry : m_lines)
        if (entry.second->GetKind() == TradeLineNowPrice) return entry.second.get();
    return nullptr;
}

std::wstring TradeLineMgr::AddTempAlarmLine()
{
    TradeLineLock lock(*this);
    CTradeLine* line = MakeTradeLine(this, TradeLineAlarmTemp);
    if (!line) return {};
    line->SetKind(TradeLineAlarmTemp);
    // The line is born pressed, so it follows the mouse without a pick-up and the next press
    // counts as its drop.
    line->SetState(TradeLinePressed);
    line->SetId(CreateGuidString());
    // Copied before filing, since FileLine deletes the line when it refuses it.
    const std::wstring id = line->GetId();
    if (!FileLine(line)) return {};
    m_currentId = id;
    ClipCursorToMainRect();
    return id;
}

void TradeLineMgr::AddLine(CTradeLine* line)
{
    TradeLineLock lock(*this);
    FileLine(line);
}

void TradeLineMgr::RemoveLine(CTradeLine* line)
{
    if (!line) return;
    TradeLineLock lock(*this);
    const auto found = m_lines.find(line->GetId());
    // Compares the pointer as well as the id, so a line that was never filed cannot remove another
    // one holding the same id. Erasing destroys the line: the caller must not use it afterwards.
    if (found == m_lines.end() || found->second.get() != line) return;
    m_lines.erase(found);
}

double TradeLineMgr::GetCursorPrice()
{
    std::wstring text;
    if (m_relateWnd) m_relateWnd->GetCursorPriceText(text);
    return WStringToDouble(text);
}

std::shared_ptr<Veko::BaseItemData> TradeLineMgr::GetStockInfo()
{
    return m_relateWnd ? m_relateWnd->GetStockInfo() : nullptr;
}

Veko::STKPTR TradeLineMgr::GetStockKey() { return m_relateWnd ? m_relateWnd->GetStockKey() : Veko::STKPTR(); }

double TradeLineMgr::GetPriceTick()
{
    if (m_priceTick >= 1e-8) return m_priceTick;
    const auto info = GetStockInfo();
    const int decimals = info ? info->Deci : 0;
    // Two decimals give 0.01, none gives 1 and -1 gives 10. Without stock information the decimals
    // count as 0. The result is kept and reused by later calls.
    m_priceTick = decimals >= 0 ? std::pow(0.1, decimals) : std::pow(10.0, -decimals);
    return m_priceTick;
}

void TradeLineMgr::ReloadSettings() { m_labelMeasure = 0; }

void TradeLineMgr::ResetSettingsFlag()
{
    m_labelMeasure = 0;
    if (m_relateWnd) m_relateWnd->OnLineMgrReset(0);
}

void TradeLineMgr::ClipCursorToMainRect()
{
    if (!m_relateWnd) return;
    RECT rect {};
    m_relateWnd->GetMainRect(&rect);
    // ClipCursor expects screen coordinates, so the rectangle goes from graph to host window and
    // from there to the screen.
    if (CBaseUI* graph = m_relateWnd->GetGraph()) graph->RectToHost(&rect);
    if (HWND window = m_relateWnd->GetHwnd()) MapWindowPoints(window, HWND(), reinterpret_cast<POINT*>(&rect), 2);
    ClipCursor(&rect);
    // Records that the clip is this manager's own, which ReleaseCursorClip checks before lifting
    // it.
    m_cursorClip = true;
}

void TradeLineMgr::HoldCapture()
{
    const HWND host = m_relateWnd ? m_relateWnd->GetHwnd() : HWND();
    if (!host || !IsWindow(host)) return;
    // The thread has one capture, so a drag still held by another manager is ended first, without
    // a drop; its cleanup also clears the shared variables set next.
    if (t_capturingLines && t_capturingLines != this) t_capturingLines->OnCaptureLost();
    t_capturingLines = this;
    t_capturingHost = host;
    // Installed for this thread alone and before SetCapture, so it is already watching when the
    // host takes the mouse.
    if (!t_captureLossHook)
        t_captureLossHook = SetWindowsHookExW(WH_CALLWNDPROC, &TradeLineCaptureLossProc, HINSTANCE(), GetCurrentThreadId());
    SetCapture(host);
}

void TradeLineMgr::LetCaptureGo()
{
    // A manager that does not hold the capture must not end the drag of the one that does.
    if (t_capturingLines != this) return;
    const HWND host = t_capturingHost;
    t_capturingLines = nullptr;
    t_capturingHost = HWND();
    if (t_captureLossHook) UnhookWindowsHookEx(t_captureLossHook);
    t_captureLossHook = HHOOK();
    t_lettingCaptureGo = true;
    // If another window has taken the capture meanwhile, it keeps it.
    if (host && GetCapture() == host) ReleaseCapture();
    t_lettingCaptureGo = false;
}

void TradeLineMgr::OnCaptureLost()
{
    TradeLineLock lock(*this);
    LetCaptureGo();
    // Nothing is dropped: the line goes back to idle where the broker has its order.
    m_carried = false;
    // Puts the line back to idle and frees the cursor without going through DropCurrentLine, so no
    // new price is sent.
    ResetCurrentLine();
    if (m_relateWnd)
        if (const HWND host = m_relateWnd->GetHwnd(); host && IsWindow(host)) InvalidateRect(host, nullptr, FALSE);
}

void TradeLineMgr::ReleaseCursorClip()
{
    // Comes before the flag test, so the capture is released even when no clip was set.
    LetCaptureGo();
    // A clip this manager did not set is left in force.
    if (!m_cursorClip) return;
    ClipCursor(nullptr);
    m_cursorClip = false;
}
