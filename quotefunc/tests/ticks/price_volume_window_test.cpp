// The price-volume distribution's content window as the provider makes it: its display and
// grids on the page desktop, the page's commands, the messages that come back through the
// desktop, and pre-destroy.
#include <gtest/gtest.h>

#include "controls/CustomGrid.h"
#include "sdk/component/Do2I.h"
#include "shell/ZRFuncCW.h"
#include "support/PriceVolumeStage.h"
#include "ticks/WPriceVolumeDetail.h"

namespace pricevolumewindowtest {

using namespace pricevolumestage;
using zrfunc::CDCPriceVolumeDetail;
using zrfunc::CWPriceVolumeDetail;

// Adds a provider to the stage and holds a handle to each window it makes, so the raw pointers the
// tests work with stay valid until teardown.
class PriceVolumeWindow : public PriceVolumeStage {
protected:
    // A derived destructor's body runs before its members and base go, so the windows are
    // pre-destroyed while the stage's desktop still stands. A test may have called PreDestroy
    // already, so a second call has to be harmless.
    ~PriceVolumeWindow() override
    {
        for (auto& made : windows) made->PreDestroy({});
        windows.clear();
    }

    // Returns a pointer that the windows list keeps alive, or null when the provider makes nothing
    // or makes another type. The handle is stored before the cast, so even a window of the wrong
    // type gets its PreDestroy.
    CWPriceVolumeDetail* MakeOnDesktop()
    {
        // Parameters are text, so the page's window handle travels as a decimal number.
        Veko::Interface::ContentWindowParams params {
            { L"PageHwnd", std::to_wstring(static_cast<std::intptr_t>(desktop->GetSafeHwnd())) }
        };
        params[L"PersistentDataID"] = window->GetPersistentDataID(0);
        params[L"TransientDataID"] = window->GetTransientDataID(0);
        auto made = provider->CreateContentWindow(L"PriceVolumeDetail", params);
        if (!made) return nullptr;
        windows.push_back(made);
        return dynamic_cast<CWPriceVolumeDetail*>(made.get());
    }
    // Placed and showing rb2705.
    CWPriceVolumeDetail* MakeShowing()
    {
        // Levels and active instrument come first, so that NewParam has an instrument to read. The
        // pump then runs what was posted before a test looks at the display.
        SetLevels(L"rb2705", { Level(3000, 4, 2), Level(3001, 1, 1) });
        SetActiveStock(L"(2000,rb2705)");
        CWPriceVolumeDetail* made = MakeOnDesktop();
        if (!made) return nullptr;
        made->Move(0, 0, 600, 400);
        made->DoCommand(L"NewParam", {});
        hl::PumpUntilIdle();
        return made;
    }
    static Json::Value Function(const wchar_t* name)
    {
        Json::Value command(Json::objectValue);
        command[L"Function"] = name;
        return command;
    }

    Handle<zrfunc::ZRFuncCW> provider { new zrfunc::ZRFuncCW };
    std::vector<Handle<Veko::Interface::ContentWindowI>> windows;
};

TEST_F(PriceVolumeWindow, TheProviderMakesItWithItsDisplayAndGridsOnThePage)
{
    EXPECT_TRUE(zrfunc::ZRFuncCW::Offers(L"PriceVolumeDetail"));
    CWPriceVolumeDetail* made = MakeShowing();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetType(), L"PriceVolumeDetail");
    // Both sides are compared as Shared pointers, because with several bases the same object can
    // have different addresses.
    EXPECT_EQ(made->GetAttachedHandle().get(), static_cast<Veko::Utility::Shared*>(made));
    EXPECT_TRUE(dynamic_cast<Veko::Interface::Do2I*>(made));
    EXPECT_TRUE(dynamic_cast<Veko::Kernel::MsgHandler*>(made));
    // The content window has no window of its own; both grids are children of the page desktop.
    EXPECT_EQ(made->GetHandle(), HWND());
    EXPECT_EQ(made->GetParent(0), desktop->GetSafeHwnd());
    CDCPriceVolumeDetail* display = made->Display();
    ASSERT_TRUE(display && display->mainGrid && display->natureGrid);
    EXPECT_EQ(display->ownerHandle.get(), static_cast<Veko::Interface::ContentWindowI*>(made));
    EXPECT_EQ(::GetParent(display->mainGrid->GetSafeHwnd()), desktop->GetSafeHwnd());
    EXPECT_EQ(::GetParent(display->natureGrid->GetSafeHwnd()), desktop->GetSafeHwnd());
    EXPECT_EQ(display->stock.VKCode, L"rb2705");
    EXPECT_EQ(display->levelPrices.size(), 2u);
    // Comparing the whole list pins the count too: showing the instrument raises this event once.
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 204 }));
}

