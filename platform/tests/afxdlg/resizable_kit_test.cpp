// The resizable-dialog kit: anchored controls follow a resize, the minimum tracking size
// holds, the grip sizes its dialog when dragged, and the saved rectangle comes back.
#include <gtest/gtest.h>

#include "platform/afx/afxresizable.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/registry.h"

namespace hl = platform::headless;

namespace {

constexpr int kEditId = 401;
constexpr int kButtonId = 402;
constexpr int kLabelId = 403;

// A dialog with all four kit parts mixed in. The message map leads size, min/max and destroy
// messages to the handlers here, which hand the work to the kit; the kit reaches the window
// through GetResizableWnd.
class CKitDlg : public CDialog, public CResizableLayout, public CResizableGrip, public CResizableMinMax, public CResizableState {
public:
    CWnd* GetResizableWnd() const override { return const_cast<CKitDlg*>(this); }
    BOOL OnInitDialog() override
    {
        // The base call comes first, and the anchors are set at the template's size, before any
        // saved rectangle is loaded. The controls then move with the load as with any other
        // resize.
        CDialog::OnInitDialog();
        CreateSizeGrip();
        // Two different anchors tie the top left and bottom right corners separately, so the
        // control stretches. A single anchor, as for the button, moves it with its size unchanged.
        AddAnchor(kEditId, TOP_LEFT, BOTTOM_RIGHT);
        AddAnchor(kButtonId, BOTTOM_RIGHT);
        AddAnchor(kLabelId, TOP_LEFT);
        CRect r;
        GetWindowRect(&r);
        SetMinTrackSize(CSize(r.Width(), r.Height()));
        // Set before the load, because the load resizes the dialog and OnSize would otherwise
        // return without arranging the controls.
        m_ready = true;
        if (!section.empty()) LoadWindowRect(section.c_str(), TRUE);
        return TRUE;
    }
    // Does nothing beyond the default until OnInitDialog has set the grip and anchors, as a size
    // message can come during creation. A minimized window is skipped too, so the controls are not
    // laid out for its tiny size.
    void OnSize(UINT type, int cx, int cy)
    {
        CDialog::Default();
        (void)cx;
        (void)cy;
        if (!m_ready || type == SIZE_MINIMIZED) return;
        UpdateSizeGrip();
        ArrangeLayout();
    }
    void OnGetMinMaxInfo(MINMAXINFO* mmi) { MinMaxInfo(mmi); }
    // Saves while the window still has its rectangle, then drops the anchors. The section is read
    // at this moment, so a test that clears it before DestroyWindow prevents the save.
    void OnDestroy()
    {
        if (!section.empty()) SaveWindowRect(section.c_str(), TRUE);
        RemoveAllAnchors();
        CDialog::Default();
    }
    // Name under which the rectangle is kept; empty means neither load nor save. It must be set
    // before CreateIndirect, since OnInitDialog reads it.
    std::wstring section;

private:
    bool m_ready { false };
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKitDlg, CDialog)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

platform::DialogTemplate KitTemplate()
{
    // Positions and sizes are in dialog units, which depend on the font, so the tests compare with
    // measured rectangles and not with fixed pixels.
    platform::DialogTemplate t(1, 160, 100, WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE);
    t.Caption(L"可调对话框").Font(L"宋体", 9);
    t.Control(kEditId, L"Edit", L"", WS_VISIBLE | WS_BORDER | ES_MULTILINE, 7, 7, 146, 60);
    t.Control(kLabelId, L"Static", L"说明", WS_VISIBLE, 7, 72, 40, 10);
    t.Control(kButtonId, L"Button", L"确定", WS_VISIBLE | WS_TABSTOP, 103, 80, 50, 14);
    return t;
}

// Gives a control's rectangle in the dialog's client coordinates, so moving the dialog does not
// change it. MapWindowPoints treats the RECT as two points, and the null source window means the
// screen.
RECT ChildRect(CWnd& dlg, int id)
{
    RECT r;
    ::GetWindowRect(::GetDlgItem(dlg.GetSafeHwnd(), id), &r);
    ::MapWindowPoints(HWND(), dlg.GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class ResizableKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, 1'000'000);
    }
    void TearDown() override { hl::PumpUntilIdle(); }
};

