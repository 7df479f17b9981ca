#include "FakeTheme.h"
#include "controls/LimitDlg.h"
#include "controls/VKTCtrlConfig2.h"
#include "controls/VkControlSet.h"
#include "dialog_fixture.h"
#include "platform/winuser_controls.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace control_set_test {

using namespace dlgtest;

namespace {

class ControlSetTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_page.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, HWND(), HMENU()));
    }
    void TearDown() override { m_page.DestroyWindow(); }

    HWND Button(DWORD type, int id, int y)
    {
        return CreateWindowExW(0, L"Button", L"b", WS_CHILD | WS_VISIBLE | type, 10, y, 80, 20, m_page.m_hWnd,
                               HMENU(static_cast<std::uint32_t>(id)), HINSTANCE(), nullptr);
    }
    static RECT InParent(HWND hwnd)
    {
        RECT r = WindowRect(hwnd);
        MapWindowPoints(HWND(), GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    CWnd m_page;
};

}  // namespace

TEST_F(ControlSetTest, ScrollMovesEveryControlAndFollowsTheFirstOnesVisibility)
{
    HWND a = Button(BS_PUSHBUTTON, 1, 10), b = Button(BS_PUSHBUTTON, 2, 40);
    CVkControlSet set;
    const HWND both[] { a, b };
    set.Initialize(both, 2);
    ShowWindow(a, SW_HIDE);
    set.Scroll(0, 20);
    EXPECT_EQ(InParent(a), (RECT { 10, 30, 90, 50 }));
    EXPECT_EQ(InParent(b), (RECT { 10, 60, 90, 80 }));
    EXPECT_FALSE(IsWindowVisible(a));
    EXPECT_FALSE(IsWindowVisible(b)) << "hidden like the first";

    set.Show();
    set.Scroll(5, -10);
    EXPECT_EQ(InParent(b), (RECT { 15, 50, 95, 70 }));
    EXPECT_TRUE(IsWindowVisible(b));
}

TEST_F(ControlSetTest, SetCheckTicksCheckBoxesAndRadioButtonsOnly)
{
    const struct {
        DWORD type;
        bool checkable;
    } cases[] = {
        { BS_PUSHBUTTON, false }, { BS_DEFPUSHBUTTON, false }, { BS_CHECKBOX, true },      { BS_AUTOCHECKBOX, true },
        { BS_RADIOBUTTON, true }, { BS_3STATE, true },         { BS_AUTO3STATE, true },    { BS_GROUPBOX, true },
        { BS_AUTORADIOBUTTON, true },
    };
    CVkControlSet2 set;
    int id = 1;
    for (const auto& c : cases) set.Insert(Button(c.type, id++, 10));
    set.SetCheck(true);
    for (int i = 0; i < set.Count(); ++i) {
        const bool checked = static_cast<WPARAM>(SendMessageW(set.GetItem(i), BM_GETCHECK, 0, 0)) == BST_CHECKED;
        if (cases[i].type == BS_GROUPBOX) continue;  // answers no check state whatever it is sent
        EXPECT_EQ(checked, cases[i].checkable) << "type " << cases[i].type;
    }
}

TEST_F(ControlSetTest, HandlesAreKeptInOrderOnceAndBadOnesFailQuietly)
{
    HWND a = Button(BS_AUTOCHECKBOX, 7, 10), b = Button(BS_AUTOCHECKBOX, 8, 40);
    CVkControlSet set;
    const UINT ids[] { 7, 99, 8 };
    set.Initialize(&m_page, ids, 3);
    ASSERT_EQ(set.Count(), 3);
    EXPECT_EQ(set.GetItem(0), a);
    EXPECT_EQ(set.GetItem(1), HWND()) << "a missing control stays as null";
    EXPECT_EQ(set.GetItem(2), b);
    EXPECT_EQ(set.GetItem(3), HWND());
    EXPECT_EQ(set.GetItem(-1), HWND());
    set.Insert(a);
    EXPECT_EQ(set.Count(), 3);

    DestroyWindow(b);  // stale
    set.Hide();
    set.Enable(FALSE);
    set.SetCheck(true);
    set.Scroll(3, 3);
    EXPECT_FALSE(IsWindowVisible(a));
    EXPECT_FALSE(IsWindowEnabled(a));
    EXPECT_EQ(static_cast<WPARAM>(SendMessageW(a, BM_GETCHECK, 0, 0)), BST_CHECKED);

    CVkControlSet copy = set;
    EXPECT_EQ(copy.GetItem(0), a);
    CVkControlSet2 second;
    CWnd* windows[] { &m_page, nullptr };
    second.Initialize(windows, 2);
    EXPECT_EQ(second.GetItem(0), m_page.m_hWnd);
    EXPECT_EQ(second.GetItem(1), HWND());
    second.Enable(FALSE);
    EXPECT_FALSE(m_page.IsWindowEnabled());
    CVkControlSet empty;
    empty.Scroll(1, 1);
    empty.Initialize(static_cast<const HWND*>(nullptr), 4);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(LimitDlg, TheBackgroundFollowsTheGenerationAndSizeChangesGoToTheParent)
{
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    stage.theme->items[L"Color"][L"主框架弹出式窗口背景颜色"] = { { L"Color", L"0x204060" } };

    struct Parent : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == UiVersionQueryMsg) return newLook;
            if (message == DlgSizeChangedMsg) ++sizeChanges;
            return CWnd::WindowProc(message, wParam, lParam);
        }
        LRESULT newLook { 0 };
        int sizeChanges { 0 };
    } parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, HWND(), HMENU()));

    CLimitDlg dlg(&parent);
    ASSERT_TRUE(dlg.CreateIndirect(&Template(WS_CHILD | WS_VISIBLE), &parent));
    dlg.RedrawWindow();
    hl::PumpUntilIdle();
    RECT client;
    dlg.GetClientRect(&client);
    const int x = client.right - 3, y = client.bottom - 3;
    EXPECT_EQ(hl::CaptureWindow(dlg).at(x, y), 0xFF204060u);

    parent.newLook = 1;
    CVKTCtrlConfig2::m_sclrBackGround = RGB(1, 2, 3);
    dlg.RedrawWindow();
    hl::PumpUntilIdle();
    EXPECT_EQ(hl::CaptureWindow(dlg).at(x, y), 0xFF010203u);
    CVKTCtrlConfig2::m_sclrBackGround = RGB(255, 255, 255);

    EXPECT_EQ(dlg.SendMessage(DlgSizeChangedMsg), 1);
    hl::PumpUntilIdle();
    EXPECT_EQ(parent.sizeChanges, 1);
    dlg.DestroyWindow();
    parent.DestroyWindow();
}

TEST(ThemeStore2, ImageSizesStayAsDesignedAt96Dpi)
{
    CVKTCtrlConfig2::Load();  // no theme service: every value keeps its default
    EXPECT_EQ(CVKTCtrlConfig2::m_sizeRadio, CSize(14, 14));
    EXPECT_EQ(CVKTCtrlConfig2::m_sizeCheck, CSize(12, 12));
    EXPECT_EQ(CVKTCtrlConfig2::m_sizeCheckEx, CSize(16, 16));
    EXPECT_EQ(CVKTCtrlConfig2::m_sclrBackGround, RGB(255, 255, 255));
    EXPECT_TRUE(CVKTCtrlConfig2::m_hBrushBackGround);
    CVKTCtrlConfig2::Free();
}

}  // namespace control_set_test
