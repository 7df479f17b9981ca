/*
 * Hosts a K-line chart as a content window and turns outside requests into work for that chart.
 * The constructor sets the chart up from text parameters and registers for message-centre notices.
 * After that, text commands (DoCommand), JSON functions (Do) and notices (OnVekoNotify, OnHPMsg)
 * end as direct calls on the chart or as numbered messages to it. Larger arguments, such as a
 * cycle or an index name, travel through the persistent or transient data unit, which is written
 * before the message is posted. The window owns the chart by raw pointer, and PreDestroy deletes
 * it and nulls m_chart, so methods must allow for a chart that is gone.
 */
#include "charts/kline/KLineContentWindow.h"

#include <set>

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/kline/KLineDataLoading.h"
#include "charts/kline/KLineMessages.h"
#include "charts/kline/KLineQuoteSubscriber.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "platform/winuser.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/LineKitSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/StrategyMgrSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/ContainerI.h"
#include "sdk/kernel/MsgCenterI.h"

namespace {

// A missing key and an empty value give the same result, so callers that care about mere presence,
// as for "Simple" and "Cycle", ask params.count instead.
std::wstring KLineCWParam(const Veko::Interface::ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

// A handle that names no window gets no DC: GetDC of nothing would be the screen's.
void KLineCWTakeHost(ElementHost& host, HWND window)
{
    // The old DC goes back while the host still holds the window it came from; Win32 wants the two
    // together, so the handle may change only afterwards.
    host.ReleaseDC();
    host.hwnd = window;
    host.dc = HDC();
    if (window && IsWindow(window)) host.dc = GetDC(window);
}

// An integer member given as a number or a numeric text; `fallback` otherwise.
int KLineCWInt(const Json::Value& input, const wchar_t* key, int fallback)
{
    // Text goes through _wtoi: "12" gives 12, "12abc" gives 12 and "abc" gives 0. The fallback
    // therefore covers a missing member, empty text and other types, but not text without digits.
    const Json::Value& value = input[key];
    if (value.isInt()) return value.asInt();
    // A real is cut towards zero, as long as it lies in the integer's range.
    if (value.isDouble() && value.asDouble() >= -2147483648.0 && value.asDouble() <= 2147483647.0) return value.asInt();
    if (value.isString() && !value.asString().empty()) return _wtoi(value.asString().c_str());
    return fallback;
}

// Unlike KLineCWAsText, converts nothing: an Interval of "5" reads as "5", while the number 5
// reads as empty text, just like a missing member.
std::wstring KLineCWText(const Json::Value& input, const wchar_t* key)
{
    const Json::Value& value = input[key];
    return value.isString() ? value.asString() : std::wstring();
}

// A member as text: numbers and booleans converted, empty when missing.
std::wstring KLineCWAsText(const Json::Value& input, const wchar_t* key)
{
    const Json::Value& value = input[key];
    if (value.isString()) return value.asString();
    if (value.isBool()) return value.asBool() ? L"true" : L"false";
    // Integers are tried before reals so that 42 becomes "42"; through the real branch it would be
    // "42.000000", as 1.5 becomes "1.500000".
    if (value.isInt64()) return std::to_wstring(value.asInt64());
    if (value.isDouble()) return std::to_wstring(value.asDouble());
    return {};
}

// Writes into a data unit under its lock; nothing without the unit.
template <typename Write>
void KLineCWWriteUnit(const Veko::Utility::Handle<Veko::Utility::JsonDataUnit>& unit, Write write)
{
    if (!unit) return;
    Json::Value* data = unit->Lock();
    if (data) {
        // Members can be set by name only on an object, so any other content is replaced by an
        // empty object and is lost.
        if (!data->isObject()) *data = Json::Value(Json::objectValue);
        write(*data);
    }
    // Runs even when Lock gave no data, so every Lock has its Unlock.
    unit->Unlock();
}

// The normal-centre notices the window takes, in the order they are registered.
const std::uint32_t KLineCWNotices[] = { Veko::Interface::MsgGuiStrategyHandled, Veko::Interface::MsgStrategyStarted,
                                         Veko::Interface::MsgStrategyStopped, 10000874,
                                         Veko::Interface::MsgDrawingPanel, 58007160,
                                         10000880, 10000855, 58007159, 10000304, 10000303, 10000311,
                                         10000863, 10000875, 58007053, 58007026, 10000869 };

}  // namespace

// The order matters: the host record exists before the chart that is built on it, and the chart is
// fully configured before the first notice id is registered.
CWKLineSingle::CWKLineSingle(const Veko::Interface::ContentWindowParams& params, const std::wstring& type)
{
    SetPersistentDataID(KLineCWParam(params, L"PersistentDataID"));
    SetTransientDataID(KLineCWParam(params, L"TransientDataID"));
    SetType(type);
    m_pageHwndText = KLineCWParam(params, L"PageHwnd");
    // Empty or non-numeric text parses to 0, and 0 or a negative value becomes a null handle. The
    // window then starts without a DC until SetParent supplies a host.
    const long long value = _wtoi64(m_pageHwndText.c_str());
    const HWND page = value > 0 ? HWND(static_cast<std::uintptr_t>(value)) : HWND();
    m_hostRecord = std::make_unique<ElementHost>();
    KLineCWTakeHost(*m_hostRecord, page);

    m_chart = new CKLineWindowSingleGraph(m_hostRecord.get());
    m_chart->m_contentWindow = Veko::Utility::Handle<Veko::Interface::ContentWindowI>(this);
    if (KLineCWParam(params, L"DBOP") == L"DBOP_ESC") m_chart->m_dblClickOp = 1;
    if (KLineCWParam(params, L"ShowQList") == L"false") m_chart->m_showQuoteList = false;
    // Presence alone switches this on; even Simple="false" gives the reduced chart.
    if (params.count(L"Simple")) {
        m_chart->m_simple = true;
        m_chart->m_showQuoteList = false;
        m_chart->m_showZoomButtons = false;
        m_chart->m_enableNextStock = false;
        m_chart->m_showSubGraphButtons = false;
        m_chart->m_functionBarType = 3;
        m_chart->m_viewCount = 2;
        m_chart->InitPaneRatios();
    }
    const std::wstring wndType = KLineCWParam(params, L"WndType");
    // Comes after the DBOP and Simple settings and so overrides them: with DBOP_ESC and MultiStock
    // together, m_dblClickOp ends as 2, not 1.
    if (wndType == L"MultiCycle" || wndType == L"MultiStock") {
        m_chart->m_wndType = wndType == L"MultiCycle" ? 1 : 2;
        m_chart->m_mainRightPad = 60;
        m_chart->m_functionBarType = 3;
        m_chart->m_dblClickOp = 2;
        m_chart->m_multiMember = true;
        m_chart->m_showQuoteList = false;
    }
    // Seeds the stored cycle from the creation parameters. Interval is written only when it was
    // passed, so an interval already in the unit otherwise stays.
    if (params.count(L"Cycle"))
        if (const auto unit = GetPersistentDataUnit(0)) {
            Json::Value* data = unit->Lock();
            if (data) {
                if (!data->isObject()) *data = Json::Value(Json::objectValue);
                (*data)[L"CurrentCycle"] = KLineCWParam(params, L"Cycle");
                if (params.count(L"Interval")) (*data)[L"Interval"] = KLineCWParam(params, L"Interval");
                (*data)[L"System"] = false;
            }
            unit->Unlock();
        }
    GetUIPropertyMgr()->AddListener(m_chart);
    // The notices post through the agent from the centres' workers: it must exist, made here on
    // the user-interface thread, before the first one can come.
    GetWndMsgAgent();
    // Left until last because a notice can come as soon as its id is registered, and OnVekoNotify
    // uses m_chart at once.
    AttachHandler();
    // Each id in the list has its case in OnVekoNotify. A new notice needs an entry in both
    // places, since an id without a case falls to the default branch and is ignored.
    for (const std::uint32_t notice : KLineCWNotices) m_msgHandler->AddMsg(notice);
    m_msgHandler->AddHPMsg(30007);
}

// Also works after PreDestroy: m_chart is null by then and deleting null does nothing. The chart
// goes before the host's DC because it was built on that host record.
CWKLineSingle::~CWKLineSingle()
{
    DetachHandler();
    delete m_chart;
    m_chart = nullptr;
    if (m_hostRecord) m_hostRecord->ReleaseDC();
}

void CWKLineSingle::SetParent(HWND parent)
{
    // Makes this module's MFC state current until the method returns, so that MFC finds this
    // module's resources and not the caller's. It is a scoped guard and must come before any work
    // that relies on MFC.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The host record is updated in place, so the chart's pointer to it stays valid; Initialize
    // then runs with the new window and DC already there.
    KLineCWTakeHost(*m_hostRecord, parent);
    if (m_chart) m_chart->Initialize();
}

HWND CWKLineSingle::GetParent(std::int32_t) { return m_hostRecord->hwnd; }

void CWKLineSingle::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_chart) m_chart->Repaint();
}

