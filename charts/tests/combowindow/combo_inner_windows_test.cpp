// The combined window's inner windows: their creation, replacement, linkage registration and
// the handle test.
#include "combo_world.h"

#include "controls/CustomScrollBar.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace combo_inner_windows_test {

using namespace combo_world;

// Runs SetInnerWindows and the queries that depend on it against a kit of recording windows. A
// test puts the cell's data in place with Units, makes the combination, hands SetInnerWindows a
// map from place to window type, and then reads the creations in world.windows, the calls on the
// inner windows and the registrations in world.activities. The recorders add up during a test, so
// a later step is checked by clearing them or counting on. Where a window is to be replaced, its
// handle is copied first, since the member then names the new one.
class ComboInnerWindowsTest : public ComboTest {
protected:
    // The address of the message customer as decimal text, the form in which it travels in a
    // command's parameters. The cast to CMsgCustomer comes before the one to an integer, because a
    // base part may lie at another address than the object that m_pUI points to.
    std::wstring CustomerText(CWWndCombo& window)
    {
        return std::to_wstring(reinterpret_cast<std::uintptr_t>(static_cast<CMsgCustomer*>(window.m_pUI)));
    }
};

TEST_F(ComboInnerWindowsTest, MakesBothWindowsWithTheCellsData)
{
    Units(L"{}");
    // The kit has no "TrendChart": the page type itself makes nothing.
    TextMap params = Params(L"VekoTrend");
    // The cell has 2 here while the inner window is expected to get 1 below, so a plain copy of
    // the cell's parameters would fail.
    params[L"InChildFrame"] = L"2";
    CWWndCombo& window = Make(params);
    window.SetLinkGroup(3);
    // Three entries but two creations: LeftTop and Right name windows, and Extra is handed on as a
    // parameter.
    ASSERT_TRUE(window.SetInnerWindows({ { L"LeftTop", L"KLineChart" }, { L"Right", L"ItemInfo" }, { L"Extra", L"x" } }));
    ASSERT_EQ(world.windows->creations.size(), 2u);
    const TextMap& made = world.windows->creations[0].params;
    EXPECT_EQ(world.windows->creations[0].address, L"KLineChart");
    EXPECT_EQ(made.at(L"WndType"), L"WndCombo");
    EXPECT_EQ(made.at(L"PersistentDataID"), persistentId);
    EXPECT_EQ(made.at(L"TransientDataID"), transientId);
    EXPECT_EQ(made.at(L"PageHwnd"), std::to_wstring(page.GetSafeHwnd().value));
    EXPECT_EQ(made.at(L"InChildFrame"), L"1");
    EXPECT_EQ(made.at(L"Extra"), L"x");
    EXPECT_EQ(made.count(L"Simple"), 0u);
    EXPECT_EQ(world.windows->creations[1].address, L"ItemInfo");

    for (const ContentWindowHandle& inner : { window.m_leftTopWindow, window.m_rightWindow }) {
        const auto agents = CallsOf(CallsOfWindow(inner), L"DoCommand", L"SetWindowMsgAgent");
        ASSERT_EQ(agents.size(), 1u);
        EXPECT_EQ(agents[0].params.at(L"WindowMgr"), CustomerText(window));
        EXPECT_EQ(inner->GetLinkGroup(), 3) << "the window's own group number";
    }
    EXPECT_EQ(world.activities->Order(), "AddAcceptor:1002 AddAcceptor:1002");
    EXPECT_EQ(world.activities->calls[0].window.get(), window.m_leftTopWindow.get());
    EXPECT_EQ(world.activities->calls[0].container, page.GetSafeHwnd().value);
}

