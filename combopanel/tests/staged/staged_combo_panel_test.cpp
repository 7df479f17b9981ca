// The shipped frame layout's hidden combination panel cell in the staged frame, with the staged
// combination panel component logged in to the quote simulator: the panel is made at the frame's
// start and reads its shipped layout file only when "ShowFrameCW" shows the cell, then shows the
// file's first layout, a k-line and a time-sharing chart window below its title strip. The chart
// windows are the frame tests' window kit's, with windows of their own that follow their moves
// (the chart component's charts draw into their host and have no window to look at).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FrameScript.h"
#include "MultiStockPageStage.h"
#include "TestWindowsLibrary.h"
#include "platform/headless.h"
#include "platform/winuser_controls.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/util/DpiScale.h"

namespace {

using Veko::Utility::Handle;

constexpr int LayoutListId = 17005;

HWND PanelDialog() { return platform::headless::FindWindowByText(L"组合面板", L"#32770"); }

// The panel's children that are neither its title strip's controls nor its guide window.
std::vector<HWND> PaneWindows(HWND panel)
{
    std::vector<HWND> panes;
    for (HWND child = ::GetWindow(panel, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        if ((id >= 17004 && id <= 17006) || id == 149 || (id >= 105 && id <= 108)) continue;
        if (::IsWindowVisible(child)) panes.push_back(child);
    }
    return panes;
}

TEST(StagedComboPanel, TheHiddenCellReadsItsLayoutsWhenShownAndShowsTheFirst)
{
    multistockpagestage::TenFuturesStage stage("combo_panel_staged", { "ZRCom", "ZRData", "VKTFrame" });
    ASSERT_NO_FATAL_FAILURE(stage.Open());
    ASSERT_TRUE(stage.installation.Container().LoadComponent(L"VKTFrame"));
    frametest::TestWindowsLibrary library(stage.installation.Container());
    frametest::WindowScript chart;
    chart.ownWindow = true;
    chart.rectFromMove = true;
    for (const wchar_t* type : { L"KLineChart", L"TrendChart" }) library.Kit().SetScript(type, chart);
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(frame && instructions);

    HWND panel;
    int linesBefore = -1, linesAfter = -1;
    bool hiddenAtStart = false, shownAfter = false;
    std::vector<RECT> panes;
    std::vector<std::wstring> made;
    RECT client {};
    const std::size_t ran = framepagestaged::RunFrame(frame, {
        [&] {
            panel = PanelDialog();
            hiddenAtStart = ::IsWindow(panel) && !::IsWindowVisible(panel);
            linesBefore = static_cast<int>(::SendMessageW(::GetDlgItem(panel, LayoutListId), CB_GETCOUNT, 0, 0));
            instructions->Execute(L"ShowFrameCW", { { L"FrameCW", L"CWComboPanel" } }, {});
        },
        [] {},
        [&] {
            shownAfter = ::IsWindowVisible(panel);
            linesAfter = static_cast<int>(::SendMessageW(::GetDlgItem(panel, LayoutListId), CB_GETCOUNT, 0, 0));
            ::GetClientRect(panel, &client);
            for (const HWND pane : PaneWindows(panel)) {
                RECT r {};
                ::GetWindowRect(pane, &r);
                ::MapWindowPoints(HWND(), panel, reinterpret_cast<POINT*>(&r), 2);
                panes.push_back(r);
            }
            for (const auto& call : library.Kit().GetCalls())
                if (call.operation == L"Create") made.push_back(call.window);
        },
    });
    stage.Close();
    ASSERT_EQ(ran, 3u);
    EXPECT_TRUE(hiddenAtStart) << "the cell is made hidden";
    EXPECT_EQ(linesBefore, 0) << "and its file unread";
    EXPECT_TRUE(shownAfter);
    EXPECT_EQ(linesAfter, 3) << "the shipped file's three layouts";
    EXPECT_EQ(made, (std::vector<std::wstring> { L"KLineChart#1", L"TrendChart#1" }));
    ASSERT_EQ(panes.size(), 2u) << "the first layout's k-line and time-sharing charts";
    std::sort(panes.begin(), panes.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
    const int title = ScaleX(25);
    for (const RECT& r : panes) {
        EXPECT_GE(r.top, title);
        EXPECT_GE(r.left, 0);
        EXPECT_LE(r.right, client.right);
        EXPECT_LE(r.bottom, client.bottom);
        EXPECT_GT(r.bottom - r.top, 50);
    }
    EXPECT_LE(panes[0].bottom, panes[1].top + 2) << "one above the other";
}

}  // namespace
