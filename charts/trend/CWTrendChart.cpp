/*
 * Hosts a trend chart as a content window: it builds the chart from text parameters, keeps the
 * host window's handle and DC for it, and turns commands, JSON calls and centre notices into chart
 * calls or messages. The chart is owned through a raw pointer, which PreDestroy or else the
 * destructor deletes, so methods test it before use. Since notices can come on worker threads,
 * teardown detaches the handlers before it deletes the chart. Stock choices and parameters are
 * kept in the persistent data unit, which is locked around a write.
 */
#include "charts/trend/CWTrendChart.h"

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/kline/KLineMessages.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trendindex/GraphIndex2.h"
#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "platform/winuser.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"

namespace {

std::wstring TrendCWParam(const Veko::Interface::ContentWindowParams& params, const wchar_t* key)
{
    // A missing key reads as empty text. Where presence alone matters, as for HisTrend, the
    // constructor asks count instead.
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

// A handle that names no window gets no DC: GetDC of nothing would be the screen's.
void TrendCWTakeHost(ElementHost& host, HWND window)
{
    // The old DC goes back before hwnd changes, because a DC has to be released with the window it
    // was taken from.
    host.ReleaseDC();
    host.hwnd = window;
    host.dc = HDC();
    if (window && IsWindow(window)) host.dc = GetDC(window);
}

bool TrendCWEqualsNoCase(const std::wstring& text, const wchar_t* word)
{
    return _wcsicmp(text.c_str(), word) == 0;
}

// The normal-centre notices the window takes, in the order they are registered.
const std::uint32_t TrendCWNotices[] = { 10000855, 10000863, 10000875, 58007053, 58007026 };

}  // namespace

CWTrend::CWTrend(const Veko::Interface::ContentWindowParams& params)
{
    if (params.count(L"PersistentDataID")) SetPersistentDataID(TrendCWParam(params, L"PersistentDataID"));
    if (params.count(L"TransientDataID")) SetTransientDataID(TrendCWParam(params, L"TransientDataID"));
    m_infoWndSwitchOff = TrendCWEqualsNoCase(TrendCWParam(params, L"DisableInfoWndSwitch"), L"true");
    m_pageHwndText = TrendCWParam(params, L"PageHwnd");
    // The handle arrives as decimal text. Empty or non-numeric text gives 0, and a value not above
    // 0 becomes a null window, which leaves the host without a DC.
    const long long value = _wtoi64(m_pageHwndText.c_str());
    // The chart receives a bare pointer to this record, so the record is made first and has to
    // outlive the chart.
    m_hostRecord = std::make_unique<ElementHost>();
    TrendCWTakeHost(*m_hostRecord, value > 0 ? HWND(static_cast<std::uintptr_t>(value)) : HWND());
    m_chart = new CTrendGraph(m_hostRecord.get());
    m_chart->m_mainGraph->m_buttonsOff = m_infoWndSwitchOff;

    // m_dbop is settled in steps: DBOP_ESC gives 1, a multi-window type below replaces that with
    // 2, and only the final value is handed to the chart.
    if (TrendCWParam(params, L"DBOP") == L"DBOP_ESC") m_dbop = 1;
    if (TrendCWParam(params, L"ShowQList") == L"false") m_chart->m_quoteListButton = false;
    // Any non-empty text turns simple mode on, even "false", whereas ShowQList reacts to exactly
    // "false".
    if (!TrendCWParam(params, L"Simple").empty()) m_chart->SetSimpleMode();
    const std::wstring wndType = TrendCWParam(params, L"WndType");
    if (wndType == L"MultiStock" || wndType == L"MultiCycle") {
        // The kind decides later how Do handles ChangeStock: kinds 1 and 2 take the stock from the
        // call itself.
        m_chart->SetMultiWindowKind(wndType == L"MultiStock" ? 2 : 1);
        m_dbop = 2;
        m_chart->m_quoteListButton = false;
        m_chart->m_windowStyle = 3;
    }
    m_chart->SetDoubleClickAction(m_dbop);
    if (params.count(L"HisTrend")) {
        m_hisTrend = true;
        m_chart->m_historyMode = true;
    }

    m_chart->SetOwner(this);
    m_trendDays = 1;
    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">())
        m_quoteLevel = options->GetIntOption(L"行情配置.行情档位", 0);
    // The notices post through the agent from the centres' workers: it must exist, made here on
    // the user-interface thread, before the first one can come.
    GetWndMsgAgent();
    AttachHandler();
    // Notices are added only once the chart, its owner and the agent are in place, since
    // OnVekoNotify may post to the chart as soon as one arrives.
    for (const std::uint32_t notice : TrendCWNotices) m_msgHandler->AddMsg(notice);
    // The listener list gets a raw pointer, so both places that delete the chart remove it from
    // the list first.
    GetUIPropertyMgr()->AddListener(m_chart);
}

CWTrend::~CWTrend()
{
    // After PreDestroy m_chart is null and the block below is skipped; it serves a window that is
    // destroyed without that call.
    DetachHandler();
    if (m_chart) {
        GetUIPropertyMgr()->RemoveListener(m_chart);
        // Before the owner goes: a notice on a worker posts through it.
        m_chart->DetachHandler();
        m_chart->SetOwner(nullptr);
        m_chart->OnDestroyElement();
        delete m_chart;
        m_chart = nullptr;
    }
    if (m_hostRecord) m_hostRecord->ReleaseDC();
}

void CWTrend::TakeFocus()
{
    if (!m_chart || !m_hostRecord->hwnd) return;
    if (GetFocus() != m_hostRecord->hwnd) SetFocus(m_hostRecord->hwnd);
}

// Stores block and prefix as one object under MaxStock and leaves the unit's other keys alone.
// Stored data that is not an object is replaced by an empty object first, so that it can be
// indexed by key.
void CWTrend::SelectMainContract(const std::wstring& block, const std::wstring& prefix)
{
    const auto unit = GetPersistentDataUnit(0);
    if (!unit) return;
    Json::Value* data = unit->Lock();
    if (data) {
        if (!data->isObject()) *data = Json::Value(Json::objectValue);
        Json::Value variety(Json::objectValue);
        variety[L"Block"] = block;
        variety[L"Prefix"] = prefix;
        (*data)[L"MaxStock"] = variety;
    }
    unit->Unlock();
}

void CWTrend::SetParent(HWND parent)
{
    // Switches MFC to this module's state until the method returns, so that resources and window
    // maps are looked up here and not in the caller's module. The other entry points that open
    // with this line do it for the same reason.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_chart) return;
    // The record is changed before Initialize, because the chart reaches its window and DC through
    // the pointer it already holds.
    TrendCWTakeHost(*m_hostRecord, parent);
    m_chart->Initialize();
    m_chart->CreateQueryWindow();
    // The buttons belong to the new parent: their tips and repaints go to its window.
    m_chart->m_mainGraph->Init();
}

HWND CWTrend::GetParent(std::int32_t) { return m_chart ? m_hostRecord->hwnd : HWND(); }

void CWTrend::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_chart) return;
    m_chart->ForgetTarget();
    m_chart->Repaint();
}

