// The combined window's page moves: report and chart in turn, a given page type, back and
// forward through the page history, and the host window's maximised state.
#include "combo_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace combo_switch_test {

using namespace combo_world;
using Pages = std::vector<std::wstring>;

// A page desktop's answers: 30112 "MAX" writes the maximised flag, 30111 records its text.
class HolderWnd : public CWnd {
public:
    // For 30112 the wParam is a text and the lParam a bool to write the answer to; for 30111 the
    // wParam is the new state. Both are answered with 0, and other messages go on to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 30112) {
            if (std::wstring(reinterpret_cast<const wchar_t*>(wParam)) == L"MAX" && lParam)
                *reinterpret_cast<bool*>(lParam) = maximised;
            return 0;
        }
        if (message == 30111) {
            // The text is copied, because the record is read after the message has returned and
            // the sender's pointer need not last that long.
            const std::wstring state = reinterpret_cast<const wchar_t*>(wParam);
            restores.push_back(state);
            // Without this the holder would go on answering that it is maximised, and the second
            // undo in the tests below would restore again where it should go back a page.
            if (state == L"Normal") maximised = false;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    bool maximised { false };
    std::vector<std::wstring> restores;
};

class ComboSwitchTest : public ComboTest {
protected:
    ComboSwitchTest()
    {
        for (const wchar_t* type : { L"TrendChart", L"TickWindow", L"OptionStrategy", L"OptionTReportChart" })
            world.library->Kit().SetScript(type, {});
        holder.CreateEx(0, AfxDefaultWndClass(), L"holder", WS_POPUP | WS_VISIBLE, 0, 0, 800, 500, HWND(), HMENU());
    }
    // The order matters: the pages are children of the holder, and Windows destroys children with
    // their parent. So each page is shut down first, then the handles are dropped, and the holder
    // goes last.
    ~ComboSwitchTest() override
    {
        for (Window& window : made)
            if (window) window->PreDestroy({});
        made.clear();
        holder.DestroyWindow();
    }
    CWWndCombo& Page(const std::wstring& type, const std::wstring& persistentData = L"{}")
    {
        Units(persistentData);
        CWWndCombo& window = Make(Params(type));
        // The holder has to be the parent for the page moves to find it: it answers the maximised
        // question and is where the focus is expected after a move.
        window.SetParent(holder.GetSafeHwnd());
        return window;
    }
    Pages Saved(const wchar_t* key)
    {
        Pages pages;
        // The data is held in a named local because the loop runs over a reference into it. A key
        // that is not there reads as null and gives an empty list.
        const Json::Value data = transient->GetData();
        for (const Json::Value& entry : data[key]) pages.push_back(entry.asString());
        return pages;
    }

    HolderWnd holder;
};

TEST_F(ComboSwitchTest, CycleBetweenReportsAndCharts)
{
    CWWndCombo& window = Page(L"VekoOptionStrategy");
    // With neither flag set, the chart that follows a report is the K-line page.
    window.m_trendFirst = false;
    window.m_tickFirst = false;
    TextMap none;
    EXPECT_TRUE(window.CycleWindow(none));
    EXPECT_EQ(window.m_pageType, L"VekoKLine");
    EXPECT_EQ(window.m_undoList, Pages { L"VekoOptionStrategy" });
    EXPECT_TRUE(window.CycleWindow(none));
    EXPECT_EQ(window.m_pageType, L"VekoOptionStrategy") << "back to the report it came from";
    EXPECT_EQ(Saved(L"UndoCWList"), (Pages { L"VekoOptionStrategy", L"VekoKLine" }));
    EXPECT_EQ(GetFocus(), holder.GetSafeHwnd());

    // The option flags choose the chart; a chart goes to the K-line page.
    window.m_trendFirst = true;
    EXPECT_TRUE(window.CycleWindow(none));
    EXPECT_EQ(window.m_pageType, L"VekoTrend");
    // A trend page does not go back to a report at once but first to the K-line page; only from
    // there does the cycle reach a report.
    EXPECT_TRUE(window.CycleWindow(none));
    EXPECT_EQ(window.m_pageType, L"VekoKLine");
    window.m_trendFirst = false;
    window.m_tickFirst = true;
    // With no last report remembered, the K-line page goes to "VekoReport"; otherwise it would go
    // back to "VekoOptionStrategy".
    window.m_lastReportType.clear();
    EXPECT_TRUE(window.CycleWindow(none));
    EXPECT_EQ(window.m_pageType, L"VekoReport");
    EXPECT_TRUE(window.CycleWindow(none));
    EXPECT_EQ(window.m_pageType, L"VekoTick");
}

