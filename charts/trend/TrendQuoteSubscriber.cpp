/*
 * Passes quote service callbacks on to a chart as messages, to a real window when one is set and
 * otherwise to a drawn element. Each callback first drops requests the chart does not want, so the
 * receiver is woken only for its own data. A request notice carries its key as text through the
 * container's string table, while a series notice carries nothing and can be held back while the
 * receiver is busy.
 */
#include "charts/trend/TrendQuoteSubscriber.h"

#include "charts/component/UIPropertyMgr.h"
#include "charts/element/BaseUI.h"
#include "platform/afx/afxwnd.h"
#include "platform/sync.h"
#include "platform/winuser.h"
#include "sdk/kernel/ContainerAccess.h"

void MyQuoteSubscriber::ClearPending() { ClearPendingCounters(); }

void MyQuoteSubscriber::OnQuoteUpdate(const Veko::QuotePush*, const Json::Value&) {}

void MyQuoteSubscriber::OnRecord(const Veko::STKPTR*, const Json::Value&) {}

bool MyQuoteSubscriber::TargetWindowAlive(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd)) return false;
    // The framework's window objects are known on the window's own thread only: from a quote
    // worker the existing window is enough.
    if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) return true;
    return CWnd::FromHandlePermanent(hwnd) != nullptr;
}

void MyQuoteSubscriber::OnRequestData(const Veko::DataKey* request, const Json::Value&)
{
    if (!request) return;
    if (!m_targetWnd.load() && !m_element.load()) return;
    if (!IsStockWanted(request->Stock, true)) return;
    const auto container = GetContainer();
    if (!container) return;
    if (const HWND hwnd = m_targetWnd.load()) {
        if (!TargetWindowAlive(hwnd)) return;
        // Only the table id travels in the message, so no pointer to the text has to outlive this
        // call.
        const std::int32_t id = container->AddString(request->ToText());
        // A message that is never delivered would leave its text in the table.
        if (!PostMessageW(hwnd, TrendRequestDataMsg, static_cast<WPARAM>(id), 0)) container->RemoveString(id);
        return;
    }
    // The element is read again under the lock, because the test at the top ran without it and the
    // element may have been cleared since.
    std::lock_guard guard(m_lock);
    CBaseUI* element = m_element.load();
    if (!element) return;
    const std::int32_t id = container->AddString(request->ToText());
    element->PostMsg(TrendRequestDataMsg, static_cast<WPARAM>(id), 0);
}

void MyQuoteSubscriber::OnSeriesData(const Veko::DataKey* request, const Json::Value&)
{
    if (!request) return;
    const HWND hwnd = m_targetWnd.load();
    if (hwnd) {
        if (!TargetWindowAlive(hwnd)) return;
    } else if (!m_element.load()) {
        return;
    }
    if (!HasRequest(*request)) return;
    if (DataQueueControl()) {
        // Counted before the early return, so an update that posts no message still shows in the
        // pending count.
        AddPending(2);
        if (GetPending(1) != 0 || IsBusy()) return;
    }
    if (hwnd) {
        PostMessageW(hwnd, TrendSeriesDataMsg, 0, 0);
        return;
    }
    std::lock_guard guard(m_lock);
    if (CBaseUI* element = m_element.load()) element->PostMsg(TrendSeriesDataMsg, 0, 0);
}
