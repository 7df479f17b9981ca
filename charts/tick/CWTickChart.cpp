/*
 * Puts a tick chart into a content window, so that a page can parent, place, show and command it
 * through one interface. The window owns both the chart and the host record, which carries the
 * parent window and its DC and is shared with the chart by address. Calls from the page go
 * straight to the chart or are posted to it as messages, while menu rows and parameters are
 * converted between texts and JSON on the way. Teardown may come in two steps: PreDestroy cuts the
 * chart's ties and the destructor frees it, doing the cutting itself if PreDestroy never ran.
 */
#include "charts/tick/CWTickChart.h"

#include <cwchar>

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "platform/winuser.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"

namespace {

std::wstring TickCWParam(const Veko::Interface::ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

// A handle that names no window gets no DC: GetDC of nothing would be the screen's.
void TickCWTakeHost(ElementHost& host, HWND window)
{
    // Comes before hwnd is overwritten, because Win32 takes a DC back together with the window it
    // was obtained from.
    host.ReleaseDC();
    host.hwnd = window;
    host.dc = HDC();
    if (window && IsWindow(window)) host.dc = GetDC(window);
}

// The page's handle texts are decimals; anything else names no window.
HWND TickCWWindowOf(const std::wstring& text)
{
    // Text without leading digits converts to 0, so an absent PageHwnd, which arrives as empty
    // text, ends as the null handle, and so does "-5"; "1234" gives handle 1234.
    const long long value = _wtoi64(text.c_str());
    return value > 0 ? HWND(static_cast<std::uintptr_t>(value)) : HWND();
}

// A menu row of the chart as the page keeps it: texts only, records as their JSON text.
Veko::Interface::ContentWindowI::TextMap TickCWRowOf(const Json::Value& item)
{
    Veko::Interface::ContentWindowI::TextMap row;
    if (!item.isObject()) return row;
    // Nulls are left out of the row: {"a": true, "b": 7, "c": null} becomes a = "true" and b =
    // "7", with no c.
    for (const std::wstring& name : item.getMemberNames()) {
        const Json::Value& value = item[name];
        if (value.isString()) row[name] = value.asString();
        else if (value.isBool()) row[name] = value.asBool() ? L"true" : L"false";
        else if (value.isInt64()) row[name] = std::to_wstring(value.asInt64());
        else if (!value.isNull()) row[name] = Json::FastWriter().write(value);
    }
    return row;
}

}  // namespace

CWTick::CWTick(const Veko::Interface::ContentWindowParams& params)
{
    SetPersistentDataID(TickCWParam(params, L"PersistentDataID"));
    SetTransientDataID(TickCWParam(params, L"TransientDataID"));
    m_pageHwndText = TickCWParam(params, L"PageHwnd");
    // Made before the chart, which is given its address. SetParent later refills this same record,
    // so the chart's pointer stays good.
    m_hostRecord = std::make_unique<ElementHost>();
    TickCWTakeHost(*m_hostRecord, TickCWWindowOf(m_pageHwndText));
    m_chart = new CTickGraph(m_hostRecord.get());
    m_chart->SetOwner(this);
    // The chart's posts come back through the agent, made here on the user-interface thread.
    GetWndMsgAgent();
    GetUIPropertyMgr()->AddListener(m_chart);
    AttachHandler();
}

CWTick::~CWTick()
{
    DetachHandler();
    if (m_chart) {
        // Before the owner goes: a notice on a worker posts through it.
        m_chart->DetachHandler();
        // After PreDestroy the owner and the listener entry are already gone, and these two steps
        // are skipped.
        if (!m_detached) {
            m_chart->SetOwner(nullptr);
            GetUIPropertyMgr()->RemoveListener(m_chart);
        }
        m_chart->OnDestroyElement();
        delete m_chart;
        m_chart = nullptr;
    }
    // Only after the chart is deleted, since the chart points at this record until then.
    if (m_hostRecord) m_hostRecord->ReleaseDC();
}

void CWTick::SetParent(HWND parent)
{
    // Switches MFC to this module's state until the function returns, so that resource lookups
    // resolve here and not in the calling module.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TickCWTakeHost(*m_hostRecord, parent);
    if (!m_chart) return;
    // Both calls follow the refill of the host record, so they work with the new parent's window
    // and DC.
    m_chart->Initialize();
    m_chart->MeasureTexts();
}

void CWTick::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_chart) return;
    // The window is drawn again: the chart's picture goes over whole.
    m_chart->ForgetPainted();
    m_chart->Repaint();
}