TEST_F(ComboSwitchTest, CycleOnOtherPagesRecordsNothing)
{
    // This page is neither a report nor one of the charts in the cycle, so there is nothing to
    // turn to, and even the saved key must not appear.
    CWWndCombo& window = Page(L"VekoItemInfo");
    ASSERT_EQ(window.m_pageType, L"VekoItemInfo");
    TextMap none;
    EXPECT_FALSE(window.CycleWindow(none));
    EXPECT_EQ(window.m_pageType, L"VekoItemInfo");
    EXPECT_TRUE(window.m_undoList.empty());
    EXPECT_FALSE(transient->GetData().isMember(L"UndoCWList"));
}

TEST_F(ComboSwitchTest, ChangeToAGivenType)
{
    CWWndCombo& window = Page(L"VekoReport");
    TextMap params { { L"ActiveStock", L"(1,X)" } };
    // Three types that cannot be opened here; a refusal has to leave both the page and the history
    // as they were.
    EXPECT_FALSE(window.ChangeWindow(L"MiniQuotatioList", &params));
    EXPECT_FALSE(window.ChangeWindow(L"VekoArbCalendarSpreadReport", &params));
    EXPECT_FALSE(window.ChangeWindow(L"VekoBasicInfo", &params)) << "no \"F10\" registered";
    EXPECT_EQ(window.m_pageType, L"VekoReport");
    EXPECT_TRUE(window.m_undoList.empty());

    EXPECT_TRUE(window.ChangeWindow(L"VekoKLine", &params));
    EXPECT_EQ(window.m_pageType, L"VekoKLine");
    EXPECT_EQ(window.m_undoList, Pages { L"VekoReport" });
    // The parameters of the move end up in the persistent unit, where the new page reads its
    // stock.
    EXPECT_EQ(persistent->GetData()[L"ActiveStock"].asString(), L"(1,X)");
    EXPECT_EQ(GetFocus(), holder.GetSafeHwnd());

    // The same type takes the parameters as they are.
    const ContentWindowHandle left = window.m_leftTopWindow;
    // Comparing the handle taken before with the one after shows that the inner window was kept.
    // The block of "ReInitBlocks" becomes the active one, and no history entry is added.
    TextMap again { { L"ReInitBlocks", L"[{\"BlockID\": \"R\"}]" } };
    EXPECT_TRUE(window.ChangeWindow(L"VekoKLine", &again));
    EXPECT_EQ(window.m_leftTopWindow.get(), left.get());
    EXPECT_EQ(persistent->GetData()[L"ActiveBlock"].asString(), L"R");
    EXPECT_EQ(window.m_undoList, Pages { L"VekoReport" });
    EXPECT_TRUE(window.ChangeWindow(L"VekoKLine", nullptr));

    // With the flag off, even a type that could be opened is refused.
    window.m_enableChangeCW = false;
    EXPECT_FALSE(window.ChangeWindow(L"VekoReport", &params));
}

TEST_F(ComboSwitchTest, UndoDropsTheCurrentPageAndRedoComesBack)
{
    CWWndCombo& window = Page(L"VekoReport");
    // The last entry is the page now shown. Undo drops it, takes "VekoKLine" before it and leaves
    // the first "VekoReport"; the page that was left goes to the redo list.
    window.m_undoList = { L"VekoReport", L"VekoKLine", L"VekoReport" };
    TextMap none;
    EXPECT_TRUE(window.UndoWindow(none));
    EXPECT_EQ(window.m_pageType, L"VekoKLine");
    EXPECT_EQ(window.m_undoList, Pages { L"VekoReport" });
    EXPECT_EQ(window.m_redoList, Pages { L"VekoReport" });
    EXPECT_EQ(Saved(L"RedoCWList"), Pages { L"VekoReport" });

    EXPECT_TRUE(window.RedoWindow(none));
    EXPECT_EQ(window.m_pageType, L"VekoReport");
    EXPECT_TRUE(window.m_redoList.empty());
    EXPECT_EQ(Saved(L"UndoCWList"), (Pages { L"VekoReport", L"VekoKLine" }));
    EXPECT_EQ(window.m_undoList, Pages { L"VekoKLine" }) << "the new page's \"NewParam\" leaves out the page shown";
    EXPECT_FALSE(window.RedoWindow(none)) << "nothing left to redo";

    // The first entry stays even when it is the current page.
    window.m_undoList = { L"VekoReport" };
    // The single entry is the page already shown, and it is still used: the call answers true, the
    // page stays and the list is empty, so only the next undo answers false.
    EXPECT_TRUE(window.UndoWindow(none));
    EXPECT_EQ(window.m_pageType, L"VekoReport");
    EXPECT_TRUE(window.m_undoList.empty());
    EXPECT_FALSE(window.UndoWindow(none));
}