TEST_F(PriceVolumeWindow, AMoveOfNoWidthLeavesTheLayoutAndShowHidesBothGrids)
{
    CWPriceVolumeDetail* made = MakeShowing();
    ASSERT_TRUE(made);
    CDCPriceVolumeDetail& display = *made->Display();
    const int rows = display.visibleRows;
    // The move is dropped whole, so the right edge stays at the 600 set by MakeShowing. The later
    // 500 by 300 is taken, and 100 pixels less height leaves fewer rows.
    made->Move(0, 0, 0, 400);
    EXPECT_EQ(made->GetRect().right, 600);
    EXPECT_EQ(display.visibleRows, rows);
    made->Move(0, 0, 500, 300);
    EXPECT_EQ(made->GetRect().right, 500);
    EXPECT_LT(display.visibleRows, rows);

    made->Show(false);
    EXPECT_FALSE(display.mainGrid->IsWindowVisible());
    EXPECT_FALSE(display.natureGrid->IsWindowVisible());
    made->Show(true);
    EXPECT_TRUE(display.mainGrid->IsWindowVisible());
    EXPECT_TRUE(display.natureGrid->IsWindowVisible());
}

TEST_F(PriceVolumeWindow, RefreshDataDropsTheCachedSeriesAndTheNextNoticeShowsWhatCame)
{
    CWPriceVolumeDetail* made = MakeShowing();
    ASSERT_TRUE(made);
    CDCPriceVolumeDetail& display = *made->Display();
    // MakeShowing has already started the series, so the test counts from here and not from zero.
    const int inits = LevelInits(L"rb2705");
    EXPECT_TRUE(made->Do(Function(L"RefreshData")).isNull());
    EXPECT_EQ(LevelInits(L"rb2705"), inits + 1) << "the series was dropped and its agent starts again";

    // These levels arrive after the refresh; the display takes them up on the 11027 notice whose
    // first word is 3.
    SetLevels(L"rb2705", { Level(3000, 4, 2), Level(3001, 1, 1), Level(2999, 9, 9) });
    std::int32_t words[3] { 3, 0, 0 };
    EXPECT_EQ(made->OnMsg(11027, 0, reinterpret_cast<LPARAM>(words)), 1);
    // Prices run from high to low whatever order they came in. The largest level is 2999 with 9 +
    // 9 = 18, against 6 and 2 for the others.
    EXPECT_EQ(display.levelPrices, (std::vector<std::int32_t> { 3001, 3000, 2999 }));
    EXPECT_EQ(display.maxLevelVolume, 18);
}

TEST_F(PriceVolumeWindow, TheWindowsMessagesReachTheDisplayOnce)
{
    CWPriceVolumeDetail* made = MakeShowing();
    ASSERT_TRUE(made);
    CDCPriceVolumeDetail& display = *made->Display();
    // Holds the expected total: ++rebuilds marks a message that must rebuild once, plain rebuilds
    // one that must not.
    int rebuilds = display.rebuilds;
    // The message carries only the address of these words, so one array serves all the calls and
    // words[0] can be changed between them.
    std::int32_t words[3] { 2, 2000, 0 };
    const LPARAM block = reinterpret_cast<LPARAM>(words);
    EXPECT_EQ(made->OnMsg(11026, 0, block), 1);
    EXPECT_EQ(display.rebuilds, ++rebuilds) << "the market re-initialised";
    EXPECT_EQ(made->OnMsg(11027, 0, block), 1);
    EXPECT_EQ(display.rebuilds, rebuilds) << "11027's code 2 is no series notice";
    // An 11025 message and a null block are both answered with 1 but rebuild nothing.
    EXPECT_EQ(made->OnMsg(11025, 0, block), 1);
    EXPECT_EQ(made->OnMsg(11026, 0, 0), 1);
    EXPECT_EQ(display.rebuilds, rebuilds);
    words[0] = 3;
    EXPECT_EQ(made->OnMsg(11027, 0, block), 1);
    EXPECT_EQ(display.rebuilds, ++rebuilds);

    // The live path: a reinit notice posted by the display comes back through the page.
    const std::set<int> markets { 2000 };
    display.OnHPMsg(30007, const_cast<std::set<int>*>(&markets), {});
    hl::PumpUntilIdle();
    EXPECT_EQ(display.rebuilds, ++rebuilds);
}

TEST_F(PriceVolumeWindow, PreDestroyLetsTheGridsAndTheSubscriptionGoAndTheWindowStaysUsable)
{
    CWPriceVolumeDetail* made = MakeShowing();
    ASSERT_TRUE(made);
    CDCPriceVolumeDetail& display = *made->Display();
    Veko::DataKey wanted;
    wanted.Stock = Veko::STKPTR(2000, L"rb2705");
    wanted.DataType = L"PriceVolumeDistribution";
    // Checked beforehand, since the later check for no subscription would otherwise pass without
    // PreDestroy doing anything.
    ASSERT_TRUE(subscriptions->IsRequestSubscribed(wanted));
    // The display object itself must outlive this call, as the test goes on reading it through the
    // reference.
    made->PreDestroy({});
    EXPECT_FALSE(display.mainGrid);
    EXPECT_FALSE(display.natureGrid);
    EXPECT_TRUE(display.levels.empty());
    EXPECT_FALSE(subscriptions->IsRequestSubscribed(wanted));
    EXPECT_FALSE(display.ownerHandle);

    // No owner left to read the instrument from: the command is refused, nothing breaks.
    EXPECT_NO_THROW(made->DoCommand(L"NewParam", {}));
    EXPECT_NO_THROW(made->Redraw());
    // With the grids gone, a move still records the new rectangle.
    made->Move(0, 0, 300, 200);
    EXPECT_EQ(made->GetRect().right, 300);
    EXPECT_TRUE(made->Do(Function(L"ChangeStock")).isNull());
}

}  // namespace pricevolumewindowtest