// The base class records the change even when the chart is gone. Hiding needs no repaint, so only
// showing asks for one.
void CWKLineSingle::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ContentWindow::Show(show);
    if (!m_chart) return;
    m_chart->SetVisible(show);
    if (show) m_chart->Repaint();
}

void CWKLineSingle::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_chart) m_chart->SetPos(x, y, width, height);
}

BOOL CWKLineSingle::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Without a chart the answer is 0, meaning not handled, and the message goes on its normal
    // way.
    return m_chart ? m_chart->HandleMessage(msg) : 0;
}

HWND CWKLineSingle::GetHandle() const
{
    // The handle is the chart's element id, not the host window that GetParent returns. Going
    // through an unsigned 32-bit value keeps the sign from spreading in a 64-bit build: an id of
    // -1 becomes 0xFFFFFFFF, not sixteen F digits.
    return m_chart ? HWND(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(m_chart->GetElementId()))) : HWND();
}

// Cuts the chart off from its callers before deleting it: first the notices, then the property
// listener, then the quote subscriber. A second call stops at the null chart.
void CWKLineSingle::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    DetachHandler();
    if (!m_chart) return;
    GetUIPropertyMgr()->RemoveListener(m_chart);
    // No notification in flight reaches the chart once it goes.
    if (auto* subscriber = dynamic_cast<KQuoteSubscriber*>(m_chart->m_subscriber.get()))
        subscriber->SetTargetElement(nullptr);
    // The chart still has its content window while it tears down; the handle set in the
    // constructor is dropped only afterwards.
    m_chart->OnDestroyElement();
    m_chart->m_contentWindow = {};
    delete m_chart;
    m_chart = nullptr;
}