TEST_F(ComboSwitchTest, DetailPagesAreGoneBackToAsTheTrend)
{
    CWWndCombo& window = Page(L"VekoKLine");
    // The history names a detail page, but the trend page is opened in its place. The page left,
    // "VekoKLine", is added behind what the redo list already holds.
    window.m_undoList = { L"VekoTransactionDetail" };
    window.m_redoList = { L"VekoPriceVolumeDetail" };
    TextMap none;
    EXPECT_TRUE(window.UndoWindow(none));
    EXPECT_EQ(window.m_pageType, L"VekoTrend");
    EXPECT_EQ(window.m_redoList, (Pages { L"VekoPriceVolumeDetail", L"VekoKLine" }));
    // Redo takes from the end, so the list is set anew to have the detail page there and not
    // "VekoKLine".
    window.m_redoList = { L"VekoPriceVolumeDetail" };
    EXPECT_TRUE(window.RedoWindow(none));
    EXPECT_EQ(window.m_pageType, L"VekoTrend");
}

// The cell's holder lists the report cell a chart replaced under its own type: going back (or
// forward) to it is the holder's, so the window answers false and stays as it is.
TEST_F(ComboSwitchTest, AWindowTheCellShowedBeforeIsLeftToTheCell)
{
    CWWndCombo& window = Page(L"VekoTrend");
    // The world counts the windows built so far; an equal number afterwards proves that a refused
    // move did not build a page first and then give up.
    const std::size_t made = world.windows->creations.size();
    window.m_undoList = { L"ReportChart" };
    window.m_redoList = { L"ReportChart" };
    TextMap none;
    EXPECT_FALSE(window.UndoWindow(none));
    EXPECT_FALSE(window.RedoWindow(none));
    EXPECT_EQ(window.m_pageType, L"VekoTrend");
    EXPECT_EQ(world.windows->creations.size(), made) << "no page built";

    // Behind a page of its own it goes back to that page first.
    window.m_undoList = { L"ReportChart", L"VekoKLine" };
    // The end of the list is taken first, so the K-line page comes before the cell's own entry,
    // and only the second undo is left to the cell.
    EXPECT_TRUE(window.UndoWindow(none));
    EXPECT_EQ(window.m_pageType, L"VekoKLine");
    EXPECT_FALSE(window.UndoWindow(none));
}

TEST_F(ComboSwitchTest, EscapeInAMaximisedSimpleCellRestoresIt)
{
    CWWndCombo& window = Page(L"VekoKLine", L"{\"Simple\": true}");
    ASSERT_TRUE(window.m_simple);
    holder.maximised = true;
    const std::size_t made = world.windows->creations.size();
    TextMap none;
    // The answer is false although something was done: the holder was restored and the page
    // rebuilt, but no step back through the history was taken.
    EXPECT_FALSE(window.UndoWindow(none));
    EXPECT_EQ(holder.restores, Pages { L"Normal" });
    ASSERT_GT(world.windows->creations.size(), made) << "the page is built anew";
    // A reference into the record of the latest window built, good only as long as no further
    // window is added to that record.
    const TextMap& params = world.windows->creations.back().params;
    EXPECT_EQ(params.at(L"EnableSimple"), L"true");
    EXPECT_EQ(params.at(L"Simple"), L"true");
    EXPECT_EQ(window.m_pageType, L"VekoKLine");

    // Not maximised: an ordinary undo, here with nothing to go back to.
    holder.restores.clear();
    EXPECT_FALSE(window.UndoWindow(none));
    EXPECT_TRUE(holder.restores.empty());
}

