// The combined window's keys and mouse: which part gets a message of the page's loop, the
// part that keeps the keys, the wheel on chart pages (instrument or zoom) and the page keys.
#include "charts/combo/CWWndCombo.h"

#include <cwctype>

#include "WndComboData.h"
#include "charts/combo/ComboUI.h"
#include "charts/minilist/MiniQuotationListWrap.h"
#include "platform/afx/afxwnd.h"
#include "platform/winuser.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace comboinput {

// The loop stops at the first terminator of either text, so the last comparison is true only when
// both ended together: "EDIT" against "EDITX" ends on 0 against 'X' and is unequal. Neither
// pointer may be null.
bool SameTextNoCase(const wchar_t* a, const wchar_t* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::towupper(*a) != std::towupper(*b)) return false;
    return *a == *b;
}

// The window with the keys is an edit box of some kind.
bool IsEditClass(HWND window)
{
    // A class name too long for the buffer is cut by the call. That cannot produce a false match,
    // because the names compared below are far shorter than the buffer.
    wchar_t name[127] = {};
    if (!window || ::GetClassNameW(window, name, 127) <= 0) return false;
    for (const wchar_t* edit : { L"RICHEDIT", L"EDIT", L"RICHEDIT50W" })
        if (SameTextNoCase(name, edit)) return true;
    return false;
}

// Character messages and keys pressed with Alt held (WM_CHAR, WM_SYSKEYDOWN) are not in this set,
// so they skip both the edit box and the m_focusPart routing.
bool IsKeyOrWheel(UINT message) { return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_MOUSEWHEEL; }

bool IsPress(UINT message) { return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN; }

bool Contains(const RECT& rect, POINT point)
{
    // Right and bottom are outside, as usual for a RECT: with left 0 and right 100, x = 99 is in
    // and x = 100 is not. Two parts that share an edge therefore never both claim a point.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

bool IsDetailPage(const std::wstring& type) { return type == L"VekoTransactionDetail" || type == L"VekoPriceVolumeDetail"; }

void Execute(const wchar_t* name, const Veko::Interface::InstructParams& params)
{
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(name, params, {});
}

}  // namespace comboinput

// TRUE means the message is used up, FALSE that it goes on. The order decides who wins: a focused
// edit box, then on graph pages the part named by m_focusPart (0 the list, 1 left-top, 2 right),
// the page keys, and last the part under the mouse. Other pages ask the inner windows first and
// the page keys after them.
BOOL CWWndCombo::PreTranslateMessage(MSG* msg)
{
    if (!msg) return FALSE;
    const UINT message = msg->message;
    const UINT key = static_cast<UINT>(msg->wParam);
    const auto wheelKeys = [msg] { return static_cast<UINT>(LOWORD(msg->wParam)); };
    // The high word of a wheel message is signed. Without the cast to short a turn towards the
    // user, 0xFF88, would read as 65416 instead of -120 and count as a turn away.
    const auto wheelDelta = [msg] { return static_cast<short>(HIWORD(msg->wParam)); };
    const HWND host = m_pUI ? m_pUI->m_hwnd : HWND();

    // Typing into a box inside the cell is the box's.
    if (comboinput::IsKeyOrWheel(message)) {
        const HWND focus = ::GetFocus();
        if (comboinput::IsEditClass(focus)) {
            // The box's answer is final even when it is FALSE; otherwise Page Down typed into a
            // box would also step the instrument.
            if (CWnd* edit = CWnd::FromHandle(focus)) return edit->PreTranslateMessage(msg);
        }
    }

    const bool listShown = m_pQuotationList && m_pQuotationList->IsVisible();
    if (IsGraphWindow()) {
        if (message == WM_MOUSELEAVE) {
            // Both windows get the leave message, even if the first has handled it, since the
            // mouse may have been over either. An early return would leave the right window
            // uninformed.
            bool handled = false;
            if (m_leftTopWindow && m_leftTopWindow->PreTranslateMessage(msg)) handled = true;
            if (m_rightWindow && m_rightWindow->PreTranslateMessage(msg)) handled = true;
            return handled;
        }
        if (comboinput::IsKeyOrWheel(message)) {
            // A part that answers FALSE does not end the matter: the key or wheel falls through to
            // the page keys and the wheel command below.
            if (m_focusPart == 1 && m_leftTopWindow && m_leftTopWindow->PreTranslateMessage(msg)) return TRUE;
            if (m_focusPart == 2 && m_rightWindow && m_rightWindow->PreTranslateMessage(msg)) return TRUE;
            if (listShown && m_focusPart == 0) {
                // A wheel message addressed to another window than the host ends here, before the
                // list or the page's own wheel command can act on it.
                if (message == WM_MOUSEWHEEL && msg->hwnd != host) return FALSE;
                if (m_pQuotationList->HandleMessage(msg)) return TRUE;
                // An Escape the list does not use is the charts'.
                if (message != WM_MOUSEWHEEL && key == VK_ESCAPE) {
                    if (m_leftTopWindow && m_leftTopWindow->PreTranslateMessage(msg)) return TRUE;
                    if (m_rightWindow && m_rightWindow->PreTranslateMessage(msg)) return TRUE;
                }
            }
        }
        // The page keys come before the host test, so they work whichever window of the page the
        // key message is addressed to.
        if (message == WM_KEYDOWN && OnPageKeyDown(key)) return TRUE;
        if (message == WM_KEYUP && OnPageKeyUp(key)) return TRUE;
        if (msg->hwnd != host) return FALSE;
        if (message == WM_MOUSEWHEEL) {
            // msg->pt is in screen coordinates. The wheel command gets it unchanged, while the
            // mouse branch below converts its copy to the host's client area, where the parts'
            // rectangles are.
            POINT point = msg->pt;
            return HandleWheelCommand(wheelKeys(), wheelDelta(), point.x, point.y) ? TRUE : FALSE;
        }
        // The range covers moves, left press, release and double click, and right press and
        // release. Right double clicks and the middle button lie above it and reach no part here.
        if (message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP) {
            POINT point = msg->pt;
            ::ScreenToClient(host, &point);
            // The part pressed gets the keys, on whichever side the panel stands.
            if (m_leftTopWindow && m_leftTopWindow->IsShown() && comboinput::Contains(m_leftTopWindow->GetRect(), point)) {
                if (comboinput::IsPress(message)) m_focusPart = 1;
                // Once the point is inside a part its answer is returned, FALSE included, so the
                // parts tested later do not see the same click.
                return m_leftTopWindow->PreTranslateMessage(msg);
            }
            if (m_rightWindow && m_rightWindow->IsShown() && comboinput::Contains(m_rightWindow->GetRect(), point)) {
                if (comboinput::IsPress(message)) m_focusPart = 2;
                return m_rightWindow->PreTranslateMessage(msg);
            }
            if (m_pQuotationList && m_pQuotationList->GetRect() && comboinput::Contains(*m_pQuotationList->GetRect(), point)) {
                if (comboinput::IsPress(message)) m_focusPart = 0;
                return m_pQuotationList->HandleMessage(msg) ? TRUE : FALSE;
            }
        }
        return FALSE;
    }

    // On other pages a message from outside the host's window tree is not for the inner windows;
    // of these, only the wheel is still offered to the list.
    if (m_pUI && msg->hwnd != host && !IsDescendantWindow(host, msg->hwnd)) {
        if (message == WM_MOUSEWHEEL && m_pQuotationList) return m_pQuotationList->HandleMessage(msg) ? TRUE : FALSE;
        return FALSE;
    }
    // m_focusPart plays no role on these pages: the right window is asked first, and the first
    // TRUE ends the search.
    if (m_rightWindow && m_rightWindow->PreTranslateMessage(msg)) return TRUE;
    if (m_leftTopWindow && m_leftTopWindow->PreTranslateMessage(msg)) return TRUE;
    if (message == WM_KEYDOWN) return OnPageKeyDown(key) ? TRUE : FALSE;
    if (message == WM_KEYUP) return OnPageKeyUp(key) ? TRUE : FALSE;
    if (message == WM_MOUSEWHEEL) return HandleWheelCommand(wheelKeys(), wheelDelta(), msg->pt.x, msg->pt.y) ? TRUE : FALSE;
    return FALSE;
}

