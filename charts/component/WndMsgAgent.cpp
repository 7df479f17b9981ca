#include "charts/component/WndMsgAgent.h"

#include <memory>
#include <string>
#include <utility>

#include "charts/component/ChartLog.h"
#include "charts/element/BaseUI.h"
#include "platform/module.h"
#include "platform/sync.h"
#include "sdk/core/Lock.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/window/ContentWindowI.h"

namespace {

using RecLock = Veko::Utility::LockT<Veko::Utility::RecMutex>;

constexpr const wchar_t* CustomerClassName = L"WndMsgAgentWnd";
constexpr const wchar_t* CallClassName = L"WndMsgAgentWnd2";

struct CallRecord {
    WndMsgAgent::ContentWindowHandle target;
    WPARAM wParam { 0 };
    LPARAM lParam { 0 };
    UINT message { 0 };
    CallPayload payload { CallPayload::None };
};

// What the receiver would have freed, for a call that reaches nobody.
void ReleasePayload(CallPayload payload, WPARAM wParam, LPARAM lParam)
{
    switch (payload) {
    case CallPayload::None: return;
    case CallPayload::StringTableText:
        if (auto container = GetContainer()) container->RemoveString(static_cast<std::int32_t>(lParam));
        return;
    case CallPayload::StringTableTextInWParam:
        if (auto container = GetContainer()) container->RemoveString(static_cast<std::int32_t>(wParam));
        return;
    case CallPayload::HeapText: delete reinterpret_cast<std::wstring*>(lParam); return;
    case CallPayload::HeapTextInWParam: delete reinterpret_cast<std::wstring*>(wParam); return;
    }
}

HWND CreateAgentWindow(const wchar_t* className, const wchar_t* title, WNDPROC proc, WndMsgAgent* agent)
{
    // Registered with the program's module handle, so that every library's agent finds it.
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing;
    if (!GetClassInfoExW(instance, className, &existing)) {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = proc;
        wc.hInstance = instance;
        wc.lpszClassName = className;
        RegisterClassExW(&wc);
    }
    HWND hwnd = CreateWindowExW(0, className, title, WS_MINIMIZE | WS_DISABLED, 0, 0, 0, 0, HWND(), HMENU(), instance,
                                nullptr);
    if (hwnd) SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(agent));
    return hwnd;
}

WndMsgAgent* AgentOf(HWND hwnd) { return reinterpret_cast<WndMsgAgent*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

}  // namespace

WndMsgAgent::WndMsgAgent()
{
    m_customerWnd = CreateAgentWindow(CustomerClassName, L"ChartMsgAgent", &WndMsgAgent::CustomerWndProc, this);
    m_callWnd = CreateAgentWindow(CallClassName, L"ChartMsgAgent2", &WndMsgAgent::CallWndProc, this);
    m_uiThread = GetCurrentThreadId();
    ::SetTimer(m_callWnd, AgentRepaintTimer, AgentRepaintPeriod, nullptr);
}

BOOL WndMsgAgent::PostCall(UINT message, ContentWindowHandle target, WPARAM wParam, LPARAM lParam, CallPayload payload)
{
    if (!target) {
        ReleasePayload(payload, wParam, lParam);
        return FALSE;
    }
    auto record = std::make_unique<CallRecord>(CallRecord { std::move(target), wParam, lParam, message, payload });
    if (!PostMessageW(m_callWnd, WM_AGENT_CALL, 0, reinterpret_cast<LPARAM>(record.get()))) {
        ReleasePayload(payload, wParam, lParam);
        return FALSE;
    }
    record.release();
    return TRUE;
}

LRESULT WndMsgAgent::SendCall(UINT message, ContentWindowHandle target, WPARAM wParam, LPARAM lParam,
                              CallPayload payload)
{
    if (!target) {
        ReleasePayload(payload, wParam, lParam);
        return 0;
    }
    auto* record = new CallRecord { std::move(target), wParam, lParam, message, payload };
    if (!IsWindow(m_callWnd)) {
        ReleasePayload(payload, wParam, lParam);
        delete record;
        return 0;
    }
    return SendMessageW(m_callWnd, WM_AGENT_CALL, 0, reinterpret_cast<LPARAM>(record));
}

BOOL WndMsgAgent::PostTask(std::function<void()> task)
{
    if (!task) return FALSE;
    auto held = std::make_unique<std::function<void()>>(std::move(task));
    if (!PostMessageW(m_callWnd, WM_AGENT_TASK, 0, reinterpret_cast<LPARAM>(held.get()))) return FALSE;
    held.release();
    return TRUE;
}

bool WndMsgAgent::OnUIThread(const wchar_t* operation, std::function<void()> deferred)
{
    if (GetCurrentThreadId() == m_uiThread) return true;
    // The timer map and the repaint set have no lock: the change waits for the UI thread.
    WriteChartLog(std::wstring(L"非同一个线程资源资源调用: ") + operation + L" 转到界面线程");
    PostTask(std::move(deferred));
    return false;
}

