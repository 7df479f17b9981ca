// The common page: what an empty tree shows and saves, a tree of every value saved unchanged,
// each box with its key and JSON type (two at the tree's top level), the last-price line, the
// two lists, the position-profit rule, the quote throttle object, the confirmation of the
// content lock, the colour button and restore.
#include "support/SettingsStage.h"
#include "sdk/kernel/JPath.h"
#include "settings/pages/DlgSettingPublic.h"
#include "tools/shell/UserGuideWindow.h"

namespace settingstest {
namespace {

using zrconfig::CDlgMain;
using zrconfig::CDlgSettingPublic;

// Category 1, page 0. The case with a destroyed window reads the same pair back through
// CurrentCategory and CurrentPage to show that the dialog did not move.
const InstructParams PublicPage { { L"MainTab", L"1" }, { L"SubTab", L"0" } };

// The last-price box and its two radios share one stored number, and the throttle is stored as an
// object, so none of them has a row in Boxes; each has a test of its own.
constexpr int LastPrice = CDlgSettingPublic::LastPriceBox;
constexpr int LongLine = CDlgSettingPublic::LongLineRadio;
constexpr int ShortLine = CDlgSettingPublic::ShortLineRadio;
constexpr int PositionLine = CDlgSettingPublic::PositionLineBox;
constexpr int PositionProfit = CDlgSettingPublic::PositionProfitBox;
constexpr int DrawDetails = CDlgSettingPublic::DrawDetailsBox;
constexpr int Throttle = CDlgSettingPublic::ThrottleBox;
constexpr int Lock = CDlgSettingPublic::LockBox;

// Every box with its key, default and whether it stands at the tree's top level.
struct BoxKey {
    int id;
    const wchar_t* key;
    // The state shown when the tree lacks the key. Tests take the changed state as !value, so a
    // row with a wrong default fails both the opening check and the storing check.
    bool value;
    bool top;
};
// The dots are part of the member name, not a path: "系统.合约名称启用短名称" is one member directly inside
// "行情配置", and there is no object "系统" to look in.
const BoxKey Boxes[] = {
    { 12015, L"系统.合约名称启用短名称", false, false },
    { 12017, L"系统.支持ESC键跨页面回退到启动时的初始画面", true, false },
    { 12016, L"内容窗口.按下回车键时在走势K线报价循环", true, false },
    { 12025, L"内容窗口.隐藏查价窗口", false, false },
    { 12024, L"内容窗口.自动隐藏副图", true, false },
    { 12027, L"内容窗口.虚线十字光标", false, false },
    { 12022, L"用户引导启用", true, true },
    { 12032, L"内容窗口.双击出十字光标", false, false },
    { 12065, L"内容窗口.公共参数.显示持仓线", true, false },
    { 12019, L"内容窗口.公共参数.显示持仓线的盈亏", true, false },
    { 12018, L"内容窗口.公共参数.显示委托线", true, false },
    { 12028, L"内容窗口.公共参数.预警线", false, false },
    { 12030, L"内容窗口.公共参数.显示条件单线", false, false },
    { 12031, L"内容窗口.公共参数.显示止损止盈线", false, false },
    { 12020, L"内容窗口.公共参数.画线详情", true, false },
    { 12014, L"系统.报价列表开启点价下单", true, false },
    { 12023, L"内容窗口.十字光标联动", false, false },
    { 12021, L"止损止盈默认全部可用", false, true },
    { 12029, L"内容窗口.锁定", false, false },
};
// These boxes are not visible but still take part in loading and saving: they have rows in Boxes,
// and the storing test clicks them like the others.
const int HiddenBoxes[] = { 12014, 12023, 12021, 12029 };

class PublicPageTest : public testing::Test {
protected:
    static CDlgSettingPublic& Page(CDlgMain& dialog) { return dialog.FunctionContainer().PublicPageObject(); }

