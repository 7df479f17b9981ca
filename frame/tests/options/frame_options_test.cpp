// The frame option cache against the global options: what Load, Reload and Save read and
// write, the limits and scaling on the way, and what goes to the activity manager and the
// shared data tree instead of the cache.
#include <gtest/gtest.h>

#include "HeadlessEnvironment.h"
#include "ShellStage.h"
#include "frame/activity/ActivityMgrSvc.h"
#include "frame/options/FrameOptions.h"
#include "platform/headless.h"
#include "sdk/util/DpiScale.h"

namespace {

using frametest::Handle;
using frametest::OptionTreeSvc;

// The real activity manager service, remembering the linkage flags it was handed.
class RecordingActivityMgr : public Veko::Service::CActivityMgrSvc {
public:
    std::vector<bool> flags;
    // Records first and then forwards, so the real service still acts on the flag and a test sees
    // each call, repeated ones included.
    void SetActivityFlag(bool crossContainer) override
    {
        flags.push_back(crossContainer);
        CActivityMgrSvc::SetActivityFlag(crossContainer);
    }
};

class FrameOptionsTest : public testing::Test {
protected:
    // The cache is static and outlives a test. It is cleared before and after each one, so that
    // neither an earlier test's values nor its loaded flag, which turns Load into a no-op, leaks
    // into the next.
    FrameOptionsTest() { FrameOptions::ResetForTesting(); }
    ~FrameOptionsTest() override
    {
        FrameOptions::ResetForTesting();
        // The screen resolution is shared by the whole process too; without this, later tests
        // would get row heights scaled by whatever the last test set.
        platform::headless::SetScreenDpi(96);
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    }

    // Gives a reference into the live tree, so that assigning through it changes what the next
    // Load or Reload reads, and reading through it shows what Save wrote.
    Json::Value& Quote() { return options->tree[L"行情配置"]; }

