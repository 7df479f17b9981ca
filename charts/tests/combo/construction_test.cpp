// The multi-stock window's construction: the grid from the options and the type, the panel
// wish, the multi-cycle table, the page's user data, the parameters, the message numbers, the
// companions it makes, and destruction.
#include <gtest/gtest.h>

#include "combo_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace construction_test {

using combo_world::ComboTest;
using combo_world::Stage;
using zrgraph::CMulComboUI;
using zrgraph::TextParams;

// One row of the grid table. In the expected layoutCode the high byte is the column count and the
// low byte the row count: 0x0205 is five rows of two, and the packed 1027 is 0x0403, three rows of
// four.
struct GridCase {
    const char* name;
    // Held as a Json::Value and not as an int, so that the table can also offer a text.
    Json::Value code;  // the option's value for "MultiVekoTrend"
    int cells, rows, cols, layoutCode;
};

TEST_F(ComboTest, TheTypesGridCodeGivesRowsColumnsAndCellsAndCodesWithoutCellsBecomeTwoByTwo)
{
    // Two kinds of odd code end differently. Seven keeps its count but gets no rows, columns or
    // layout code, while the codes refused outright fall back to four cells and 0x0202. Among
    // those, 0x0300 has columns but no rows, 0xFFFF would be 255 x 255 cells, and 0x0109 is one
    // column of nine rows.
    const GridCase cases[] = {
        { "nine cells by the table", 9, 9, 3, 3, 0x0303 },
        { "a packed 3 x 4", 1027, 12, 3, 4, 1027 },
        { "ten cells are five rows of two", 10, 10, 5, 2, 0x0205 },
        { "eighteen cells are three rows of six", 18, 18, 3, 6, 0x0603 },
        { "a count without a row places nothing", 7, 7, 0, 0, 0 },
        { "the widest grid of the table", 0x0804, 32, 4, 8, 0x0804 },
        { "no cells", 0, 4, 2, 2, 0x0202 },
        { "a packed code with a zero byte", 0x0300, 4, 2, 2, 0x0202 },
        { "65,025 cells", 0xFFFF, 4, 2, 2, 0x0202 },
        { "nine rows", 0x0109, 4, 2, 2, 0x0202 },
        { "a negative code", -1, 4, 2, 2, 0x0202 },
        { "a text is no code: the default four", "9", 4, 2, 2, 0x0202 },
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value columns(Json::objectValue);
        columns[L"MultiVekoTrend"] = c.code;
        // The options must be in place before Make, because the grid is worked out during
        // construction.
        Options(columns);
        auto& made = Make({ { L"Type", L"MultiVekoTrend" } });
        EXPECT_EQ(made.m_cellCount, c.cells);
        EXPECT_EQ(made.m_rows, c.rows);
        EXPECT_EQ(made.m_cols, c.cols);
        EXPECT_EQ(made.m_layoutCode, c.layoutCode);
        // Each pass ends its window before the next one makes another.
        made.PreDestroy({});
    }
}

// The first half has an option service that holds no column setting, the second half has no
// service at all. Both must leave four cells, but only the first still picks up the quote level
// and the wheel mode.
TEST_F(ComboTest, WithoutTheColumnsOptionOrTheOptionServiceTheDefaultsStay)
{
    Quote(L"行情档位", 3);
    Quote(L"内容窗口.公共参数.鼠标滚动的操作", 2);
    {
        auto& made = Make({ { L"Type", L"MultiVekoTrend" }, { L"SpecialMax", L"true" } });
        EXPECT_EQ(made.m_cellCount, 4);
        EXPECT_EQ(made.m_layoutCode, 0x0202);
        // The chart that maximised the cell for this window relies on it to restore the cell.
        EXPECT_TRUE(made.m_specialMax);
        EXPECT_FALSE(made.m_showInfo);
        EXPECT_EQ(made.m_quoteLevel, 3);
        EXPECT_EQ(made.m_wheelMode, 2);
        made.PreDestroy({});
    }
    // The service is taken out of the registry for the construction alone. The nine cells written
    // on the next line, like the level 3 and the wheel mode 2 from above, must therefore not show
    // up in the window.
    Stage().stage.registry->UnregisterAPI(Stage().options);
    Options(combo_world::Member(L"MultiVekoTrend", 9));
    auto& made = Make({ { L"Type", L"MultiVekoTrend" } });
    Stage().stage.registry->RegisterAPI(Stage().options);
    EXPECT_EQ(made.m_cellCount, 4);
    EXPECT_EQ(made.m_quoteLevel, 0);
    EXPECT_EQ(made.m_wheelMode, 1);
    // Minus one means none here: no active cell, no first stock of a page and, further down, no
    // market in the active stock.
    EXPECT_EQ(made.m_activeCell, -1);
    EXPECT_EQ(made.m_firstIndex, -1);
    EXPECT_TRUE(made.m_atFirstPage);
    EXPECT_TRUE(made.m_forwardCommands);
    EXPECT_EQ(made.m_activeStock.MarketID, -1);
}

