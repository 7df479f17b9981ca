/*
 * Checks how the chart property manager turns quote options and theme items into settings,
 * colours, fonts, pens and metrics, and how it tells others of a change. Tests put values into a
 * fake stage, build a manager that reads them at once, and compare the results. Later changes come
 * in either by a direct ReadQuoteSettings call or by a notification from a worker thread, which
 * takes effect only when the test's thread pumps. The last part of the path is the process-wide
 * manager, which reads again when the current container or its generation changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/element/ChartTables.h"
#include "platform/headless.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/DpiScale.h"
#include "testing/ChartTheme.h"
#include "testing/RecordingElement.h"

namespace ui_property_mgr_test {

namespace hl = platform::headless;
using chartstest::ChartStage;
using chartstest::RecordingElement;
using Texts = std::vector<std::wstring>;

// The stage holds the fake options, theme and notification centre; the manager is not built until
// a test calls Make. Values meant for the first read must therefore be set before Make.
class UIPropertyMgrTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The agent is asked for on the test's own thread before any worker calls into the
        // manager, because this is the thread that pumps the handed-over work.
        GetWndMsgAgent();
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            // 96 dpi means a scale of one, so results do not vary with the screen of the machine
            // that runs the tests.
            x = y = 96;
            return true;
        });
    }
    void TearDown() override
    {
        // Queued work may still refer to the manager, so it is run while the manager exists; only
        // then is the manager destroyed.
        hl::PumpUntilIdle();
        manager.reset();
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    }
    // Building a new manager destroys the one before it, so a reference from an earlier call must
    // not be used after the next call.
    CUIPropertyMgr& Make()
    {
        manager = std::make_unique<CUIPropertyMgr>();
        return *manager;
    }
    // A notification as the normal centre delivers it, on a worker; the manager acts once the
    // user-interface thread pumps.
    void Notify(std::uint32_t msgId)
    {
        std::thread worker([&] { manager->OnVekoNotify(msgId, Json::Value(), Json::Value()); });
        // Joining first means the handover is already queued when the pump starts; pumping earlier
        // could find nothing to do and return.
        worker.join();
        hl::PumpUntilIdle();
    }

    ChartStage world;
    std::unique_ptr<CUIPropertyMgr> manager;
};

TEST_F(UIPropertyMgrTest, BarGapIsWidthTimesRatioAndNeverBelowZero)
{
    struct Case {
        Json::Value width;
        Json::Value ratio;
        double barWidth;
        double gap;
    };
    // The gap is width times ratio: 10 * 0.5 = 5, while a ratio of -1 would give -10 and is raised
    // to 0. Absent values become 17 and 0.25, hence 4.25. Width and ratio fall back separately: a
    // width of -4 or 0 becomes 17 but the ratio 0.5 is kept, which gives 8.5.
    const Case cases[] = {
        { 10, 0.5, 10, 5 },     { 10, -1, 10, 0 },      { Json::Value(), Json::Value(), 17, 4.25 },
        { L"10", L"0.5", 17, 4.25 },  // of another JSON type: the defaults
        { -4, 0.5, 17, 8.5 },   // a width that is no width
        { 0, 0.5, 17, 8.5 },    { 12, 1, 12, 12 },
    };
    for (const Case& c : cases) {
        world.Quote(L"内容窗口.K线.K线宽度", c.width);
        world.Quote(L"内容窗口.K线.K线间比", c.ratio);
        // A new manager for each case reads from scratch, so no value of the previous case can
        // carry over.
        CUIPropertyMgr& m = Make();
        EXPECT_DOUBLE_EQ(m.settings.barWidth, c.barWidth);
        EXPECT_DOUBLE_EQ(m.settings.barGap, c.gap);
    }
}

TEST_F(UIPropertyMgrTest, TimeZoneIsAnnouncedWhenItsStateChanges)
{
    world.Quote(L"系统.系统时区", 8);
    CUIPropertyMgr& m = Make();
    world.Quote(L"系统.系统时区", 9);
    m.ReadQuoteSettings();
    world.Quote(L"系统.系统时区", 0);
    m.ReadQuoteSettings();
    // There are three reads but two posts. The first read announces 8, the step from 8 to 9 stays
    // silent because both are nonzero, and the step to 0 is announced. The state travels as text,
    // not as a number.
    const auto posts = world.Posts(MsgTimeZoneStateChanged);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0][L"State"].asString(), L"8");
    EXPECT_EQ(posts[1][L"State"].asString(), L"0");
    EXPECT_EQ(m.settings.timeZone, 0);
    for (const auto& call : world.stage.centre->calls)
        if (call.msgId == MsgTimeZoneStateChanged) {
            EXPECT_NE(call.handler, nullptr);
        }
}

TEST_F(UIPropertyMgrTest, ShownFieldsTakeTheFirstListOfEachType)
{
    Json::Value fields(Json::arrayValue);
    Json::Value older(Json::objectValue);
    older[L"Type"] = 1;
    // This list holds plain numbers, whereas the one with Version 1 below holds objects with a
    // field and a show flag. The reader has to accept both forms.
    older[L"SelectIDs"].append(3);
    older[L"SelectIDs"].append(5);
    fields.append(older);
    Json::Value newer(Json::objectValue);
    newer[L"Type"] = 2;
    newer[L"Version"] = 1;
    Json::Value shown(Json::objectValue);
    shown[L"field"] = 7;
    shown[L"show"] = true;
    Json::Value hidden(Json::objectValue);
    hidden[L"field"] = 9;
    hidden[L"show"] = false;
    newer[L"SelectIDs"].append(shown);
    newer[L"SelectIDs"].append(hidden);
    fields.append(newer);
    Json::Value again(Json::objectValue);
    again[L"Type"] = 1;
    again[L"SelectIDs"].append(8);
    fields.append(again);
    // Texts, non-numbers and a list of another kind.
    Json::Value texts(Json::objectValue);
    texts[L"Type"] = 3;
    texts[L"SelectIDs"].append(L"12");
    texts[L"SelectIDs"].append(L"x12");
    texts[L"SelectIDs"].append(Json::Value(Json::objectValue));
    fields.append(texts);
    Json::Value scalar(Json::objectValue);
    scalar[L"Type"] = 4;
    scalar[L"SelectIDs"] = 5;
    fields.append(scalar);
    fields.append(L"no entry");
    world.Quote(L"内容窗口.信息窗口.显示字段信息", fields);

    CUIPropertyMgr& m = Make();
    const auto& map = m.settings.shownFields;
    // Type 1 occurs twice in the array; the first list with 3 and 5 stays, and the later one with
    // 8 is neither merged nor put in its place.
    EXPECT_EQ(map.at(1), (std::vector<int> { 3, 5 }));
    // Field 9 is left out because its show flag is false.
    EXPECT_EQ(map.at(2), (std::vector<int> { 7 }));
    // Of the three entries only the text "12" reads as a number; "x12" and the empty object are
    // dropped without spoiling the rest of the list.
    EXPECT_EQ(map.at(3), (std::vector<int> { 12 }));
    // A SelectIDs that is no array still yields an entry for its type, only an empty one. If the
    // key were absent, at would throw.
    EXPECT_TRUE(map.at(4).empty());
    // The names come from the catalogue and not from the option, so all of them are present
    // although the option lists just a few ids.
    EXPECT_EQ(m.settings.fieldNames.size(), QuoteItemCatalogueSize);
    EXPECT_EQ(m.settings.fieldNames.at(65), L"净值");
    EXPECT_FALSE(m.settings.fieldNames.count(72));
}

TEST_F(UIPropertyMgrTest, TenThousandFieldIdsAreReadWhole)
{
    Json::Value entry(Json::objectValue);
    entry[L"Type"] = 1;
    for (int i = 0; i < 10000; ++i) entry[L"SelectIDs"].append(i);
    Json::Value fields(Json::arrayValue);
    fields.append(entry);
    world.Quote(L"内容窗口.信息窗口.显示字段信息", fields);
    // The list must come through without a cap or truncation, however long the option grows to
    // this size.
    EXPECT_EQ(Make().settings.shownFields.at(1).size(), 10000u);
}

TEST_F(UIPropertyMgrTest, IndicatorListsAndTheirEmptyTexts)
{
    world.Quote(L"内容窗口.K线.默认主图指标", L"");
    world.Quote(L"内容窗口.K线.循环主图指标", L"");
    world.Quote(L"内容窗口.K线.默认副图指标", L"VOL,'A,B',C");
    world.Quote(L"内容窗口.K线.视图比例", L"2,'1");  // an unclosed quote: the key's default
    CUIPropertyMgr& m = Make();
    // What an empty text means depends on the key: the default main list falls back to K and MA,
    // while the cycle list below stays empty.
    EXPECT_EQ(m.settings.defaultMainIndexes, (Texts { L"K", L"MA" }));
    EXPECT_TRUE(m.settings.mainIndexCycle.empty());
    // Single quotes protect a comma, so VOL,'A,B',C splits into three names and not four.
    EXPECT_EQ(m.settings.defaultSubIndexes, (Texts { L"VOL", L"A,B", L"C" }));
    EXPECT_TRUE(m.settings.viewRatios.empty());

    Json::Value config(Json::objectValue);
    config[L"内容窗口.K线.循环主图指标"] = L"MA,BOLL";
    // The lists are read from the passed configuration. It has no entry for the sub indicators, so
    // they return to the five built-in names instead of keeping VOL, "A,B" and C from the first
    // read.
    m.ReloadIndicatorLists(config);
    EXPECT_EQ(m.settings.mainIndexCycle, (Texts { L"MA", L"BOLL" }));
    EXPECT_EQ(m.settings.defaultSubIndexes, (Texts { L"VOL", L"MACD", L"AMOUNT", L"RSI", L"DMA" }));
}

TEST_F(UIPropertyMgrTest, AxisRuleAndChartSettingTexts)
{
    world.Quote(L"内容窗口.K线.隐藏纵坐标", true);
    world.Quote(L"内容窗口.K线.纵坐标右侧显示", true);
    world.Quote(L"内容窗口.K线.默认周期", L"");
    world.Quote(L"内容窗口.K线.常用切换指标", L"KDJ");
    CUIPropertyMgr& m = Make();
    EXPECT_FALSE(m.settings.showLeftAxis);
    // Hiding wins: the right axis stays off although its own option is on.
    EXPECT_FALSE(m.settings.showRightAxis);
    // An empty text counts as no choice, so the built-in period is used.
    EXPECT_EQ(DefaultKLineCycle, L"KLine_Day");
    EXPECT_EQ(CommonSwitchIndicators, L"KDJ");
    world.Quote(L"内容窗口.K线.隐藏纵坐标", false);
    world.Quote(L"内容窗口.K线.纵坐标右侧显示", false);
    // A number where a text is expected reads as the default, which also replaces the KDJ stored
    // by the earlier read.
    world.Quote(L"内容窗口.K线.常用切换指标", 5);
    m.ReadQuoteSettings();
    EXPECT_TRUE(m.settings.showLeftAxis);
    EXPECT_FALSE(m.settings.showRightAxis);
    EXPECT_EQ(CommonSwitchIndicators, L"KDJ,MACD,DMA");
    EXPECT_EQ(ProfitLossAvgPriceField, L"136");
}

TEST_F(UIPropertyMgrTest, AlertMailSettingsWithThePlainLoginOffUnlessSet)
{
    Json::Value mail(Json::objectValue);
    mail[L"SMTP服务器地址"] = L"127.0.0.1";
    mail[L"电邮登录账号"] = L"a.b@x.cn";
    world.Quote(L"指标电邮设置", mail);
    CUIPropertyMgr& m = Make();
    EXPECT_EQ(m.settings.alertMail.smtpServer, L"127.0.0.1");
    // The port is absent from the object and is filled in by itself; the given server address is
    // kept.
    EXPECT_EQ(m.settings.alertMail.smtpPort, L"25");
    EXPECT_FALSE(m.settings.alertMail.allowPlainLogin);
    mail[L"允许明文登录"] = true;
    world.Quote(L"指标电邮设置", mail);
    m.ReadQuoteSettings();
    EXPECT_TRUE(m.settings.alertMail.allowPlainLogin);
    // The flag was true at the read before, so the false expected next shows that a value of the
    // wrong type resets the setting and does not leave the old one standing.
    mail[L"允许明文登录"] = L"yes";
    world.Quote(L"指标电邮设置", mail);
    m.ReadQuoteSettings();
    EXPECT_FALSE(m.settings.alertMail.allowPlainLogin) << "another type reads as the default";
}

TEST_F(UIPropertyMgrTest, TheDataQueueControlIsPublishedToTheSubscribersAtEachRead)
{
    CUIPropertyMgr& m = Make();
    EXPECT_TRUE(m.settings.dataQueueControl) << "on when the key is absent";
    EXPECT_TRUE(DataQueueControl());
    world.Quote(L"内容窗口.数据队列控制", false);
    m.ReadQuoteSettings();
    EXPECT_FALSE(DataQueueControl());
    world.Quote(L"内容窗口.数据队列控制", true);
    m.ReadQuoteSettings();
    EXPECT_TRUE(DataQueueControl());
    // There are two different fallbacks: with the option service present and the key absent the
    // control is on, but with no service at all it is off.
    world.stage.registry->UnregisterAPI(world.options);
    m.ReadQuoteSettings();
    EXPECT_FALSE(DataQueueControl()) << "the built-in value";
    // The control is held outside the manager and outlasts this test, so it is put back to on for
    // the tests that follow.
    SetDataQueueControl(true);
}

TEST_F(UIPropertyMgrTest, WithoutTheOptionServiceTheBuiltInValuesHold)
{
    // The service has to go before Make, because the constructor already reads the options.
    world.stage.registry->UnregisterAPI(world.options);
    CUIPropertyMgr& m = Make();
    EXPECT_TRUE(m.settings.doubleClickCross);
    EXPECT_DOUBLE_EQ(m.settings.barWidth, 17);
    EXPECT_DOUBLE_EQ(m.settings.barGap, 4.25);
    EXPECT_DOUBLE_EQ(m.settings.rightMargin, 0.06);
    EXPECT_TRUE(m.settings.showLeftAxis);
    EXPECT_FALSE(m.settings.showRightAxis);
    EXPECT_TRUE(m.settings.timeZoneFlag);
    EXPECT_EQ(m.settings.incrementalBars, 1);
    EXPECT_FALSE(m.settings.dataQueueControl);
    EXPECT_EQ(m.settings.autoHideHeight, 240);
    // This differs from an empty option text, which gives K and MA: with no service the list stays
    // empty.
    EXPECT_TRUE(m.settings.defaultMainIndexes.empty());
    // The time zone flag is on, yet nothing is announced, since no time zone was read.
    EXPECT_TRUE(world.Posts(MsgTimeZoneStateChanged).empty());
}

TEST_F(UIPropertyMgrTest, TimeAxisColourFallsBackToTheAxisTextColour)
{
    world.Color(L"坐标字色", RGB(1, 2, 3));
    CUIPropertyMgr& m = Make();
    EXPECT_EQ(m.colors.timeAxisText, RGB(1, 2, 3));
    world.Color(L"时间轴字色", RGB(9, 9, 9));
    Notify(Veko::Interface::MsgThemeChanged);
    EXPECT_EQ(m.colors.timeAxisText, RGB(9, 9, 9));
    // Once the colour of its own is gone, the time axis must return to 1, 2, 3; keeping 9, 9, 9
    // from the last reload would be wrong.
    world.RemoveColor(L"时间轴字色");
    Notify(Veko::Interface::MsgThemeChanged);
    EXPECT_EQ(m.colors.timeAxisText, RGB(1, 2, 3));
}

TEST_F(UIPropertyMgrTest, ContractColoursAndTheTrendLineFallBack)
{
    world.Color(L"价格涨颜色", RGB(200, 0, 0));
    world.Color(L"价格平颜色", RGB(100, 100, 100));
    world.Color(L"文字颜色", RGB(7, 7, 7));
    world.Pen(L"走势线画笔", RGB(0, 0, 250), PS_SOLID, 2);
    CUIPropertyMgr& m = Make();
    // None of these colours has an entry of its own in the theme. Main contract and countdown take
    // the rise colour, the sub-main contract takes the flat price colour, and the flat K-line
    // takes the general text colour rather than the flat price colour.
    EXPECT_EQ(m.colors.mainContractText, RGB(200, 0, 0));
    EXPECT_EQ(m.colors.subMainContractText, RGB(100, 100, 100));
    EXPECT_EQ(m.colors.countdownText, RGB(200, 0, 0));
    EXPECT_EQ(m.colors.kLineFlat, RGB(7, 7, 7));
    // The trend line has no colour entry either, so its colour is taken from its pen.
    EXPECT_EQ(m.colors.trendLine, RGB(0, 0, 250));
    EXPECT_EQ(m.themePens.trendLine.width, 2);
    EXPECT_TRUE(m.themePens.trendLine.pen);
    // A theme that lacks both keeps the earlier colour.
    world.stage.theme->items[L"Pen"].clear();
    Notify(Veko::Interface::MsgThemeChanged);
    EXPECT_EQ(m.colors.trendLine, RGB(0, 0, 250));
    // The pen does not survive as the colour does: each reload makes the pens anew, and here the
    // theme has none to make it from.
    EXPECT_FALSE(m.themePens.trendLine.pen);
}

TEST_F(UIPropertyMgrTest, LevelOneFontFollowsTheEnlargement)
{
    world.Font(L"一档买卖盘数值", L"Tahoma", 100);
    world.Font(L"五档买卖盘数值", L"Verdana", 90);
    world.Quote(L"买一卖一字体放大", 0);
    CUIPropertyMgr& m = Make();
    // With an enlargement of 0 the level-one value uses the five-level font unchanged, Verdana at
    // 90.
    EXPECT_EQ(std::wstring(m.fonts.level1Value.logFont.lfFaceName), L"Verdana");
    EXPECT_EQ(m.fonts.level1Value.logFont.lfHeight, 90);
    world.Quote(L"买一卖一字体放大", 3);
    Notify(Veko::Interface::MsgGlobalOptionChanged);
    EXPECT_EQ(std::wstring(m.fonts.level1Value.logFont.lfFaceName), L"Tahoma");
    // With an enlargement above 0 the level-one font itself is used and the enlargement is added
    // to its height: 100 + 3 = 103.
    EXPECT_EQ(m.fonts.level1Value.logFont.lfHeight, 103);
    // Rebuilt from the theme's own size each time.
    Notify(Veko::Interface::MsgThemeChanged);
    EXPECT_EQ(m.fonts.level1Value.logFont.lfHeight, 103);
    EXPECT_TRUE(m.fonts.level1Value.font);
}

TEST_F(UIPropertyMgrTest, ThemeChangeReplacesPensAndBrushesButNotFonts)
{
    world.Font(L"通用汉字", L"Tahoma", 90);
    CUIPropertyMgr& m = Make();
    const HFONT font = m.fonts.commonText.font;
    EXPECT_TRUE(font);
    EXPECT_TRUE(m.pens.cross);
    EXPECT_TRUE(m.brushes.background);
    world.Font(L"通用汉字", L"Verdana", 120);
    Notify(Veko::Interface::MsgThemeChanged);
    // The same handle shows that the font was not made again. A theme change leaves this font
    // alone, whereas a change of container reads it anew, as the process manager's test below
    // shows.
    EXPECT_EQ(m.fonts.commonText.font, font);
    EXPECT_EQ(std::wstring(m.fonts.commonText.logFont.lfFaceName), L"Tahoma");
    EXPECT_TRUE(m.pens.cross);
    EXPECT_TRUE(m.brushes.background);
}

TEST_F(UIPropertyMgrTest, ChangesReachEachListenerAndCustomerOnce)
{
    struct Customer : CMsgCustomer {
        std::vector<UINT> received;
        void OnAgentMsg(UINT message, LPARAM) override { received.push_back(message); }
    } customer;
    GetWndMsgAgent()->AddReceiver(&customer);
    CUIPropertyMgr& m = Make();
    RecordingElement first(nullptr, nullptr);
    RecordingElement second(nullptr, nullptr);
    RecordingElement removed(nullptr, nullptr);
    m.AddListener(&first);
    m.AddListener(&second);
    // The second listener is added twice on purpose; it must still get a single post per change.
    m.AddListener(&second);
    m.AddListener(&removed);
    m.RemoveListener(&removed);
    Notify(Veko::Interface::MsgThemeChanged);
    EXPECT_EQ(first.Posts(UIPropertiesReloadedMsg), 1);
    EXPECT_EQ(second.Posts(UIPropertiesReloadedMsg), 1);
    EXPECT_TRUE(removed.posted.empty());
    // Customers of the agent are told of the theme change by message 21000, a separate route from
    // the posts to listeners.
    EXPECT_EQ(customer.received, (std::vector<UINT> { 21000 }));
    Notify(Veko::Interface::MsgGlobalOptionChanged);
    EXPECT_EQ(first.Posts(QuoteSettingsReadMsg), 1);
    EXPECT_EQ(second.Posts(QuoteSettingsReadMsg), 1);
    EXPECT_TRUE(removed.posted.empty());
    // An id the manager does not handle must cause no post, so the first listener stays at two,
    // one for the theme and one for the options.
    Notify(12345);
    EXPECT_EQ(first.posted.size(), 2u);
    GetWndMsgAgent()->RemoveReceiver(&customer);
    // The listeners are locals of this test, but the manager lives until TearDown, so they are
    // taken out before they go.
    m.RemoveListener(&first);
    m.RemoveListener(&second);
}

// The centre's worker only hands the reload over: pens are freed and made again on the
// user-interface thread, between two paints.
TEST_F(UIPropertyMgrTest, ReloadWaitsForTheUserInterfaceThread)
{
    world.Color(L"背景色", RGB(1, 1, 1));
    CUIPropertyMgr& m = Make();
    RecordingElement listener(nullptr, nullptr);
    m.AddListener(&listener);
    world.Color(L"背景色", RGB(2, 2, 2));
    // Notify is not used here because it pumps at once; the state between handover and pump is
    // what this test looks at.
    std::thread worker([&] { m.OnVekoNotify(Veko::Interface::MsgThemeChanged, Json::Value(), Json::Value()); });
    worker.join();
    EXPECT_EQ(m.colors.background, RGB(1, 1, 1));
    EXPECT_TRUE(listener.posted.empty());
    hl::PumpUntilIdle();
    EXPECT_EQ(m.colors.background, RGB(2, 2, 2));
    EXPECT_EQ(listener.Posts(UIPropertiesReloadedMsg), 1);
    m.RemoveListener(&listener);
}

// A reloaded component or a second container serves another theme and option service: the
// process's manager must read them, and read the first again once it is back.
TEST_F(UIPropertyMgrTest, TheProcessManagerReadsAgainWhenTheContainerChanges)
{
    world.Color(L"背景色", RGB(1, 1, 1));
    world.Quote(L"内容窗口.K线.K线宽度", 10);
    world.Font(L"坐标数字字体", L"DejaVu Sans", 12);
    Veko::Kernel::ExchangeContainer(world.stage.container.get());
    // This is the process's own manager, not the one of the fixture. It outlives the test, so the
    // listener added to it must be removed at the end.
    CUIPropertyMgr* process = GetUIPropertyMgr();
    EXPECT_EQ(process->colors.background, RGB(1, 1, 1));
    EXPECT_DOUBLE_EQ(process->settings.barWidth, 10);
    RecordingElement listener(nullptr, nullptr);
    process->AddListener(&listener);
    {
        ChartStage other;
        other.Color(L"背景色", RGB(2, 2, 2));
        other.Quote(L"内容窗口.K线.K线宽度", 12);
        other.Font(L"坐标数字字体", L"Verdana", 14);
        Veko::Kernel::ExchangeContainer(other.stage.container.get());
        // The manager is the same object and is refreshed in place, so kept pointers and
        // registered listeners stay valid across the change.
        EXPECT_EQ(GetUIPropertyMgr(), process);
        EXPECT_EQ(process->colors.background, RGB(2, 2, 2));
        EXPECT_DOUBLE_EQ(process->settings.barWidth, 12);
        EXPECT_EQ(std::wstring(process->fonts.axisNumber.logFont.lfFaceName), L"Verdana");
        EXPECT_EQ(listener.Posts(UIPropertiesReloadedMsg), 1);
        // Read once per change, not on every call.
        const int asked = other.stage.theme->calls;
        GetUIPropertyMgr();
        EXPECT_EQ(other.stage.theme->calls, asked);
        // The first container is put back while the other stage still exists, because that stage
        // ends with this block.
        Veko::Kernel::ExchangeContainer(world.stage.container.get());
    }
    EXPECT_EQ(GetUIPropertyMgr()->colors.background, RGB(1, 1, 1));
    EXPECT_DOUBLE_EQ(process->settings.barWidth, 10);
    EXPECT_EQ(std::wstring(process->fonts.axisNumber.logFont.lfFaceName), L"DejaVu Sans");
    // One post for each change of container: the first for the switch to the other stage, the
    // second for the way back.
    EXPECT_EQ(listener.Posts(UIPropertiesReloadedMsg), 2);
    // The library's component replaced within the same container.
    world.Color(L"背景色", RGB(3, 3, 3));
    // The container pointer is the same as before, so the raised generation is what tells the
    // manager to read again.
    Veko::Kernel::g_containerGeneration.fetch_add(1);
    EXPECT_EQ(GetUIPropertyMgr()->colors.background, RGB(3, 3, 3));
    process->RemoveListener(&listener);
}

TEST_F(UIPropertyMgrTest, RegistersForOptionAndThemeChanges)
{
    Make();
    std::vector<std::uint32_t> registered;
    for (const auto& call : world.stage.centre->calls)
        if (call.operation == "Register") registered.push_back(call.msgId);
    // The whole list is compared, so an additional, repeated or reordered registration fails as
    // well.
    EXPECT_EQ(registered, (std::vector<std::uint32_t> { 10000704, 10000705 }));
}

TEST_F(UIPropertyMgrTest, EmptyThemeGivesDefaultFontsAndNoThemePens)
{
    CUIPropertyMgr& m = Make();
    EXPECT_TRUE(m.fonts.header.font);
    // A height of 0 asks GDI for its default size, so the font is usable although the theme names
    // none.
    EXPECT_EQ(m.fonts.header.logFont.lfHeight, 0);
    EXPECT_FALSE(m.themePens.volume.pen);
    EXPECT_EQ(m.images.indexCycle, nullptr);
    // Brushes of pen colours are made even without their pens.
    EXPECT_TRUE(m.brushes.buyOrderLine);
    EXPECT_FALSE(m.brushes.alarmLine);
}

TEST_F(UIPropertyMgrTest, MetricsAreScaledOnceForTheScreen)
{
    Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
        // The two axes differ, 144 / 96 = 1.5 across and 120 / 96 = 1.25 down, so that using the
        // wrong axis changes the result. The reader is replaced before Make because the metrics
        // are worked out while the manager is built.
        x = 144;
        y = 120;
        return true;
    });
    CUIPropertyMgr& m = Make();
    EXPECT_EQ(m.metrics.tabTopWidth, 60);
    EXPECT_EQ(m.metrics.tabBottomWidth, 39);
    EXPECT_EQ(m.metrics.tabHeight, 21);
    EXPECT_EQ(m.metrics.itemPanelHeight, 225);
    EXPECT_EQ(m.metrics.buttonGap, 12);
}

}  // namespace ui_property_mgr_test
