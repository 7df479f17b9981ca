// The Veko control base: its own text, composing and the kept bitmap, the parent-painted
// background, "Static" placeholders, the leave timer, the registry and the bar strips.
#include "controls/VekoControl.h"
#include "platform/winuser_controls.h"
#include "veko_fixture.h"

namespace {

using namespace vekotest;

constexpr COLORREF Foreground = RGB(10, 140, 70);

class Probe : public CVekoControl {
public:
    int composed { 0 };
    bool fillForeground { false };

    using CVekoControl::m_bmpMem;
    using CVekoControl::m_bShowHScroll;
    using CVekoControl::m_bShowVScroll;
    using CVekoControl::m_bTrackLeave;
    using CVekoControl::m_hScroll;
    using CVekoControl::m_nCtrlClass;
    using CVekoControl::m_nStaticAlign;
    using CVekoControl::m_vScroll;

    void DrawFG(CDC* dc, RECT* r) override
    {
        ++composed;
        if (!fillForeground) return;
        HBRUSH brush = ::CreateSolidBrush(Foreground);
        ::FillRect(dc->m_hDC, r, brush);
        ::DeleteObject(brush);
    }
};

// A parent that paints the children's backgrounds when asked to.
class PaintingParent : public CWnd {
public:
    bool answer { true };
    COLORREF color { RGB(200, 30, 30) };
    BkPaintRequest last {};

    BOOL Make(CWnd* parent)
    {
        return CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 300, 200 }, parent, 5);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != ParentBkPaintMsg) return CWnd::WindowProc(message, wParam, lParam);
        last = *reinterpret_cast<BkPaintRequest*>(wParam);
        if (!answer) return 0;
        HBRUSH brush = ::CreateSolidBrush(color);
        ::FillRect(last.hDC, &last.rcPaint, brush);
        ::DeleteObject(brush);
        return 1;
    }
};

class VekoControlTest : public Host {
protected:
    ~VekoControlTest() override
    {
        if (probe.m_hWnd) probe.DestroyWindow();
    }
    void Make(const RECT& r = RECT { 10, 10, 110, 60 })
    {
        ASSERT_TRUE(probe.Create(nullptr, L"", WS_VISIBLE, r, &host, 31));
        hl::PumpUntilIdle();
    }
    Probe probe;
};

TEST_F(VekoControlTest, SameTextTwiceComposesOnce)
{
    Make();
    const int before = probe.composed;
    probe.SetWindowText(L"alpha");
    probe.SetWindowText(L"alpha");
    EXPECT_EQ(probe.composed, before + 1);
    probe.SetWindowText(L"beta");
    EXPECT_EQ(probe.composed, before + 2);
}

