/*
 * Checks what a pane's context does for its indicator: where the switching and default lists come
 * from, how a name is chosen and stepped, which data key and library items go with it, and what
 * its menu commands and day shading do. The tests feed it through options quoted to Stage(),
 * fields of the recording chart and recording services in the registry. They read the effect back
 * from the pane's name and the chart's counters, which add up over a test. Scripted menu choices
 * must be set before the call that opens the menu.
 */
#include <gtest/gtest.h>

#include "platform/afx/afxwnd.h"
#include "platform/windlg.h"
#include "platform/headless.h"
#include "platform/winmenu.h"
#include "testing/GraphComponentKit.h"
#include "trendindex_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace graph_context_test {

using namespace trendindextest;

class GraphContext : public TrendIndexTest {
protected:
    // A null value leaves its option as it was, so a test can change one list alone. An empty
    // string is not null and is quoted as an empty list.
    void Options(const Json::Value& switching, const Json::Value& defaults)
    {
        if (!switching.isNull()) Stage().Quote(SwitchIndicatorsOption, switching);
        if (!defaults.isNull()) Stage().Quote(DefaultPaneIndicatorsOption, defaults);
    }
};

TEST_F(GraphContext, ListsComeFromTheQuoteOptionsWithTheirDefault)
{
    CGraphIndex pane;
    EXPECT_EQ(pane.GetContext()->GetSwitchList(), L"KDJ,MACD,DMA,DMI");
    EXPECT_EQ(pane.GetContext()->GetDefaultList(), L"KDJ,MACD,DMA,DMI");
    Options(L"MACD,KDJ", 5);
    pane.GetContext()->ReloadLists();
    EXPECT_EQ(pane.GetContext()->GetSwitchList(), L"MACD,KDJ");
    EXPECT_EQ(pane.GetContext()->GetDefaultList(), L"KDJ,MACD,DMA,DMI") << "not a text: the default";
    CGraphContext overlay(nullptr);
    EXPECT_EQ(overlay.GetSwitchList(), L"") << "without a graph nothing is read";
}

TEST_F(GraphContext, CycleAndSwitchStepThroughTheSwitchingList)
{
    Options(L"KDJ,MACD,DMA,DMI", Json::Value());
    CGraphIndex& pane = chart.AddPane(0);
    CGraphContext& context = *pane.GetContext();
    struct Case {
        const wchar_t* current;
        int how;  // 0 cycle, 1 forward, 2 backward
        const wchar_t* next;
    };
    // Both ends wrap: cycling on from DMI, the last entry, gives KDJ, and stepping back from KDJ
    // gives DMI. VOL is not in the list, and there the two calls differ: CycleNext starts at the
    // first entry, KDJ, while SwitchIndicator keeps VOL in either direction.
    for (const Case c : { Case { L"DMI", 0, L"KDJ" }, Case { L"KDJ", 2, L"DMI" }, Case { L"KDJ", 1, L"MACD" },
                          Case { L"DMA", 2, L"MACD" }, Case { L"VOL", 0, L"KDJ" }, Case { L"VOL", 1, L"VOL" },
                          Case { L"VOL", 2, L"VOL" } }) {
        pane.m_indicatorName = c.current;
        // The counter adds up over the loop, so it is compared with its value before the step. One
        // rebuild is due even where the name stays VOL.
        const int rebuilds = chart.rebuilds;
        if (c.how == 0) {
            context.CycleNext(c.current);
        } else {
            context.SwitchIndicator(c.current, c.how == 1);
        }
        EXPECT_EQ(pane.m_indicatorName, c.next) << c.current << " " << c.how;
        EXPECT_EQ(chart.rebuilds, rebuilds + 1) << "the chart rebuilds its calculations";
    }
    Options(L"", Json::Value());
    context.ReloadLists();
    pane.m_indicatorName = L"VOL";
    context.CycleNext(L"VOL");
    EXPECT_EQ(pane.m_indicatorName, L"VOL") << "an empty list keeps the name";
    // The commas outside the quotes separate empty entries, which leaves one entry whose text
    // contains a comma. X is not in the list, so cycling takes that first entry.
    Options(L",,'KDJ,MACD',", Json::Value());
    context.ReloadLists();
    context.CycleNext(L"X");
    EXPECT_EQ(pane.m_indicatorName, L"KDJ,MACD") << "quotes group, empty entries drop";
}

