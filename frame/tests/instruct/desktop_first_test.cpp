// The instructions that let the current page desktop handle a command itself when its page
// says so, on a real page desktop with recorded content windows.
#include <gtest/gtest.h>

#include "desktop/DesktopFixture.h"
#include "frame/instruct/ZRFrameInstruct.h"
#include "frame/main/WindowRegistry.h"

namespace {

using desktoptest::Leaf;
using desktoptest::PageFile;
using desktoptest::Split;
using desktoptest::Window;
using frametest::Handle;
using Veko::Interface::InstructParams;

class DesktopFirst : public desktoptest::DesktopTest {
protected:
    DesktopFirst()
    {
        // LinkageState 3: the page takes cycle changes (2) but no indicator changes (4).
        WriteUserPage(1001, PageFile(Split(2, Leaf(Window(L"VekoKLine")), Leaf(Window(L"VekoReport")))));
    }
    ~DesktopFirst() override
    {
        GetWindowRegistry().RegisterNamedWindow(L"CD", HWND());
        GetWindowRegistry().UnregisterFocusWindow(L"CFC");
    }

    CDlgDesktop& Current()
    {
        CDlgDesktop& desktop = MakeDesktop();
        Load(desktop, 1001);
        GetWindowRegistry().RegisterNamedWindow(L"CD", desktop.GetSafeHwnd());
        kit.ClearCalls();
        return desktop;
    }
    ContentWindowHolder* Cell(CDlgDesktop& desktop, int index) { return desktop.FindHolder(Leaves(desktop.GetRoot())[index]); }
    size_t Commands(ContentWindowHolder* holder)
    {
        return holdertest::CallsOf(frametest::TestWindowsLibrary::Recorded(holder->GetWindow())->GetCalls(), L"Do").size();
    }
    void Run(const std::wstring& name, const InstructParams& params = {}) { provider->Execute(name, params, {}); }

    Handle<ZRFrameInstruct> provider { new ZRFrameInstruct() };
};

TEST_F(DesktopFirst, APageThatTakesCycleChangesGetsThemInsteadOfTheActiveWindow)
{
    CDlgDesktop& desktop = Current();
    ContentWindowHolder* report = Cell(desktop, 1);
    windows->active = report->GetWindow();
    Run(L"ChangeCycle", { { L"Source", L"Menu" }, { L"Cycle", L"Min5" } });
    EXPECT_EQ(Cell(desktop, 0)->GetWindowType(), L"VekoKLine");
    EXPECT_EQ(Commands(Cell(desktop, 0)), 1u) << "the page's chart cell gets the command";
    EXPECT_TRUE(behaviour->events.empty()) << "nothing else happens";
    EXPECT_TRUE(instructions->Named(L"ChangeCurCW").empty());

    // Indicator changes are not the page's: the active K-line is changed to itself and gets
    // the command alone.
    ContentWindowHolder* kline = Cell(desktop, 0);
    windows->active = kline->GetWindow();
    const size_t reportCommands = Commands(report);
    Run(L"ChangeTechIndex", { { L"Name", L"KDJ" } });
    EXPECT_EQ(instructions->Named(L"ChangeCurCW").size(), 1u);
    EXPECT_EQ(Commands(kline), 2u);
    EXPECT_EQ(Commands(report), reportCommands);

    // Once the page takes them, every chart cell of the page gets it from the desktop.
    desktop.linkageStates[1001] = 4;
    instructions->executed.clear();
    Run(L"ChangeTechIndex", { { L"Name", L"KDJ" } });
    EXPECT_TRUE(instructions->Named(L"ChangeCurCW").empty());
    EXPECT_EQ(Commands(kline), 3u);
    EXPECT_EQ(Commands(report), reportCommands + 1);
}

TEST_F(DesktopFirst, ChangingToATrendOnSuchAPageChangesItsCharts)
{
    CDlgDesktop& desktop = Current();
    ContentWindowHolder* report = Cell(desktop, 1);
    GetWindowRegistry().RegisterFocusWindow(L"CFC", report);
    Run(L"ChangeCurCW", { { L"NewType", L"VekoTrend" }, { L"Source", L"Keyboard" } });
    EXPECT_EQ(Cell(desktop, 0)->GetWindowType(), L"VekoTrend");
    EXPECT_EQ(report->GetWindowType(), L"VekoReport");

    // From the menu the focused cell changes.
    Run(L"ChangeCurCW", { { L"NewType", L"VekoTrend" }, { L"Source", L"Menu" } });
    EXPECT_EQ(report->GetWindowType(), L"VekoTrend");
}

TEST_F(DesktopFirst, OnAnEmptyPageOnlyTheMenuChangesTheFocusedCell)
{
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 0);
    ASSERT_FALSE(desktop.HasLiveContentWindow());
    GetWindowRegistry().RegisterNamedWindow(L"CD", desktop.GetSafeHwnd());
    ContentWindowHolder& cell = PageCell(L"{\"moduleName\": \"VekoReport\"}");
    GetWindowRegistry().RegisterFocusWindow(L"CFC", &cell);
    Run(L"ChangeCurCW", { { L"NewType", L"VekoKLine" }, { L"Source", L"Keyboard" } });
    EXPECT_EQ(cell.GetWindowType(), L"VekoReport");
    Run(L"ChangeCurCW", { { L"NewType", L"VekoKLine" }, { L"Source", L"Menu" } });
    EXPECT_EQ(cell.GetWindowType(), L"VekoKLine");
}

// A page of windows with no window of their own (as charts and combined windows are) is no
// empty page: a title-bar item's change, which names no source, reaches its focused cell.
TEST_F(DesktopFirst, APageOfWindowsWithoutOwnHandlesTakesAChangeFromAnywhere)
{
    CDlgDesktop& desktop = Current();
    ASSERT_FALSE(desktop.HasLiveContentWindow()) << "the kit's windows here have no window of their own";
    ContentWindowHolder* report = Cell(desktop, 1);
    GetWindowRegistry().RegisterFocusWindow(L"CFC", report);
    Run(L"ChangeCurCW", { { L"NewType", L"MultiVekoKLine" } });
    EXPECT_EQ(report->GetWindowType(), L"MultiVekoKLine");
}

}  // namespace
