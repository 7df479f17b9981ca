// The chart library's UI property manager: the colours, fonts, pens, brushes and pictures of
// the current theme, layout metrics scaled for the screen's DPI, and the quote settings under
// "行情配置" that concern charts. Chart elements of every chart window read its fields while
// they lay out and paint; only the manager writes them.
//
// Threads: made on the user-interface thread, where the elements read it and content windows
// add and remove listeners. Theme and option changes arrive on a worker of the normal message
// centre; the manager hands the reload and the walk over its listeners to the user-interface
// thread through the message agent, so no pen or brush is freed while a chart paints and the
// listener set changes on one thread only. ReadQuoteSettings and LoadUIProperties themselves
// run on the thread that calls them (the user-interface thread).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/wingdi.h"
#include "sdk/json/value.h"
#include "sdk/window/MsgReceiver.h"

class CBaseUI;

namespace Gdiplus {
class Bitmap;
}

inline constexpr COLORREF UnsetColor = 0xFFFFFFFF;

// Messages the manager posts to its listeners.
inline constexpr UINT UIPropertiesReloadedMsg = 21000;
inline constexpr UINT QuoteSettingsReadMsg = 10044;
// Posted on the normal centre with {"State": the time zone as decimal text}.
inline constexpr std::uint32_t MsgTimeZoneStateChanged = 10000803;

struct ChartColors {
    COLORREF background { 0 };              // "背景色"
    COLORREF axisText { 0 };                // "坐标字色"
    COLORREF axisLine { 0 };                // "坐标线颜色"
    COLORREF timeAxisText { 0 };            // "时间轴字色", else "坐标字色"
    COLORREF boundary { 0 };                // "分界线颜色"
    COLORREF separator { 0 };               // "分隔线颜色"
    COLORREF trendSeparator { 0 };          // "分时图主副图分隔线颜色", else "分隔线颜色"
    COLORREF text { 0 };                    // "文字颜色"
    COLORREF textHover { 0 };               // "文字悬浮颜色"
    COLORREF textSelected { 0 };            // "文字选中颜色"
    COLORREF priceUp { 0 };                 // "价格涨颜色"
    COLORREF priceFlat { 0 };               // "价格平颜色"
    COLORREF priceDown { 0 };               // "价格跌颜色"
    COLORREF volumeText { 0 };              // "数量文字颜色"
    COLORREF titleBack { 0 };               // "标题背景色"
    COLORREF titleText { 0 };               // "标题文字色"
    COLORREF historyBack { 0 };             // "历史背景颜色"
    COLORREF kLineUp { 0 };                 // "K线主图阳线颜色"
    COLORREF kLineDown { 0 };               // "K线主图阴线颜色"
    COLORREF kLineFlat { 0 };               // "K线主图平线颜色", else "文字颜色"
    COLORREF common { 0 };                  // "通用默认颜色"
    COLORREF customStockName { 0 };         // "自选股名称颜色"
    COLORREF name { 0 };                    // "名称"
    COLORREF code { 0 };                    // "代码"
    COLORREF flashUp { 0 };                 // "上涨闪烁文字颜色"
    COLORREF flashDown { 0 };               // "下跌闪烁文字颜色"
    COLORREF flashFlat { 0 };               // "平盘闪烁文字颜色"
    COLORREF scrollThumb { 0 };             // "滚动条滑块颜色"
    COLORREF scrollThumbHot { 0 };          // "滚动条滑块高亮颜色"
    COLORREF scrollThumbDisabled { 0 };     // "滚动条滑块无效颜色"
    COLORREF crossCursor { 0 };             // "十字光标颜色"
    COLORREF comboTabBack { 0 };            // "复式行情页签背景色"
    COLORREF tabText { 0 };                 // "内容窗口页签普通文字色"
    COLORREF tabTextSelected { 0 };         // "内容窗口页签选中文字色"
    COLORREF tabTextHover { 0 };            // "内容窗口页签悬停文字色"
    COLORREF trendLine { UnsetColor };      // "走势线颜色", else the pen "走势线画笔"'s
    COLORREF averageLine { UnsetColor };    // "均线颜色", else the pen "均线画笔"'s
    COLORREF activeRowBack { 0 };           // "激活行背景色"
    COLORREF countdownText { 0 };           // "倒计时文字色", else "价格涨颜色"
    COLORREF mainContractText { 0 };        // "主力文字颜色", else "价格涨颜色"
    COLORREF subMainContractText { 0 };     // "次主力文字颜色", else "价格平颜色"
    // From the pens "持仓量画笔" and "成交量画笔".
    COLORREF openInterestLine { 0 };
    COLORREF volume { 0 };
};

struct ChartFont {
    LOGFONTW logFont {};
    HFONT font;
};