UINT WndMsgAgent::SetElementTimer(UINT elementTimerId, CBaseUI* element, UINT period)
{
    if (!OnUIThread(L"SetElementTimer", [=, this] { SetElementTimer(elementTimerId, element, period); }))
        return elementTimerId;
    const UINT id = m_timers.empty() ? FirstElementTimer : m_timers.rbegin()->first + 1;
    m_nextTimerId = id;
    m_timers[id] = ElementTimer { element, elementTimerId };
    ::SetTimer(m_callWnd, id, period, nullptr);
    return elementTimerId;
}

int WndMsgAgent::KillElementTimer(UINT elementTimerId, CBaseUI* element)
{
    if (!OnUIThread(L"KillElementTimer", [=, this] { KillElementTimer(elementTimerId, element); })) return 0;
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->second.element == element && it->second.elementTimerId == elementTimerId) {
            ::KillTimer(m_callWnd, it->first);
            m_timers.erase(it);
            break;
        }
    }
    return 0;
}

int WndMsgAgent::RemoveElement(CBaseUI* element)
{
    if (!OnUIThread(L"RemoveElement", [=, this] { RemoveElement(element); })) return 0;
    m_repaintSet.erase(element);
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->second.element == element) {
            ::KillTimer(m_callWnd, it->first);
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
    return 0;
}

void WndMsgAgent::AddToRepaintSet(CBaseUI* element)
{
    if (!element) return;
    if (!OnUIThread(L"AddToRepaintSet", [=, this] { AddToRepaintSet(element); })) return;
    m_repaintSet.insert(element);
}

void WndMsgAgent::AddReceiver(CMsgCustomer* customer)
{
    if (!customer) return;
    RecLock lock(m_customerLock);
    m_customers.insert(customer);
}

void WndMsgAgent::RemoveReceiver(CMsgCustomer* customer)
{
    RecLock lock(m_customerLock);
    m_customers.erase(customer);
}

void WndMsgAgent::BroadcastThemeChanged()
{
    RecLock lock(m_customerLock);
    for (CMsgCustomer* customer : m_customers)
        PostMessageW(m_customerWnd, WM_AGENT_THEME_CHANGED, reinterpret_cast<WPARAM>(customer), 0);
}

void WndMsgAgent::Dispatch(CMsgCustomer* customer, UINT message, LPARAM lParam)
{
    RecLock lock(m_customerLock);
    if (m_customers.count(customer)) customer->OnAgentMsg(message, lParam);
}

std::vector<UINT> WndMsgAgent::LiveTimerIds() const
{
    std::vector<UINT> ids;
    for (const auto& entry : m_timers) ids.push_back(entry.first);
    return ids;
}

bool WndMsgAgent::IsInRepaintSet(const CBaseUI* element) const
{
    return m_repaintSet.count(const_cast<CBaseUI*>(element)) != 0;
}

void WndMsgAgent::RepaintTick()
{
    // A repaint may destroy elements or mark others; each is looked up again before its turn.
    const std::vector<CBaseUI*> elements(m_repaintSet.begin(), m_repaintSet.end());
    for (CBaseUI* element : elements) {
        if (!m_repaintSet.count(element)) continue;
        if (!element->IsVisible() || !element->IsRepaintPending()) continue;
        element->ClearRepaintPending();
        element->Repaint();
    }
}

void WndMsgAgent::ElementTick(UINT windowTimerId)
{
    const auto found = m_timers.find(windowTimerId);
    if (found == m_timers.end()) return;
    CBaseUI* element = found->second.element;
    if (element->IsVisible()) element->OnTimer(found->second.elementTimerId);
}

LRESULT WndMsgAgent::CustomerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message > 1023) {
        if (WndMsgAgent* agent = AgentOf(hwnd)) agent->Dispatch(reinterpret_cast<CMsgCustomer*>(wParam), message, lParam);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT WndMsgAgent::CallWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WndMsgAgent* agent = AgentOf(hwnd);
    switch (message) {
    case WM_AGENT_CALL: {
        std::unique_ptr<CallRecord> record(reinterpret_cast<CallRecord*>(lParam));
        if (!record) return 0;
        if (!record->target) {
            ReleasePayload(record->payload, record->wParam, record->lParam);
            return 0;
        }
        record->target->OnMsg(record->message, record->wParam, record->lParam);
        return 0;
    }
    case WM_AGENT_TASK: {
        std::unique_ptr<std::function<void()>> task(reinterpret_cast<std::function<void()>*>(lParam));
        if (task && *task) (*task)();
        return 0;
    }
    case WM_TIMER:
        if (!agent) return 0;
        if (wParam == AgentRepaintTimer) agent->RepaintTick();
        else agent->ElementTick(static_cast<UINT>(wParam));
        return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

WndMsgAgent* GetWndMsgAgent()
{
    // Never destroyed: elements and posted calls may reach it until the process ends.
    static WndMsgAgent* agent = new WndMsgAgent;
    return agent;
}

void AddToRepaintSet(CBaseUI* element) { GetWndMsgAgent()->AddToRepaintSet(element); }
