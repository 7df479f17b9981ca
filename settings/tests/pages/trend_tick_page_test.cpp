// The time-sharing and tick-chart pages: defaults and unchanged saves, each control with its
// key, the carried open-interest key, texts stored as typed, Enter on the page, and the tick
// page's disabled box that only restore changes.
#include "support/SettingsStage.h"
#include "settings/pages/DlgSettingTick.h"
#include "settings/pages/DlgSettingTrend.h"

namespace settingstest {
namespace {

using zrconfig::CDlgMain;
using zrconfig::CDlgSettingTick;
using zrconfig::CDlgSettingTrend;

// Each test writes the option files it needs, runs the settings dialog through a list of steps,
// and reads the user file back once RunSettings has returned. A step receives the running CDlgMain
// and works on the controls of a page; the last step presses OK or Cancel to end the run. The two
// parameter sets choose the page the dialog opens on, and ShowPage moves between the same two
// pages within a run. The stage keeps its files between runs, so a second run in one test starts
// from what the first one saved.
const InstructParams TrendPage { { L"MainTab", L"1" }, { L"SubTab", L"2" } };
const InstructParams TickPage { { L"MainTab", L"1" }, { L"SubTab", L"3" } };

CDlgSettingTrend& Trend(CDlgMain& d) { return d.FunctionContainer().TrendPageObject(); }
CDlgSettingTick& Tick(CDlgMain& d) { return d.FunctionContainer().TickPageObject(); }

class TrendAndTickPageTest : public testing::Test {
protected:
    // Puts the change and the OK press into separate steps. The change is captured by reference,
    // so it must have run by the time this call returns; check the result before reading the file.
    bool RunTrend(const std::function<void(CDlgSettingTrend&)>& step)
    {
        return RunSettings(TrendPage, { [&](CDlgMain& d) { step(Trend(d)); }, [](CDlgMain& d) { PressButton(d, IDOK); } });
    }
    // Reads the file again on every call, so a value fetched before a run is not updated by it. A
    // missing section comes back as null.
    Json::Value StoredQuote() const { return stage.UserFile().get(L"行情配置", Json::Value()); }