TEST_F(ResizableKitTest, AnchoredControlsFollowAResizeThatNeverGoesBelowTheOpeningSize)
{
    const auto t = KitTemplate();
    CKitDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    hl::PumpUntilIdle();
    RECT before;
    dlg.GetWindowRect(&before);
    const RECT edit = ChildRect(dlg, kEditId), button = ChildRect(dlg, kButtonId), label = ChildRect(dlg, kLabelId);

    // The frame keeps its thickness, so 100 by 50 more outside is 100 by 50 more in the client
    // area. The edit grows by that, the button shifts by it and the label stays.
    dlg.SetWindowPos(nullptr, 0, 0, before.right - before.left + 100, before.bottom - before.top + 50, SWP_NOMOVE | SWP_NOZORDER);
    hl::PumpUntilIdle();
    EXPECT_EQ(ChildRect(dlg, kEditId), (RECT { edit.left, edit.top, edit.right + 100, edit.bottom + 50 }));
    EXPECT_EQ(ChildRect(dlg, kButtonId), (RECT { button.left + 100, button.top + 50, button.right + 100, button.bottom + 50 }));
    EXPECT_EQ(ChildRect(dlg, kLabelId), label);

    // The grip sits in the corner, on top.
    HWND grip = dlg.GetSizeGripHandle();
    ASSERT_TRUE(grip);
    EXPECT_TRUE(dlg.IsSizeGripVisible());
    RECT client;
    dlg.GetClientRect(&client);
    const RECT gripRect = ChildRect(dlg, ::GetDlgCtrlID(grip));
    EXPECT_EQ(gripRect.right, client.right);
    EXPECT_EQ(gripRect.bottom, client.bottom);
    EXPECT_EQ(gripRect.right - gripRect.left, GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(gripRect.bottom - gripRect.top, GetSystemMetrics(SM_CYHSCROLL));

    // 50 by 30 is below the minimum from OnInitDialog, so the dialog stops at its opening size.
    // The edit must then match its first rectangle exactly, which shows that no error builds up
    // over the two resizes.
    dlg.SetWindowPos(nullptr, 0, 0, 50, 30, SWP_NOMOVE | SWP_NOZORDER);
    hl::PumpUntilIdle();
    RECT small;
    dlg.GetWindowRect(&small);
    EXPECT_EQ(small.right - small.left, before.right - before.left);
    EXPECT_EQ(small.bottom - small.top, before.bottom - before.top);
    EXPECT_EQ(ChildRect(dlg, kEditId), edit);
    dlg.DestroyWindow();
}

TEST_F(ResizableKitTest, DraggingTheGripResizesTheDialog)
{
    // A desktop-sized window under the dialog, so that the drag's input lands on a window.
    HWND backdrop = ::CreateWindowExW(0, L"Button", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, HWND(), HMENU(),
                                      HINSTANCE(), nullptr);
    const auto t = KitTemplate();
    CKitDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    hl::PumpUntilIdle();
    HWND grip = dlg.GetSizeGripHandle();
    EXPECT_EQ(::SendMessageW(grip, WM_NCHITTEST, 0, 0), HTBOTTOMRIGHT);
    RECT before, gr;
    dlg.GetWindowRect(&before);
    ::GetWindowRect(grip, &gr);
    // Five pixels inside the grip, so that the press lands on it and not on its edge.
    const int x = gr.left + 5, y = gr.top + 5;
    hl::MouseMove(x, y);
    hl::MouseDown(x, y);
    hl::MouseMove(x + 40, y + 30);
    hl::MouseUp(x + 40, y + 30);
    hl::PumpUntilIdle();
    RECT after;
    dlg.GetWindowRect(&after);
    // The bottom right corner is dragged by (40, 30), so the size grows by just that and the left
    // edge stays.
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right - after.left, before.right - before.left + 40);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 30);
    dlg.DestroyWindow();
    ::DestroyWindow(backdrop);
}