TEST_F(GraphContext, PanesTakeTheSavedChoiceTheDefaultListOrTheBuiltInOrder)
{
    Options(Json::Value(), L"KDJ,MACD");
    struct Case {
        int pane;
        const wchar_t* name;
    };
    // The pane number indexes the default list first: 0 gives KDJ, 1 gives MACD. Past its two
    // entries the same number indexes the built-in order, so pane 2 is DMI and pane 3 is DMA.
    // Numbers outside both, negative ones included, end at MACD.
    for (const Case c : { Case { 0, L"KDJ" }, Case { 1, L"MACD" }, Case { 2, L"DMI" }, Case { 3, L"DMA" },
                          Case { 5, L"MACD" }, Case { -1, L"MACD" }, Case { 100000, L"MACD" } })
        EXPECT_EQ(chart.AddPane(c.pane).m_indicatorName, c.name) << c.pane;

    Options(Json::Value(), L"");
    EXPECT_EQ(chart.AddPane(0).m_indicatorName, L"MACD") << "an empty default list: the built-in order";
    EXPECT_EQ(chart.AddPane(2).m_indicatorName, L"DMI");
    Options(Json::Value(), L"KDJ,MACD");
    chart.persistent[L"UserData"][L"Trend"][L"SubIndexString"] = L"VOL,RSI";
    EXPECT_EQ(chart.AddPane(1).m_indicatorName, L"RSI") << "the chart's saved choice";
    chart.persistent[L"UserData"][L"Trend"][L"SubIndexString"] = 7;
    EXPECT_EQ(chart.AddPane(1).m_indicatorName, L"MACD") << "not a text: the default list";
    std::wstring many;
    for (int i = 0; i < 300; ++i) many += L"N" + std::to_wstring(i) + L",";
    chart.persistent[L"UserData"][L"Trend"][L"SubIndexString"] = many;
    EXPECT_EQ(chart.AddPane(250).m_indicatorName, L"N250");
}

TEST_F(GraphContext, TheActiveWindowsSavedChoiceYieldsToTheChartsOwnUserData)
{
    Options(Json::Value(), L"KDJ,MACD");
    Veko::Utility::Handle<frametest::RecordingContentWindowSvc> windows { new frametest::RecordingContentWindowSvc };
    Veko::Utility::Handle<chartstest::MadeWindow> active { new chartstest::MadeWindow(L"CWTrend", {}) };
    Json::Value data;
    // The active window keeps its choice directly under Trend, without the UserData level that the
    // chart's own data has.
    data[L"Trend"][L"SubIndexString"] = L"BOLL,CCI";
    active->persistent = Veko::Utility::Handle<Veko::Utility::JsonDataUnit>(new Veko::Utility::JsonDataUnit(data));
    windows->active = active;
    Stage().stage.registry->RegisterAPI(windows);
    EXPECT_EQ(chart.AddPane(1).m_indicatorName, L"CCI") << "the active window's choice";
    // The mere presence of UserData in the chart decides: it holds no Trend choice, yet BOLL,CCI
    // is not looked up any more.
    chart.persistent[L"UserData"][L"Other"] = 1;
    EXPECT_EQ(chart.AddPane(1).m_indicatorName, L"MACD") << "the chart's own data without a choice: the default list";
    // The registry belongs to Stage(), not to the test, so the service is taken out again before
    // the test ends.
    Stage().stage.registry->UnregisterAPI(windows);
}

TEST_F(GraphContext, TheDataKeyIsTheStockAndTheLastShownDay)
{
    CGraphIndex& pane = chart.AddPane(0);
    // The last of the displayed dates becomes the key's DataType in the form yyyymmdd; an empty
    // date list gives an empty text.
    chart.model.displayedDates = { VirDate(2026, 12, 29), Today };
    const DataKey key = pane.GetContext()->GetDataKey();
    EXPECT_EQ(key.Stock.MarketID, 2000);
    EXPECT_EQ(key.DataType, L"20261230");
    EXPECT_TRUE(key.Param.empty() && key.Date.empty());
    EXPECT_EQ(pane.GetContext()->CalcPeriodCode(), 7) << "a date key calculates on days";
    chart.model.displayedDates.clear();
    EXPECT_EQ(pane.GetContext()->GetDataKey().DataType, L"");

    CGraphContext lone(nullptr);
    const DataKey none = lone.GetDataKey();
    EXPECT_EQ(none.Stock.MarketID, -1);
    EXPECT_EQ(none.Stock.Market, -1);
    EXPECT_EQ(none.Stock.Serial, -1);
    EXPECT_FALSE(lone.GetItemData());
    SubStockItemSet entries;
    lone.CollectEntries(entries);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(lone.GetIndicatorName(), L"");
}