int CWKLineSingle::OnMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_chart) return m_chart->OnMsg(message, nullptr, wParam, lParam);
    // A message may carry a payload that its receiver has to free. With no chart to take it, it is
    // released here, or it would leak.
    ReleaseKLineMessagePayload(message, wParam, lParam);
    return 0;
}

// Runs a named command with text parameters. The result is an empty pointer except for
// EnableNextStock on a chart that has this switched off, which answers "Disable"; an unknown
// command is ignored.
std::shared_ptr<std::wstring> CWKLineSingle::DoCommand(const std::wstring& command, const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_chart) return {};
    const auto param = [&params](const wchar_t* key) {
        const auto found = params.find(key);
        return found == params.end() ? std::wstring() : found->second;
    };
    if (command == L"NewParam") {
        m_chart->PostMsg(1027, 0, 0);
    } else if (command == L"SaveParam") {
        m_chart->SendMsg(1028, 0, 0);
    } else if (command == L"UpdateState") {
        // Any state other than "Active", a missing one included, counts as inactive.
        if (param(L"State") == L"Active") {
            m_chart->SetVisible(true);
            if (m_chart->m_subscriber) m_chart->m_subscriber->Subscribe();
            Redraw();
        } else {
            m_chart->SetVisible(false);
            if (m_chart->m_subscriber) {
                m_chart->m_subscriber->Unsubscribe();
                // Pending counters and the busy flag belong to the subscription just ended;
                // clearing them keeps them from carrying over into the next Subscribe.
                m_chart->m_subscriber->ClearPendingCounters();
                m_chart->m_subscriber->SetBusy(false);
            }
        }
    } else if (command == L"EnableNextStock") {
        if (!m_chart->m_enableNextStock) return std::make_shared<std::wstring>(L"Disable");
    } else if (command == L"SetWindowMsgAgent") {
        // The wrapper's identity, compared and passed back to the agent, never used as an object here.
        if (params.count(L"WindowMgr"))
            m_chart->m_wrapper = reinterpret_cast<CBaseUI*>(
                static_cast<std::uintptr_t>(std::wcstoull(param(L"WindowMgr").c_str(), nullptr, 10)));
    } else if (command == L"TransferMsg") {
        // WPARAM holds the message number and LPARAM an address, both as decimal text. The number
        // is compared as text, so it must be written without leading zeros.
        const std::wstring message = param(L"WPARAM");
        const auto address = static_cast<std::uintptr_t>(std::wcstoull(param(L"LPARAM").c_str(), nullptr, 10));
        // The address comes in as mere text, so it is passed on only while it is known to be in
        // flight; a stale or unparsable one is dropped without being followed.
        if (message == std::to_wstring(KLineCrosshairLinkMsg) && IsKLineCrosshairLinkInFlight(address) &&
            m_chart->IsVisible())
            m_chart->SendMsg(KLineCrosshairLinkMsg, static_cast<WPARAM>(address), 0);
    } else if (command == L"TabChange") {
        const auto unit = GetPersistentDataUnit(0);
        const std::wstring data = param(L"Data");
        // Two forms are accepted: text starting with "(" is stored as the active stock and the
        // chart is told by message, while text starting with "MAX" is split into block and prefix
        // for a main-contract request and stores nothing here. Other text is ignored.
        if (unit && data.starts_with(L"(")) {
            Json::Value* stored = unit->Lock();
            if (stored) {
                if (!stored->isObject()) *stored = Json::Value(Json::objectValue);
                (*stored)[L"ActiveStock"] = data;
            }
            // Unlocked before the message is posted, so that its handler does not meet a lock
            // still held here.
            unit->Unlock();
            m_chart->PostMsg(10000, 1, 0);
        } else if (unit && data.starts_with(L"MAX")) {
            std::wstring block;
            std::wstring prefix;
            if (SplitKLineMainContractText(data, block, prefix)) RequestKLineMainContract(*m_chart, block, prefix);
        }
    } else if (command == L"UIEvent") {
        m_chart->m_activeWnd = param(L"ActiveWnd") == L"1";
        // Only gaining activity writes the chart's stock to the unit; losing it leaves the stored
        // stock as it was. The repaint follows in both cases.
        if (m_chart->m_activeWnd)
            if (const auto unit = GetPersistentDataUnit(0)) {
                Json::Value* stored = unit->Lock();
                if (stored) {
                    if (!stored->isObject()) *stored = Json::Value(Json::objectValue);
                    (*stored)[L"ActiveStock"] = m_chart->m_dataKey.Stock.ToText();
                }
                unit->Unlock();
            }
        m_chart->Repaint();
    }
    return {};
}