    frametest::ShellStage stage;
    Handle<OptionTreeSvc> options { stage.Add<OptionTreeSvc>() };
    // Refers to the static cache itself, not to a copy. It is therefore current after every Load,
    // Reload and ResetForTesting, and writing to it changes what Save stores.
    FrameOptionValues& v { FrameOptions::Values() };
};

TEST_F(FrameOptionsTest, LimitsAndDefaultsApplyWhenLoading)
{
    // Each row tests three unrelated options in a single Load, so a row's columns have no bearing
    // on one another.
    struct Case {
        Json::Value groups;
        int expectedGroups;
        Json::Value threshold;
        int expectedThreshold;
        Json::Value cycle;
        std::wstring expectedCycle;
    };
    // The two numbers treat their limits differently. A group count above 1000 is cut to 1000,
    // while zero or less gives the default 10. A threshold above 1800 is not cut but falls back to
    // 800, so 1800 stays and 1801 becomes 800; -1 is kept as it is. Fractions are dropped, 900.9
    // giving 900.
    const Case cases[] = {
        { 0, 10, 2000, 800, L"", L"KLine_Day" },
        { 5000, 1000, 1800, 1800, L"KLine_Week", L"KLine_Week" },
        { 500, 500, 1801, 800, Json::Value(), L"KLine_Day" },
        { -3, 10, -1, -1, 7, L"KLine_Day" },
        // Other JSON types count as missing; a whole real number is a number.
        { L"500", 10, true, 800, Json::Value(Json::arrayValue), L"KLine_Day" },
        { 1000.0, 1000, 900.9, 900, L"KLine_5Min", L"KLine_5Min" },
    };
    for (const Case& c : cases) {
        // Needed in each round: once the cache is loaded, Load returns without reading, and every
        // row after the first would see the first row's values.
        FrameOptions::ResetForTesting();
        Quote() = Json::Value(Json::objectValue);
        Quote()[L"联动分组最大个数"] = c.groups;
        Quote()[L"缓存用户页面内存阀值"] = c.threshold;
        Quote()[L"内容窗口.K线.默认周期"] = c.cycle;
        FrameOptions::Load();
        EXPECT_EQ(v.maxLinkageGroups, c.expectedGroups) << c.groups.toFastString();
        EXPECT_EQ(v.pageMemoryThreshold, c.expectedThreshold) << c.threshold.toFastString();
        EXPECT_EQ(v.defaultKLineCycle, c.expectedCycle) << c.cycle.toFastString();
    }
}

TEST_F(FrameOptionsTest, EveryFieldTakesItsDefaultFromOptionsOfOtherTypes)
{
    options->tree = Json::Value(Json::objectValue);
    options->tree[L"初始页设置"] = L"not an object";
    Json::Value& q = Quote();
    // Booleans given as text. "true" must not be converted, which shows in the options whose
    // default is false.
    for (const wchar_t* key : { L"系统.左侧功能导航栏常在", L"多屏联动", L"内容窗口.锁定", L"系统.退出确认",
                                L"框架.布局.最大化状态", L"点击鼠标右键是否显示窗口联动分组菜单" })
        q[key] = L"true";
    // Texts given as numbers: 12 must not turn into "12".
    for (const wchar_t* key : { L"系统.屏幕.数量", L"交易快捷键切换开关", L"框架.布局.还原位置", L"上次云消息ID" })
        q[key] = 12;
    q[L"联动默认分组"] = L"1";
    q[L"左侧导航栏功能列表项的高度"] = Json::Value(Json::objectValue);
    FrameOptions::Load();
    // A fresh value object supplies the expected default, so this check holds whichever way that
    // default is set.
    const FrameOptionValues defaults;
    EXPECT_EQ(v.navigationBarAlwaysShown, defaults.navigationBarAlwaysShown);
    EXPECT_EQ(v.multiScreenLinkage, false);
    EXPECT_EQ(v.contentWindowsLocked, false);
    EXPECT_EQ(v.confirmExit, true);
    EXPECT_EQ(v.frameMaximised, true);
    EXPECT_EQ(v.linkageMenuOnRightClick, true);
    EXPECT_EQ(v.screenCount, L"自动识别");
    EXPECT_EQ(FrameOptions::TradeHotkeySwitch(), L"Ctrl+X");
    EXPECT_EQ(v.restorePosition, L"");
    EXPECT_EQ(v.defaultLinkageGroup, 1002);
    EXPECT_EQ(v.functionListRowHeight, 28);
    EXPECT_FALSE(v.initialPageEnabled);
    // Load publishes an id even when the stored one is unusable: the number 12 is replaced by the
    // text "0".
    EXPECT_EQ(stage.JPath(LastCloudMessageIdAddress), Json::Value(L"0"));
}

TEST_F(FrameOptionsTest, TheFirstLoadScalesTheMenuItemAndTheRowHeightsAndASecondLoadChangesNothing)
{
    // 144 dots per inch is one and a half times the normal 96. It has to be set before Load, which
    // does the scaling.
    platform::headless::SetScreenDpi(144);
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    Quote()[L"左侧导航栏品种列表项的高度"] = 30;
    Quote()[L"内容窗口.锁定"] = true;
    FrameOptions::Load();
    // The unscaled height is 25, and 25 * 1.5 = 37.5 is cut to 37.
    EXPECT_EQ(v.menuItemHeight, 37);
    EXPECT_EQ(v.functionListRowHeight, 42);
    // The stored 30 is scaled like a default: 30 * 1.5 = 45, while the other rows go from 28 to
    // 42.
    EXPECT_EQ(v.instrumentListRowHeight, 45);
    EXPECT_EQ(v.indexListRowHeight, 42);
    EXPECT_EQ(v.newsListRowHeight, 42);
    EXPECT_TRUE(FrameOptions::ContentWindowsLocked());
    EXPECT_TRUE(v.loaded);

    Quote()[L"内容窗口.锁定"] = false;
    Quote()[L"左侧导航栏功能列表项的高度"] = 10;
    FrameOptions::Load();
    // Scaling the cached value a second time would give 55.
    EXPECT_EQ(v.menuItemHeight, 37) << "scaled once";
    EXPECT_EQ(v.functionListRowHeight, 42);
    EXPECT_TRUE(FrameOptions::ContentWindowsLocked());
}

TEST_F(FrameOptionsTest, WithoutTheOptionServiceOnlyTheMenuItemIsScaled)
{
    // Takes the service off the stage only. The handle still holds the object, so its save counter
    // can be read at the end.
    stage.Remove(options);
    platform::headless::SetScreenDpi(192);
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    FrameOptions::Load();
    EXPECT_TRUE(v.loaded);
    // 25 * 2 = 50 at 192 dots per inch. The row heights are scaled only along with the options
    // being read, so they keep their plain 28.
    EXPECT_EQ(v.menuItemHeight, 50);
    EXPECT_EQ(v.functionListRowHeight, 28);
    EXPECT_TRUE(stage.JPath(LastCloudMessageIdAddress).isNull());
    // Without the service both calls have to return quietly: there is nothing to read from or to
    // store into.
    FrameOptions::Reload();
    FrameOptions::Save();
    EXPECT_EQ(options->saves, 0);
}

TEST_F(FrameOptionsTest, MultiScreenLinkageGoesToTheActivityManagerAndTheCloudMessageIdToTheDataTree)
{
    // Added before Load, since Load is what hands the linkage flag to the activity manager.
    const auto activities = stage.Add<RecordingActivityMgr>();
    Quote()[L"多屏联动"] = true;
    Quote()[L"上次云消息ID"] = L"4711";
    FrameOptions::Load();
    // Comparing the whole list also proves that the flag was handed over exactly once.
    EXPECT_EQ(activities->flags, std::vector<bool> { true });
    EXPECT_TRUE(v.multiScreenLinkage);
    EXPECT_EQ(stage.JPath(LastCloudMessageIdAddress), Json::Value(L"4711"));

    // Save reads the id back from the tree, not from the options.
    stage.kit.container->SetJPathValue(LastCloudMessageIdAddress, Json::Value(L"4712"));
    FrameOptions::Save();
    // While the program runs the data tree holds the current id, so an id changed there reaches
    // the options at the next Save, in place of the 4711 loaded earlier.
    EXPECT_EQ(Quote()[L"上次云消息ID"], Json::Value(L"4712"));
    EXPECT_EQ(Quote()[L"多屏联动"], Json::Value(true));
}

TEST_F(FrameOptionsTest, TheLastPageIsReadOnlyWithoutAnInitialPageButAlwaysChangedAndSaved)
{
    // The record has the two members SetLastPage writes, one it removes (SubPages) and one it does
    // not know (Kept).
    Json::Value page(Json::objectValue);
    page[L"Name"] = L"自选";
    page[L"PageID"] = L"3";
    page[L"SubPages"] = Json::Value(Json::arrayValue);
    page[L"Kept"] = 1;
    options->tree[L"上次关闭页"] = page;
    options->tree[L"初始页设置"][L"启用"] = true;
    options->tree[L"初始页设置"][L"初始页"] = L"首页";
    FrameOptions::Load();
    EXPECT_TRUE(v.initialPageEnabled);
    EXPECT_EQ(v.initialPage, Json::Value(L"首页"));
    // The stored record is ignored while an initial page is enabled, so the cache starts without a
    // last page.
    EXPECT_TRUE(v.lastPage.isNull());

    FrameOptions::SetLastPage(L"期货", 12);
    FrameOptions::Save();
    Json::Value saved(Json::objectValue);
    saved[L"Name"] = L"期货";
    saved[L"PageID"] = L"12";
    // The cached record replaces the stored one as a whole. It was built from null and holds just
    // the name and the id, the number 12 as text, so SubPages and Kept are gone from the options.
    EXPECT_EQ(options->tree[L"上次关闭页"], saved);

    // Without an initial page the stored record is read, and SetLastPage keeps its other members.
    FrameOptions::ResetForTesting();
    options->tree[L"上次关闭页"] = page;
    options->tree[L"初始页设置"][L"启用"] = false;
    FrameOptions::Load();
    EXPECT_EQ(v.lastPage, page);
    FrameOptions::SetLastPage(L"外盘", 7);
    // The sub-pages belonged to the page left behind, so they are dropped, while a member
    // SetLastPage does not know stays.
    EXPECT_FALSE(v.lastPage.isMember(L"SubPages"));
    EXPECT_EQ(v.lastPage[L"Kept"], Json::Value(1));
    EXPECT_EQ(v.lastPage[L"PageID"], Json::Value(L"7"));
}

TEST_F(FrameOptionsTest, SaveWritesTheLayoutPositionsItOwnsAndKeepsTheOthers)
{
    Quote()[L"框架.布局.快鼠位置"] = L"1,2,3,4";
    Quote()[L"框架.布局.F12位置"] = L"5,6,7,8";
    Quote()[L"其他"] = L"kept";
    options->tree[L"Menu"] = Json::Value(Json::arrayValue);
    FrameOptions::Load();
    // These values differ from the loaded ones on purpose: each either has to reach the options or
    // has to be held back by a condition in Save.
    v.quickMousePosition = L"";
    v.tradePanelFloating = false;
    v.tradePanelPosition = L"9,9,9,9";
    v.restorePosition = L"10,20,810,620";
    v.keyboardOrderPosition = L"";
    v.frameTopmost = true;
    v.frameMaximised = false;
    FrameOptions::Save();
    EXPECT_EQ(options->saves, 1);
    EXPECT_EQ(Quote()[L"框架.布局.快鼠位置"], Json::Value(L"1,2,3,4")) << "an empty position never overwrites";
    EXPECT_EQ(Quote()[L"框架.布局.F12位置"], Json::Value(L"5,6,7,8")) << "written only while floating";
    EXPECT_EQ(Quote()[L"框架.布局.还原位置"], Json::Value(L"10,20,810,620"));
    // Unlike the quick mouse position, an empty keyboard order position is written.
    EXPECT_EQ(Quote()[L"框架.布局.键盘下单位置"], Json::Value(L""));
    EXPECT_EQ(Quote()[L"框架.布局.置顶"], Json::Value(true));
    EXPECT_EQ(Quote()[L"框架.布局.最大化状态"], Json::Value(false));
    EXPECT_EQ(Quote()[L"框架.布局.F12浮出"], Json::Value(false));
    // The id was never stored here; this is the "0" that Load put into the data tree and Save read
    // back.
    EXPECT_EQ(Quote()[L"上次云消息ID"], Json::Value(L"0"));
    EXPECT_EQ(Quote()[L"其他"], Json::Value(L"kept"));
    EXPECT_TRUE(options->tree[L"Menu"].isArray());
    EXPECT_FALSE(options->tree.isMember(L"上次关闭页")) << "no record, nothing written";

    v.tradePanelFloating = true;
    v.quickMousePosition = L"11,12,13,14";
    FrameOptions::Save();
    // The position set before the first Save was held back but stayed in the cache, and it is
    // written now that the panel floats.
    EXPECT_EQ(Quote()[L"框架.布局.F12位置"], Json::Value(L"9,9,9,9"));
    EXPECT_EQ(Quote()[L"框架.布局.快鼠位置"], Json::Value(L"11,12,13,14"));
}

TEST_F(FrameOptionsTest, SaveReplacesAQuoteSectionThatIsNoObject)
{
    options->tree = Json::Value(Json::objectValue);
    options->tree[L"行情配置"] = L"broken";
    // Save runs without a Load before it, so what it writes are the cache's defaults, such as the
    // maximised state true.
    FrameOptions::Save();
    ASSERT_TRUE(Quote().isObject());
    EXPECT_EQ(Quote()[L"框架.布局.最大化状态"], Json::Value(true));
}

TEST_F(FrameOptionsTest, ReloadRefreshesOnlyTheChangingOptionsAndReadsTheLastExitPage)
{
    Quote()[L"联动分组最大个数"] = 20;
    Quote()[L"内容窗口.锁定"] = false;
    Quote()[L"系统.屏幕.数量"] = L"2";
    FrameOptions::Load();
    EXPECT_EQ(v.maxLinkageGroups, 20);

    // From here on every option changes, those Reload reads as well as those it must leave alone,
    // so one call shows where the line runs.
    Quote()[L"联动分组最大个数"] = 30;
    Quote()[L"内容窗口.锁定"] = true;
    Quote()[L"系统.屏幕.数量"] = L"3";
    Quote()[L"内容窗口.K线.默认周期"] = L"";
    Quote()[L"交易快捷键切换开关"] = L"Alt+3";
    Quote()[L"系统.更新.快捷键C"] = 2;
    Quote()[L"系统.更新.快捷键V"] = 0x79;
    Quote()[L"系统.更新.快捷键"] = true;
    Json::Value exitPage(Json::objectValue);
    exitPage[L"Name"] = L"退出时";
    options->tree[L"上次退出时关闭页"] = exitPage;
    FrameOptions::Reload();
    EXPECT_TRUE(v.contentWindowsLocked);
    EXPECT_EQ(v.screenCount, L"3");
    // The default for an empty cycle applies in Reload as well as in Load.
    EXPECT_EQ(v.defaultKLineCycle, L"KLine_Day");
    EXPECT_EQ(v.updateHotkeyModifiers, 2);
    EXPECT_EQ(v.updateHotkeyKey, 0x79);
    EXPECT_TRUE(v.updateHotkeyEnabled);
    EXPECT_EQ(v.maxLinkageGroups, 20) << "read by Load only";
    EXPECT_EQ(FrameOptions::TradeHotkeySwitch(), L"Ctrl+X");
    // Reload takes the last page from the record written at exit, a different key from the one
    // Load reads.
    EXPECT_EQ(v.lastPage, exitPage);

    // Reload works without a Load before it, and fills nothing that it does not read.
    FrameOptions::ResetForTesting();
    FrameOptions::Reload();
    EXPECT_FALSE(v.loaded);
    // The fallback to 10 groups belongs to Load. After a reset and a Reload alone the limit is 0,
    // so code that needs it has to run after Load.
    EXPECT_EQ(v.maxLinkageGroups, 0);
    EXPECT_TRUE(v.contentWindowsLocked);
}

}  // namespace