void CWTick::Show(bool show)
{
    // Changes visibility only; the UpdateState command also posts 1032 to the chart.
    ContentWindow::Show(show);
    if (m_chart) m_chart->SetVisible(show);
}

void CWTick::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_chart) m_chart->SetPos(x, y, width, height);
}

// A result of 1 tells the caller that the message was consumed. For a key press the chart decides;
// a key release is always passed on, though letting go of Left or Right first clears the keyboard
// cursor.
BOOL CWTick::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_chart || !msg) return 0;
    if (msg->message == WM_KEYDOWN) {
        // GetKeyState sets the high bit of its short while the key is down, which makes the value
        // negative.
        const bool shift = GetKeyState(VK_SHIFT) < 0;
        const bool control = GetKeyState(VK_CONTROL) < 0;
        return m_chart->OnKey(static_cast<UINT>(msg->wParam), shift, control) ? 1 : 0;
    }
    if (msg->message == WM_KEYUP) {
        if (msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT) m_chart->ClearKeyboardCursor();
        return 0;
    }
    return m_chart->HandleMessage(msg);
}

HWND CWTick::GetHandle() const
{
    // This is the chart's element id in the form of a handle, not a window. Going through 32
    // unsigned bits keeps a negative id from being sign-extended: -1 becomes 0xFFFFFFFF on a
    // 64-bit build.
    return m_chart ? HWND(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(m_chart->GetElementId()))) : HWND();
}

// Leaves the chart allocated, so later calls still find it. A second call stops at m_detached, but
// the destructor calls both DetachHandler functions again, so they must bear being repeated.
void CWTick::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    DetachHandler();
    if (!m_chart || m_detached) return;
    m_detached = true;
    // Before the owner goes: a notice on a worker posts through it.
    m_chart->DetachHandler();
    m_chart->SetOwner(nullptr);
    GetUIPropertyMgr()->RemoveListener(m_chart);
}

int CWTick::OnMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_chart ? m_chart->OnMsg(message, nullptr, wParam, lParam) : 0;
}

std::shared_ptr<std::wstring> CWTick::DoCommand(const std::wstring& command, const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const auto param = [&params](const wchar_t* key) {
        const auto found = params.find(key);
        return found == params.end() ? std::wstring() : found->second;
    };
    if (!m_chart) return {};
    if (command == L"NewParam") {
        m_chart->PostMsg(1035, 0, 0);
        if (const auto behaviour =
                Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
            behaviour->CountEvent(202);
    } else if (command == L"SetWindowMsgAgent") {
        // The value is the customer's address, which an int would cut short.
        if (params.count(L"WindowMgr"))
            m_chart->SetReportWindowId(static_cast<WPARAM>(std::wcstoull(param(L"WindowMgr").c_str(), nullptr, 10)));
    } else if (command == L"UpdateState") {
        // Any state but Active hides the chart, including a missing State, which reads as empty
        // text.
        if (param(L"State") == L"Active") {
            m_chart->SetVisible(true);
            m_chart->PostMsg(1032, 1, 0);
            m_chart->Repaint();
        } else {
            m_chart->SetVisible(false);
            m_chart->PostMsg(1032, 0, 0);
        }
    }
    return {};
}

std::shared_ptr<CWTick::MenuRows> CWTick::BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t, std::int32_t,
                                                    const MenuRows& rows)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_chart) return {};
    // The caller's rows stay untouched: the chart's rows are appended to a copy. Without a chart
    // the result is a null pointer, not an empty list.
    auto copy = std::make_shared<MenuRows>(rows);
    std::vector<Json::Value> items;
    m_chart->BuildMenu(menu, static_cast<UINT>(firstId), items);
    for (const Json::Value& item : items) copy->push_back(TickCWRowOf(item));
    return copy;
}

