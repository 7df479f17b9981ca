// Shared fixture of the standard controls' tests: an active parent window that records the
// notifications its controls send, and helpers to make controls and click them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/commctrl.h"
#include "platform/headless.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace ctltest {

namespace hl = platform::headless;

// Gives the control tests a live parent window, a log of what its controls send, and helpers to
// make and click them. A notification reaches ParentProc, which copies it into the ParentLog held
// by Log(), where tests read it directly or through Codes(). The log is one object for the whole
// process because the window procedure has no link to the test object, so SetUp resets it before
// making the parent. Make and the click helpers pump, so queued messages are handled when they
// return.
struct Note {
    int id { 0 };
    WORD code { 0 };
    friend bool operator==(const Note&, const Note&) = default;
};

struct ParentLog {
    std::vector<Note> commands;
    std::vector<UINT> ctlColors;
    // Stored by value, as are the measure and delta entries, because the pointer in lParam is good
    // only while the message is handled.
    std::vector<DRAWITEMSTRUCT> drawn;
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<std::pair<UINT, WPARAM>> scrolls;
    std::vector<NMUPDOWN> deltas;
    // Every other WM_NOTIFY's code, and the answer it gets.
    std::vector<UINT> notifyCodes;
    LRESULT notifyAnswer { 0 };
    // The answer to WM_MEASUREITEM for all items, unless measureById is set to decide item by
    // item.
    int measureHeight { 20 };
    // The answer to UDN_DELTAPOS; anything but 0 tells the up-down control to drop the change.
    LRESULT deltaAnswer { 0 };
    std::function<int(UINT itemId)> measureById;
    // When set, the answer to WM_CTLCOLOREDIT (after logging it).
    std::function<LRESULT(HDC dc)> editColours;
};

inline ParentLog& Log()
{
    static ParentLog log;
    return log;
}

inline LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto& log = Log();
    switch (msg) {
    // The control's id is in the low word of wParam and the notification code in the high word.
    case WM_COMMAND: log.commands.push_back(Note { LOWORD(wp), HIWORD(wp) }); return 0;
    case WM_CTLCOLOREDIT:
        log.ctlColors.push_back(msg);
        return log.editColours ? log.editColours(HDC(static_cast<std::uint32_t>(wp))) : 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: log.ctlColors.push_back(msg); return 0;
    case WM_DRAWITEM: log.drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp)); return TRUE;
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        mis->itemHeight = static_cast<UINT>(log.measureById ? log.measureById(mis->itemID) : log.measureHeight);
        // Copied after the height is filled in, so the log also holds the answer that was given.
        log.measured.push_back(*mis);
        return TRUE;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: log.scrolls.push_back({ msg, wp }); return 0;
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
        if (hdr->code == UDN_DELTAPOS) {
            // Only UDN_DELTAPOS is known here to carry the larger NMUPDOWN, which begins with the
            // NMHDR. The code must therefore be checked before this cast.
            log.deltas.push_back(*reinterpret_cast<const NMUPDOWN*>(lp));
            return log.deltaAnswer;
        }
        log.notifyCodes.push_back(hdr->code);
        return log.notifyAnswer;
    }
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The check leaves a clock that is already virtual running on, instead of setting it back
        // to the start for each test.
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, 1'000'000);
        static bool registered = [] {
            WNDCLASSEXW wc;
            wc.lpfnWndProc = ParentProc;
            wc.lpszClassName = L"ControlsTestParent";
            wc.hbrBackground = HBRUSH(static_cast<std::uint32_t>(COLOR_BTNFACE + 1));
            return RegisterClassExW(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        // Also drops answers such as editColours that an earlier test has set.
        Log() = ParentLog {};
        m_parent = CreateWindowExW(0, L"ControlsTestParent", L"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, HWND(), HMENU(),
                                   HINSTANCE(), nullptr);
        ASSERT_TRUE(m_parent);
        SetActiveWindow(m_parent);
        hl::PumpUntilIdle();
    }

    void TearDown() override
    {
        // A test that stopped between press and release can leave the mouse captured, which would
        // send the next test's clicks astray.
        ReleaseCapture();
        // The test may have destroyed the parent itself.
        if (IsWindow(m_parent)) DestroyWindow(m_parent);
        hl::PumpUntilIdle();
    }

    HWND Make(const wchar_t* cls, DWORD style, int id, int x = 10, int y = 10, int cx = 120, int cy = 24,
              const wchar_t* text = L"")
    {
        // For a child window the menu argument carries the control's id, which comes back in
        // WM_COMMAND.
        HWND h = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, m_parent,
                                 HMENU(static_cast<std::uint32_t>(id)), HINSTANCE(), nullptr);
        hl::PumpUntilIdle();
        return h;
    }

    // Clicks at a point of `hwnd`'s client area.
    static void ClickAt(HWND hwnd, int x, int y)
    {
        POINT pt { x, y };
        ClientToScreen(hwnd, &pt);
        hl::Click(pt.x, pt.y);
        hl::PumpUntilIdle();
    }

    static void ClickCentre(HWND hwnd)
    {
        RECT r;
        GetClientRect(hwnd, &r);
        ClickAt(hwnd, r.right / 2, r.bottom / 2);
    }

    static std::wstring Text(HWND hwnd)
    {
        // One extra place for the terminating null that GetWindowTextW writes; the resize then
        // cuts to the characters copied. "abc" takes a buffer of 4 and ends at 3.
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    static std::vector<WORD> Codes(int id)
    {
        std::vector<WORD> out;
        for (const Note& n : Log().commands)
            if (n.id == id) out.push_back(n.code);
        return out;
    }

    HWND m_parent;
};

}  // namespace ctltest