TEST_F(ComboSwitchTest, MaximisingASimpleCellRebuildsItsPage)
{
    CWWndCombo& window = Page(L"VekoKLine", L"{\"Simple\": true}");
    const std::size_t made = world.windows->creations.size();
    // "MAX" builds the page again with "EnableSimple" off and leaves "Simple" out of the
    // parameters altogether, so its absence is checked by a count and not by a value.
    window.DoCommand(L"MaximizeEvent", { { L"State", L"MAX" } });
    EXPECT_TRUE(window.m_maximized);
    ASSERT_GT(world.windows->creations.size(), made);
    EXPECT_EQ(world.windows->creations.back().params.at(L"EnableSimple"), L"false");
    EXPECT_EQ(world.windows->creations.back().params.count(L"Simple"), 0u) << "maximised: the full windows";
    EXPECT_TRUE(window.m_enableChangeCW);

    // Counted anew, so that the growth checked below belongs to the way back to "Normal" and not
    // to the maximising before it.
    const std::size_t maximised = world.windows->creations.size();
    window.DoCommand(L"MaximizeEvent", { { L"State", L"Normal" } });
    EXPECT_FALSE(window.m_maximized);
    ASSERT_GT(world.windows->creations.size(), maximised);
    EXPECT_EQ(world.windows->creations.back().params.at(L"Simple"), L"true");
}

TEST_F(ComboSwitchTest, EscapeInAMaximisedPageOfItsOwnOnlyRestores)
{
    Units(L"{}");
    TextMap params = Params(L"VekoKLine");
    // The page gets an ID, and it is not a simple one. Page() takes no such parameter, so units,
    // window and parent are set up by hand here.
    params[L"PageID"] = L"1000";
    CWWndCombo& window = Make(params);
    window.SetParent(holder.GetSafeHwnd());
    window.m_undoList = { L"VekoReport" };
    holder.maximised = true;
    TextMap none;
    // The first undo is used up by restoring the holder, and the history entry stays for the
    // second. The holder clears its flag on "Normal", which is what lets the second one go back.
    EXPECT_FALSE(window.UndoWindow(none));
    EXPECT_EQ(holder.restores, Pages { L"Normal" });
    EXPECT_EQ(window.m_pageType, L"VekoKLine");
    EXPECT_TRUE(window.UndoWindow(none)) << "restored: the undo goes on";
    EXPECT_EQ(window.m_pageType, L"VekoReport");
}

TEST_F(ComboSwitchTest, UndoToTheReportCarriesItsSort)
{
    struct Case {
        const wchar_t* transient;
        const char* sort;
    };
    // A column of 4 is carried over with its direction. A column of -1 counts as none, so the
    // older pair 2 and false stays. The text "4" is not a number, so 2 stays as well, and its
    // direction is still null.
    const Case cases[] = {
        { L"{\"ClickSortColID\": 4, \"ClickSortUp\": true}", "4 true" },
        { L"{\"ClickSortColID\": -1, \"ClickSortUp\": true, \"UndoSortColID\": 2, \"UndoSortUp\": false}", "2 false" },
        { L"{\"ClickSortColID\": \"4\", \"UndoSortColID\": 2}", "2 null" },
    };
    for (const Case& c : cases) {
        CWWndCombo& window = Page(L"VekoKLine");
        // This has to come after Page, which sets up the units of the round; set earlier, the sort
        // would not be in the unit the undo reads.
        transient->SetData(Parse(c.transient));
        window.m_undoList = { L"VekoReport" };
        TextMap none;
        EXPECT_TRUE(window.UndoWindow(none));
        EXPECT_EQ(window.m_pageType, L"VekoReport");
        const Json::Value data = transient->GetData();
        // A missing direction is written as "null", since asBool would turn it into false and hide
        // the difference the third case checks.
        const std::string sort = std::to_string(data[L"UndoSortColID"].asInt()) + " " +
                                 (data[L"UndoSortUp"].isNull() ? "null" : data[L"UndoSortUp"].asBool() ? "true" : "false");
        EXPECT_EQ(sort, c.sort) << platform::WideToUtf8(c.transient);
        // The window is shut down before its two units are unregistered, and the next round then
        // starts with units that hold nothing of this one.
        window.PreDestroy({});
        world.stage.stage.container->UnregisterService(persistentId);
        world.stage.stage.container->UnregisterService(transientId);
    }
}