int CWTick::OnMenuCommand(TextMap row, std::int32_t)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!m_chart) return 0;
    Json::Value item(Json::objectValue);
    // Each value goes back as a string, even one that was a number or a boolean when the menu was
    // built: true returns as "true", and a nested record as its JSON text.
    for (const auto& [name, value] : row) item[name] = value;
    return m_chart->OnMenuCommand(item) ? 1 : 0;
}

bool CWTick::GetParam(Json::Value& param)
{
    if (!param.isObject()) param = Json::Value(Json::objectValue);
    param[L"WindowType"] = L"Graph";
    return true;
}

RECT CWTick::GetRect()
{
    if (!m_chart || !m_chart->GetRect()) return RECT {};
    return *m_chart->GetRect();
}

Json::Value CWTick::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!input.isObject()) return Json::Value();
    const Json::Value& function = input[L"Function"];
    // A Function that is missing or not a string gives an empty name, which matches no branch, so
    // the call does nothing.
    const std::wstring name = function.isString() ? function.asString() : std::wstring();
    if (!m_chart) return Json::Value();
    if (name == L"ChangeStock") m_chart->PostMsg(1035, 0, 0);
    else if (name == L"TickZoomIn") m_chart->PostMsg(10035, 1, 0);
    else if (name == L"TickZoomOut") m_chart->PostMsg(10035, 0, 0);
    else if (name == L"RefreshData") {
        // The cached ticks are dropped so that the day is asked for again, then read anew.
        if (m_chart->Contract().MarketID >= 0 && !m_chart->Contract().VKCode.empty()) m_chart->DropTickSeries();
        // Runs even when no contract is set; only the drop above depends on one.
        m_chart->RefreshData();
    }
    else if (name == L"ShowItemInfo") m_chart->SendMsg(1037, 0, 0);
    return Json::Value();
}

Json::Value CWTick::GetParams()
{
    const auto unit = GetPersistentDataUnit(0);
    if (!unit) return Json::Value(Json::objectValue);
    const Json::Value data = unit->GetData();
    return data.isObject() ? data : Json::Value(Json::objectValue);
}

void CWTick::SetParam(const std::wstring& name, const Json::Value& value)
{
    // Without a persistent data unit the value is silently discarded.
    const auto unit = GetPersistentDataUnit(0);
    if (!unit) return;
    Json::Value* data = unit->Lock();
    if (data) {
        if (!data->isObject()) *data = Json::Value(Json::objectValue);
        (*data)[name] = value;
    }
    // Reached even when Lock gave no data, so each Lock is paired with an Unlock.
    unit->Unlock();
}

void CWTick::Relayout()
{
    if (!m_chart || !m_chart->GetRect()) return;
    // Copied by value, then turned from edges into a size for SetPos: left 400 and right 1000 give
    // a width of 600.
    const RECT rect = *m_chart->GetRect();
    m_chart->SetPos(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    m_chart->Invalidate();
}

Veko::Utility::Handle<Veko::Interface::ContentWindowI> CWTick::GetCallTarget()
{
    return Veko::Utility::Handle<Veko::Interface::ContentWindowI>(this);
}

namespace zrgraph {

Veko::Kernel::ContentWindow* MakeTickContentWindow(const Veko::Interface::ContentWindowParams& params)
{
    // Returns a bare new object, which the caller has to take over.
    return new CWTick(params);
}

}  // namespace zrgraph