TEST_F(ResizableKitTest, SavedRectangleComesBackAndBadOnesLandOnThePrimaryMonitor)
{
    const auto t = KitTemplate();
    LONG margin = 0;
    {
        CKitDlg dlg;
        dlg.section = L"KitTest";
        ASSERT_TRUE(dlg.CreateIndirect(&t));
        RECT client;
        dlg.GetClientRect(&client);
        // The gap between the button and the client's right edge; the second dialog must show the
        // same gap after its rectangle is loaded.
        margin = client.right - ChildRect(dlg, kButtonId).right;
        // Position and size both change here: 210 + 500 and 120 + 400 give the right and bottom
        // edges 710 and 520 expected below. DestroyWindow then saves them through OnDestroy.
        dlg.SetWindowPos(nullptr, 210, 120, 500, 400, SWP_NOZORDER);
        hl::PumpUntilIdle();
        dlg.DestroyWindow();
    }
    {
        CKitDlg dlg;
        dlg.section = L"KitTest";
        ASSERT_TRUE(dlg.CreateIndirect(&t));
        hl::PumpUntilIdle();
        RECT r;
        dlg.GetWindowRect(&r);
        EXPECT_EQ(r, (RECT { 210, 120, 710, 520 }));
        // The controls were anchored before the load: they follow it.
        RECT client;
        dlg.GetClientRect(&client);
        EXPECT_EQ(client.right - ChildRect(dlg, kButtonId).right, margin);
        dlg.section.clear();
        dlg.DestroyWindow();
    }
    // A text that parses counts as loaded even if its rectangle is unusable; the dialog must still
    // end up on a monitor with a positive width. A text that does not parse gives FALSE and leaves
    // a usable window too.
    const struct {
        const wchar_t* text;
        bool loads;
    } stored[] = {
        { L"-5000,-5000,-4500,-4600,0", true },  // off every monitor
        { L"300,300,100,100,0", true },          // negative size
        { L"garbage", false },
    };
    for (const auto& s : stored) {
        const CWinApp* app = AfxGetApp();
        // The key that LoadWindowRect reads for the section KitBad, with the application's name in
        // the middle or "Application" if there is none.
        const std::wstring path = std::wstring(L"Software\\") + (app && app->m_pszAppName ? app->m_pszAppName : L"Application") + L"\\KitBad";
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
        // The size is in bytes and includes the terminator: "garbage" counts as 8 characters times
        // sizeof(wchar_t).
        RegSetValueExW(key, L"WindowRect", 0, REG_SZ, reinterpret_cast<const BYTE*>(s.text),
                       static_cast<DWORD>((wcslen(s.text) + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        // The section stays empty, so the dialog neither loads nor saves by itself and only the
        // explicit call below is tested.
        CKitDlg dlg;
        ASSERT_TRUE(dlg.CreateIndirect(&t));
        EXPECT_EQ(dlg.LoadWindowRect(L"KitBad", TRUE), s.loads ? TRUE : FALSE) << s.text;
        RECT r;
        dlg.GetWindowRect(&r);
        // MONITOR_DEFAULTTONULL gives null for a rectangle that touches no monitor, so this fails
        // for a dialog left out of sight.
        EXPECT_TRUE(MonitorFromRect(&r, MONITOR_DEFAULTTONULL)) << s.text;
        EXPECT_GT(r.right - r.left, 0) << s.text;
        dlg.DestroyWindow();
    }
}

TEST_F(ResizableKitTest, AnchorsOfGoneControlsAndClippedChildren)
{
    const auto t = KitTemplate();
    CKitDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    hl::PumpUntilIdle();
    ::DestroyWindow(::GetDlgItem(dlg.GetSafeHwnd(), kEditId));
    // A null window and an unknown id add no anchor. The count stays at the three from
    // OnInitDialog, the destroyed edit's among them.
    dlg.AddAnchor(HWND(), TOP_LEFT);
    dlg.AddAnchor(9999u, TOP_LEFT);
    EXPECT_EQ(dlg.GetAnchorCount(), 3);
    // The layout now runs with an anchor whose window is gone and has to get past it.
    dlg.SetWindowPos(nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER);
    hl::PumpUntilIdle();

    // Painting through the clipped DC leaves the children alone.
    CClientDC dc(&dlg);
    dlg.ClipChildren(&dc);
    // Measured after the resize, since the button has moved with its corner.
    const RECT button = ChildRect(dlg, kButtonId);
    EXPECT_FALSE(dc.PtVisible(button.left + 2, button.top + 2));
    EXPECT_TRUE(dc.PtVisible(1, 1));
    // With TRUE the call undoes the clipping, and the same point can be painted again.
    dlg.ClipChildren(&dc, TRUE);
    EXPECT_TRUE(dc.PtVisible(button.left + 2, button.top + 2));
    dlg.RemoveAllAnchors();
    EXPECT_EQ(dlg.GetAnchorCount(), 0);
    dlg.DestroyWindow();
}

}  // namespace
