/*
 * Covers an indicator pane from its value range to its pixels and the clicks on it. Load()
 * calculates the indicator, AddPane() makes the pane, SetRect() and SetRange() fix layout and
 * scale, and Paint() draws it. Painting also leaves the title items and button rectangles that the
 * hit tests use, so those tests paint first. Many checks read chosen pixels of a Picture with 40
 * columns of scale and 20 rows of title. Others cover the label texts and, through a recording
 * service, the life of a pane's drawing view.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "charts/layers/IndexInfo.h"
#include "charts/trendindex/IndicatorLabels.h"
#include "platform/gdiplus.h"
#include "platform/sound.h"
#include "platform/winmenu.h"
#include "sdk/component/ChartViewI.h"
#include "sdk/component/LineKitSvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "trendindex_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace graph_index_test {

using namespace trendindextest;

class GraphIndex : public TrendIndexTest {
protected:
    // `close` gives the closing price of a minute by its index. The name is set after AddPane(),
    // which has by then chosen one itself; name and loaded item must agree for the pane to draw.
    CGraphIndex& PaneOf(const std::wstring& name, int minutes, const std::function<int(int)>& close)
    {
        Load({ name }, Minutes(minutes, close));
        CGraphIndex& pane = chart.AddPane(0);
        pane.m_indicatorName = name;
        return pane;
    }
    static std::function<int(int)> Rising() { return [](int i) { return 3000 + i; }; }
};

TEST_F(GraphIndex, TheRangeWidensFlatValuesTakesReferenceLinesAndAddsTheMargins)
{
    struct Case {
        const wchar_t* name;
        double minimum, maximum;
        double bottom, top;
    };
    // The pane is 130 pixels: a title of 20 and a plot of 100 above the 10-pixel margin.
    for (const Case c : { Case { L"TFIVE", 5, 6, 5 - 0.1, 6 }, Case { L"TZERO", 0, 1, -0.1, 1 },
                          Case { L"TREF", 20, 80, 14, 80 }, Case { L"THUND", 0, 100, -10, 100 } }) {
        // Each case starts with an empty library, so that no item of the case before remains.
        SubStockItemSet none;
        chart.lib.SetItems(none);
        CGraphIndex& pane = PaneOf(c.name, 120, Rising());
        pane.SetRect(0, 0, 300, 130);
        ASSERT_EQ(pane.m_plotRect.bottom - pane.m_plotRect.top, 100);
        EXPECT_TRUE(pane.SetRange(0, 120, 120, 1, 0));
        EXPECT_DOUBLE_EQ(pane.m_minimum, c.minimum) << c.name;
        EXPECT_DOUBLE_EQ(pane.m_maximum, c.maximum) << c.name;
        EXPECT_NEAR(pane.m_bottomValue, c.bottom, 1e-9) << c.name;
        EXPECT_NEAR(pane.m_topValue, c.top, 1e-9) << c.name;
    }
}

TEST_F(GraphIndex, WithoutValuesOrChartTheRangeStaysUnknown)
{
    CGraphIndex& pane = PaneOf(L"TFIVE", 30, Rising());
    pane.SetRect(0, 0, 300, 130);
    // SetRange answers true because there is a chart, even with no values. The range then keeps
    // DBL_MAX and -DBL_MAX, so a minimum above the maximum marks it as unknown.
    EXPECT_TRUE(pane.SetRange(500, 10, 10, 1, 0)) << "a span past the data";
    EXPECT_EQ(pane.m_minimum, DBL_MAX);
    EXPECT_EQ(pane.m_maximum, -DBL_MAX);
    // 25 rows less 20 of title and 10 of margin leave no plot, so no scale can be computed and
    // both ends are 0.
    pane.SetRect(0, 0, 300, 25);
    EXPECT_TRUE(pane.SetRange(0, 30, 30, 1, 0));
    EXPECT_EQ(pane.m_topValue, 0) << "a plot under a pixel high";
    EXPECT_EQ(pane.m_bottomValue, 0);

    CGraphIndex lone;
    EXPECT_FALSE(lone.SetRange(0, 30, 30, 1, 0)) << "no chart";
}

TEST_F(GraphIndex, APaneWithoutLibraryItemDrawsNothingNotEvenItsFrame)
{
    Load({ L"MACD" }, Minutes(60, Rising()));
    CGraphIndex& pane = chart.AddPane(0);
    // DMI has no item in the library, which stops painting before the frame. An absent record
    // stops it later, after the frame and before the scale.
    pane.m_indicatorName = L"DMI";
    Picture picture(300, 150);
    Paint(pane, picture.dc, { 0, 0, 300, 150 });
    EXPECT_EQ(picture.Inked(), 0);
    chart.itemData = nullptr;
    pane.m_indicatorName = L"MACD";
    Picture noRecord(300, 150);
    Paint(pane, noRecord.dc, { 0, 0, 300, 150 });
    EXPECT_GT(noRecord.Count(Separator, { 0, 0, 300, 150 }), 0) << "the frame";
    EXPECT_EQ(noRecord.Count(AxisLine, { 0, 0, 300, 150 }), 0) << "no record: no scale";
}

TEST_F(GraphIndex, AMacdPaneDrawsFrameGridScaleLabelsLinesAndTitle)
{
    // The closes form a saw: 3000 up to 3117 over 40 minutes, then back to 2995, each tooth 5
    // lower. The repeated turns give the MACD lines movement in both directions.
    CGraphIndex& pane = PaneOf(L"MACD", 240, [](int i) { return 3000 + (i % 40) * 3 - (i / 40) * 5; });
    Picture picture(300, 150);
    Paint(pane, picture.dc, { 0, 0, 300, 150 });
    // Area {40, 20, 300, 150}: the frame's left edge, the line across the title's top.
    EXPECT_EQ(picture.At(40, 5), Separator);
    EXPECT_EQ(picture.At(40, 100), Separator);
    EXPECT_EQ(picture.At(150, 0), Separator);
    EXPECT_GT(picture.Count(Palette1, { 41, 20, 300, 150 }), 0) << "the first palette colour takes DIF";
    ASSERT_EQ(pane.m_titleItems.size(), 1u);
    EXPECT_EQ(pane.m_titleItems[0].selection.name, L"MACD");
    EXPECT_EQ(pane.m_titleItems[0].selection.indicator, QueryIndexInfo(L"MACD")->id);
    EXPECT_GT(picture.Count(Common, { 41, 1, 299, 19 }), 0) << "the title text";
    EXPECT_EQ(pane.m_labelFormat.substr(0, 2), L"%.");
}

TEST_F(GraphIndex, ReferenceLinesMakeTheLabelsGridRowsAndTicks)
{
    // The margin of 10 pixels is worth 60 / 120 * 10 = 5, hence a bottom value of 15. The value 20
    // then lies (80 - 20) / (80 - 15) * 130 = 120 rows below row 20, at 140.
    CGraphIndex& pane = PaneOf(L"TREF", 120, Rising());
    Picture picture(300, 150);
    Paint(pane, picture.dc, { 0, 0, 300, 150 });
    // Range 20 to 80 over a 120-pixel plot: bottom value 15, top 80 on an area of 130 rows
    // from 20: the lines' rows are 140 and 20.
    for (const int y : { 140, 20 }) {
        EXPECT_EQ(picture.At(44, y), AxisLine) << y;
        EXPECT_EQ(picture.At(48, y), AxisLine) << y;
        EXPECT_NE(picture.At(46, y), AxisLine) << "a dot every 4 pixels";
        EXPECT_EQ(picture.At(35, y), Separator) << "the tick mark";
    }
    EXPECT_GT(picture.InkedIn({ 0, 125, 33, 150 }), 0) << "the label 20";
    EXPECT_GT(picture.InkedIn({ 0, 19, 33, 40 }), 0) << "the label 80";
    EXPECT_EQ(picture.InkedIn({ 0, 50, 33, 110 }), 0) << "no step labels";
    EXPECT_EQ(pane.m_labelFormat, L"%.0f");
}

TEST_F(GraphIndex, BackgroundColumnsLieUnderTheCurves)
{
    CGraphIndex& pane = PaneOf(L"TBG", 200, [](int i) { return 3000 + i; });
    Picture picture(300, 150);
    Paint(pane, picture.dc, { 0, 0, 300, 150 });
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF blue = RGB(0, 0, 255);
    // Bar i starts at 40 + i + 3: column 140 holds bar 97, whose close sits inside the plot.
    int redRows = 0;
    int blueRows = 0;
    // The scan stays inside the plot, rows 21 to 139. Drawn the other way round, the background
    // would cover the curve and no red would be left in this column.
    for (int y = 21; y < 140; ++y) {
        redRows += picture.At(140, y) == red;
        blueRows += picture.At(140, y) == blue;
    }
    EXPECT_GE(redRows, 1) << "the curve is drawn over its column";
    EXPECT_GT(blueRows, 50) << "the background fills the rest of the column";
}

TEST_F(GraphIndex, AnAlertSoundsOncePerRisingEdgeOfItsCondition)
{
    platform::UseRecordingSoundSink(true);
    platform::TakePlayedSounds();
    CGraphIndex& pane = PaneOf(L"TSND", 30, [](int i) { return 3000 + i; });
    // Taking the sounds empties the record, so each count belongs to one paint. The null
    // PlaySoundW stops a sound that may still be playing and is not counted itself, as the second
    // paint's 0 shows.
    const auto paintAndCount = [&] {
        Picture picture(300, 150);
        Paint(pane, picture.dc, { 0, 0, 300, 150 });
        PlaySoundW(nullptr, nullptr, 0);
        return platform::TakePlayedSounds().size();
    };
    EXPECT_EQ(paintAndCount(), 1u);
    EXPECT_EQ(paintAndCount(), 0u) << "still true: no second sounding";
    // A last close of 50 makes the condition false, without a sound. With 32 bars the 50 is no
    // longer last; the last close is 3031, and the edge from false to true sounds again. The pane
    // stays the same, so what it remembers survives the reloads.
    Reload(Minutes(31, [](int i) { return i < 30 ? 3000 + i : 50; }));
    EXPECT_EQ(paintAndCount(), 0u);
    Reload(Minutes(32, [](int i) { return i == 30 ? 50 : 3000 + i; }));
    EXPECT_EQ(paintAndCount(), 1u) << "false, then true again";
    platform::UseRecordingSoundSink(false);
}

class GraphIndexButtons : public GraphIndex {
protected:
    // The property manager is shared and holds plain pointers, so the old images are kept and the
    // fixture's bitmaps take their place for one test.
    void SetUp() override
    {
        GraphIndex::SetUp();
        CUIPropertyMgr* ui = GetUIPropertyMgr();
        m_oldCycle = ui->images.indexCycle;
        m_oldList = ui->images.indexDropDown;
        ui->images.indexCycle = &m_cycle;
        ui->images.indexDropDown = &m_list;
    }
    // The old pointers go back while m_cycle and m_list still exist; gtest destroys the fixture
    // after TearDown. The base is taken down last, the reverse of SetUp.
    void TearDown() override
    {
        CUIPropertyMgr* ui = GetUIPropertyMgr();
        ui->images.indexCycle = m_oldCycle;
        ui->images.indexDropDown = m_oldList;
        GraphIndex::TearDown();
    }

private:
    Gdiplus::Bitmap m_cycle { 12, 12 };
    Gdiplus::Bitmap m_list { 12, 12 };
    Gdiplus::Bitmap* m_oldCycle { nullptr };
    Gdiplus::Bitmap* m_oldList { nullptr };
};

TEST_F(GraphIndexButtons, TheCycleButtonStepsTheIndicatorAndTheRestOfThePaneIsNoButton)
{
    Stage().Quote(SwitchIndicatorsOption, L"KDJ,MACD,DMA,DMI");
    CGraphIndex& pane = PaneOf(L"MACD", 60, Rising());
    pane.GetContext()->ReloadLists();
    Picture picture(300, 150);
    Paint(pane, picture.dc, { 0, 0, 300, 150 });
    // The title strip is {41, 1, 299, 19}; the buttons sit 3 pixels down in it.
    EXPECT_EQ(pane.m_cycleButtonRect.left, 2);
    EXPECT_EQ(pane.m_cycleButtonRect.right, 14);
    EXPECT_EQ(pane.m_listButtonRect.left, 18);
    EXPECT_EQ(pane.m_listButtonRect.right, 28);
    EXPECT_EQ(pane.HitTestButtons(0, { 41 + 5, 1 + 8 }), 1);
    EXPECT_EQ(pane.HitTestButtons(0, { 41 + 20, 1 + 8 }), 1);
    // 2 means inside the pane but on no button, 0 outside the pane, whose bottom is at 150.
    EXPECT_EQ(pane.HitTestButtons(0, { 150, 80 }), 2);
    EXPECT_EQ(pane.HitTestButtons(0, { 150, 200 }), 0);
    EXPECT_EQ(pane.OnClick(0, { 150, 80 }), 0);
    EXPECT_EQ(pane.m_indicatorName, L"MACD");
    // The selection is given the pane's old indicator so that a change made by the button would
    // show. DMA follows MACD in the quoted list, and the button's own return value keeps this
    // click apart from an ordinary one.
    chart.selection.key = rb;
    chart.selection.name = L"MACD";
    EXPECT_EQ(pane.OnClick(0, { 41 + 5, 1 + 8 }), TitleButtonTook);
    EXPECT_EQ(pane.m_indicatorName, L"DMA");
    EXPECT_EQ(chart.selection.name, L"MACD") << "the selection is left alone";
    EXPECT_EQ(chart.rebuilds, 1);
}

TEST_F(GraphIndexButtons, TheListButtonOpensTheMenuUnderTheTitle)
{
    chartstest::HostWindow host;
    chart.host = &host;
    CGraphIndex& pane = PaneOf(L"MACD", 60, Rising());
    Picture picture(300, 150);
    Paint(pane, picture.dc, { 0, 0, 300, 150 });
    platform::ClearMenuChoices();
    platform::ScriptMenuChoices({ platform::MenuDismissed });
    EXPECT_EQ(pane.OnClick(0, { 41 + 20, 1 + 8 }), TitleButtonTook);
    EXPECT_EQ(platform::ShownMenus().size(), 1u);
    platform::ClearMenuChoices();
}

TEST_F(GraphIndex, HitTestFindsTheTitleItemThenTheLineUnderThePoint)
{
    CGraphIndex& pane = PaneOf(L"TFIVE", 200, Rising());
    Picture picture(300, 150);
    Paint(pane, picture.dc, { 0, 0, 300, 150 });
    ASSERT_EQ(pane.m_titleItems.size(), 1u);
    ChartSelection selection;
    const RECT item = pane.m_titleItems[0].rect;
    ASSERT_TRUE(pane.HitTest({ pane.m_titleRect.left + item.left + 1, pane.m_titleRect.top + 2 }, selection));
    EXPECT_EQ(selection.name, L"TFIVE");
    EXPECT_EQ(selection.graphIndex, 0);

    // The curve of 5 lies on the plot's row of the minimum; a point on it selects the line.
    bool hit = false;
    // The flat 5 is the minimum, so the line runs along the bottom of the plot. The scan comes
    // from above and stops at the first hit, which checks that a hit reaches at most 4 rows up.
    for (int y = pane.m_plotRect.top; y <= pane.m_plotRect.bottom && !hit; ++y) {
        ChartSelection line;
        if (!pane.HitTest({ 150, y }, line)) continue;
        hit = true;
        EXPECT_EQ(line.name, L"TFIVE");
        EXPECT_EQ(line.text, L"V");
        EXPECT_EQ(line.key.VKCode, L"rb2705");
        EXPECT_GE(y, pane.m_plotRect.bottom - 4);
    }
    EXPECT_TRUE(hit);
    ChartSelection none;
    EXPECT_FALSE(pane.HitTest({ 150, pane.m_plotRect.top + 5 }, none));
}

TEST_F(GraphIndex, MenuEntriesAndDrawingsDoNothingWithoutDrawingTools)
{
    CGraphIndex& pane = PaneOf(L"MACD", 60, Rising());
    HMENU menu = CreatePopupMenu();
    std::vector<Json::Value> items;
    // No drawing service is registered here, so there is no view to ask for entries: the list
    // stays empty and the command is not taken.
    EXPECT_FALSE(pane.BuildMenu(menu, 100, items));
    EXPECT_TRUE(items.empty());
    DestroyMenu(menu);
    Json::Value entry;
    entry[L"Identity"] = L"DrawLine";
    EXPECT_FALSE(pane.OnMenuCommand(entry, 0));
    EXPECT_FALSE(pane.RefreshKey(0, 0) && pane.m_wholeRect.bottom > 0);
}

TEST(IndicatorLabels, TitlesCarryTheShownParametersOfThePeriod)
{
    // There is no fixture here; Stage() is called for its effect, before the first description is
    // queried.
    Stage();
    const IndexInfoRecord macd = *QueryIndexInfo(L"MACD");
    EXPECT_EQ(IndicatorTitleText(macd, 7), L"MACD(12,26,9)");
    EXPECT_EQ(IndicatorTitleText(*QueryIndexInfo(L"TLAB"), 7), L"TLAB(7)") << "the hidden parameter is left out";
    EXPECT_EQ(IndicatorTitleText(*QueryIndexInfo(L"TFIVE"), 7), L"TFIVE");
    // The second argument is the period code: 7 is days, for which TMAN has a value of its own,
    // while code 0 gives 5 for the same parameter.
    EXPECT_EQ(IndicatorTitleText(*QueryIndexInfo(L"TMAN"), 7), L"TMAN(8)") << "the value stored for days";
    EXPECT_EQ(IndicatorTitleText(*QueryIndexInfo(L"TMAN"), 0), L"TMAN(5)");
}

TEST(IndicatorLabels, LineNamesMakeTheirLabels)
{
    struct Case {
        const wchar_t* name;
        double value;
        int decimals;
        double param;
        bool shown;
        const wchar_t* label;
    };
    // A parameter name between underscores is replaced by its rounded value, so 4.6 gives MA5. A
    // leading # leaves the value alone in the label; a leading ! or an empty name suppresses it.
    // A_B has a single underscore and stays as it is. Shown labels end in a space.
    for (const Case c : { Case { L"DIF", 0.123, 3, 0, true, L"DIF:0.123 " }, Case { L"MA_N_", 3012.5, 2, 5, true, L"MA5:3012.50 " },
                          Case { L"MA_N_", 1, 0, 4.6, true, L"MA5:1 " }, Case { L"#VAL", 0.123, 3, 0, true, L"0.123 " },
                          Case { L"!HID", 1, 2, 0, false, L"" }, Case { L"", 1, 2, 0, false, L"" },
                          Case { L"A_B", 2, 1, 9, true, L"A_B:2.0 " } }) {
        // The old text shows that a suppressed label is cleared, not left untouched.
        std::wstring label = L"old";
        EXPECT_EQ(IndicatorLineLabel(c.name, c.value, c.decimals, c.param, label), c.shown) << c.name;
        EXPECT_EQ(label, c.label) << c.name;
    }
}

TEST(IndicatorLabels, ANameWithAParameterBetweenUnderscoresStandsInForTheTitle)
{
    Stage();
    // A copy, because its name is overwritten below and the description itself must stay intact.
    IndexInfoRecord man = *QueryIndexInfo(L"TMAN");
    _outputdata curve;
    curve.kind = 0;
    _outputdata text;
    text.kind = 21;
    EXPECT_TRUE(IndicatorTitleHidden(man, { { &curve, L"MA_N_" } }));
    EXPECT_FALSE(IndicatorTitleHidden(man, { { &text, L"MA_N_" } })) << "texts are passed over";
    EXPECT_FALSE(IndicatorTitleHidden(man, { { &curve, L"MA_M_" } }));
    EXPECT_FALSE(IndicatorTitleHidden(man, { { nullptr, L"MA_N_" } }));
    // Four bytes copy the terminating zero too. The name is in lower case, and the exception for
    // TWR still applies.
    std::memcpy(man.info.name, "twr", 4);
    EXPECT_FALSE(IndicatorTitleHidden(man, { { &curve, L"MA_N_" } })) << "never for TWR";
}

TEST_F(GraphIndex, TheTitleLabelsTheLinesAtTheCursor)
{
    CGraphIndex& pane = PaneOf(L"TMAN", 60, Rising());
    chart.cursorShown = true;
    chart.cursor = VirDate(2026, 12, 30, 9, 20, 0);
    Picture picture(300, 150);
    Paint(pane, picture.dc, { 0, 0, 300, 150 });
    ASSERT_EQ(pane.m_titleItems.size(), 1u);
    EXPECT_EQ(pane.m_titleItems[0].rect.left, 0);
    EXPECT_GT(pane.m_titleItems[0].rect.right, 10) << "the label's width";
    EXPECT_GT(picture.Count(Palette1, { 41, 1, 299, 19 }), 0) << "the label in the line's palette colour";
    EXPECT_EQ(picture.Count(Common, { 41, 1, 299, 19 }), 0) << "no title: the label names the parameter";
}

}  // namespace graph_index_test

namespace graph_index_test {

TEST_F(GraphIndex, AChangedValueGetsItsArrowWhenTheOptionIsOn)
{
    CGraphIndex& pane = PaneOf(L"TMAN", 60, Rising());
    // Both paints use the same pane and data, so a difference comes from the setting alone.
    const auto titleInk = [&](bool arrows) {
        GetUIPropertyMgr()->settings.indexTitleArrow = arrows;
        Picture picture(300, 150);
        Paint(pane, picture.dc, { 0, 0, 300, 150 });
        return std::make_pair(picture.Count(Palette1, { 41, 1, 299, 19 }), pane.m_titleItems.at(0).rect.right);
    };
    const auto plain = titleInk(false);
    const auto arrowed = titleInk(true);
    GetUIPropertyMgr()->settings.indexTitleArrow = true;
    EXPECT_GT(arrowed.first, plain.first) << "the arrow in the label's colour";
    EXPECT_EQ(arrowed.second, plain.second + 3) << "the arrow widens the item";
}

TEST_F(GraphIndex, VolumeLikeValuesShowTheUnitBoxBesideTheScale)
{
    Load({ L"VOL" }, [] {
        std::vector<TrendPoint> points;
        VirDate time(2026, 12, 30, 9, 0, 0);
        // The values grow from 1e10 by 4e8 a minute to 3.36e10 at index 59, which puts the maximum
        // above the 3e10 asserted below.
        for (int i = 0; i < 60; ++i) {
            points.push_back(chartstest::TrendMinute(time, 3000 + i, 1e10 + 4e8 * i, 0, 3000));
            time.NextMinute();
        }
        return points;
    }());
    CGraphIndex& pane = chart.AddPane(0);
    pane.m_indicatorName = L"VOL";
    Picture picture(300, 150);
    Paint(pane, picture.dc, { 0, 0, 300, 150 });
    ASSERT_GT(pane.m_maximum, 3e10);
    // The box ends 2 pixels left of the area and above its bottom; its frame is one further out.
    EXPECT_EQ(picture.At(38, 140), AxisText) << "the frame's right edge";
    EXPECT_EQ(picture.At(30, 148), AxisText) << "the frame's bottom edge";
}

TEST_F(GraphIndex, ALabelCloserThanATextHeightToTheOneBeforeIsNotDrawn)
{
    const auto scaleInk = [&](const wchar_t* name) {
        SubStockItemSet none;
        chart.lib.SetItems(none);
        CGraphIndex& pane = PaneOf(name, 120, Rising());
        Picture picture(300, 150);
        Paint(pane, picture.dc, { 0, 0, 300, 150 });
        // The counted columns end at 33, before the tick marks at 35, so a second line's tick does
        // not disturb the comparison.
        return picture.InkedIn({ 0, 20, 33, 150 });
    };
    const int one = scaleInk(L"TONE");
    ASSERT_GT(one, 0);
    EXPECT_EQ(scaleInk(L"TNEAR"), one) << "51 lies a row above 50";
}

// Records what the panes ask of the drawing tools.
class RecordingLineKit : public Veko::Kernel::ServiceInterface, public Veko::Interface::LineKitSvcI {
public:
    RecordingLineKit() : ServiceInterface(L"Veko.Platform.Service.LineKitSvr", 1) {}

    // The key is the day and the indicator joined by a bar, such as 20261230|MACD, so a change of
    // either gives a new key. It is both written to `key` and returned.
    std::wstring GetChartKey(std::wstring& key, const DataKey& data, const std::wstring& kind) override
    {
        key = data.DataType + L"|" + kind;
        calls.push_back(L"Key " + key);
        return key;
    }
    Veko::Utility::Handle<Veko::Interface::ChartViewI> CreateChartView(Veko::Utility::Handle<Veko::Interface::ChartViewI>& view,
                                                                       void* context, const std::wstring& chartKey) override
    {
        calls.push_back(L"Create " + chartKey);
        contexts.push_back(context);
        // `made` keeps the concrete view, so a test can read what the pane set on it; the caller
        // gets a handle to the same object under its interface.
        made = Veko::Utility::Handle<View>(new View);
        view = Veko::Utility::Handle<Veko::Interface::ChartViewI>(made.get());
        return view;
    }
    bool ReleaseChartView(Veko::Utility::Handle<Veko::Interface::ChartViewI> view) override
    {
        calls.push_back(L"Release");
        // Releasing does not reset `current`, so a pane that makes a view later finds one already
        // set.
        return static_cast<bool>(view);
    }
    void SetCurrentChartView(Veko::Utility::Handle<Veko::Interface::ChartViewI> view) override
    {
        calls.push_back(L"Current");
        current = view;
    }
    Veko::Utility::Handle<Veko::Interface::ChartViewI> GetCurrentChartView(Veko::Utility::Handle<Veko::Interface::ChartViewI>& view) override
    {
        // The question is answered without an entry in `calls`, so the expected sequences do not
        // contain it.
        view = current;
        return current;
    }
    std::wstring RunEntityScript(std::wstring&, const std::wstring&, int, const Veko::Interface::UsrPoint*, int,
                                 const Json::Value*, bool) override
    {
        return {};
    }
    int RemoveEntity(const std::wstring&) override { return 0; }
    bool SetOperator(const std::wstring&) override { return false; }

    // Records the area, transform and description it is given, its paints and offers one
    // menu entry.
    class View : public Veko::Interface::ChartViewI {
    public:
        void SetRect(int x, int y, int w, int h) override { rect = RECT { x, y, x + w, y + h }; }
        void SetCoordTrans(Veko::Utility::Handle<Veko::LineKit::CoordTransI> t) override { trans = t; }
        void SetStockRecord(const Veko::LineKit::StockRecord& r) override { record = r; }
        void SetMouseCaptureHandler(Veko::Utility::Handle<Veko::LineKit::MouseCaptureI> c) override { capture = c; }
        bool Draw(HDC) override { return ++draws > 0; }
        void BuildContextMenu(const Veko::LineKit::gePoint&, std::vector<Json::Value>& items) override
        {
            Json::Value entry(Json::objectValue);
            entry[L"Instruct"] = L"LineKitDelete";
            entry[L"Desc"] = L"删除画线";
            items.push_back(entry);
        }
        RECT rect {};
        Veko::Utility::Handle<Veko::LineKit::CoordTransI> trans;
        Veko::LineKit::StockRecord record;
        Veko::Utility::Handle<Veko::LineKit::MouseCaptureI> capture;
        int draws { 0 };
    };
    Veko::Utility::Handle<View> made;
    std::vector<std::wstring> calls;
    std::vector<void*> contexts;
    Veko::Utility::Handle<Veko::Interface::ChartViewI> current;
};

TEST_F(GraphIndex, TheDrawingViewFollowsTheDataKeyAndTheIndicator)
{
    Veko::Utility::Handle<RecordingLineKit> lineKit { new RecordingLineKit };
    Stage().stage.registry->RegisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(lineKit.get()));
    {
        Load({ L"MACD", L"KDJ" }, Minutes(60, Rising()));
        CGraphIndex& pane = chart.AddPane(0);
        pane.m_indicatorName = L"MACD";
        Picture picture(300, 150);
        Paint(pane, picture.dc, { 0, 0, 300, 150 });
        Paint(pane, picture.dc, { 0, 0, 300, 150 });
        EXPECT_EQ(lineKit->calls, (std::vector<std::wstring> { L"Key 20261230|MACD", L"Create 20261230|MACD", L"Current" }))
            << "made once while key and indicator stay";
        EXPECT_EQ(lineKit->contexts.back(), pane.GetContext());
        // The view gets the pane's area, a transform over it, the capture and the description.
        RecordingLineKit::View& view = *lineKit->made;
        EXPECT_EQ(view.rect.left, pane.m_areaRect.left);
        EXPECT_EQ(view.rect.bottom, pane.m_areaRect.bottom);
        ASSERT_TRUE(view.trans);
        // The view holds the transform through its interface, whose address may differ from that
        // of the whole object, so the cast comes before the comparison.
        EXPECT_EQ(view.trans.get(), static_cast<Veko::LineKit::CoordTransI*>(pane.m_coordTrans.get()));
        EXPECT_TRUE(view.capture);
        EXPECT_NE(view.record.Code, L"000000") << "from the item record";
        EXPECT_EQ(view.record.Precision, 0) << "the item's decimals";
        EXPECT_NE(view.record.IndexPeriod.find(L"平滑异同移动平均线"), std::wstring::npos) << "with the indicator's title";
        unsigned w = 0, h = 0;
        pane.m_coordTrans->GetDimension(w, h);
        EXPECT_EQ(static_cast<int>(w), pane.m_areaRect.right - pane.m_areaRect.left);
        EXPECT_EQ(pane.m_coordTrans->m_minimum, pane.m_bottomValue) << "the range follows the pane";
        EXPECT_EQ(pane.m_coordTrans->m_maximum, pane.m_topValue);
        pane.DrawDrawings(picture.dc, 0);
        EXPECT_EQ(view.draws, 1);
        HMENU menu = CreatePopupMenu();
        std::vector<Json::Value> items;
        EXPECT_TRUE(pane.BuildMenu(menu, 700, items));
        ASSERT_EQ(items.size(), 1u);
        // The view offered its entry under Instruct; the pane hands it on with that text as
        // Identity.
        EXPECT_EQ(items[0][L"Identity"].asString(), L"LineKitDelete");
        EXPECT_EQ(GetMenuItemCount(menu), 1);
        DestroyMenu(menu);
        // A new name alone makes the next paint replace the view. `view` refers to the first one,
        // which `made` no longer holds after that, so it is not used below.
        pane.m_indicatorName = L"KDJ";
        Paint(pane, picture.dc, { 0, 0, 300, 150 });
        EXPECT_EQ(lineKit->calls.size(), 6u);
        EXPECT_EQ(lineKit->calls[3], L"Release");
        EXPECT_EQ(lineKit->calls[4], L"Key 20261230|KDJ");
        // The current view exists now: the new one is not made current.
        EXPECT_EQ(lineKit->calls[5], L"Create 20261230|KDJ");
        // The panes go while the service is still registered, so that the destructor's release can
        // reach it.
        chart.panes.clear();
        EXPECT_EQ(lineKit->calls.back(), L"Release") << "the destructor gives the view back";
    }
    Stage().stage.registry->UnregisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(lineKit.get()));
}

}  // namespace graph_index_test