std::shared_ptr<CWKLineSingle::MenuRows> CWKLineSingle::BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t,
                                                                  std::int32_t, const MenuRows& rows)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!menu) return {};
    // The chart works on a copy, so the caller's rows stay as they were. Without a chart the copy
    // comes back unchanged; an empty pointer means no menu handle or a chart that built nothing.
    auto copy = std::make_shared<MenuRows>(rows);
    if (!m_chart) return copy;
    if (!m_chart->BuildContextMenu(menu, static_cast<UINT>(firstId), *copy)) return {};
    return copy;
}

int CWKLineSingle::OnMenuCommand(TextMap row, std::int32_t value)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_chart && m_chart->OnContextMenuCommand(row, value) != 0 ? 1 : 0;
}

void CWKLineSingle::ActivateHostWindow()
{
    if (m_chart && m_chart->GetHost() && m_chart->GetHost()->hwnd) SetActiveWindow(m_chart->GetHost()->hwnd);
}

void CWKLineSingle::FocusHostWindow()
{
    // The handle is checked because SetFocus with null would take the keyboard focus away from
    // whichever window has it.
    if (m_chart && m_chart->GetHost() && m_chart->GetHost()->hwnd) SetFocus(m_chart->GetHost()->hwnd);
}

// Reports success even without a chart, in which case out keeps what the caller put there.
bool CWKLineSingle::GetParam(Json::Value& out)
{
    if (m_chart) m_chart->GetCoordState(out);
    return true;
}