bool CWWndCombo::IsDescendantWindow(HWND window, HWND candidate)
{
    if (!window || !candidate) return false;
    // The search goes through children and their children to any depth. The starting window itself
    // does not count, which is why the caller compares the host separately.
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (child == candidate || IsDescendantWindow(child, candidate)) return true;
    return false;
}

int CWWndCombo::HandleWheelCommand(UINT keys, short delta, int x, int y)
{
    const std::wstring type = GetType();
    // The answer 0 leaves the wheel unhandled, so that a detail page can still scroll. Every other
    // path below returns a non-zero answer and so uses the wheel up.
    if (comboinput::IsDetailPage(type)) return 0;
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    // Towards the user: the next instrument, zoom out; away: the previous one, zoom in.
    const wchar_t* zoom = delta <= 0 ? L"ZoomOut" : L"ZoomIn";
    const int step = delta <= 0 ? 1 : -1;
    if (type == L"VekoTrend" || type == L"VekoTick" || type == L"VekoKLine") {
        comboinput::Execute(L"ShowUserGuid", { { L"Name", L"Wnd_Scroll" }, { L"Type", L"NoAnchor" } });
        // Control swaps the two meanings: with m_wheelMode 1 the plain wheel steps and Control
        // zooms, with any other mode the plain wheel zooms and Control steps.
        const bool steps = (m_wheelMode == 1) != control;
        if (steps) StepStock(step);
        else comboinput::Execute(zoom, {});
        return 1;
    }
    if (type == L"MiniQuotatioList") {
        if (!m_pQuotationList || !m_pQuotationList->IsVisible()) return 1;
        const int answer = m_pQuotationList->OnMouseWheel(keys, delta, x, y);
        // A list that answers 0 is still reported as 1, so the wheel does not travel on from the
        // list page.
        return answer ? answer : 1;
    }
    return 1;
}

bool CWWndCombo::OnPageKeyDown(UINT key)
{
    if (key == VK_RETURN) return comboinput::IsDetailPage(m_pageType);
    if (key != VK_PRIOR && key != VK_NEXT) return false;
    if (m_pageType != L"VekoBasicInfo") {
        // While the key repeats, the steps do not subscribe; the release does.
        m_subscribeNow = false;
        StepStock(key == VK_PRIOR ? -1 : 1);
    }
    // The page keys are used up on the basic information page as well, although no step is made
    // there.
    return true;
}

bool CWWndCombo::OnPageKeyUp(UINT key)
{
    if (key == VK_RETURN) return comboinput::IsDetailPage(m_pageType);
    if (key != VK_PRIOR && key != VK_NEXT) return false;
    if (m_pageType != L"VekoBasicInfo") {
        // The flag must be set before the zero step, so that this call, which moves by nothing, is
        // the one that runs with subscribing on again.
        m_subscribeNow = true;
        StepStock(0);
    }
    return true;
}