struct PanelCase {
    const char* name;
    int code;
    bool withType;
    // Null is kept apart from false because an absent wish counts as on, as the first case shows.
    Json::Value wish;  // "内容窗口.多股同列显示信息窗口"; null: absent
    bool screen4K;
    bool shown;
};

TEST_F(ComboTest, ThePanelWishHoldsForFourCellsOrAFourKScreenAndOnlyWithAType)
{
    // The panel shows when there is a type, the wish is not false, and there are either four cells
    // or a 4K screen. Six cells with the wish on thus need the 4K flag, and the last case fails
    // for want of a type although wish and screen both allow it.
    const PanelCase cases[] = {
        { "four cells, wish absent", 4, true, Json::Value(), false, true },
        { "six cells without 4K", 6, true, true, false, false },
        { "six cells with 4K", 6, true, true, true, true },
        { "the wish turned off", 4, true, false, false, false },
        { "a wish that is no bool counts as true", 4, true, "false", false, true },
        { "no type", 4, false, true, true, false },
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty option tree, since a null wish writes nothing and one left by an
        // earlier case would still count.
        Stage().options->tree = Json::Value(Json::objectValue);
        Options(combo_world::Member(L"MultiVekoTrend", c.code));
        if (!c.wish.isNull()) Quote(L"内容窗口.多股同列显示信息窗口", c.wish);
        Quote(L"系统.屏幕.4K", c.screen4K);
        TextParams params;
        if (c.withType) params[L"Type"] = L"MultiVekoTrend";
        auto& made = Make(params);
        EXPECT_EQ(made.m_showInfo, c.shown);
        made.PreDestroy({});
    }
}

TEST_F(ComboTest, TheMultiCycleTableKeepsItsListsInOrderAndSkipsBadNamesAndValues)
{
    Json::Value columns(Json::objectValue);
    Json::Value& table = columns[L"MultiCycleIndex"];
    for (const wchar_t* cycle : { L"KLine_Day", L"Trend", L"KLine_Min", L"KLine_Week" }) table[L"4"].append(cycle);
    // The keys are cell counts written as text. Of those below, "six" is no number, 70000 and -1
    // are refused as counts, and "9" holds a text where a list is needed.
    table[L"6"].append(L"Trend");
    table[L"six"].append(L"Trend");
    table[L"70000"].append(L"Trend");
    table[L"-1"].append(L"Trend");
    table[L"9"] = L"KLine_Day";
    table[L"12"].append(L"KLine_Day");
    // One entry that is no text drops the whole list for 12, not just that entry, so only the
    // lists for 4 and 6 remain.
    table[L"12"].append(5);
    Options(columns);
    auto& made = Make({ { L"Type", L"MultiCycle" } });
    ASSERT_EQ(made.m_multiCycleIndex.size(), 2u);
    EXPECT_EQ(made.m_multiCycleIndex[4], (std::vector<std::wstring> { L"KLine_Day", L"Trend", L"KLine_Min", L"KLine_Week" }));
    EXPECT_EQ(made.m_multiCycleIndex[6], (std::vector<std::wstring> { L"Trend" }));
    ASSERT_TRUE(made.m_pUI);
    EXPECT_TRUE(made.m_pUI->m_multiCycle);
    EXPECT_EQ(made.m_pUI->GetBarKind(), 1);

    // A table that is no object is no table.
    made.PreDestroy({});
    columns[L"MultiCycleIndex"] = Json::Value(Json::arrayValue);
    Options(columns);
    EXPECT_TRUE(Make({ { L"Type", L"MultiCycle" } }).m_multiCycleIndex.empty());
}

