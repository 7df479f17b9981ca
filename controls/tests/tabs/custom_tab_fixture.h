// A first-generation tab strip inside a recording parent, under a grandparent that answers the
// sub-sheet query, with plain fonts; probes of its laid-out state; menus answered from inside
// their loops; small PNG files for the menu images.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "controls/CustomScrollBar.h"
#include "controls/CustomTab.h"
#include "platform/codec.h"
#include "platform/image.h"
#include "platform/winmenu.h"
#include "tabs_fixture.h"
#include "veko_scratch_folder.h"

namespace customtabtest {

namespace hl = platform::headless;

// One WM_NOTIFY as received: its code, and the 32-bit values that followed the NMHDR.
struct Record {
    UINT code;
    std::vector<std::int32_t> fields;
};

// The strip's parent: keeps the WM_NOTIFY records and the plain messages it is sent.
class Recorder : public CWnd {
public:
    std::vector<Record> notes;
    std::vector<std::pair<UINT, WPARAM>> messages;  // 3047, 9988, 9989

    std::vector<Record> Of(UINT code) const
    {
        std::vector<Record> found;
        for (const Record& r : notes)
            if (r.code == code) found.push_back(r);
        return found;
    }
    std::vector<WPARAM> Sent(UINT message) const
    {
        std::vector<WPARAM> found;
        for (const auto& [m, w] : messages)
            if (m == message) found.push_back(w);
        return found;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // These three arrive as plain messages with their value in wParam. They are kept apart
        // from the notifications and are not passed on to CWnd.
        if (message == CCustomTab::CTN_DRAGEND || message == CCustomTab::TypeChangedMsg ||
            message == CCustomTab::LayerHeightMsg) {
            messages.emplace_back(message, wParam);
            return 0;
        }
        if (message != WM_NOTIFY) return CWnd::WindowProc(message, wParam, lParam);
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // By the WM_NOTIFY convention wParam repeats the sender's control id.
        EXPECT_EQ(wParam, header->idFrom);
        // The payload is copied now because the sender's structure need not outlive the call.
        notes.push_back(Record { header->code, Fields(header) });
        return 0;
    }

public:
    // The code alone decides how many integers follow the header. A code not listed yields an
    // empty vector, so nothing is read past a bare NMHDR; a new notification with a payload needs
    // its own case here.
    static std::vector<std::int32_t> Fields(const NMHDR* header)
    {
        int count = 0;
        switch (header->code) {
        case CCustomTab::CTN_SHEETMOVED: count = 2; break;
        case CCustomTab::CTN_SHEETSELECTED: count = 3; break;
        case CCustomTab::CTN_SHEETRCLICK: count = 3; break;
        case CCustomTab::CTN_ADDSHEET: count = 2; break;
        case CCustomTab::CTN_MOUSEMOVE: count = 3; break;
        case CCustomTab::CTN_MOUSEHOVER: count = 3; break;
        default: break;
        }
        std::vector<std::int32_t> fields(count);
        // header + 1 is the address just past the NMHDR. For CTN_SHEETMOVED, with count 2, this
        // copies the 8 bytes that follow it.
        if (count) std::memcpy(fields.data(), header + 1, count * sizeof(std::int32_t));
        return fields;
    }
};

// The grandparent: answers the sub-sheet query for the names it holds.
class Answerer : public CWnd {
public:
    std::set<std::wstring> withSubSheets;
    int asked { 0 };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != CCustomTab::CTN_HASSUBTAB) return CWnd::WindowProc(message, wParam, lParam);
        // The query passes the sheet name in wParam and the address of an int in lParam. The
        // answer goes back through that int, as 1 for an exact name in the set and 0 otherwise;
        // the return value carries nothing.
        ++asked;
        const auto* name = reinterpret_cast<const wchar_t*>(wParam);
        *reinterpret_cast<int*>(lParam) = withSubSheets.count(name) ? 1 : 0;
        return 0;
    }
};

// Adds no state or behaviour: the using-declarations republish inherited members as public so that
// tests can read the layout directly.
class ProbeTab : public CCustomTab {
public:
    using CCustomTab::CCustomTab;
    using CCustomTab::DrawView;
    using CCustomTab::m_addButton;
    using CCustomTab::m_arrowPositions;
    using CCustomTab::m_dragCursor;
    using CCustomTab::m_dragSource;
    using CCustomTab::m_drop;
    using CCustomTab::m_ellipsis;
    using CCustomTab::m_freeFont;
    using CCustomTab::m_hoverSub;
    using CCustomTab::m_drawBKFn;
    using CCustomTab::m_drawSheetFn;
    using CCustomTab::m_sheets;
    using CCustomTab::m_subRow;
    using CCustomTab::m_subRowBar;
    using CCustomTab::m_tabArea;
};

inline void MakeFont(CFont& font, int height = -12)
{
    LOGFONTW log {};
    // A negative lfHeight asks for a character height rather than a cell height, so -12 means 12
    // units without the internal leading.
    log.lfHeight = height;
    log.lfWeight = FW_NORMAL;
    std::wcscpy(log.lfFaceName, L"DejaVu Sans");
    font.CreateFontIndirect(&log);
}