TEST_F(VekoControlTest, WindowTextIsTheStoredCopyWhateverItsLength)
{
    CStatic placeholder;
    ASSERT_TRUE(placeholder.Create(L"ab", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 80, 20 }, &host, 40));
    const HWND hwnd = placeholder.Detach();
    ASSERT_TRUE(probe.SubclassWindow(hwnd));
    CString text;
    probe.GetWindowText(text);
    EXPECT_EQ(std::wstring(text), L"ab");

    const std::wstring longer = L"a text longer than the placeholder's own";
    probe.SetWindowText(longer.c_str());
    probe.GetWindowText(text);
    EXPECT_EQ(std::wstring(text), longer);
    EXPECT_EQ(probe.GetWindowTextLength(), static_cast<int>(longer.size()));
    probe.SetWindowText(L"");
    probe.GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(VekoControlTest, GetTextCutsToTheBufferAndTerminates)
{
    Make();
    probe.SetWindowText(L"abcdef");
    wchar_t buffer[8] = { L'x', L'x', L'x', L'x', L'x', L'x', L'x', L'x' };
    EXPECT_EQ(::SendMessageW(probe.m_hWnd, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_EQ(std::wstring(buffer), L"abc");
    buffer[0] = L'x';
    EXPECT_EQ(::SendMessageW(probe.m_hWnd, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
    EXPECT_EQ(buffer[0], L'x');
    EXPECT_EQ(::SendMessageW(probe.m_hWnd, WM_GETTEXT, 7, reinterpret_cast<LPARAM>(buffer)), 6);
    EXPECT_EQ(std::wstring(buffer), L"abcdef");
}

TEST_F(VekoControlTest, ShrinkingKeepsTheBitmapGrowingDiscardsIt)
{
    Make();
    probe.UpdateWindow();
    const HBITMAP first = probe.m_bmpMem;
    ASSERT_TRUE(first);
    probe.MoveWindow(10, 10, 80, 40);
    EXPECT_EQ(probe.m_bmpMem, first);
    probe.MoveWindow(10, 10, 120, 40);
    EXPECT_FALSE(probe.m_bmpMem);
    hl::PumpUntilIdle();
    ASSERT_TRUE(probe.m_bmpMem);
    SIZE size {};
    ::GetObjectW(probe.m_bmpMem, 0, nullptr);
    BITMAP info {};
    ::GetObjectW(probe.m_bmpMem, sizeof(info), &info);
    size = SIZE { info.bmWidth, info.bmHeight };
    EXPECT_EQ(size.cx, 120);
    EXPECT_EQ(size.cy, 40);
    probe.MoveWindow(10, 10, 120, 41);  // taller only
    EXPECT_FALSE(probe.m_bmpMem);
}

TEST_F(VekoControlTest, ParentAnsweringTheBackgroundQueryOwnsTheBackground)
{
    PaintingParent parent;
    ASSERT_TRUE(parent.Make(&host));
    ASSERT_TRUE(probe.Create(nullptr, L"", WS_VISIBLE, RECT { 10, 10, 60, 40 }, &parent, 32));
    probe.SetBkColor(RGB(0, 0, 255), true);
    EXPECT_EQ(PixelAt(probe, 5, 5), parent.color);
    EXPECT_EQ(parent.last.hWnd, probe.m_hWnd);
    EXPECT_EQ(parent.last.rcPaint.right, 50);
    EXPECT_EQ(parent.last.rcPaint.bottom, 30);
    EXPECT_TRUE(parent.last.hDC);

    parent.answer = false;
    probe.Redraw();
    EXPECT_EQ(PixelAt(probe, 5, 5), RGB(0, 0, 255));
    probe.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(VekoControlTest, StaticPlaceholdersAreRestyledAndMarked)
{
    struct Case {
        DWORD type;
        int mark;
    } cases[] = {
        { SS_LEFT, 0 }, { SS_CENTER, 2 }, { SS_RIGHT, 2 }, { SS_BLACKRECT, 0 }, { SS_BITMAP, 0 }, { 0x0B, 2 },
    };
    for (const Case& c : cases) {
        CStatic placeholder;
        ASSERT_TRUE(placeholder.Create(L"x", WS_CHILD | WS_BORDER | c.type, RECT { 0, 0, 50, 20 }, &host, 41));
        ::SetWindowLongW(placeholder.m_hWnd, GWL_EXSTYLE, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
        const HWND hwnd = placeholder.Detach();
        Probe attached;
        ASSERT_TRUE(attached.SubclassWindow(hwnd));
        EXPECT_EQ(attached.m_nStaticAlign, c.mark) << c.type;
        const DWORD style = attached.GetStyle();
        EXPECT_EQ(style & 0x1FF, 0x10Eu) << c.type;
        EXPECT_FALSE(style & WS_BORDER);
        EXPECT_EQ(attached.GetExStyle() & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), 0u);
        attached.DestroyWindow();
    }
    // Another class only loses its border.
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD | WS_BORDER | 0x1, RECT { 0, 0, 50, 20 }, &host,
                               42));
    const HWND hwnd = other.Detach();
    Probe attached;
    ASSERT_TRUE(attached.SubclassWindow(hwnd));
    EXPECT_EQ(attached.m_nStaticAlign, 0);
    EXPECT_EQ(attached.GetStyle() & 0x1FF, 0x1u);
    EXPECT_FALSE(attached.GetStyle() & WS_BORDER);
    attached.DestroyWindow();
}

TEST_F(VekoControlTest, LeavingGivesOneMouseLeaveWithin50ms)
{
    probe.m_bTrackLeave = true;
    Make();
    hl::MessageRecorder recorder;
    Move(probe, 20, 20);
    Move(probe, 30, 25);
    Move(host, 300, 250);
    hl::AdvanceClock(50);
    hl::PumpUntilIdle();
    hl::AdvanceClock(500);
    hl::PumpUntilIdle();
    auto leaves = [&] {
        int n = 0;
        for (UINT m : recorder.MessagesFor({ probe.m_hWnd }))
            if (m == WM_MOUSELEAVE) ++n;
        return n;
    };
    EXPECT_EQ(leaves(), 1);
    Move(probe, 20, 20);  // re-entering restarts the timer
    Move(host, 300, 250);
    hl::AdvanceClock(50);
    hl::PumpUntilIdle();
    EXPECT_EQ(leaves(), 2);
}

TEST_F(VekoControlTest, RegistryFollowsTheWindowsLife)
{
    probe.m_nCtrlClass = 7;
    Make();
    const HWND hwnd = probe.m_hWnd;
    EXPECT_EQ(CVekoControl::GetCtrlClass(hwnd), 7);
    EXPECT_EQ(probe.GetVekoCtrlClass(), 7);
    CVekoControl::RegVekoCtrl(hwnd, 4);
    EXPECT_EQ(CVekoControl::GetCtrlClass(hwnd), 4);
    probe.DestroyWindow();
    EXPECT_EQ(CVekoControl::GetCtrlClass(hwnd), 0);
    EXPECT_EQ(CVekoControl::m_CtrlMap.count(hwnd), 0u);

    const size_t entries = CVekoControl::m_CtrlMap.size();
    Probe failing;
    EXPECT_FALSE(failing.Create(L"NoSuchClass", L"", WS_VISIBLE, RECT { 0, 0, 10, 10 }, &host, 33));
    EXPECT_EQ(CVekoControl::m_CtrlMap.size(), entries);
    EXPECT_EQ(CVekoControl::GetCtrlClass(HWND(0x7FFF)), 0);
}

TEST_F(VekoControlTest, BarsTakeTheirStripsAndArePaintedOnTop)
{
    probe.m_bShowHScroll = true;
    probe.m_bShowVScroll = true;
    probe.fillForeground = true;
    Make(RECT { 10, 10, 110, 70 });
    probe.AfterSubclassWindow();
    RECT real {};
    probe.GetRealClientRect(&real);
    EXPECT_EQ(real.right, 100 - Thickness);
    EXPECT_EQ(real.bottom, 60 - Thickness);
    EXPECT_EQ(probe.m_vScroll.m_rcBar.left, 90);
    EXPECT_EQ(probe.m_vScroll.m_rcBar.bottom, 50);
    EXPECT_EQ(probe.m_hScroll.m_rcBar.top, 50);
    EXPECT_EQ(probe.m_hScroll.m_rcBar.right, 90);
    probe.Redraw();
    EXPECT_EQ(PixelAt(probe, 20, 20), Foreground);
    EXPECT_EQ(PixelAt(probe, 5, 55), ArrowColor);      // horizontal bar's first arrow
    EXPECT_EQ(PixelAt(probe, 95, 5), ArrowColor);      // vertical bar's first arrow
    EXPECT_EQ(PixelAt(probe, 95, 55), C::m_NcBkColor);  // the corner

    probe.MoveWindow(10, 10, 140, 90);
    EXPECT_EQ(probe.m_vScroll.m_rcBar.left, 130);
    EXPECT_EQ(probe.m_hScroll.m_rcBar.top, 80);
}

}  // namespace