// Gives an all-zero rectangle when the chart or its rectangle is missing.
RECT CWKLineSingle::GetRect()
{
    if (!m_chart || !m_chart->GetRect()) return RECT {};
    return *m_chart->GetRect();
}

// Picks the action by the text in "Function". Only GetCurrentCycle and GetActiveGraphIdx return an
// object; everything else, an unknown name included, returns null, so null does not tell success
// from failure.
Json::Value CWKLineSingle::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_chart || !input.isObject()) return Json::Value();
    const Json::Value& function = input[L"Function"];
    const std::wstring name = function.isString() ? function.asString() : std::wstring();
    if (name == L"ChangeStock") {
        const Json::Value& given = input[L"Stock"];
        Veko::STKPTR stock;
        if (given.isString()) stock.FromText(given.asString());
        else if (given.isObject()) stock.FromJson(given);
        // "(1,)" names a market and no instrument.
        if (stock.VKCode.empty()) stock = Veko::STKPTR();
        const Json::Value& block = input[L"Block"];
        // An empty or missing block keeps the present one. It is set before SetStock, so the new
        // block is in place when the stock changes.
        if (block.isString() && !block.asString().empty()) m_chart->m_activeBlock = block.asString();
        m_chart->SetStock(stock);
    } else if (name == L"ChangeCycle") {
        // Both units are written before message 10020 is posted, so its handler finds the new
        // cycle there.
        KLineCWWriteUnit(GetPersistentDataUnit(0), [&](Json::Value& data) {
            data[L"CurrentCycle"] = input[L"Cycle"];
            data[L"Interval"] = input[L"Interval"];
        });
        KLineCWWriteUnit(GetTransientDataUnit(0), [&](Json::Value& data) {
            data[L"Assigned"] = KLineCWInt(input, L"Assigned", 0);
        });
        // Presence decides, not the value: Immediate=false also takes this branch, and only a
        // missing or null member takes the other. Here the chart's own cycle fields change at
        // once, from Cycle2 and Interval, and the message carries 1 instead of 0.
        if (input.isMember(L"Immediate") && !input[L"Immediate"].isNull()) {
            m_chart->m_cycle = KLineCWText(input, L"Cycle2");
            m_chart->m_cycleParam = KLineCWText(input, L"Interval");
            m_chart->PostMsg(10020, 1, 0);
        } else {
            m_chart->PostMsg(10020, 0, 0);
        }
    } else if (name == L"LinkageChangeCycle") {
        Veko::STKPTR stock;
        stock.FromText(KLineCWText(input, L"Stock"));
        const std::wstring cycle = KLineCWText(input, L"Cycle");
        const std::wstring interval = KLineCWText(input, L"CycleParam");
        const bool noStock = stock.MarketID == -1 && stock.VKCode.empty();
        // Dropped only when stock, cycle and interval are all absent; a cycle alone is enough to
        // go on.
        if (!(noStock && cycle.empty() && interval.empty())) m_chart->ApplyCycle(0, cycle, interval);
    } else if (name == L"GetCurrentCycle") {
        const auto unit = GetPersistentDataUnit(0);
        if (!unit) return Json::Value();
        // Works on the data as returned by GetData, without holding the lock. If it is no object,
        // both members of the result are null.
        const Json::Value data = unit->GetData();
        Json::Value result(Json::objectValue);
        result[L"CurrentCycle"] = data.isObject() ? data[L"CurrentCycle"] : Json::Value();
        result[L"Interval"] = data.isObject() ? data[L"Interval"] : Json::Value();
        return result;
    } else if (name == L"ChangeTechIndex") {
        const auto unit = GetTransientDataUnit(0);
        // The index name travels in the unit and not in the message, so without the unit there is
        // nothing to post.
        if (!unit) return Json::Value();
        KLineCWWriteUnit(unit, [&](Json::Value& data) {
            data[L"IndexToChange"] = KLineCWText(input, L"Identity");
            data[L"Replace"] = KLineCWText(input, L"InstructFrom") == L"SearchResult";
            // -1 stands for no sub-graph given, since 0 is a possible index.
            data[L"SubGraphIdx"] = KLineCWInt(input, L"SubGraphIdx", -1);
        });
        m_chart->PostMsg(10024, KLineCWText(input, L"Overlap") == L"true" ? 1 : 0, 0);
    } else if (name == L"KLineZoomIn" || name == L"ZoomIn") {
        m_chart->PostMsg(10035, 1, 0);
    } else if (name == L"KLineZoomOut" || name == L"ZoomOut") {
        m_chart->PostMsg(10035, 0, 0);
    } else if (name == L"RefreshData") {
        m_chart->RefreshData();
    } else if (name == L"KLineRepaint") {
        // The scope is set before Invalidate, so that it is in place when the paint comes.
        m_chart->m_paintScope = KLineCWText(input, L"PaintMode") == L"RepaintTop" ? 1 : 17;
        m_chart->Invalidate();
    } else if (name == L"ShowOlvpIndex") {
        m_chart->PostMsg(10043, 0, 0);
    } else if (name == L"ClearOlvpIndex") {
        m_chart->PostMsg(10048, 0, 0);
    } else if (name == L"CirculateKLineCycle") {
        // Only "Backward" gives 0; any other direction, or none, gives 1.
        m_chart->PostMsg(10045, KLineCWText(input, L"Direction") == L"Backward" ? 0 : 1, 0);
    } else if (name == L"ExcludeRight") {
        const std::wstring direction =
            input.isMember(L"ExcludeDirection") ? KLineCWText(input, L"ExcludeDirection") : L"None";
        // The match is exact, including case: "Forward" gives 1, "BackWard" with a capital W gives
        // 2, and anything else gives 0, the same as "None".
        m_chart->PostMsg(10036, direction == L"Forward" ? 1 : direction == L"BackWard" ? 2 : 0, 0);
    } else if (name == L"IntervalStatistics") {
        m_chart->PostMsg(10034, 0, 0);
    } else if (name == L"DeleteOlvpStocks") {
        m_chart->PostMsg(10046, 0, 0);
    } else if (name == L"AddOlvpStocks") {
        m_chart->PostMsg(10021, 0, 0);
    } else if (name == L"ChangeViewCnt") {
        m_chart->PostMsg(10022, static_cast<WPARAM>(KLineCWInt(input, L"ViewNum", 0)), 0);
    } else if (name == L"ReverseMainCoord" || name == L"ReverseSubCoord" || name == L"ReverseAllCoord") {
        const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
        // Posted only while the service reports some active content window; whether it is this one
        // is not asked. The argument is 0 for the main, 1 for the sub and 2 for all coordinates.
        if (windows && windows->GetActiveWindow())
            m_chart->PostMsg(10031, name == L"ReverseMainCoord" ? 0 : name == L"ReverseSubCoord" ? 1 : 2, 0);
    } else if (name == L"MouseDragKLine") {
        m_chart->PostMsg(10033, 0, 0);
    } else if (name == L"ChangeCoordSystem") {
        const std::wstring system = KLineCWText(input, L"CoordSystem");
        const std::wstring type = KLineCWText(input, L"CoordType");
        // System and type are coded separately and 0 marks a name not listed: "Logarithmic" with
        // "Percentage" posts 2 and 2, while "Ordinary" without a type posts 1 and 0.
        const int systemValue = system == L"Ordinary" ? 1 : system == L"Logarithmic" ? 2 : 0;
        const int typeValue = type == L"Value"           ? 1
                              : type == L"Percentage"    ? 2
                              : type == L"Equal"         ? 3
                              : type == L"Geometric"     ? 4
                              : type == L"GoldenSection" ? 5
                                                         : 0;
        m_chart->PostMsg(10030, static_cast<WPARAM>(systemValue), static_cast<LPARAM>(typeValue));
    } else if (name == L"HelpFunc") {
        m_chart->PostMsg(20086, 0, 0);
    } else if (name == L"ModifyFunc") {
        m_chart->PostMsg(20087, 0, 0);
    } else if (name == L"ModifyIndexParam") {
        m_chart->PostMsg(20088, 0, 0);
    } else if (name == L"DownChangeIndex") {
        m_chart->PostMsg(20091, 0, 0);
    } else if (name == L"UpChangeIndex") {
        m_chart->PostMsg(20092, 0, 0);
    } else if (name == L"ShowItemInfo") {
        m_chart->SendMsg(1037, 0, 0);
    } else if (name == L"GetActiveGraphIdx") {
        Json::Value result(Json::objectValue);
        result[L"SubGraphIdx"] = m_chart->m_activeSubGraph;
        return result;
    }
    return Json::Value();
}