// A w x h PNG of one colour (ARGB, straight alpha) in a temporary folder of this run's own.
inline std::wstring Png(const std::string& name, int w, int h, std::uint32_t argb)
{
    // Being a static of an inline function, the folder is made on the first call and shared by all
    // later ones. Two pictures of the same name therefore use the same path.
    static const vekotest::ScratchFolder folder(std::filesystem::temp_directory_path(), "customtab_pictures");
    platform::PixelBuffer pixels { w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h, argb) };
    const std::string path = (folder.Path() / name).string();
    platform::SaveImageFile(pixels, platform::ImageFormat::Png, path);
    return platform::Utf8ToWide(path);
}

// Runs `act` from inside the next menu loop, through a due thread timer.
inline void InMenu(std::function<void()> act)
{
    // A timer procedure cannot capture, so the action waits in a static. There is one slot: a
    // second call before the first action has run replaces it.
    static std::function<void()> pending;
    pending = std::move(act);
    ::SetTimer(HWND(), 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(HWND(), id);
        auto run = std::move(pending);
        // The slot is emptied before the action runs, so the action may itself call InMenu without
        // having its new entry wiped afterwards.
        pending = nullptr;
        if (run) run();
    });
    // Moving the clock by 20 makes the 10 ms timer due at once, yet it fires when some loop next
    // fetches messages. Call this right before the step that opens the menu; a pump in between
    // would run the action too early.
    hl::AdvanceClock(20);
}

// A horizontal strip 300 x 24 at (10, 10) of the recorder, itself in the answering host.
class Strip : public testing::Test {
protected:
    explicit Strip(int subRowHeight = 0, RECT place = RECT { 10, 10, 310, 34 })
    {
        CCustomTab::RegisterWindowClass();
        host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 400, 300,
                      HWND(), HMENU());
        parent.Create(AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 400, 300 }, &host, 50);
        MakeFont(font);
        // Fonts and sub-row height are given before Create so that they are in place when the
        // window is first laid out.
        tab.SetActiveTextFont(&font);
        tab.SetMouseHoverTextFont(&font);
        tab.SetFreeTextFont(&font);
        tab.m_SubRowHeight = subRowHeight;
        EXPECT_TRUE(tab.Create(L"", WS_CHILD | WS_VISIBLE, place, &parent, 1113));
        hl::PumpUntilIdle();
    }
    ~Strip() override
    {
        // A test may end with a button still held, so the capture is given up before the windows
        // go.
        if (::GetCapture()) ::ReleaseCapture();
        // Destroying the host takes the recorder and the strip with it, as they are its child
        // windows. The C++ objects live on until the members are destroyed.
        host.DestroyWindow();
        hl::PumpUntilIdle();
    }

    // Appends to whatever sheets exist. Each sheet's data is derived from its name: sheet C
    // carries "data C".
    void AddSheets(std::initializer_list<const wchar_t*> names)
    {
        for (const wchar_t* name : names) tab.AddTabSheet(name, std::wstring(L"data ") + name, {});
        hl::PumpUntilIdle();
    }
    // Joins the names in sheet order, so a test can state an order as one string such as "ACBD".
    std::wstring Names() const
    {
        std::wstring all;
        for (const TabSheetInfo& s : tab.m_sheets) all += s.name;
        return all;
    }
    // In the strip's client coordinates, which is what Down, Up, MoveTo and Click expect. The
    // index must be valid, as it is not checked.
    POINT Middle(int index) const
    {
        const RECT& r = tab.m_sheets[index].rect;
        return POINT { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    }
    void Down(POINT p, int button = 0) const { Act(p, [](POINT s, int b) { hl::MouseDown(s.x, s.y, b); }, button); }
    void Up(POINT p, int button = 0) const { Act(p, [](POINT s, int b) { hl::MouseUp(s.x, s.y, b); }, button); }
    void MoveTo(POINT p) const { Act(p, [](POINT, int) {}, 0); }
    void Click(POINT p, int button = 0) const
    {
        Down(p, button);
        Up(p, button);
    }
    // Pumps first so that pending paints reach the captured picture. The ARGB value is then split
    // into a COLORREF, which holds red in its low byte: 0xFFFF0000 becomes RGB(255, 0, 0).
    COLORREF PixelAt(int x, int y) const
    {
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(tab.m_hWnd);
        const std::uint32_t argb = shot.at(x, y);
        return RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
    }

    CWnd* Parent() { return &parent; }

    Answerer host;
    Recorder parent;
    CFont font;
    // Declared last and so destroyed first, while the font and the windows' objects it was given
    // still exist.
    ProbeTab tab { false };

private:
    void Act(POINT p, void (*what)(POINT, int), int button) const
    {
        ::ClientToScreen(tab.m_hWnd, &p);
        // The pointer is moved to the spot before each action, so a press also brings the hover
        // that precedes it. MoveTo relies on this and passes an action that does nothing.
        hl::MouseMove(p.x, p.y);
        what(p, button);
        hl::PumpUntilIdle();
    }
};

}  // namespace customtabtest
