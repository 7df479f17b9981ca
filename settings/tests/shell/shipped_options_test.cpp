// The shipped default options (Cfg/UICfg/GlobalOptions.json): each key a settings page edits
// holds what the component reading it takes when the key is missing, so an installation that
// starts from the file shows what one without it showed.
#include <set>

#include "support/SettingsStage.h"

namespace settingstest {
namespace {

struct Fallback {
    const wchar_t* key;
    Json::Value value;
};

// What each reader takes for a missing key (a null value: the key is read as absent).
const std::vector<Fallback>& ReaderFallbacks()
{
    static const std::vector<Fallback> table = {
        // The charts' property manager (charts/component/UIPropertyMgr.cpp).
        { L"内容窗口.信息窗口左侧显示", false }, { L"买一卖一字体放大", 6 }, { L"内容窗口.K线.默认周期", L"KLine_Day" },
        { L"内容窗口.K线.默认主图指标", L"K,MA" }, { L"内容窗口.K线.循环主图指标", L"BBI,MA,BBIBOLL,BOLL,DKX" },
        { L"内容窗口.K线.默认副图指标", L"VOL,MACD,AMOUNT,RSI,DMA" }, { L"内容窗口.信息窗口.显示字段信息", Json::Value() },
        { L"内容窗口.双击出十字光标", false }, { L"内容窗口.按下回车键时在走势K线报价循环", false },
        { L"内容窗口.K线.空心柱", false }, { L"内容窗口.K线.空心阴柱", false }, { L"内容窗口.K线.抗锯齿", false },
        { L"内容窗口.K线.显示昨天/今天分割线", true }, { L"内容窗口.K线.左键拖动", false }, { L"内容窗口.K线.K线间比", 0.25 },
        { L"内容窗口.K线.K线宽度", 17 }, { L"内容窗口.K线.K线右侧留白百分比", 6 }, { L"内容窗口.K线.调整用户页面", false },
        { L"内容窗口.K线.所有K线显示的情况下仍可向左压缩", false }, { L"内容窗口.K线.仅当日分钟线", false },
        { L"内容窗口.K线.隐藏纵坐标", false }, { L"内容窗口.K线.纵坐标右侧显示", true },
        { L"内容窗口.K线.增量刷新最近几根K线", 3 }, { L"内容窗口.K线.常用切换指标", L"KDJ,MACD,DMA" },
        { L"内容窗口.K线.分钟周期时显示倒计时", true }, { L"内容窗口.公共参数.显示持仓线", true },
        { L"内容窗口.公共参数.显示委托线", true }, { L"内容窗口.公共参数.预警线", false }, { L"内容窗口.公共参数.显示条件单线", false },
        { L"内容窗口.公共参数.显示止损止盈线", false }, { L"内容窗口.公共参数.画线详情", true },
        { L"内容窗口.公共参数.显示持仓线的盈亏", true }, { L"内容窗口.K线.屏蔽小横线", true }, { L"内容窗口.公共参数.最新价线", 1 },
        { L"内容窗口.十字光标联动", false }, { L"内容窗口.自动隐藏副图", true }, { L"内容窗口.K线.高低点显示类型", 2 },
        { L"内容窗口.K线.波段高低点显示范围", 15 }, { L"内容窗口.隐藏查价窗口", false }, { L"内容窗口.虚线十字光标", false },
        { L"内容窗口.K线.指标信息换行", true }, { L"内容窗口.K线.指标信息箭头", true }, { L"内容窗口.K线.主图指标坐标", false },
        { L"系统.屏幕.4K", false }, { L"行情档位", 0 }, { L"内容窗口.公共参数.合约计算涨跌方式", 1 }, { L"内容窗口.K线.绘制方式", 1 },
        // The time-sharing, tick and item panels (charts/trend, charts/trendindex, charts/tick, charts/infopanels).
        { L"内容窗口.走势.以昨收/昨结作为中线", true }, { L"内容窗口.走势.走势线加粗", false },
        { L"内容窗口.走势.成交量线以红绿柱显示", false }, { L"内容窗口.走势.持仓量线抬高显示", false },
        { L"内容窗口.走势.默认副图指标", L"KDJ,MACD,DMA,DMI" }, { L"内容窗口.走势.常用切换指标", L"KDJ,MACD,DMA,DMI" },
        { L"内容窗口.走势.闪电图中显示均线", false }, { L"内容窗口.系统.信息窗口显示红蓝条", true },
        { L"内容窗口.信息窗口.成交明细由下至上显示", false },
        // The combined windows (charts/combo).
        { L"内容窗口.走势优先", true }, { L"内容窗口.闪电图优先", false }, { L"内容窗口.公共参数.鼠标滚动的操作", 1 },
        // The quote functions (quotefunc/shell/QuoteOptions.cpp).
        { L"系统.报价列表开启点价下单", true }, { L"内容窗口.报价.选中行选择", 0 }, { L"内容窗口.报价.选中行买一卖一字体放大", 0 },
        { L"内容窗口.报价.鼠标滚轮滚动时操作", 0 }, { L"内容窗口.报价.涨跌停时高亮显示", true },
        { L"内容窗口.报价.合约名称显示短名称*", false }, { L"内容窗口.报价.页签类型", L"传统,常规,层级" },
        { L"内容窗口.报价.上次选中页签类型", 1 }, { L"内容窗口.报价.显示网格线", false },
        { L"内容窗口.报价.价格成交量变化时，背景高亮，数字反显", true }, { L"热点排名.刷新时间", 10 },
        // The frame (frame/src/options/FrameOptions.cpp, frame/src/main/DlgFrame.cpp).
        { L"系统.左侧功能导航栏常在", true }, { L"系统.更新.快捷键C", 0 }, { L"系统.更新.快捷键V", 0 }, { L"系统.更新.快捷键", false },
        { L"系统.屏幕.单品种副屏", false }, { L"系统.屏幕.单击切换单品种", false }, { L"系统.屏幕.数量", L"自动识别" },
        { L"系统.退出确认", true }, { L"系统.支持ESC键跨页面回退到启动时的初始画面", true }, { L"系统.更新.隐藏提示", false },
        { L"内容窗口.锁定", false }, { L"系统.屏幕.自动打开上次退出时未关闭的子窗口", true },
        // The login (login/dialog/DlgLogin.cpp, login/business/BusinessRun.cpp), the update check
        // (manage/src/instruct/UpdateMgrInstruct.cpp), the shortcut store and the blocks.
        { L"系统.自动登录", false }, { L"系统.更新.启动时检查更新", true }, { L"系统.合约名称启用短名称", false },
        { L"系统.更新.自动更新", true }, { L"系统.更新.自动更新间隔", 15 }, { L"快捷键方案", L"系统方案" },
        { L"最近浏览记录保留天数", 5 },
    };
    return table;
}

// Keys no component reads: the page's own default is shipped.
const std::vector<Fallback>& PageDefaults()
{
    static const std::vector<Fallback> table = {
        { L"内容窗口.K线图优先", false }, { L"画线.穿越显示更大周期", false }, { L"画线.穿越显示更小周期", false },
        { L"内容窗口.K线.预设K线宽度范围", L"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29" },
        { L"内容窗口.K线.预设K线间比范围", L"0.1,0.15,0.2,0.25,0.3" }, { L"内容窗口.走势.显示持仓量线", true },
        { L"系统.更新.快捷键内容", L"" }, { L"行情右键属性是否显示K线和分时", true },
    };
    return table;
}

TEST(ShippedOptions, EveryPageKeyHoldsWhatItsReaderTakesWithoutIt)
{
    SettingsStage stage("shipped");
    const Json::Value shipped = ParseJson(ReadText(stage.DefaultOptionsFile()));
    const Json::Value quote = shipped.get(L"行情配置", Json::Value());
    ASSERT_TRUE(quote.isObject());
    std::set<std::wstring> listed;
    for (const auto* table : { &ReaderFallbacks(), &PageDefaults() }) {
        for (const Fallback& entry : *table) {
            SCOPED_TRACE(platform::WideToUtf8(entry.key));
            listed.insert(entry.key);
            ASSERT_TRUE(quote.isMember(entry.key));
            const Json::Value& value = quote[entry.key];
            EXPECT_EQ(value, entry.value);
            // Of the JSON type the readers take: a real stays a real.
            EXPECT_EQ(value.type(), entry.value.type());
        }
    }
    const Json::Value throttle = quote[L"行情接收间隔"];
    EXPECT_EQ(throttle[L"启用"], Json::Value(true)) << "the common page ticks it when the object is absent";
    EXPECT_EQ(throttle[L"间隔"], Json::Value(100));
    listed.insert(L"行情接收间隔");
    for (const auto& name : quote.getMemberNames())
        EXPECT_TRUE(listed.count(name)) << "no reader or page default listed for " << platform::WideToUtf8(name);

    EXPECT_EQ(shipped[L"用户引导启用"], Json::Value(true));
    EXPECT_EQ(shipped[L"止损止盈默认全部可用"], Json::Value(false));
    // The frame opens no initial page while it is off; the pages offered are the navigation's.
    const Json::Value initial = shipped[L"初始页设置"];
    EXPECT_EQ(initial[L"启用"], Json::Value(false));
    ASSERT_TRUE(initial[L"页面列表选项"].isArray());
    EXPECT_EQ(initial[L"页面列表选项"][0u][L"Name"], Json::Value(L"行情"));
    EXPECT_EQ(initial[L"页面列表选项"][0u][L"PageID"], Json::Value(L"1"));
}

TEST(ShippedOptions, AUserWithoutAFileOfTheirOwnStartsFromTheShippedOne)
{
    SettingsStage stage("shipped_start");
    ASSERT_FALSE(std::filesystem::exists(stage.UserOptionsFile()));
    EXPECT_EQ(stage.Working(), ParseJson(ReadText(stage.DefaultOptionsFile())));
    EXPECT_EQ(stage.options->GetOptions(Json::Value(true)), stage.Working());
}

}  // namespace
}  // namespace settingstest