TEST_F(ComboInnerWindowsTest, SimpleModeMakesTheMainWindowAnewAndKeepsThePanel)
{
    Units(L"{\"Simple\": true}");
    // The kit has no "TrendChart": the page type itself makes nothing.
    CWWndCombo& window = Make(Params(L"VekoTrend"));
    ASSERT_TRUE(window.SetInnerWindows({ { L"LeftTop", L"KLineChart" }, { L"Right", L"ItemInfo" } }));
    EXPECT_EQ(world.windows->creations[0].params.at(L"Simple"), L"true");
    const ContentWindowHandle oldLeft = window.m_leftTopWindow;
    const ContentWindowHandle oldRight = window.m_rightWindow;
    world.activities->calls.clear();
    ASSERT_TRUE(window.SetInnerWindows({ { L"LeftTop", L"KLineChart" }, { L"Right", L"ItemInfo" } }));
    ASSERT_EQ(world.windows->creations.size(), 3u) << "only the main window made anew";
    EXPECT_NE(window.m_leftTopWindow.get(), oldLeft.get());
    EXPECT_EQ(window.m_rightWindow.get(), oldRight.get());
    // The whole life of the old window: it is told to save its parameters before PreDestroy, and
    // nothing follows after that.
    EXPECT_EQ(Operations(CallsOfWindow(oldLeft)),
              "Create Subclass DoCommand:SetWindowMsgAgent DoCommand:SaveParam PreDestroy");
    EXPECT_EQ(Operations(CallsOfWindow(window.m_leftTopWindow)).find("DoCommand:SetWindowMsgAgent") != std::string::npos,
              true);
    // One removal for the old main window, then two additions although a single window was made
    // anew.
    EXPECT_EQ(world.activities->Order(), "RemoveAcceptor AddAcceptor:1002 AddAcceptor:1002");
    EXPECT_EQ(world.activities->calls[0].window.get(), oldLeft.get());

    // Not simple with "EnableSimple" other than "true": not made simple.
    ASSERT_TRUE(window.SetInnerWindows({ { L"LeftTop", L"KLineChart" }, { L"EnableSimple", L"false" } }));
    EXPECT_EQ(world.windows->creations.back().params.count(L"Simple"), 0u);
}

TEST_F(ComboInnerWindowsTest, ReplacesWindowsOfAnotherTypeAndDropsEmptyOnes)
{
    Units(L"{}");
    CWWndCombo& window = Make(Params());
    window.SetInnerWindows({ { L"LeftTop", L"KLineChart" }, { L"Right", L"ItemInfo" } });
    const ContentWindowHandle oldRight = window.m_rightWindow;
    const ContentWindowHandle oldLeft = window.m_leftTopWindow;
    window.SetInnerWindows({ { L"LeftTop", L"KLineChart" }, { L"Right", L"ReportChart" } });
    EXPECT_EQ(window.m_leftTopWindow.get(), oldLeft.get()) << "same type, not simple: kept";
    EXPECT_EQ(window.m_rightWindow->GetType(), L"ReportChart");
    const std::string order = Operations(CallsOfWindow(oldRight));
    EXPECT_NE(order.find("DoCommand:SaveParam PreDestroy"), std::string::npos) << order;

    // An empty map names no type for either place, so both windows are dropped, again with
    // SaveParam before PreDestroy.
    window.SetInnerWindows({});
    EXPECT_FALSE(window.m_leftTopWindow);
    EXPECT_FALSE(window.m_rightWindow);
    EXPECT_NE(Operations(CallsOfWindow(oldLeft)).find("DoCommand:SaveParam PreDestroy"), std::string::npos);
}

TEST_F(ComboInnerWindowsTest, AWindowThatCannotBeMadeKeepsTheOldOne)
{
    Units(L"{}");
    CWWndCombo& window = Make(Params());
    window.SetInnerWindows({ { L"LeftTop", L"KLineChart" }, { L"Right", L"ItemInfo" } });
    const ContentWindowHandle oldLeft = window.m_leftTopWindow;
    const ContentWindowHandle oldRight = window.m_rightWindow;
    // Two ways to fail: one window type refuses, the other raises an exception, which must not get
    // out of SetInnerWindows.
    frametest::WindowScript refuses;
    refuses.refuses = true;
    world.library->Kit().SetScript(L"Refused", refuses);
    frametest::WindowScript throws;
    throws.throws = true;
    world.library->Kit().SetScript(L"Throws", throws);
    window.SetInnerWindows({ { L"LeftTop", L"Refused" }, { L"Right", L"Throws" } });
    EXPECT_EQ(window.m_leftTopWindow.get(), oldLeft.get());
    EXPECT_EQ(window.m_rightWindow.get(), oldRight.get());
    // Equal handles are not enough: a window kept after its PreDestroy would be of no use, so the
    // old ones must not have been told to go.
    EXPECT_TRUE(CallsOf(CallsOfWindow(oldLeft), L"PreDestroy").empty());
    EXPECT_TRUE(CallsOf(CallsOfWindow(oldRight), L"PreDestroy").empty());
}

