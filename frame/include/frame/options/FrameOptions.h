// The frame option cache: the global options that the frame's windows consult often, kept in
// one frame-wide set of values that the windows read directly. The main frame fills it once
// while it initialises (Load), refills part of it when the options changed (Reload) and writes
// the saved-back values when it closes (Save), after storing its layout positions here.
//
// Every option but the two page records lives in the section "行情配置". A value of another
// JSON type than its field's counts as missing; integers are read from any number within the
// 32-bit range (truncated).
//
// User-interface thread only; no lock.
#pragma once

#include <string>

#include "sdk/json/value.h"

struct FrameOptionValues {
    bool initialPageEnabled { false };            // "初始页设置" / "启用"
    Json::Value initialPage;                      // "初始页设置" / "初始页", read only when enabled
    Json::Value lastPage;                         // root "上次关闭页" ("上次退出时关闭页" on reload); saved back
    bool navigationBarAlwaysShown { true };       // "系统.左侧功能导航栏常在"
    int updateHotkeyModifiers { 0 };              // "系统.更新.快捷键C"
    int updateHotkeyKey { 0 };                    // "系统.更新.快捷键V"
    bool updateHotkeyEnabled { false };           // "系统.更新.快捷键"
    bool singleInstrumentSecondScreen { false };  // "系统.屏幕.单品种副屏"
    bool clickSwitchesSingleInstrument { false }; // "系统.屏幕.单击切换单品种"
    std::wstring screenCount { L"自动识别" };     // "系统.屏幕.数量"
    // Pixels, scaled by the vertical DPI factor when loaded.
    int functionListRowHeight { 28 };             // "左侧导航栏功能列表项的高度"
    int instrumentListRowHeight { 28 };           // "左侧导航栏品种列表项的高度"
    int indexListRowHeight { 28 };                // "左侧导航栏指数列表项的高度"
    int newsListRowHeight { 28 };                 // "左侧导航栏新闻列表项的高度"
    bool multiScreenLinkage { false };            // "多屏联动"; handed to the activity manager; saved back
    bool crossCursorLinkage { false };            // "内容窗口.十字光标联动"
    bool contentWindowsLocked { false };          // "内容窗口.锁定"
    int priceChangeReferenceKind { 1 };           // "内容窗口.公共参数.合约计算涨跌方式"
    int maxLinkageGroups { 0 };                   // "联动分组最大个数": 10 when <= 0, at most 1000
    int defaultLinkageGroup { 1002 };             // "联动默认分组"
    bool linkageMenuOnRightClick { true };        // "点击鼠标右键是否显示窗口联动分组菜单"
    bool trendFirst { true };                     // "内容窗口.走势优先"
    bool tickChartFirst { false };                // "内容窗口.闪电图优先"
    bool quoteGridLines { false };                // "内容窗口.报价.显示网格线"
    bool confirmExit { true };                    // "系统.退出确认"
    bool escapeReturnsToStart { true };           // "系统.支持ESC键跨页面回退到启动时的初始画面"
    bool hideUpdateHints { false };               // "系统.更新.隐藏提示"
    bool frameTopmost { false };                  // "框架.布局.置顶"; saved back
    std::wstring tradeHotkeySwitch { L"Ctrl+X" }; // "交易快捷键切换开关"
    int pageMemoryThreshold { 800 };              // "缓存用户页面内存阀值": above 1800 becomes 800
    bool frameMaximised { true };                 // "框架.布局.最大化状态"; saved back
    std::wstring restorePosition;                 // "框架.布局.还原位置" ("%d,%d,%d,%d"); saved back
    bool tradePanelFloating { false };            // "框架.布局.F12浮出"; saved back
    std::wstring tradePanelPosition;              // "框架.布局.F12位置"; saved only while floating
    std::wstring quickMousePosition;              // "框架.布局.快鼠位置"; saved only when not empty
    std::wstring keyboardOrderPosition;           // "框架.布局.键盘下单位置"; saved back
    std::wstring defaultKLineCycle { L"KLine_Day" };  // "内容窗口.K线.默认周期": empty becomes "KLine_Day"
    int menuItemHeight { 25 };                    // scaled once by the vertical DPI factor on the first load
    bool loaded { false };                        // set by the first Load
};

// Where "上次云消息ID" lives while the frame runs; it is not kept in the cache.
inline constexpr const wchar_t* LastCloudMessageIdAddress = L"jpath://KRLT/Veko/System/Cloud/LastMsgID";

class FrameOptions {
public:
    // Fills the cache once per process; later calls do nothing.
    static void Load();
    // Refills the page records and the options that may change while the frame runs; works
    // whether or not Load ran.
    static void Reload();
    // Writes the saved-back values to the global options.
    static void Save();
    // The last-page record gets "Name" and "PageID" (decimal text) and loses "SubPages".
    static void SetLastPage(const std::wstring& name, int pageId);

    static FrameOptionValues& Values();
    // Back to the values of a library just loaded; for tests.
    static void ResetForTesting();

    static bool ContentWindowsLocked();
    static void SetContentWindowsLocked(bool locked);
    static const std::wstring& TradeHotkeySwitch();
    static void SetTradeHotkeySwitch(const std::wstring& text);
};