void CWTrend::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_chart) return;
    ContentWindow::Show(show);
    m_chart->SetVisible(show);
    if (show) {
        m_chart->Invalidate();
    } else {
        // Neither the floating query window nor a mouse confined to a hidden chart stays.
        m_chart->HideQueryWindow();
        m_chart->ReleaseAlarmConfinement();
    }
}

void CWTrend::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_chart) m_chart->SetPos(x, y, width, height);
}

BOOL CWTrend::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_chart && msg ? m_chart->HandleMessage(msg) : 0;
}

HWND CWTrend::GetHandle() const
{
    // Passing through an unsigned 32-bit value stops a negative id from being sign-extended in a
    // 64-bit handle: -1 becomes 0xFFFFFFFF.
    return m_chart ? HWND(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(m_chart->GetElementId()))) : HWND();
}

void CWTrend::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Detached before m_chart is touched, so that a notice already running finishes while the
    // chart still exists.
    DetachHandler();
    if (!m_chart) return;
    GetUIPropertyMgr()->RemoveListener(m_chart);
    // Before the owner goes: a notice on a worker posts through it.
    m_chart->DetachHandler();
    m_chart->SetOwner(nullptr);
    m_chart->OnDestroyElement();
    delete m_chart;
    m_chart = nullptr;
    m_hostRecord->ReleaseDC();
    // With the handle and m_chart both cleared, later calls find no chart and return early or give
    // empty results.
    m_hostRecord->hwnd = HWND();
}