TEST_F(GraphContext, EntriesAreTheLibraryItemsOfThePanesIndicator)
{
    Load({ L"MACD", L"KDJ" }, Minutes(60, [](int i) { return 3000 + i; }));
    CGraphIndex& pane = chart.AddPane(1);
    ASSERT_EQ(pane.m_indicatorName, L"MACD");
    SubStockItemSet entries;
    pane.GetContext()->CollectEntries(entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].resultName, L"MACD");
    EXPECT_EQ(pane.GetContext()->GetIndicatorName(), L"MACD");
    // GetIndicatorName answers from the library item, not from m_indicatorName. Without an item or
    // a library it is empty, though the pane still holds a name.
    pane.m_indicatorName = L"DMI";
    EXPECT_EQ(pane.GetContext()->GetIndicatorName(), L"") << "no library item of it";
    chart.withLibrary = false;
    pane.m_indicatorName = L"MACD";
    EXPECT_EQ(pane.GetContext()->GetIndicatorName(), L"");
}

TEST_F(GraphContext, TheMenuListsTheSwitchingListAndCommandsAndSwitchesToAChosenName)
{
    chartstest::HostWindow host;
    chart.host = &host;
    Options(L"KDJ,MACD,NOSUCH", Json::Value());
    Load({ L"MACD" }, Minutes(60, [](int i) { return 3000 + i; }));
    CGraphIndex& pane = chart.AddPane(1);
    ASSERT_EQ(pane.m_indicatorName, L"MACD");
    platform::ClearMenuChoices();
    // Choices count from 1 over the entries as shown, so 1 is KDJ. They must be scripted before
    // ShowIndicatorMenu, which picks one while it runs.
    platform::ScriptMenuChoices({ 1 });
    pane.GetContext()->ShowIndicatorMenu({ 10, 0, 200, 18 });
    const auto shown = platform::ShownMenus();
    ASSERT_EQ(shown.size(), 1u);
    std::vector<std::wstring> texts;
    for (const auto& item : shown[0].items) texts.push_back(item.text);
    // The switching list comes first and in its order, then five fixed commands. NOSUCH is listed
    // although it has no description; that matters when it is chosen.
    EXPECT_EQ(texts, (std::vector<std::wstring> { L"KDJ", L"MACD", L"NOSUCH", L"设置常用指标", L"用法介绍", L"删除指标",
                                                  L"指标参数", L"修改公式" }));
    EXPECT_TRUE(shown[0].items[1].state & MFS_CHECKED) << "the current indicator is checked";
    EXPECT_FALSE(shown[0].items[0].state & MFS_CHECKED);
    EXPECT_EQ(pane.m_indicatorName, L"KDJ");
    EXPECT_EQ(chart.rebuilds, 1);

    platform::ScriptMenuChoices({ 3 });
    pane.GetContext()->ShowIndicatorMenu({ 10, 0, 200, 18 });
    EXPECT_EQ(pane.m_indicatorName, L"KDJ") << "a name without description is not taken";
    platform::ScriptMenuChoices({ platform::MenuDismissed });
    pane.GetContext()->ShowIndicatorMenu({ 10, 0, 200, 18 });
    EXPECT_EQ(pane.m_indicatorName, L"KDJ");
    platform::ClearMenuChoices();
}