void CWKLineSingle::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    // The id is tested before data is used, because only 30007 is taken to point to a set of
    // market numbers. The numbers themselves are posted, one message each, so the set is not
    // needed after the return.
    if (msgId != 30007 || !data || !m_chart) return;
    // A set is ordered: the markets go out ascending.
    for (const std::int32_t market : *static_cast<const std::set<std::int32_t>*>(data))
        m_chart->PostMsg(30001, static_cast<WPARAM>(market), 0);
}

// Translates notices into chart messages. Most serve as bare signals whose payload is not read,
// and several ids may share one message, as 10000304, 10000303 and 10000311 all post 10056.
void CWKLineSingle::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    // The handler's lock keeps PreDestroy out while this runs, so the chart stays.
    if (!m_chart) return;
    const auto post = [this](UINT message, WPARAM wParam, LPARAM lParam) { m_chart->PostMsg(message, wParam, lParam); };
    switch (msgId) {
    case Veko::Interface::MsgGuiStrategyHandled:
    case Veko::Interface::MsgStrategyStarted:
    case Veko::Interface::MsgStrategyStopped: {
        const auto container = GetContainer();
        if (!container) return;
        const std::wstring id = payload.isObject() ? KLineCWAsText(payload, L"StgyId") : std::wstring();
        // The id text is placed in the container and only its number travels in lParam, so the
        // message owns no memory. A payload without StgyId still posts, with the number of an
        // empty text.
        const std::int32_t textId = container->AddString(id);
        post(msgId == Veko::Interface::MsgGuiStrategyHandled ? 10037 : msgId == Veko::Interface::MsgStrategyStarted ? 10038 : 10039,
             0, textId);
        break;
    }
    // A query rather than an event: the answer goes back through the centre as 10000868, with this
    // window's handler passed along, and nothing is posted to the chart.
    case 10000869:
        if (const auto centre = GetNormalMsgCenter()) {
            Json::Value state(Json::objectValue);
            state[L"State"] = m_chart->IsReverseCoord() ? L"Open" : L"Close";
            centre->Post(10000868, std::move(state), m_msgHandler.get());
        }
        break;
    case 10000874: post(10051, 0, 0); break;
    case Veko::Interface::MsgDrawingPanel: {
        // Only a real boolean true counts as shown; the number 1, the text "true" or a missing
        // member posts 0.
        const bool shown = payload.isObject() && payload[L"PanelShow"].isBool() && payload[L"PanelShow"].asBool();
        post(10052, shown ? 1 : 0, 0);
        break;
    }
    case 58007160:
    case 10000880: post(10053, 0, 0); break;
    case 10000855: post(10054, 0, 0); break;
    case 58007159: post(10055, 0, 0); break;
    case 10000304:
    case 10000303:
    case 10000311: post(10056, 0, 0); break;
    case 10000863: post(10058, 0, 0); break;
    case 10000875:
    case 58007053:
    case 58007026: post(1124, 0, 0); break;
    default: break;
    }
}

namespace zrgraph {

// The window is handed out as a plain pointer and nothing here keeps hold of it.
Veko::Kernel::ContentWindow* MakeKLineContentWindow(const Veko::Interface::ContentWindowParams& params,
                                                    const std::wstring& type)
{
    return new CWKLineSingle(params, type);
}

}  // namespace zrgraph