int CWTrend::OnMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_chart ? m_chart->OnMsg(message, nullptr, wParam, lParam) : 0;
}

// Only EnableNextStock in simple mode returns text; the other paths, unknown commands included,
// return an empty pointer.
std::shared_ptr<std::wstring> CWTrend::DoCommand(const std::wstring& command, const TextMap& params)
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
        // Any state other than exactly "Active", a missing one included, hides the chart.
        const bool active = param(L"State") == L"Active";
        m_chart->SetVisible(active);
        m_chart->PostMsg(1032, active ? 1 : 0, 0);
    } else if (command == L"EnableNextStock") {
        // Simple mode turns next-stock off.
        if (m_chart->m_simpleMode) return std::make_shared<std::wstring>(L"Disable");
    } else if (command == L"SetWindowMsgAgent") {
        // The combined window's customer: the chart's requests to the message agent carry it.
        if (params.count(L"WindowMgr"))
            m_chart->SetContainerId(static_cast<WPARAM>(std::wcstoull(param(L"WindowMgr").c_str(), nullptr, 10)));
    } else if (command == L"TabChange") {
        const auto unit = GetPersistentDataUnit(0);
        if (!unit || !params.count(L"Data")) return {};
        const std::wstring data = param(L"Data");
        // Text opening with a bracket names a stock. It is stored before message 10000 is posted,
        // so the new value is in place when the chart handles the message.
        if (data.starts_with(L"(")) {
            Json::Value* stored = unit->Lock();
            if (stored) {
                if (!stored->isObject()) *stored = Json::Value(Json::objectValue);
                (*stored)[L"ActiveStock"] = data;
            }
            unit->Unlock();
            m_chart->PostMsg(10000, 1, 0);
        } else if (data.starts_with(L"MAX")) {
            // "MAX(block,prefix)": the block from the fifth character, the prefix up to the last.
            const std::size_t comma = data.find(L',');
            // For "MAX(AB,c)" the comma is at 6 and the size is 9, so the block is 2 characters
            // from 4, "AB", and the prefix 1 character from 7, "c". The checks keep both unsigned
            // lengths from wrapping below zero.
            if (comma == std::wstring::npos || comma < 4 || data.size() < comma + 2) return {};
            SelectMainContract(data.substr(4, comma - 4), data.substr(comma + 1, data.size() - comma - 2));
        }
    } else if (command == L"TransferMsg") {
        const std::wstring message = param(L"WPARAM");
        const auto address = static_cast<std::uintptr_t>(std::wcstoull(param(L"LPARAM").c_str(), nullptr, 10));
        // The address arrives as decimal text, so it is passed on only while a crosshair link at
        // that address is in flight; a number left over from an earlier link is ignored.
        if (message == std::to_wstring(KLineCrosshairLinkMsg) && IsKLineCrosshairLinkInFlight(address) &&
            m_chart->IsVisible())
            m_chart->SendMsg(KLineCrosshairLinkMsg, static_cast<WPARAM>(address), 0);
    } else if (command == L"UIEvent") {
        m_chart->m_mainGraph->m_windowActive = param(L"ActiveWnd") == L"1";
        m_chart->Repaint();
    }
    return {};
}

bool CWTrend::GetParam(Json::Value& param)
{
    if (!m_chart) return false;
    param = Json::Value(Json::objectValue);
    param[L"WindowType"] = L"Graph";
    param[L"DBOP"] = m_dbop;
    return true;
}

RECT CWTrend::GetRect()
{
    if (!m_chart || !m_chart->GetRect()) return RECT {};
    return *m_chart->GetRect();
}

