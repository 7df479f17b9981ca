// The chart library's message agent: two hidden windows on the user-interface thread that carry
// calls into content windows, messages to registered customers, element timers and the 25 ms
// repaint tick of every chart element.
//
// Threads: the agent is made on the user-interface thread, whose windows it owns. PostCall,
// SendCall, PostTask, AddReceiver, RemoveReceiver and BroadcastThemeChanged may be called from
// any thread; a SendCall from another thread waits until the call has run on the user-interface
// thread. The timer map and the repaint set belong to the user-interface thread and take no
// lock: the timer and repaint-set operations called from another thread are logged and handed
// to the user-interface thread, in order. The customer lock guards the customer set and is held
// while a customer handles a message, so no customer is unregistered meanwhile.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/winuser.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"

class CBaseUI;

namespace Veko::Interface {
class ContentWindowI;
}

// An object that takes window messages through the agent's customer window.
class CMsgCustomer {
public:
    virtual void OnAgentMsg(UINT message, LPARAM lParam) = 0;

protected:
    ~CMsgCustomer() = default;
};

// What a call's lParam carries that the receiver would free; a call that is never delivered
// frees it itself.
enum class CallPayload {
    None,
    StringTableText,  // an id of the container's string table
    StringTableTextInWParam,  // the same id carried in wParam
    HeapText,         // a std::wstring made with new
    HeapTextInWParam,  // the same carried in wParam
};

// Window messages of the agent's windows.
inline constexpr UINT WM_AGENT_CALL = 40111;
inline constexpr UINT WM_AGENT_TASK = 40112;
inline constexpr UINT WM_AGENT_THEME_CHANGED = 21000;
inline constexpr UINT AgentRepaintTimer = 50;
inline constexpr UINT AgentRepaintPeriod = 25;
inline constexpr UINT FirstElementTimer = 100;

class WndMsgAgent {
public:
    using ContentWindowHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;

    // Creates both windows and the repaint tick on the calling thread.
    WndMsgAgent();
    WndMsgAgent(const WndMsgAgent&) = delete;
    WndMsgAgent& operator=(const WndMsgAgent&) = delete;

    // Runs target->OnMsg(message, wParam, lParam) later on the user-interface thread; non-zero
    // when posted. A call that cannot be posted, or has no target, frees its payload at once.
    BOOL PostCall(UINT message, ContentWindowHandle target, WPARAM wParam, LPARAM lParam,
                  CallPayload payload = CallPayload::None);
    // The same, run before returning.
    LRESULT SendCall(UINT message, ContentWindowHandle target, WPARAM wParam, LPARAM lParam,
                     CallPayload payload = CallPayload::None);
    // Runs `task` on the user-interface thread behind what was posted before it.
    BOOL PostTask(std::function<void()> task);

    // Starts a window timer for the element's own timer id; returns that id.
    UINT SetElementTimer(UINT elementTimerId, CBaseUI* element, UINT period);
    // Stops the element's timer with that id, not another element's of the same id.
    int KillElementTimer(UINT elementTimerId, CBaseUI* element);
    // Takes the element out of the repaint set and stops all its timers.
    int RemoveElement(CBaseUI* element);
    void AddToRepaintSet(CBaseUI* element);

    void AddReceiver(CMsgCustomer* customer);
    void RemoveReceiver(CMsgCustomer* customer);
    // Posts 21000 to the customer window once for each registered customer.
    void BroadcastThemeChanged();
    // Hands the message to the customer when it is registered, under the customer lock.
    void Dispatch(CMsgCustomer* customer, UINT message, LPARAM lParam);

    // Chart code posts its own messages (above 1023) here, with a customer as wParam.
    HWND GetCustomerWnd() const { return m_customerWnd; }
    HWND GetCallWnd() const { return m_callWnd; }
    DWORD GetUIThreadId() const { return m_uiThread; }
    // The window timer ids that run, in order.
    std::vector<UINT> LiveTimerIds() const;
    bool IsInRepaintSet(const CBaseUI* element) const;

private:
    struct ElementTimer {
        CBaseUI* element;
        UINT elementTimerId;
    };

    static LRESULT CustomerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CallWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // True on the user-interface thread; elsewhere logs `operation`, posts `deferred` to the
    // user-interface thread and answers false.
    bool OnUIThread(const wchar_t* operation, std::function<void()> deferred);
    void RepaintTick();
    void ElementTick(UINT windowTimerId);

    HWND m_customerWnd;
    HWND m_callWnd;
    Veko::Utility::RecMutex m_customerLock;
    std::set<CMsgCustomer*> m_customers;
    UINT m_nextTimerId { FirstElementTimer };
    std::map<UINT, ElementTimer> m_timers;
    std::set<CBaseUI*> m_repaintSet;
    DWORD m_uiThread { 0 };
};

// The process's agent, made on first use.
WndMsgAgent* GetWndMsgAgent();
void AddToRepaintSet(CBaseUI* element);