TEST_F(ComboTest, PagesBelowAThousandLoseTheirUserData)
{
    struct Case {
        const char* name;
        const wchar_t* pageId;  // null: absent
        bool kept;
    } cases[] = {
        { "page 1200", L"1200", true },
        { "page 12", L"12", false },
        { "no page", nullptr, false },
        { "a page that is no number", L"abc", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name comes from the number of units so far, giving each case a unit that no earlier
        // case has changed.
        const std::wstring id = L"persist-" + std::to_wstring(units.size());
        Json::Value data(Json::objectValue);
        data[L"UserData"] = L"mine";
        data[L"Other"] = 1;
        Unit(id, data);
        TextParams params { { L"PersistentDataID", id } };
        if (c.pageId) params[L"PageID"] = c.pageId;
        auto& made = Make(params);
        // The page id is kept as it was given, even when it is no number. Only the decision about
        // the user data depends on its value.
        EXPECT_EQ(made.m_pageId, c.pageId ? c.pageId : L"");
        EXPECT_EQ(UnitData(id).isMember(L"UserData"), c.kept);
        EXPECT_EQ(UnitData(id)[L"Other"], 1);
        made.PreDestroy({});
    }
}

TEST_F(ComboTest, TheParametersSetTheDataIdsTheFrameFlagAndTheSpecialMaximise)
{
    Options(Json::Value(Json::objectValue));
    auto& made = Make({ { L"PersistentDataID", L"P1" },
                        { L"TransientDataID", L"T1" },
                        { L"InChildFrame", L"1" },
                        { L"SpecialMax", L"true" } });
    EXPECT_EQ(made.GetPersistentDataID(0), L"P1");
    EXPECT_EQ(made.GetTransientDataID(0), L"T1");
    EXPECT_FALSE(made.m_notInChildFrame);
    EXPECT_TRUE(made.m_specialMax);
    made.PreDestroy({});
    // Only "1" was seen to mark a child frame and only "true" the special maximise: "0" and "yes"
    // leave both off.
    EXPECT_TRUE(Make({ { L"InChildFrame", L"0" }, { L"SpecialMax", L"yes" } }).m_notInChildFrame);
    EXPECT_FALSE(combo->m_specialMax);
}

TEST_F(ComboTest, ConstructionRegistersTheSixMessagesAndMakesAHiddenChildButtonBarThatFilledTheViewList)
{
    auto& made = Make({ { L"Type", L"MultiVekoTrend" } });
    // The recorded calls also hold other operations, so only the registrations are picked out.
    // Comparing them as a vector fixes their order as well as their number.
    std::vector<std::uint32_t> registered;
    for (const auto& call : Stage().stage.centre->calls)
        if (call.operation == "Register") registered.push_back(call.msgId);
    EXPECT_EQ(registered, (std::vector<std::uint32_t> { 10000876, 10000854, 10000704, 10000804, 10000008, 10000858 }));

    ASSERT_TRUE(made.m_pButtonBar);
    const HWND bar = made.m_pButtonBar->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(bar));
    // The window has no handle of its own to offer: it answers with that of its button bar.
    EXPECT_EQ(made.GetHandle(), bar);
    EXPECT_FALSE(::IsWindowVisible(bar));
    EXPECT_TRUE(::GetWindowLongW(bar, GWL_STYLE) & WS_CHILD);
    EXPECT_FALSE(made.m_pUI->GetViewList().empty());
    EXPECT_FALSE(made.m_pUI->m_multiCycle);
    EXPECT_EQ(made.m_pUI->GetBarKind(), 0);
    EXPECT_EQ(made.m_pUI->m_owner.get(), static_cast<Veko::Interface::ContentWindowI*>(&made));
}

TEST_F(ComboTest, DestructionClearsTheIndexTreeTargetAndTheCustomerReleasesTheCapture)
{
    auto& made = Make({});
    // The target is a plain pointer, which would dangle if it outlived the window.
    zrgraph::SetIndexTreeTarget(&made);
    made.PreDestroy({});
    destroyed = true;
    // Drops the fixture's handle, so that the window goes before the target is read.
    combo = {};
    EXPECT_EQ(zrgraph::GetIndexTreeTarget(), nullptr);

    auto* customer = new CMulComboUI;
    ::SetCapture(host.GetSafeHwnd());
    // Without this check the last expectation could pass merely because the capture was never
    // taken.
    ASSERT_EQ(::GetCapture(), host.GetSafeHwnd());
    delete customer;
    EXPECT_FALSE(::GetCapture());
}

}  // namespace construction_test