struct ChartFonts {
    ChartFont header;             // "表头字体"
    ChartFont reportTab;          // "报表页签字体"
    ChartFont graphTitle;         // "主副图标题字体"
    ChartFont graphIndex;         // "主副图指标字体"
    ChartFont timeAxis;           // "时间轴字体"
    ChartFont queryTitle;         // "查价窗口字段标题字体"
    ChartFont queryValue;         // "查价窗口字段值字体"
    ChartFont axisNumber;         // "坐标数字字体"
    ChartFont cursor;             // "游标字体"
    ChartFont aidLineInfo;        // "辅助功能线信息字体"
    ChartFont miniListName;       // "Mini行情列表名称"
    ChartFont miniListNumber;     // "Mini行情列表数字"
    ChartFont infoCode;           // "信息窗口品种代码"
    ChartFont commonText;         // "通用汉字"
    ChartFont commonMediumText;   // "通用中汉字"
    ChartFont commonSmallText;    // "通用小汉字"
    ChartFont commonSmallerText;  // "通用更小汉字"
    ChartFont commonNumber;       // "通用数字"
    ChartFont tickSeconds;        // "逐笔明细时间秒字体"
    ChartFont level1Value;        // "一档买卖盘数值", rebuilt with "买一卖一字体放大"
    ChartFont indexNumber;        // "指标数字"
};

struct ChartBrushes {
    HBRUSH background, text, priceUp, priceDown, priceFlat, boundary, titleBack, historyBack, separator, axisText,
        kLineUp, kLineDown, kLineFlat, common, commonInverse;
    // Of the pens' colours.
    HBRUSH buyOrderLine, sellOrderLine, alarmLine, drawOrderLine;
};

// One pixel wide.
struct ChartPens {
    HPEN axisDotted, kLineUp, kLineDown, kLineFlat, common, commonInverse, white, priceFlat, priceUp, priceDown,
        background, separator, axisLine, boundary, crossDashed, cross, trendSeparator;
};

// A theme entry of kind "Pen": "颜色", "线型" and "宽度" (pixels, not scaled).
struct ThemePen {
    COLORREF color { 0 };
    int style { 0 };
    int width { 0 };
    HPEN pen;
};

struct ChartThemePens {
    ThemePen trendLine;      // "走势线画笔"
    ThemePen trendLineBold;  // "走势线画笔加粗"
    ThemePen averageLine;    // "均线画笔"
    ThemePen openInterest;   // "持仓量画笔", no pen
    ThemePen volume;         // "成交量画笔"
    ThemePen settlement;     // "交割价线画笔"
    ThemePen buyPosition;    // "买入持仓线画笔"
    ThemePen sellPosition;   // "卖出持仓线画笔"
    ThemePen buyOrder;       // "买入委托线画笔"
    ThemePen sellOrder;      // "卖出委托线画笔"
    ThemePen dayDivider;     // "K线今昨日分割线画笔"
    ThemePen alarm;          // "预警线画笔"
    ThemePen drawOrder;      // "画线下单画笔"
    ThemePen tick;           // "Tick线画笔"
    ThemePen lastPrice;      // "最新价线画笔", else "最新价线"; no pen
    ThemePen tickClose;      // "Tick收盘线画笔"
};

// Of the image group "框架图片资源"; owned by the theme service.
struct ChartImages {
    Gdiplus::Bitmap* indexCycle { nullptr };     // "指标循环切换"
    Gdiplus::Bitmap* indexDropDown { nullptr };  // "下拉显示指标"
    Gdiplus::Bitmap* queryClose { nullptr };     // "查价窗口关闭"
    Gdiplus::Bitmap* simpleMode { nullptr };     // "简洁模式"
    Gdiplus::Bitmap* fullMode { nullptr };       // "完整模式"
};

// Pixel sizes designed for 96 DPI, scaled once when the manager is made.
struct ChartMetrics {
    int itemPanelMargin { 4 };         // vertical
    int itemPanelRowHeight { 25 };     // vertical
    int itemPanelHeight { 180 };       // vertical
    int stripHeight { 18 };            // vertical: button bar, tick list, combined windows
    int tickRowHeight { 18 };          // vertical: tick chart, item panel
    int buttonWidth { 25 };            // horizontal: button bar, mini quote list
    int buttonGap { 8 };               // horizontal: button bar
    int tradeLineLabelWidth { 28 };    // horizontal
    int tabTopWidth { 40 };            // horizontal: DrawTabShape
    int tabBottomWidth { 26 };         // horizontal
    int tabHeight { 17 };              // vertical
};

struct AlertMailSettings {
    bool enabled { false };        // "启用"
    std::wstring smtpServer;       // "SMTP服务器地址"
    std::wstring smtpPort;         // "SMTP服务器端口"
    std::wstring account;          // "电邮登录账号"
    std::wstring password;         // "电邮账号密码", a user secret: never logged
    std::wstring recipient;        // "收件人邮箱"
    // "允许明文登录": log in without TLS to a server that is not on this machine.
    bool allowPlainLogin { false };
};