    SettingsStage stage { "trend_tick_page" };
};

TEST_F(TrendAndTickPageTest, AnEmptyTreeShowsTheDefaultsAndBothPagesStoreNothing)
{
    stage.WriteUserOptions("{}");
    const std::string before = ReadText(stage.UserOptionsFile());
    ASSERT_TRUE(RunSettings(TrendPage, {
        [](CDlgMain& d) {
            CDlgSettingTrend& p = Trend(d);
            EXPECT_FALSE(IsTicked(p, 12021));
            EXPECT_TRUE(IsTicked(p, 12004));
            EXPECT_TRUE(IsTicked(p, 12005));
            EXPECT_TRUE(IsTicked(p, 12006));
            EXPECT_EQ(TextIn(p, 12026), L"KDJ,MACD,DMA,DMI");
            EXPECT_EQ(TextIn(p, 12032), L"KDJ,MACD,DMA,DMI");
            EXPECT_TRUE(p.PageValues().showOpenInterest);
            d.ShowPage(1, 3);
        },
        [](CDlgMain& d) {
            EXPECT_FALSE(IsTicked(Tick(d), CDlgSettingTick::AverageBox));
            EXPECT_FALSE(IsEnabled(Tick(d), CDlgSettingTick::AverageBox));
            PressButton(d, IDOK);
        },
    }));
    // The raw text is compared, so even a save that rewrote an equal tree in another layout would
    // fail here.
    EXPECT_EQ(ReadText(stage.UserOptionsFile()), before);
    EXPECT_FALSE(zrconfig::ConfigApp().SettingsChanged);
}

TEST_F(TrendAndTickPageTest, EachControlStoresItsKeyAndTheOpenInterestLineIsCarried)
{
    struct Case {
        const char* name;
        std::function<void(CDlgSettingTrend&)> change;
        const wchar_t* key;
        Json::Value stored;
    };
    // Each case starts from the file the previous one saved, but no key is changed twice, so a
    // click flips the default: 12021 goes from false to true, 12004 from true to false.
    const Case cases[] = {
        { "走势线加粗", [](CDlgSettingTrend& p) { Click(p, 12021); }, L"内容窗口.走势.走势线加粗", true },
        { "中线", [](CDlgSettingTrend& p) { Click(p, 12004); }, L"内容窗口.走势.以昨收/昨结作为中线", false },
        { "红绿线", [](CDlgSettingTrend& p) { Click(p, 12005); }, L"内容窗口.走势.成交量线以红绿柱显示", false },
        { "抬高", [](CDlgSettingTrend& p) { Click(p, 12006); }, L"内容窗口.走势.持仓量线抬高显示", false },
        { "循环切换指标", [](CDlgSettingTrend& p) { p.SetDlgItemText(12032, L"macd,ZZZ"); }, L"内容窗口.走势.常用切换指标",
          L"macd,ZZZ" },
        { "默认副图指标 emptied", [](CDlgSettingTrend& p) { p.SetDlgItemText(12026, L""); }, L"内容窗口.走势.默认副图指标", L"" },
    };
    // False is the opposite of the default, so a save that wrote the default instead of the loaded
    // value would show.
    stage.WriteUserOptions(R"({"行情配置": {"内容窗口.走势.显示持仓量线": false}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunTrend(c.change));
        const Json::Value quote = StoredQuote();
        EXPECT_EQ(quote[c.key], c.stored);
        EXPECT_EQ(quote[L"内容窗口.走势.显示持仓量线"], Json::Value(false)) << "kept through every save";
    }
    // The emptied field opens empty, not with the default.
    ASSERT_TRUE(RunTrend([](CDlgSettingTrend& p) {
        EXPECT_EQ(TextIn(p, 12026), L"");
        EXPECT_EQ(TextIn(p, 12032), L"macd,ZZZ");
        // Enter on the page itself goes nowhere.
        p.SendMessage(WM_KEYDOWN, VK_RETURN);
        // SendMessage returns only after the page has handled the key, so a page closed by Enter
        // would already be gone here.
        EXPECT_TRUE(::IsWindow(p.GetSafeHwnd()));
    }));
    // The last run changed no control, so this also shows that an untouched save keeps the earlier
    // value.
    EXPECT_EQ(StoredQuote()[L"内容窗口.走势.默认副图指标"], Json::Value(L""));
}

TEST_F(TrendAndTickPageTest, RestoreTakesTheDefaultFileAndTheTickBoxOnlyChangesThere)
{
    // The three values differ from the built-in defaults, and the sub-chart list is left out on
    // purpose: restore has to fill that one from the default.
    stage.WriteDefaultOptions(R"({"行情配置": {"内容窗口.走势.闪电图中显示均线": true, "内容窗口.走势.走势线加粗": true,
                                  "内容窗口.走势.显示持仓量线": false}})");
    stage.WriteUserOptions(R"({"行情配置": {"内容窗口.走势.默认副图指标": "KDJ"}})");
    ASSERT_TRUE(RunSettings(TickPage, {
        [](CDlgMain& d) {
            CDlgSettingTick& p = Tick(d);
            Click(p, CDlgSettingTick::AverageBox);
            EXPECT_FALSE(IsTicked(p, CDlgSettingTick::AverageBox)) << "the box is disabled";
            PressButton(d, CDlgMain::RestoreId);
            EXPECT_TRUE(IsTicked(p, CDlgSettingTick::AverageBox));
            d.ShowPage(1, 2);
        },
        [](CDlgMain& d) {
            PressButton(d, CDlgMain::RestoreId);
            EXPECT_TRUE(IsTicked(Trend(d), 12021));
            EXPECT_EQ(TextIn(Trend(d), 12026), L"KDJ,MACD,DMA,DMI") << "missing in the file: the default";
            PressButton(d, IDOK);
        },
    }));
    const Json::Value quote = StoredQuote();
    EXPECT_EQ(quote[L"内容窗口.走势.闪电图中显示均线"], Json::Value(true));
    EXPECT_EQ(quote[L"内容窗口.走势.走势线加粗"], Json::Value(true));
    // The user file never held this key, so the false can only have come from the default file
    // through restore.
    EXPECT_EQ(quote[L"内容窗口.走势.显示持仓量线"], Json::Value(false));
    EXPECT_EQ(quote[L"内容窗口.走势.默认副图指标"], Json::Value(L"KDJ,MACD,DMA,DMI"));

    // Without the section the tick page keeps its box.
    stage.WriteDefaultOptions("[]");
    // The box opens ticked from the save above. Falling back to the built-in default would untick
    // it, so a ticked box shows that restore left it alone.
    ASSERT_TRUE(RunSettings(TickPage, { [](CDlgMain& d) {
        PressButton(d, CDlgMain::RestoreId);
        EXPECT_TRUE(IsTicked(Tick(d), CDlgSettingTick::AverageBox));
        PressButton(d, IDCANCEL);
    } }));
}

}  // namespace
}  // namespace settingstest