Json::Value CWTrend::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_chart || !input.isObject()) return Json::Value();
    const Json::Value& function = input[L"Function"];
    const std::wstring name = function.isString() ? function.asString() : std::wstring();
    if (name == L"ChangeStock") {
        if (m_chart->m_multiKind == 1 || m_chart->m_multiKind == 2) {
            const Json::Value& given = input[L"Stock"];
            Veko::STKPTR stock;
            if (given.isString()) stock.FromText(given.asString());
            else if (given.isObject()) stock.FromJson(given);
            // Input that is neither text nor an object, or that yields no market or code, leaves
            // the chart on its present stock.
            if (stock.MarketID >= 0 && !stock.VKCode.empty()) m_chart->ChangeStock(stock, Veko::Utility::VirDate());
        } else {
            const Json::Value& now = input[L"SubscribeNow"];
            // Message 10000 carries 1 unless SubscribeNow is the boolean false; a missing value or
            // one of another type counts as true.
            m_chart->PostMsg(10000, now.isBool() ? (now.asBool() ? 1 : 0) : 1, 0);
        }
    } else if (name == L"TrendZoomIn" || name == L"ZoomIn") {
        m_chart->PostMsg(10035, 1, 0);
    } else if (name == L"TrendZoomOut" || name == L"ZoomOut") {
        m_chart->PostMsg(10035, 0, 0);
    } else if (name == L"RefreshData") {
        m_chart->RefreshReference();
    } else if (name == L"ShowHisTrendByDays") {
        const Json::Value& given = input[L"TrendDays"];
        int n = 1;
        // A double is checked against the int range before asInt converts it. Text goes through
        // _wtoi, so "5" gives 5 and "abc" gives 0, while a missing value or another type keeps the
        // default of 1.
        if (given.isInt() || (given.isDouble() && given.asDouble() >= -2147483648.0 && given.asDouble() <= 2147483647.0))
            n = given.asInt();
        else if (given.isString()) n = _wtoi(given.asString().c_str());
        // Zero asks the user for a date instead, and m_trendDays keeps its former value. Text that
        // is not a number ends here too.
        if (n != 0) {
            m_trendDays = n;
            m_chart->SetDayCount(n);
        } else {
            OpenDateDialog();
        }
    } else if (name == L"ChangeTechIndex") {
        const Json::Value& identity = input[L"Identity"];
        if (identity.isString() && m_chart->m_mainGraph->m_indicator)
            m_chart->m_mainGraph->m_indicator->SetIndicator(identity.asString());
    } else if (name == L"KLineRepaint") {
        m_chart->Invalidate();
    } else if (name == L"AddOlvpStocks") {
        m_chart->PostMsg(10021, 0, 0);
    } else if (name == L"DeleteOlvpStocks") {
        m_chart->PostMsg(10046, 0, 0);
    } else if (name == L"ShowItemInfo") {
        m_chart->SendMsg(1037, 0, 0);
    }
    return Json::Value();
}

void CWTrend::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    // The handler's lock keeps PreDestroy out while this runs, so the chart stays.
    if (!m_chart) return;
    // This may run on a worker thread, so it only posts messages and leaves the work to the
    // chart's own handling. The last three notices share one message, so the chart cannot tell
    // them apart.
    switch (msgId) {
    case 10000863: m_chart->PostMsg(10058, 0, 0); break;
    case 10000875:
    case 58007053:
    case 58007026: m_chart->PostMsg(1124, 0, 0); break;
    default: break;
    }
}

Veko::Utility::Handle<Veko::Interface::ContentWindowI> CWTrend::GetContentWindow()
{
    return Veko::Utility::Handle<Veko::Interface::ContentWindowI>(this);
}

Veko::Utility::JsonDataUnit* CWTrend::GetTransientData()
{
    const auto unit = GetTransientDataUnit(0);
    return unit.get();
}

// The result is an object in every case: with no unit, or with stored data of another type, the
// caller gets an empty one and can still look up keys.
Json::Value CWTrend::GetParams()
{
    const auto unit = GetPersistentDataUnit(0);
    if (!unit) return Json::Value(Json::objectValue);
    const Json::Value data = unit->GetData();
    return data.isObject() ? data : Json::Value(Json::objectValue);
}

void CWTrend::SetParams(const Json::Value& params)
{
    const auto unit = GetPersistentDataUnit(0);
    if (!unit) return;
    Json::Value* data = unit->Lock();
    // Replaces the whole stored value, unlike SelectMainContract, which sets one key. ActiveStock
    // or MaxStock is lost if params does not carry it, so a caller changing one setting should
    // start from GetParams.
    if (data) *data = params;
    unit->Unlock();
}

namespace zrgraph {

Veko::Kernel::ContentWindow* MakeTrendContentWindow(const Veko::Interface::ContentWindowParams& params)
{
    // The window is made with new and no pointer to it is kept here, so the caller holds the only
    // one this function gives out.
    return new CWTrend(params);
}

}  // namespace zrgraph