TEST_F(ComboInnerWindowsTest, HandleTestAnswersForTheInnerWindowsOnly)
{
    Units(L"{}");
    CWWndCombo& window = Make(Params());
    // The inner handles are empty too at this point, so comparing handles alone would find a
    // match; an empty handle has to be turned down on its own.
    EXPECT_FALSE(window.Contains(ContentWindowHandle()));
    EXPECT_FALSE(window.Contains(ContentWindowHandle(&window))) << "no inner windows yet";
    window.SetInnerWindows({ { L"LeftTop", L"KLineChart" }, { L"Right", L"ItemInfo" } });
    EXPECT_TRUE(window.Contains(window.m_leftTopWindow));
    EXPECT_TRUE(window.Contains(window.m_rightWindow));
    EXPECT_FALSE(window.Contains(ContentWindowHandle(&window)));
    // Same type in the same place of another combination: the answer goes by the window, not by
    // its type.
    CWWndCombo& other = Make(Params());
    other.SetInnerWindows({ { L"LeftTop", L"KLineChart" } });
    EXPECT_FALSE(window.Contains(other.m_leftTopWindow));
}

// IsGraphWindow looks at the main window and, with no inner window at all, at the list;
// HasDbopWindow also accepts the right window's answer. The cases go through these combinations in
// turn.
TEST_F(ComboInnerWindowsTest, WindowQueriesReadTheInnerWindowsParameters)
{
    // The kit's windows answer their type as "WindowType".
    world.library->Kit().SetScript(L"Graph", {});
    frametest::WindowScript dbop;
    dbop.param = Parse(L"{\"DBOP\": 1}");
    world.library->Kit().SetScript(L"DbopPanel", dbop);
    Units(L"{}");
    CWWndCombo& listOnly = Make(Params(L"VekoTrend"));
    EXPECT_TRUE(listOnly.IsGraphWindow()) << "only the mini quote list";
    EXPECT_FALSE(listOnly.HasDbopWindow());
    CWWndCombo& report = Make(Params(L"VekoReport"));
    EXPECT_FALSE(report.IsGraphWindow()) << "nothing at all";

    // The kit has no "TrendChart": the page type itself makes nothing.
    CWWndCombo& window = Make(Params(L"VekoTrend"));
    window.SetInnerWindows({ { L"LeftTop", L"Graph" }, { L"Right", L"ItemInfo" } });
    EXPECT_TRUE(window.IsGraphWindow());
    EXPECT_FALSE(window.HasDbopWindow());
    window.SetInnerWindows({ { L"LeftTop", L"KLineChart" }, { L"Right", L"DbopPanel" } });
    EXPECT_FALSE(window.IsGraphWindow());
    EXPECT_TRUE(window.HasDbopWindow()) << "the right window's answer counts too";
    // The page has a mini list as listOnly above, but now a right window is present, so the list
    // no longer decides and the missing main window gives false.
    window.SetInnerWindows({ { L"Right", L"Graph" } });
    EXPECT_FALSE(window.IsGraphWindow()) << "only the main window's type counts";
}

TEST_F(ComboInnerWindowsTest, ParentReachesEveryPart)
{
    Units(L"{}");
    CWWndCombo& window = Make(Params());
    window.SetInnerWindows({ { L"LeftTop", L"KLineChart" }, { L"Right", L"ItemInfo" } });
    const HWND parent = page.GetSafeHwnd();
    window.SetParent(parent);
    EXPECT_EQ(window.m_pUI->m_hwnd, parent);
    EXPECT_EQ(window.m_pQuotationList->m_host.hwnd, parent);
    ASSERT_TRUE(window.m_pQuotationList->m_scrollBar);
    EXPECT_EQ(GetParent(window.m_pQuotationList->m_scrollBar->GetSafeHwnd()), parent);
    for (const ContentWindowHandle& inner : { window.m_rightWindow, window.m_leftTopWindow }) {
        const auto parents = CallsOf(CallsOfWindow(inner), L"SetParent");
        ASSERT_EQ(parents.size(), 1u);
        EXPECT_EQ(parents[0].numbers, std::vector<long> { static_cast<long>(parent.value) });
    }
}

TEST_F(ComboInnerWindowsTest, WithoutTheServiceNothingIsMade)
{
    Units(L"{}");
    // The kit has no "TrendChart": the page type itself makes nothing.
    CWWndCombo& window = Make(Params(L"VekoTrend"));
    world.stage.stage.registry->UnregisterAPI(world.windows);
    // EXPECT rather than ASSERT: a fatal failure would leave the test before the service is
    // registered again.
    EXPECT_FALSE(window.SetInnerWindows({ { L"LeftTop", L"KLineChart" } }));
    world.stage.stage.registry->RegisterAPI(world.windows);
    EXPECT_FALSE(window.m_leftTopWindow);
}

}  // namespace combo_inner_windows_test