TEST_F(GraphContext, DeletingTheOnlyPaneAtViewCountThreeLeavesTwoAndNoPanes)
{
    chartstest::HostWindow host;
    chart.host = &host;
    Options(L"KDJ,MACD,DMA,DMI", Json::Value());
    CGraphIndex& pane = chart.AddPane(0);
    chart.viewCount = 3;
    platform::ClearMenuChoices();
    platform::ScriptMenuChoices({ 4 + 3 });  // the four names, then "删除指标" third
    pane.GetContext()->ShowIndicatorMenu({ 10, 0, 200, 18 });
    platform::ClearMenuChoices();
    // The deletion runs inside a call on the pane's own context, and the pane moves to `retired`.
    // The reference `pane` is not used from here on.
    EXPECT_TRUE(chart.panes.empty());
    EXPECT_EQ(chart.retired.size(), 1u);
    EXPECT_EQ(chart.viewCount, 2);
    EXPECT_EQ(chart.paneCountSet, 0);
    EXPECT_EQ(chart.selectedPane, -1);
    EXPECT_EQ(chart.maximisedPane, -1);
    EXPECT_EQ(chart.proportions, std::vector<int>(6, 0));
    EXPECT_EQ(chart.rebuilds, 1);
    EXPECT_EQ(chart.historyRequests, 1);
    EXPECT_EQ(chart.layouts, 1);

    // At a view count of 1 nothing shrinks further.
    CGraphIndex& another = chart.AddPane(0);
    chart.viewCount = 1;
    EXPECT_TRUE(another.GetContext()->OnIndicatorCommand(L"删除指标"));
    EXPECT_EQ(chart.viewCount, 1);
    // The count is still the one from the first deletion, so at a view count of 1 the command
    // answers true without another rebuild.
    EXPECT_EQ(chart.rebuilds, 1);
}

TEST_F(GraphContext, CommandsAnswerByTheirTextAndSkipWithoutADescription)
{
    CGraphIndex& pane = chart.AddPane(0);
    pane.m_indicatorName = L"NOSUCH";
    for (const wchar_t* text : { L"修改公式", L"用法介绍", L"指标参数", L"设置常用指标" })
        EXPECT_TRUE(pane.GetContext()->OnIndicatorCommand(text)) << text;
    // The whole text has to match; the first half of 删除指标 is not accepted as that command.
    EXPECT_FALSE(pane.GetContext()->OnIndicatorCommand(L"删除"));
    EXPECT_FALSE(pane.GetContext()->OnIndicatorCommand(L""));
    EXPECT_EQ(chart.repaints, 0) << "no description: no dialog, no recalculation";
}

TEST_F(GraphContext, EarlierDaysAreShadedAndSeparated)
{
    CGraphIndex& pane = chart.AddPane(0);
    const RECT rect { 0, 0, 120, 50 };
    {
        Picture picture(120, 50);
        pane.GetContext()->DrawDayShading(picture.dc, rect);
        EXPECT_EQ(picture.Inked(), 0) << "one day: nothing";
    }
    chart.model.displayedDates = { VirDate(2026, 12, 28), VirDate(2026, 12, 29), Today };
    Picture picture(120, 50);
    // The separators take the pen selected in the DC, so green sets them apart from the shading.
    // The old pen is selected back first because a selected pen must not be deleted.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    HGDIOBJ old = SelectObject(picture.dc, pen);
    pane.GetContext()->DrawDayShading(picture.dc, rect);
    SelectObject(picture.dc, old);
    DeleteObject(pen);
    // a = 2 * 120 / 3 = 80 shaded; separators at 40 and 80.
    EXPECT_EQ(picture.At(10, 10), HistoryBack);
    EXPECT_EQ(picture.At(79, 10), HistoryBack);
    EXPECT_EQ(picture.At(81, 10), picture.blank);
    EXPECT_EQ(picture.At(40, 10), RGB(0, 255, 0));
    EXPECT_EQ(picture.At(80, 10), RGB(0, 255, 0));
    EXPECT_EQ(picture.At(39, 10), HistoryBack);
    // The current day's rectangle is measured on the model's price pane, not on the rectangle
    // given to the shading: three days share its width, so one gets a third.
    const RECT today = pane.GetContext()->GetCurrentDayRect();
    EXPECT_EQ(today.right - today.left, (chart.model.pricePane.right - chart.model.pricePane.left) / 3);
}