// The values before any read are these initialisers; ReadQuoteSettings takes each key's own
// default for a key that is absent or of another JSON type.
struct QuoteSettings {
    bool infoWindowLeft { false };
    int level1FontEnlarge { 0 };
    std::wstring defaultCycle;
    std::vector<std::wstring> defaultMainIndexes;
    std::vector<std::wstring> mainIndexCycle;
    std::vector<std::wstring> defaultSubIndexes;
    std::vector<std::wstring> viewRatios;
    // Item type -> the field ids shown.
    std::map<int, std::vector<int>> shownFields;
    // Field id -> display name.
    std::map<int, std::wstring> fieldNames;
    bool dataQueueControl { false };
    bool doubleClickCross { false };
    bool mouseMoveKLine { false };
    bool enterCycles { false };
    bool hollowUp { false };
    bool hollowDown { false };
    bool antiAlias { false };
    bool showDayDivider { false };
    bool leftDrag { false };
    double barGapRatio { 0.25 };
    double barWidth { 0 };
    double barGap { 0 };
    double rightMargin { 0 };
    bool adjustUserPages { false };
    bool compressWhenAllShown { false };
    bool todayMinutesOnly { false };
    bool hidePriceAxis { false };
    bool priceAxisRight { false };
    bool showLeftAxis { false };
    bool showRightAxis { false };
    int incrementalBars { 0 };
    std::wstring profitLossAvgPriceField;
    bool itemDiagnosis { false };
    std::wstring diagnosisAddress;
    std::vector<std::wstring> preferredBlocks;
    bool priceAxisSmallTicks { false };
    int timeZone { 0 };
    bool timeZoneFlag { false };
    Json::Value quickOverlayItems;
    std::wstring commonSwitchIndicators;
    bool minuteCountdown { false };
    bool showPositionLines { false };
    bool showOrderLines { false };
    bool alarmLines { false };
    bool conditionOrderLines { false };
    bool stopLines { false };
    bool drawLineDetails { false };
    bool positionProfitLoss { false };
    bool anchorSnap { false };
    bool hideSmallDashes { true };
    int lastPriceLine { 1 };
    bool crossLinkage { true };
    bool autoHideSubGraphs { true };
    int autoHideHeight { 240 };
    int highLowMarkType { 2 };
    int swingRange { 15 };
    bool hideQueryWindow { false };
    bool dashedCross { false };
    bool indexTitleWrap { true };
    bool indexTitleArrow { true };
    bool mainIndexAxis { false };
    bool screen4K { false };
    int quoteLevel { 0 };
    int changeMethod { 1 };
    int drawMode { 1 };
    AlertMailSettings alertMail;
};

class CUIPropertyMgr : public Veko::Kernel::MsgReceiver {
public:
    // Scales the metrics, registers for option and theme changes, loads the pictures, reads
    // the quote settings and loads the theme values.
    CUIPropertyMgr();
    ~CUIPropertyMgr() override;

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    void AddListener(CBaseUI* element);
    void RemoveListener(CBaseUI* element);
    const std::set<CBaseUI*>& GetListeners() const { return m_listeners; }

    void ReadQuoteSettings();
    // The four indicator and ratio lists from a "行情配置" object; nobody is told.
    void ReloadIndicatorLists(const Json::Value& quoteConfig);
    // Once until the next theme change.
    void LoadUIProperties();
    void LoadImages();
    // Pens and brushes deleted, the five colours with fallbacks unset; fonts stay.
    void ReleaseGdiProperties();
    void RebuildLevel1Font();

    // What a theme change does, on the calling thread.
    void ReloadTheme();
    // What an option change does, on the calling thread.
    void ReloadSettings();
    // Everything read again from the container now current (pictures, quote settings, theme
    // values), listeners told as on a theme change; GetUIPropertyMgr calls it when the
    // library's container or component changed since the last read.
    void ReloadFromContainer();

    ChartColors colors;
    ChartFonts fonts;
    ChartBrushes brushes;
    ChartPens pens;
    ChartThemePens themePens;
    ChartImages images;
    ChartMetrics metrics;
    QuoteSettings settings;

private:
    void LoadColors();
    void LoadFonts();
    void LoadBrushes();
    void LoadFixedPens();
    void LoadThemePens();
    void SetBuiltInSettings();
    void ApplyTimeZone(int value);
    void ReadShownFields(const Json::Value& value);
    void PostToListeners(UINT message);

    std::set<CBaseUI*> m_listeners;
    bool m_loaded { false };
};

// The process's manager, made on first use (on the user-interface thread), and read again
// from the container when the library's container or component changed since.
CUIPropertyMgr* GetUIPropertyMgr();

// "内容窗口.数据队列控制" as the manager last read it (on before any read), for the quote
// subscribers on the centre's workers; any thread, the manager need not exist.
bool DataQueueControl();
// The manager publishes each read here; tests set it directly.
void SetDataQueueControl(bool on);