    // Opens the dialog at this page, hands the page to the step, then presses the closing button
    // in a second step. With the default IDOK the page is saved, so a test reads the user file
    // after Run returns; expectations on controls belong inside the step.
    bool Run(const std::function<void(CDlgSettingPublic&)>& step, int end = IDOK)
    {
        return RunSettings(PublicPage, { [&](CDlgMain& d) { step(Page(d)); }, [end](CDlgMain& d) { PressButton(d, end); } });
    }

    // A file without the section gives a null value instead of a failure, so callers can compare a
    // missing key with Json::Value().
    Json::Value StoredQuote() const { return stage.UserFile().get(L"行情配置", Json::Value()); }

    // GoogleTest builds a new fixture for each TEST_F, so tests do not share a stage. Loops inside
    // one test do share it, which is why their cases write the user options again before each run.
    SettingsStage stage { "public_page" };
};

TEST_F(PublicPageTest, AnEmptyTreeShowsEveryDefaultAndStoresOnlyThePointOrder)
{
    stage.WriteUserOptions("{}");
    ASSERT_TRUE(Run([](CDlgSettingPublic& p) {
        for (const BoxKey& box : Boxes) EXPECT_EQ(IsTicked(p, box.id), box.value) << platform::WideToUtf8(box.key);
        for (const int id : HiddenBoxes) EXPECT_FALSE(IsShown(p, id)) << id;
        EXPECT_TRUE(IsShown(p, 12015));
        EXPECT_TRUE(IsTicked(p, Throttle)) << "no throttle object: on";
        EXPECT_TRUE(IsTicked(p, LastPrice));
        EXPECT_TRUE(IsTicked(p, ShortLine));
        EXPECT_FALSE(IsTicked(p, LongLine));
        EXPECT_EQ(TextIn(p, CDlgSettingPublic::WheelList), L"切换合约");
        EXPECT_EQ(TextIn(p, CDlgSettingPublic::PriceChangeList), L"对比昨结价");
        EXPECT_EQ(p.SendDlgItemMessage(CDlgSettingPublic::PriceChangeList, CB_GETCOUNT), 3);
    }));
    const Json::Value file = stage.UserFile();
    // Both sizes are checked, so a default that slips into the file fails here even if its key is
    // in no table. The one key written without any change is the point order, and later tests
    // store it beforehand to keep it out of their results.
    EXPECT_EQ(file.size(), 1u) << platform::WideToUtf8(file.toStyledString());
    const Json::Value quote = StoredQuote();
    EXPECT_EQ(quote.size(), 1u) << platform::WideToUtf8(quote.toStyledString());
    EXPECT_EQ(quote[L"系统.报价列表开启点价下单"], Json::Value(true));
    EXPECT_TRUE(zrconfig::ConfigApp().SettingsChanged);
    EXPECT_EQ(stage.Posted(Veko::Interface::MsgGlobalOptionChanged).size(), 1u);
}

// Every value differs from its default: each is read, and saved unchanged nothing is written.
TEST_F(PublicPageTest, ATreeOfTheShownValuesStoresNothing)
{
    Json::Value tree(Json::objectValue);
    Json::Value& quote = tree[L"行情配置"];
    // Each row goes in inverted, to the root or to the section by its top flag. Example: 12022 is
    // true by default and at the top, so the root gets "用户引导启用": false.
    for (const BoxKey& box : Boxes) (box.top ? tree : quote)[box.key] = !box.value;
    // The profit has no line to be drawn on.
    quote[L"内容窗口.公共参数.显示持仓线的盈亏"] = false;
    // 0 stands for the long line. The default is the short one, so the ticked LongLine radio below
    // can only come from this stored number.
    quote[L"内容窗口.公共参数.最新价线"] = 0;
    // The lists store item values that begin at 1, not positions: 2 is the second wheel action,
    // and 3 in the next line is the last of the three price methods.
    quote[L"内容窗口.公共参数.鼠标滚动的操作"] = 2;
    quote[L"内容窗口.公共参数.合约计算涨跌方式"] = 3;
    quote[L"行情接收间隔"][L"启用"] = false;
    quote[L"行情接收间隔"][L"间隔"] = 50;
    stage.WriteUserOptions(platform::WideToUtf8(tree.toStyledString()));
    // Raw text is kept instead of parsed JSON, so a save that only reformatted the file would also
    // show up. The SettingsChanged flag and the empty list of notices cover a rewrite with
    // identical text.
    const std::string before = ReadText(stage.UserOptionsFile());
    ASSERT_TRUE(Run([](CDlgSettingPublic& p) {
        for (const BoxKey& box : Boxes) {
            if (box.id != PositionProfit) {
                EXPECT_NE(IsTicked(p, box.id), box.value) << platform::WideToUtf8(box.key);
            }
        }
        EXPECT_FALSE(IsTicked(p, Throttle));
        EXPECT_TRUE(IsTicked(p, LongLine));
        EXPECT_EQ(TextIn(p, CDlgSettingPublic::WheelList), L"缩放图形");
        EXPECT_EQ(TextIn(p, CDlgSettingPublic::PriceChangeList), L"对比今开价");
    }));
    EXPECT_EQ(ReadText(stage.UserOptionsFile()), before);
    EXPECT_FALSE(zrconfig::ConfigApp().SettingsChanged);
    EXPECT_TRUE(stage.Posted(Veko::Interface::MsgGlobalOptionChanged).empty());
}

TEST_F(PublicPageTest, EachBoxStoresItsKeyAsABooleanWhereItBelongs)
{
    for (const BoxKey& box : Boxes) {
        SCOPED_TRACE(platform::WideToUtf8(box.key));
        // Ticking the lock opens a message box, and only the answer OK lets the tick stand. The
        // answers are cleared at the end of each pass so that none is left for the next box.
        if (box.id == Lock) platform::ScriptDialogAnswers({ { IDOK } });
        // The point-order key stored, so that it does not join every save.
        stage.WriteUserOptions(R"({"行情配置": {"系统.报价列表开启点价下单": true}})");
        // One click turns the default into its opposite, which must then be in the file. Unticking
        // 12065 or 12020 also unticks the profit box, so the checks below look at the clicked key
        // alone and not at the size of the section.
        ASSERT_TRUE(Run([&](CDlgSettingPublic& p) { Click(p, box.id); }));
        const Json::Value file = stage.UserFile();
        // Both branches refer into the const file, where looking up a missing section gives null
        // and adds nothing. The isMember checks therefore see the tree as it was saved.
        const Json::Value& holder = box.top ? file : file[L"行情配置"];
        ASSERT_TRUE(holder.isMember(box.key)) << platform::WideToUtf8(file.toStyledString());
        EXPECT_EQ(holder[box.key], Json::Value(!box.value));
        EXPECT_FALSE((box.top ? file[L"行情配置"] : file).isMember(box.key)) << "stored in one place only";
        platform::ClearDialogAnswers();
    }

    // A number is no flag: the default shows and a change goes back as a JSON boolean.
    stage.WriteUserOptions(R"({"行情配置": {"系统.报价列表开启点价下单": true, "内容窗口.虚线十字光标": 1}, "用户引导启用": 0})");
    ASSERT_TRUE(Run([](CDlgSettingPublic& p) {
        EXPECT_FALSE(IsTicked(p, 12027));
        EXPECT_TRUE(IsTicked(p, 12022));
        Click(p, 12027);
    }));
    const Json::Value file = stage.UserFile();
    EXPECT_EQ(file[L"行情配置"][L"内容窗口.虚线十字光标"], Json::Value(true));
    EXPECT_EQ(file[L"用户引导启用"], Json::Value(0)) << "the shown default was not changed";
}

TEST_F(PublicPageTest, TheLastPriceLineIsOneNumberOverTheBoxAndItsRadios)
{
    // The number has three values: 0 long line, 1 short line, 2 no line. Starting from 2, the box
    // is off and the radios are disabled; ticking the box enables them with the short line chosen,
    // so 1 is saved.
    stage.WriteUserOptions(R"({"行情配置": {"系统.报价列表开启点价下单": true, "内容窗口.公共参数.最新价线": 2}})");
    ASSERT_TRUE(Run([](CDlgSettingPublic& p) {
        EXPECT_FALSE(IsTicked(p, LastPrice));
        EXPECT_FALSE(IsEnabled(p, LongLine));
        EXPECT_FALSE(IsEnabled(p, ShortLine));
        Click(p, LastPrice);
        EXPECT_TRUE(IsEnabled(p, LongLine));
        EXPECT_TRUE(IsEnabled(p, ShortLine));
        EXPECT_TRUE(IsTicked(p, ShortLine));
    }));
    EXPECT_EQ(StoredQuote()[L"内容窗口.公共参数.最新价线"], Json::Value(1));

    struct Case {
        const char* name;
        std::function<void(CDlgSettingPublic&)> change;
        // No case ends on 1, the default, so the number must be written to the file for the
        // comparison to hold.
        int stored;
    };
    const Case cases[] = {
        { "the long line", [](CDlgSettingPublic& p) { Click(p, LongLine); }, 0 },
        { "no line", [](CDlgSettingPublic& p) { Click(p, LastPrice); }, 2 },
        { "no line, then back with the radio kept", [](CDlgSettingPublic& p) {
              Click(p, LongLine);
              Click(p, LastPrice);
              EXPECT_FALSE(IsEnabled(p, LongLine));
              Click(p, LastPrice);
              EXPECT_TRUE(IsTicked(p, LongLine));
          }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.WriteUserOptions(R"({"行情配置": {"系统.报价列表开启点价下单": true}})");
        ASSERT_TRUE(Run(c.change));
        EXPECT_EQ(StoredQuote()[L"内容窗口.公共参数.最新价线"], Json::Value(c.stored));
    }
}

TEST_F(PublicPageTest, TheListsStoreTheirItemValues)
{
    struct Case {
        const char* name;
        // A fragment of the section, "key": value, without a leading comma; empty when the case
        // stores nothing for either list.
        const char* stored;
        const wchar_t* wheel;
        const wchar_t* change;
        std::function<void(CDlgSettingPublic&)> pick;
        // Null means that the key must be missing after the save, since the lookup below uses null
        // as its fallback.
        Json::Value wheelSaved;
        Json::Value changeSaved;
    };
    const auto none = [](CDlgSettingPublic&) {};
    // The two lists treat odd values differently. The wheel action is forced into its range and
    // saved so: 5 becomes 2. A method below the range becomes 1, but one past it (9) or of another
    // type ("3") only shows the first item and stays in the file until the user picks another.
    const Case cases[] = {
        { "a method below the list", R"("内容窗口.公共参数.合约计算涨跌方式": 0)", L"切换合约", L"对比昨结价", none, Json::Value(), 1 },
        { "a wheel action past the list", R"("内容窗口.公共参数.鼠标滚动的操作": 5)", L"缩放图形", L"对比昨结价", none, 2, Json::Value() },
        { "a method past the list stays", R"("内容窗口.公共参数.合约计算涨跌方式": 9)", L"切换合约", L"对比昨结价", none, Json::Value(), 9 },
        { "until the user picks", R"("内容窗口.公共参数.合约计算涨跌方式": 9)", L"切换合约", L"对比昨结价",
          [](CDlgSettingPublic& p) { Choose(p, CDlgSettingPublic::PriceChangeList, 1); }, Json::Value(), 2 },
        { "a method of another type", R"("内容窗口.公共参数.合约计算涨跌方式": "3")", L"切换合约", L"对比昨结价", none,
          Json::Value(), L"3" },
        { "zoom chosen", "", L"切换合约", L"对比昨结价",
          [](CDlgSettingPublic& p) { Choose(p, CDlgSettingPublic::WheelList, 1); }, 2, Json::Value() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string json = R"({"行情配置": {"系统.报价列表开启点价下单": true)";
        // The comma is added together with the fragment, because a trailing comma would make the
        // object invalid JSON when the case stores nothing. The two closing braces end the section
        // and the root.
        if (*c.stored) json += std::string(", ") + c.stored;
        stage.WriteUserOptions(json + "}}");
        ASSERT_TRUE(Run([&](CDlgSettingPublic& p) {
            EXPECT_EQ(TextIn(p, CDlgSettingPublic::WheelList), c.wheel);
            EXPECT_EQ(TextIn(p, CDlgSettingPublic::PriceChangeList), c.change);
            c.pick(p);
        }));
        const Json::Value quote = StoredQuote();
        EXPECT_EQ(quote.get(L"内容窗口.公共参数.鼠标滚动的操作", Json::Value()), c.wheelSaved);
        EXPECT_EQ(quote.get(L"内容窗口.公共参数.合约计算涨跌方式", Json::Value()), c.changeSaved);
    }
}

TEST_F(PublicPageTest, ThePositionsProfitNeedsItsLineAndTheDrawingDetails)
{
    // Restoring from this file switches the details off while the position line stays on, and the
    // file has no profit key. The profit box must then be cleared by the rule itself, not by a
    // stored false.
    stage.WriteDefaultOptions(R"({"行情配置": {"内容窗口.公共参数.显示持仓线": true, "内容窗口.公共参数.画线详情": false}})");
    // A contradictory tree: the profit is stored as on while the details it needs are off. The box
    // must already be unticked when the page opens, without a click.
    stage.WriteUserOptions(R"({"行情配置": {"系统.报价列表开启点价下单": true, "内容窗口.公共参数.画线详情": false,
                               "内容窗口.公共参数.显示持仓线的盈亏": true}})");
    ASSERT_TRUE(Run([](CDlgSettingPublic& p) {
        EXPECT_FALSE(IsTicked(p, PositionProfit)) << "at opening";
        EXPECT_FALSE(IsEnabled(p, PositionProfit));
        // The position line is missing from the user tree and therefore on by default, so turning
        // the details on meets both conditions. The box becomes enabled but stays unticked,
        // because the stored true was dropped at opening.
        Click(p, DrawDetails);
        EXPECT_TRUE(IsEnabled(p, PositionProfit));
        Click(p, PositionProfit);
        EXPECT_TRUE(IsTicked(p, PositionProfit));
        Click(p, PositionLine);
        EXPECT_FALSE(IsTicked(p, PositionProfit)) << "after a click on the line";
        EXPECT_FALSE(IsEnabled(p, PositionProfit));
        Click(p, PositionLine);
        EXPECT_TRUE(IsEnabled(p, PositionProfit));
        EXPECT_FALSE(IsTicked(p, PositionProfit)) << "the tick does not come back";
        Click(p, PositionProfit);
        Click(p, DrawDetails);
        EXPECT_FALSE(IsTicked(p, PositionProfit)) << "after a click on the details";
        Click(p, DrawDetails);
        // The profit is ticked again so that restore has a tick to remove; otherwise the two
        // checks after it would hold without any effect.
        Click(p, PositionProfit);
        PressButton(*p.GetParent()->GetParent(), CDlgMain::RestoreId);
        EXPECT_FALSE(IsTicked(p, PositionProfit)) << "after restore";
        EXPECT_FALSE(IsEnabled(p, PositionProfit));
    }));
    EXPECT_EQ(StoredQuote()[L"内容窗口.公共参数.显示持仓线的盈亏"], Json::Value(false));
}

TEST_F(PublicPageTest, TheThrottleIsAnObjectWithItsInterval)
{
    struct Case {
        const char* name;
        const char* stored;  // the member "行情接收间隔", or nothing
        bool shown;
        const char* written;
    };
    // A missing member counts as on, but a member that is present without a usable switch counts
    // as off. The click then writes a whole object: an interval of 40 is kept, while null, a
    // number or an array gives 100.
    const Case cases[] = {
        { "no object", "", true, R"({"启用": false, "间隔": 100})" },
        { "an object of its own", R"({"启用": false, "间隔": 40})", false, R"({"启用": true, "间隔": 40})" },
        { "an object without the switch", R"({"间隔": null})", false, R"({"启用": true, "间隔": 100})" },
        { "a number", "7", false, R"({"启用": true, "间隔": 100})" },
        { "an array", "[true]", false, R"({"启用": true, "间隔": 100})" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string json = R"({"行情配置": {"系统.报价列表开启点价下单": true)";
        if (*c.stored) json += std::string(R"(, "行情接收间隔": )") + c.stored;
        stage.WriteUserOptions(json + "}}");
        ASSERT_TRUE(Run([&](CDlgSettingPublic& p) {
            EXPECT_EQ(IsTicked(p, Throttle), c.shown);
            Click(p, Throttle);
        }));
        EXPECT_EQ(StoredQuote()[L"行情接收间隔"], ParseJson(c.written));
    }
}

TEST_F(PublicPageTest, TheContentLockAsksFirst)
{
    struct Case {
        int answer;
        bool ticked;
    };
    for (const Case c : { Case { IDCANCEL, false }, Case { IDOK, true } }) {
        SCOPED_TRACE(c.answer);
        // Clearing also empties the record of shown boxes. Without it the second pass would count
        // two boxes instead of one.
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers({ { c.answer } });
        stage.WriteUserOptions(R"({"行情配置": {"系统.报价列表开启点价下单": true}})");
        ASSERT_TRUE(Run([&](CDlgSettingPublic& p) {
            Click(p, Lock);
            EXPECT_EQ(IsTicked(p, Lock), c.ticked);
        }));
        const auto shown = platform::ShownMessageBoxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, L"开启此项配置会影响软件性能，请确认您是否使用的是高性能机器？");
        EXPECT_EQ(shown[0].caption, L"提示");
        EXPECT_EQ(shown[0].type, 0x41u);
        EXPECT_EQ(shown[0].color, 255u);
        // After Cancel the box is back at its default, so the key must not be in the file at all;
        // false would be a wrong result too.
        EXPECT_EQ(StoredQuote().get(L"内容窗口.锁定", Json::Value()), c.ticked ? Json::Value(true) : Json::Value());
    }
    // Unticking asks nothing.
    platform::ClearDialogAnswers();
    stage.WriteUserOptions(R"({"行情配置": {"系统.报价列表开启点价下单": true, "内容窗口.锁定": true}})");
    ASSERT_TRUE(Run([](CDlgSettingPublic& p) { Click(p, Lock); }));
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    EXPECT_EQ(StoredQuote()[L"内容窗口.锁定"], Json::Value(false));
}

TEST_F(PublicPageTest, TheColourButtonShowsTheColourPageOfItsDialogOnly)
{
    bool colour = false;
    std::wstring group;
    // RunSettings is called directly because the checks need the dialog, not the page. The click
    // is in the first step and the result is read in the second.
    ASSERT_TRUE(RunSettings(PublicPage, {
        [](CDlgMain& d) { Click(Page(d), CDlgSettingPublic::ColourButton); },
        [&](CDlgMain& d) {
            colour = d.CurrentCategory() == 0 && d.CurrentPage() == zrconfig::CDlgSettingSystem::ColorPage &&
                     std::wstring(d.Tree().GetItemText(d.Tree().GetSelectedItem()).GetString()) == L"颜色设置";
            group = d.SystemContainer().ColorPageObject().CurrentGroup();
            PressButton(d, IDCANCEL);
        },
    }));
    EXPECT_TRUE(colour);
    EXPECT_EQ(group, L"分时K线功能线配色及线型") << "the line mode";

    // A handle that is no window any more.
    bool stayed = false;
    ASSERT_TRUE(RunSettings(PublicPage, {
        [](CDlgMain& d) {
            CWnd gone;
            gone.CreateEx(0, AfxDefaultWndClass(), L"gone", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU());
            // The handle must be stored before the window is destroyed, since the CWnd gives up
            // its handle in DestroyWindow. The address then holds a number that once named a real
            // window, and the click must leave the dialog where it is.
            SetJPathInt(zrconfig::SettingsWindowAddress, static_cast<int>(gone.GetSafeHwnd().value));
            gone.DestroyWindow();
            Click(Page(d), CDlgSettingPublic::ColourButton);
        },
        [&](CDlgMain& d) {
            stayed = d.CurrentCategory() == 1 && d.CurrentPage() == 0;
            PressButton(d, IDCANCEL);
        },
    }));
    EXPECT_TRUE(stayed);
}

TEST_F(PublicPageTest, RestoreTakesTheDefaultFileButKeepsTheLockAndAnAbsentThrottle)
{
    // Chosen to separate three outcomes: keys the file has are taken over, the missing point order
    // falls back to the page's default, and the lock keeps its true although the file says false.
    stage.WriteDefaultOptions(R"({"用户引导启用": false, "止损止盈默认全部可用": true,
        "行情配置": {"内容窗口.虚线十字光标": true, "内容窗口.锁定": false, "内容窗口.公共参数.最新价线": 2}})");
    stage.WriteUserOptions(R"({"行情配置": {"系统.报价列表开启点价下单": false, "内容窗口.锁定": true,
                               "行情接收间隔": {"启用": false, "间隔": 30}}})");
    const std::string before = ReadText(stage.UserOptionsFile());
    ASSERT_TRUE(Run([&](CDlgSettingPublic& p) {
        EXPECT_FALSE(IsTicked(p, 12014));
        PressButton(*p.GetParent()->GetParent(), CDlgMain::RestoreId);
        EXPECT_TRUE(IsTicked(p, 12027));
        EXPECT_FALSE(IsTicked(p, 12022));
        EXPECT_TRUE(IsTicked(p, 12021));
        EXPECT_TRUE(IsTicked(p, 12014)) << "missing in the file: the page's default";
        EXPECT_TRUE(IsTicked(p, Lock)) << "the lock keeps its state";
        EXPECT_FALSE(IsTicked(p, Throttle)) << "the file has no throttle: the box keeps its state";
        EXPECT_FALSE(IsTicked(p, LastPrice));
        EXPECT_FALSE(IsEnabled(p, ShortLine));
        EXPECT_EQ(ReadText(stage.UserOptionsFile()), before) << "nothing is written before OK";
    }));
    const Json::Value file = stage.UserFile();
    EXPECT_EQ(file[L"用户引导启用"], Json::Value(false));
    EXPECT_EQ(file[L"止损止盈默认全部可用"], Json::Value(true));
    EXPECT_EQ(file[L"行情配置"][L"内容窗口.锁定"], Json::Value(true));
    EXPECT_EQ(file[L"行情配置"][L"系统.报价列表开启点价下单"], Json::Value(true));
    EXPECT_EQ(file[L"行情配置"][L"行情接收间隔"], ParseJson(R"({"启用": false, "间隔": 30})"));

    // A default file without the section changes nothing.
    stage.WriteDefaultOptions(R"({"用户引导启用": false})");
    stage.WriteUserOptions(R"({"行情配置": {"系统.报价列表开启点价下单": true}})");
    ASSERT_TRUE(Run([](CDlgSettingPublic& p) {
        PressButton(*p.GetParent()->GetParent(), CDlgMain::RestoreId);
        EXPECT_TRUE(IsTicked(p, 12022));
    }));
    EXPECT_FALSE(stage.UserFile().isMember(L"用户引导启用"));
}

// The tools read the switch where the page stores it, through the same option service.
TEST_F(PublicPageTest, TheToolsUserGuideSwitchFollowsTheBox)
{
    Json::Value guide;
    zrtools::UserGuideWindow window(guide);
    window.Create();
    ASSERT_TRUE(zrtools::IsUserGuideOn());
    // The passes build on each other. The first click turns the default off and saves false; the
    // second run opens with that false and saves true, so the user file must not be reset in
    // between.
    for (const bool on : { false, true }) {
        SCOPED_TRACE(on);
        ASSERT_TRUE(Run([](CDlgSettingPublic& p) { Click(p, CDlgSettingPublic::UserGuideBox); }));
        EXPECT_EQ(stage.UserFile()[L"用户引导启用"], Json::Value(on));
        ::SendMessageW(window.GetSafeHwnd(), zrtools::GuideOptionsChangedMsg, 0, 0);
        // SendMessage returns only after the window has handled the message, so the switch can be
        // checked at once without running a message loop.
        EXPECT_EQ(zrtools::IsUserGuideOn(), on);
    }
}

}  // namespace
}  // namespace settingstest