// Reads the first value box of the engine's parameter dialog when it opens, then cancels it.
class ParamDialogReader {
public:
    // The dialog really has to open, so unattended mode is off for the reader's lifetime; the old
    // mode is kept first and put back by the destructor. The reader must therefore exist before
    // the dialog is shown.
    ParamDialogReader() : m_unattended(platform::headless::IsUnattended())
    {
        platform::headless::SetUnattended(false);
        m_spy = platform::headless::AddMessageSpy([this](const platform::headless::SpyRecord& r) {
            // WM_KICKIDLE comes from the dialog's modal loop when its queue is empty, by which
            // time the dialog is set up and its boxes are filled. `done` keeps later idle messages
            // from posting a second cancel.
            if (r.message != WM_KICKIDLE || done) return;
            wchar_t caption[64] {};
            GetWindowTextW(r.hwnd, caption, 64);
            if (std::wstring(caption) != L"指标参数") return;
            wchar_t value[64] {};
            GetWindowTextW(GetDlgItem(r.hwnd, 1030), value, 64);
            shown = value;
            done = true;
            // Posted, not sent, so that the spy returns before the dialog starts to close.
            PostMessageW(r.hwnd, WM_COMMAND, IDCANCEL, 0);
        });
    }
    ~ParamDialogReader()
    {
        // The spy holds `this`, so it is removed before the object goes; for the same reason the
        // reader cannot be copied.
        platform::headless::RemoveMessageSpy(m_spy);
        platform::headless::SetUnattended(m_unattended);
    }
    ParamDialogReader(const ParamDialogReader&) = delete;
    ParamDialogReader& operator=(const ParamDialogReader&) = delete;

    bool done { false };
    std::wstring shown;

private:
    bool m_unattended;
    int m_spy { 0 };
};

TEST_F(GraphContext, TheParameterDialogOpensOnThePeriodThePaneCalculatesOn)
{
    Veko::Utility::Handle<frametest::RecordingUserBehavior> behaviour { new frametest::RecordingUserBehavior };
    Stage().stage.registry->RegisterAPI(behaviour);
    Load({ L"TMAN" }, Minutes(30, [](int i) { return 3000 + i; }));
    CGraphIndex& pane = chart.AddPane(0);
    pane.m_indicatorName = L"TMAN";
    {
        ParamDialogReader reader;
        pane.GetContext()->ShowParamDialog();
        EXPECT_TRUE(reader.done);
        EXPECT_EQ(reader.shown, L"8") << "the value stored for days, which the title shows";
    }
    // The reader cancels the dialog, and still one recalculation and repaint follow.
    EXPECT_EQ(chart.repaints, 1) << "recalculated and repainted";
    {
        ParamDialogReader reader;
        EXPECT_TRUE(pane.GetContext()->OnIndicatorCommand(L"指标参数"));
        EXPECT_EQ(reader.shown, L"8");
    }
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 237, 237 }));
    Stage().stage.registry->UnregisterAPI(behaviour);
}

TEST_F(GraphContext, EditingTheFormulaCountsItsEventRecalculatesAndRepaints)
{
    Veko::Utility::Handle<frametest::RecordingUserBehavior> behaviour { new frametest::RecordingUserBehavior };
    Stage().stage.registry->RegisterAPI(behaviour);
    Load({ L"MACD" }, Minutes(30, [](int i) { return 3000 + i; }));
    CGraphIndex& pane = chart.AddPane(1);
    // Unattended, the editor closes with its default answer.
    ASSERT_TRUE(platform::headless::IsUnattended());
    EXPECT_TRUE(pane.GetContext()->OnIndicatorCommand(L"修改公式"));
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 238 }));
    EXPECT_EQ(chart.repaints, 1);
    Stage().stage.registry->UnregisterAPI(behaviour);
}

TEST_F(GraphContext, TheCommonIndicatorSettingIsAnInstruction)
{
    Veko::Utility::Handle<frametest::RecordingInstructSvc> instructs { new frametest::RecordingInstructSvc };
    Stage().stage.registry->RegisterAPI(instructs);
    CGraphIndex& pane = chart.AddPane(0);
    // The command hands an instruction to the registered service, by name and without parameters.
    EXPECT_TRUE(pane.GetContext()->OnIndicatorCommand(L"设置常用指标"));
    ASSERT_EQ(instructs->executed.size(), 1u);
    EXPECT_EQ(instructs->executed[0].name, L"PopupSettingDlg");
    EXPECT_TRUE(instructs->executed[0].params.empty());
    Stage().stage.registry->UnregisterAPI(instructs);
}

}  // namespace graph_context_test