TEST_F(ComboSwitchTest, HistoryIsKeptOnlyWhereThePageMayChange)
{
    CWWndCombo& window = Page(L"VekoKLine");
    window.AddUndo(L"VekoReport");
    window.AddUndo(L"VekoTrend");
    // Adding a page again keeps the first "VekoReport" here, while the redo list below drops its
    // earlier "VekoTrend": Trend, Tick, Trend becomes Tick, Trend.
    window.AddUndo(L"VekoReport");
    EXPECT_EQ(window.m_undoList, (Pages { L"VekoReport", L"VekoTrend", L"VekoReport" })) << "the first entry stays";
    window.AddRedo(L"VekoTrend");
    window.AddRedo(L"VekoTick");
    window.AddRedo(L"VekoTrend");
    EXPECT_EQ(window.m_redoList, (Pages { L"VekoTick", L"VekoTrend" }));

    window.m_enableChangeCW = false;
    // With the flag off the page is not recorded and no error is given; the list keeps its three
    // entries.
    window.AddUndo(L"VekoTick");
    EXPECT_EQ(window.m_undoList.size(), 3u);
    window.m_enableChangeCW = true;
    frametest::WindowScript dbop;
    dbop.param = Parse(L"{\"DBOP\": 1}");
    world.library->Kit().SetScript(L"ItemInfo", dbop);
    // The right window is a trend chart first, so the second call has to change it to "ItemInfo",
    // with the script that carries "DBOP" already set.
    ASSERT_TRUE(window.SetInnerWindows({ { L"LeftTop", L"KLineChart" }, { L"Right", L"TrendChart" } }));
    ASSERT_TRUE(window.SetInnerWindows({ { L"LeftTop", L"KLineChart" }, { L"Right", L"ItemInfo" } }));
    window.AddUndo(L"VekoTick");
    EXPECT_EQ(window.m_undoList.size(), 3u) << "a window of its own operation";
    TextMap none;
    // Undo is refused as well, although the list has entries to go back to and the flag is on
    // again.
    EXPECT_FALSE(window.UndoWindow(none));
}

TEST_F(ComboSwitchTest, KLineAndTrendInTurn)
{
    CWWndCombo& window = Page(L"VekoKLine");
    // The turn works although page changes are switched off, and the flag must still be off
    // afterwards, or later moves would be let through.
    window.m_enableChangeCW = false;
    EXPECT_TRUE(window.CycleKLineTrend());
    EXPECT_EQ(window.m_pageType, L"VekoTrend");
    EXPECT_FALSE(window.m_enableChangeCW) << "restored";
    EXPECT_TRUE(window.CycleKLineTrend());
    EXPECT_EQ(window.m_pageType, L"VekoKLine");
    CWWndCombo& report = Page(L"VekoReport");
    EXPECT_FALSE(report.CycleKLineTrend());
}

TEST_F(ComboSwitchTest, PageKeyStepsTheStockOnChartPages)
{
    const Veko::STKPTR a(1, L"A"), b(1, L"B");
    world.quotes->AddBlock(L"AB", { a, b });
    CWWndCombo& window = Page(L"VekoKLine");
    // Block, stock and index are set directly and no list is loaded; the step goes from a at 0 to
    // b at 1 within the block "AB".
    window.m_activeBlock = L"AB";
    window.m_activeStock = a;
    window.m_activeStockIndex = 0;
    EXPECT_TRUE(window.NextStockByPageKey());
    EXPECT_EQ(window.m_activeStock, b);
    EXPECT_TRUE(window.m_subscribeNow);
    // One key step reaches the left window as two calls in order. A call without "SubscribeNow"
    // reads as false here, because a null value converts to that.
    std::vector<bool> subscribe;
    for (const WindowCall& call : CallsOf(CallsOfWindow(window.m_leftTopWindow), L"Do"))
        subscribe.push_back(call.json[L"SubscribeNow"].asBool());
    EXPECT_EQ(subscribe, (std::vector<bool> { false, true })) << "pressed, then released";

    CWWndCombo& report = Page(L"VekoReport");
    report.m_activeBlock = L"AB";
    report.m_activeStockIndex = 0;
    // The answer is true on a report page too, but the window's own index stays at 0, as the step
    // is not made in its own list.
    EXPECT_TRUE(report.NextStockByPageKey());
    EXPECT_EQ(report.m_activeStockIndex, 0);
}

}  // namespace combo_switch_test
