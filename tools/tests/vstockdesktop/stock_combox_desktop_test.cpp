// The spread editors' combo on the desktop backend, bare and under openbox, by X input: its list
// drops down on a click, "编辑" on the header row tells the owner once and selects nothing, a row
// below is chosen and closes the list, and the header is painted apart from the rows.
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "desktop_fixture.h"
#include "platform/afx/afxwin.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/headless.h"
#include "tools/vstock/StockCombox.h"
#include "x_server.h"
#include "x_session.h"

namespace stockcomboxdesktoptest {

using namespace std::chrono_literals;
using desktoptest::PumpUntil;

// The owner of the combo: how often the edit row asked.
class Owner : public CWnd {
public:
    int edits { 0 };

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == zrtools::StockComboEditMsg) ++edits;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class StockComboxDesktop : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CTest runs these under xvfb-run)";
        if (platform::IsVirtualClock()) platform::UseVirtualClock(false);
        // One display per program: once a manager runs there it stays, and no test is bare.
        if (!GetParam() && desktoptest::ProgramsOpenbox()) GTEST_SKIP() << "this program's display has a window manager by now";
        if (GetParam()) {
            std::string failure;
            ASSERT_TRUE(desktoptest::StartProgramsOpenbox("stockcomboxdesktop", failure)) << failure;
        }
        ASSERT_TRUE(platform::desktop::Start());
        ASSERT_TRUE(m_x.connected());
        ASSERT_TRUE(owner.CreateEx(0, AfxDefaultWndClass(), L"combo owner", WS_POPUP | WS_VISIBLE, 40, 40, 320, 320, HWND(), HMENU()));
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                                 CRect(20, 20, 220, 220), &owner, 4489));
        for (const wchar_t* text : { L"---", L"cu  沪铜", L"i  铁矿石", L"rb  螺纹钢" }) combo.AddString(text);
        combo.SetCurSel(1);
        ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(owner.GetSafeHwnd()) && Shown(owner.GetSafeHwnd()); }))
            << "the owner is not on the X server where it says it is";
    }
    void TearDown() override
    {
        if (combo.GetSafeHwnd()) combo.DestroyWindow();
        if (owner.GetSafeHwnd()) owner.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }

    // The window is mapped on the X server where the window says it is (a manager maps and
    // places it a while after it is shown): a click sent before lands on whatever was there.
    bool Shown(HWND window) const
    {
        RECT r;
        ::GetWindowRect(window, &r);
        const unsigned long xid = platform::desktop::NativeWindowOf(window);
        return xid != 0 && m_x.Geometry(xid) == r;
    }
    HWND List() { return combo.List().GetSafeHwnd(); }
    bool Dropped() { return ::IsWindowVisible(List()) && combo.GetDroppedState(); }
    POINT ListPoint(int x, int y)
    {
        POINT at { x, y };
        ::ClientToScreen(List(), &at);
        return at;
    }
    void OpenList()
    {
        RECT field;
        ::GetWindowRect(combo.GetSafeHwnd(), &field);
        m_x.Click(POINT { field.right - 6, (field.top + field.bottom) / 2 });
        ASSERT_TRUE(PumpUntil([&] { return Dropped(); })) << "the list did not drop down";
        ASSERT_TRUE(PumpUntil([&] { return combo.List().HasHeader(); })) << "the header was not drawn";
    }

    desktoptest::XServer m_x;
    Owner owner;
    zrtools::CStockCombox combo;
};

TEST_P(StockComboxDesktop, TheEditButtonTellsTheOwnerOnceAndARowBelowIsChosen)
{
    ASSERT_NO_FATAL_FAILURE(OpenList());
    // The header's band and a row's: the header is painted apart.
    const CRect button = combo.List().DrawnButtonRect();
    POINT headerLeft = ListPoint(3, 3), rowLeft = ListPoint(3, zrtools::StockComboHeaderHeight + zrtools::StockComboItemHeight + 4);
    EXPECT_TRUE(PumpUntil([&] {
        const auto header = m_x.Pixels(RECT { headerLeft.x, headerLeft.y, headerLeft.x + 1, headerLeft.y + 1 });
        const auto row = m_x.Pixels(RECT { rowLeft.x, rowLeft.y, rowLeft.x + 1, rowLeft.y + 1 });
        return header.size() == 1 && row.size() == 1 && (header[0] & 0xFFFFFF) != (row[0] & 0xFFFFFF);
    })) << "the header row looks like a row";

    // Beside the button, then on it: the input comes in order, so once the button has told
    // the owner the click beside it has been handled too.
    m_x.Click(ListPoint(3, 5));
    m_x.Click(ListPoint(button.CenterPoint().x, button.CenterPoint().y));
    EXPECT_TRUE(PumpUntil([&] { return owner.edits > 0; }));
    EXPECT_EQ(owner.edits, 1) << "beside the button the header does nothing";
    EXPECT_EQ(combo.GetCurSel(), 1) << "nothing chosen on the header";

    if (!Dropped()) {
        ASSERT_NO_FATAL_FAILURE(OpenList());
    }
    m_x.Click(ListPoint(20, zrtools::StockComboHeaderHeight + 2 * zrtools::StockComboItemHeight + 5));
    EXPECT_TRUE(PumpUntil([&] { return !Dropped(); })) << "a chosen row closes the list";
    EXPECT_EQ(combo.GetCurSel(), 3);
    EXPECT_EQ(owner.edits, 1);
}

INSTANTIATE_TEST_SUITE_P(Desktop, StockComboxDesktop, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Openbox" : "Bare"; });

}  // namespace stockcomboxdesktoptest
